#include "faa/FaaData.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "prefs/TimeTools.h"

namespace FaaData {
namespace {

constexpr double cycleSeconds = 2419200;
constexpr double daySeconds = 86400;

// The FAA cycle that took effect on 29 October 2026, at noon local time:
// every other boundary lies a whole number of 28-day steps from it.
double referenceInstant() {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 10 - 1;
    noon.tm_mday = 29;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    return static_cast<double>(std::mktime(&noon));
}

}  // namespace

double CycleStart(std::int64_t offset) {
    const double reference = referenceInstant();
    const double days = (TimeTools::NowUnix() - reference) / daySeconds;
    const double steps = std::floor(days / 28) - static_cast<double>(offset);
    return reference + steps * 28 * daySeconds;
}

std::string DateText(double unixTime) {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(unixTime));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string CycleSpan() {
    const double start = CycleStart(0);
    return "effective " + DateText(start) + ", next cycle " + DateText(start + cycleSeconds);
}

}  // namespace FaaData
