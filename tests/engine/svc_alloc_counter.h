#pragma once
// Counts calls of the global operator new in this test program, to show that
// a steady frame allocates nothing. The counting operator new is a weak
// definition: if another file of the program replaces operator new too, that
// one wins and active() answers false (the tests that need the count skip).
#include <cstddef>

namespace svc {

/// Heap allocations made through operator new so far.
size_t allocationCount();
/// True when this program's operator new is the counting one.
bool allocationCounterActive();

}  // namespace svc
