#pragma once
// FaaData: the FAA's 28-day data cycle. Here only its arithmetic: the start of
// a cycle in the computer's local time zone and the texts that name it.

#include <cstdint>
#include <string>

namespace FaaData {

// The start (Unix seconds, read in the local zone) of the cycle that many steps before the one in force now.
double CycleStart(std::int64_t offset);
// The date of an instant in the local zone as year-month-day (2026-10-29).
std::string DateText(double unixTime);
// "effective " + the current cycle's date + ", next cycle " + the date 28 days later.
std::string CycleSpan();

}  // namespace FaaData
