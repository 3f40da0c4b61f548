#pragma once
// The counting global operator new of the allocation test program.
#include <cstddef>

namespace core_alloc {

/// Calls of the global operator new (all forms) so far.
size_t count();

}  // namespace core_alloc
