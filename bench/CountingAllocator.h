#pragma once
// Every operator new of the benchmark process is counted, so a benchmark can tell how
// many allocations a stretch of frames made.

#include <cstdint>

namespace bench {

std::uint64_t allocations();

}  // namespace bench
