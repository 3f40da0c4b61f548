#include "tools/assetgen/kinds.h"
namespace assetgen { void addMouthKinds(Kinds&) {} }
