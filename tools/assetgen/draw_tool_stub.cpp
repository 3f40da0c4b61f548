#include "tools/assetgen/kinds.h"
namespace assetgen { void addToolKinds(Kinds&) {} }
