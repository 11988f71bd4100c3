#pragma once
// Clock: the program's one wall clock and its monotonic clock. The wall clock
// can be started at a fixed instant (QUILLWING_NOW) so that whole-program runs
// show reproducible times; it then runs on from there.

#include <chrono>
#include <cstdint>

namespace Clock {

// The current UTC time, as seconds since 1970 with fractions.
std::chrono::system_clock::time_point Now();

// The current UTC time in whole seconds since 1970.
std::int64_t UnixNow();

// Microseconds since the program started; never goes back.
std::int64_t MonotonicMicros();

#ifdef QUILLWING_TEST_HOOKS
// Moves the monotonic clock forward, so tests of waits need not sleep.
void AdvanceMonotonic(std::int64_t micros);
#endif

// Parses an ISO UTC time such as 2025-11-09T15:00:00Z; false when malformed.
bool ParseIsoUtc(const char* text, std::chrono::system_clock::time_point& out);

#ifdef QUILLWING_TEST_HOOKS
// Tests only: moves the wall clock so that it reads the given instant now; it
// runs on from there. ResetNowForTests undoes the move.
void SetNowForTests(std::chrono::system_clock::time_point now);
void ResetNowForTests();
#endif

}  // namespace Clock
