#include "tools/assetgen/kinds.h"
namespace assetgen { void addFaceKinds(Kinds&) {} }
