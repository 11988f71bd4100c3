/*
 * Provides the program's wall clock and monotonic clock. The wall clock is the system clock plus
 * an offset fixed on first use from QUILLWING_NOW, so a run started at a given instant keeps
 * ticking from there. Test builds can also freeze it. The monotonic clock counts microseconds from
 * a steady reading taken at static initialization, plus a shift that tests add. ParseIsoUtc serves
 * both the offset and UnusableStartTime, so both accept and refuse the same texts.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Clock {
namespace {

using SystemTime = std::chrono::system_clock::time_point;

// The whole years the wall clock holds (nanoseconds since 1970 in 64 bits
// reach from 1677-09-21 to 2262-04-11), so an instant in them can run on.
constexpr int firstYear = 1678;
constexpr int lastYear = 2261;

// Read during static initialization, so MonotonicMicros counts from about the start of the
// program.
const std::chrono::steady_clock::time_point startSteady = std::chrono::steady_clock::now();
std::int64_t monotonicShift = 0;

#ifdef QUILLWING_TEST_HOOKS
bool frozen = false;
SystemTime frozenAt;
#endif

// How far the seam moves the wall clock; zero without QUILLWING_NOW.
std::chrono::system_clock::duration wallOffset() {
    // Computed once, so the wall clock advances with the system clock from the requested instant
    // rather than returning to it on each call.
    static const std::chrono::system_clock::duration offset = [] {
        const char* seam = std::getenv("QUILLWING_NOW");
        SystemTime start;
        // An unset or unparsable QUILLWING_NOW leaves the real time unchanged; UnusableStartTime
        // lets callers report the bad value.
        if (seam == nullptr || !ParseIsoUtc(seam, start)) return std::chrono::system_clock::duration::zero();
        return start - std::chrono::system_clock::now();
    }();
    return offset;
}

}  // namespace

bool ParseIsoUtc(const char* text, SystemTime& out) {
    int year, month, day, hour, minute, second;
    char zone = 0;
    // Exactly seven fields must be read, and the seventh must be Z. A zone offset such as +01:00,
    // or no zone at all, is refused.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) != 7 ||
        zone != 'Z')
        return false;
    // Only the ranges of single fields are checked. Day 31 of a 30-day month passes, and timegm
    // carries it into the next month.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
    if (year < firstYear || year > lastYear) return false;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC, whereas mktime would apply the local zone.
    out = std::chrono::system_clock::from_time_t(timegm(&parts));
    return true;
}

std::string UnusableStartTime() {
    const char* seam = std::getenv("QUILLWING_NOW");
    SystemTime start;
    // Returns the text only in the bad case; it is "" when the variable is unset or parses.
    return seam == nullptr || ParseIsoUtc(seam, start) ? "" : seam;
}

SystemTime Now() {
#ifdef QUILLWING_TEST_HOOKS
    // A frozen test instant takes precedence over the QUILLWING_NOW offset.
    if (frozen) return frozenAt;
#endif
    return std::chrono::system_clock::now() + wallOffset();
}

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::string LocalDateTimeText() {
    std::time_t seconds = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    // The local zone applies only here; Now itself stays UTC.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::int64_t MonotonicMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startSteady)
        .count() + monotonicShift;
}

#ifdef QUILLWING_TEST_HOOKS
void AdvanceMonotonic(std::int64_t micros) { monotonicShift += micros; }

void SetNowForTests(SystemTime now) {
    frozen = true;
    frozenAt = now;
}

void ResetNowForTests() { frozen = false; }
#endif

}  // namespace Clock
