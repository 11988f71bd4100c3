#pragma once
// PeakMemory: what a piece of work takes in memory at its peak, measured in a
// child process whose peak starts afresh, so that the test program's own heap
// and what it held before do not count.

#include <functional>

namespace PeakMemory {

struct Outcome {
    // Kilobytes the peak resident size grew by; -2 when the system did not let
    // the peak start afresh, -1 when the child could not report.
    long growthKilobytes = -1;
    // What the work returned in the child.
    long result = 0;
};

// Runs the work in a child process and reports its peak and its result.
Outcome OfChild(const std::function<long()>& work);

// The bound of 100 MB for the program as built; AddressSanitizer's red zones
// around each of a great many small values add about half as much again.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long ManyValuesBoundKilobytes = 150 * 1024;
#else
inline constexpr long ManyValuesBoundKilobytes = 100 * 1024;
#endif

}  // namespace PeakMemory
