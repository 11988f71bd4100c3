#pragma once
// Clock: the program's one wall clock and its monotonic clock. The wall clock
// can be started at a fixed instant (QUILLWING_NOW) so that whole-program runs
// show reproducible times; it then runs on from there.

#include <chrono>
#include <cstdint>
#include <string>

namespace Clock {

// The current UTC time, as seconds since 1970 with fractions.
std::chrono::system_clock::time_point Now();

// The current UTC time in whole seconds since 1970.
std::int64_t UnixNow();

// Microseconds since the program started; never goes back.
std::int64_t MonotonicMicros();

// The current local time as year-month-day hours:minutes:seconds (2025-03-05 19:07:42).
std::string LocalDateTimeText();

// Parses an ISO UTC time such as 2025-11-09T15:00:00Z; false when malformed
// or outside the years 1678 to 2261, which the clock can hold.
bool ParseIsoUtc(const char* text, std::chrono::system_clock::time_point& out);

// The start instant QUILLWING_NOW asks for when it is set to something that
// ParseIsoUtc refuses; "" when it is unset or usable.
std::string UnusableStartTime();

#ifdef QUILLWING_TEST_HOOKS
// Moves the monotonic clock forward, so tests of waits need not sleep.
void AdvanceMonotonic(std::int64_t micros);
// Tests only: the wall clock stands still at the given instant, so that
// boundaries to the second can be tested; ResetNowForTests lets it run again.
void SetNowForTests(std::chrono::system_clock::time_point now);
void ResetNowForTests();
#endif

}  // namespace Clock
