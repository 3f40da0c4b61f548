#include "tools/assetgen/kinds.h"
namespace assetgen { void addTargetKinds(Kinds&) {} }
