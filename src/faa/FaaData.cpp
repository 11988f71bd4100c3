#include "faa/FaaData.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/Clock.h"

namespace FaaData {

namespace {

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t cycleDays = 28;

// The FAA publishes every 28 days from this local noon on.
std::int64_t referenceInstant() {
    std::tm reference{};
    reference.tm_year = 2026 - 1900;
    reference.tm_mon = 9;
    reference.tm_mday = 29;
    reference.tm_hour = 12;
    reference.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&reference));
}

}  // namespace

std::int64_t CycleStart(std::int64_t offset) {
    const std::int64_t reference = referenceInstant();
    const double now = std::chrono::duration<double>(Clock::Now().time_since_epoch()).count();
    const double days = (now - static_cast<double>(reference)) / static_cast<double>(secondsPerDay);
    const auto k = static_cast<std::int64_t>(std::floor(days / static_cast<double>(cycleDays))) - offset;
    return reference + k * cycleDays * secondsPerDay;
}

std::string DateText(std::int64_t unixSeconds) {
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string CycleSpan() {
    const std::int64_t start = CycleStart(0);
    return "effective " + DateText(start) + ", next cycle " + DateText(start + cycleDays * secondsPerDay);
}

}  // namespace FaaData
