// Counts the program's heap allocations: this program replaces the global
// operator new and delete with counting versions (AllocCounter.cpp).
#pragma once

#include <cstdint>

namespace bench {

// Calls of any operator new since the program started.
std::uint64_t allocationCount();

}  // namespace bench
