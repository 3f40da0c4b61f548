#include "tools/assetgen/kinds.h"
namespace assetgen { void addPopupKinds(Kinds&) {} }
