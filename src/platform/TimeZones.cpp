/*
 * Converts between Unix times and wall-clock fields in named zones through the date/tz library,
 * and reads the computer's own zone through the C library. A name must pass IsZoneName before the
 * zone data is touched. checkZoneData then throws when the data cannot be read at all, while a
 * name the data lacks only gives false. InZone and ComputerNow also fill in the offsets at local
 * noon on 1 January and 1 July of the local year, so the two seasons can be compared.
 */
#include "platform/TimeZones.h"

#include <date/tz.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "common/Errors.h"
#include "common/WholeNumber.h"
#include "platform/Clock.h"

namespace TimeZones {
namespace {

using std::chrono::seconds;

// Makes sure the machine's time-zone data can be read. Without it (no
// zoneinfo folder, or one that holds no zone) every name would read as one the
// data does not hold, and a real zone as unknown: the installation is broken,
// and that is said instead.
void checkZoneData() {
    const date::tzdb* data = nullptr;
    try {
        // get_tzdb reads the data on its first call, and a failure to read it arrives as a
        // runtime_error.
        data = &date::get_tzdb();
    } catch (const std::runtime_error&) {
        // The library's words name its own search; the program says the failure in its own.
    }
    if (data == nullptr || data->zones.empty())
        throw RuntimeException("TimeZoneDataException", "The computer's time-zone data could not be read.");
}

const date::time_zone* zoneNamed(const std::string& name) {
    // The name is checked before any lookup, so text such as "../x" or an absolute path never
    // reaches the library's search of the zone files.
    if (!IsZoneName(name)) return nullptr;
    checkZoneData();
    try {
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        // A name the data does not hold.
        return nullptr;
    }
}

std::int64_t offsetAtLocalNoon(const date::time_zone* zone, int year, unsigned month) {
    // get_info on a local time returns a pair of results, and its first entry is used; noon on the
    // 1st keeps the instant clear of any change made at midnight.
    date::local_seconds noon = date::local_days{date::year{year} / date::month{month} / 1} + std::chrono::hours{12};
    return zone->get_info(noon).first.offset.count();
}

// localSeconds is already shifted by the offset. floor keeps times before 1970 on the right day:
// -1 gives 1969-12-31 23:59:59, not 1970-01-01.
void setFields(ZonedTime& zoned, std::int64_t localSeconds) {
    date::local_seconds local{seconds{localSeconds}};
    date::local_days days = date::floor<date::days>(local);
    date::year_month_day ymd{days};
    date::hh_mm_ss<seconds> clock{local - days};
    zoned.year = static_cast<int>(ymd.year());
    zoned.month = static_cast<unsigned>(ymd.month());
    zoned.day = static_cast<unsigned>(ymd.day());
    zoned.hour = clock.hours().count();
    zoned.minute = clock.minutes().count();
    zoned.second = clock.seconds().count();
}

std::int64_t computerOffsetAtLocalNoon(int year, int month) {
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = 1;
    noon.tm_hour = 12;
    // A value of -1 lets mktime decide for itself whether summer time applies.
    noon.tm_isdst = -1;
    std::time_t instant = std::mktime(&noon);
    std::tm local{};
    // When the time cannot be made or read back, the offset is given as 0.
    if (instant == static_cast<std::time_t>(-1) || localtime_r(&instant, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

}  // namespace

bool IsZoneName(const std::string& name) {
    // Worked example: "Europe/Paris" and "Etc/GMT+5" pass, while "/etc/zone", "a/../b" and
    // "Europe/Paris " (which ends in a space) fail.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '+' || c == '-' || c == '/';
        if (!allowed) return false;
    }
    return true;
}

bool InZone(double unixTime, const std::string& zoneName, ZonedTime& zoned) {
    const date::time_zone* zone = zoneNamed(zoneName);
    // A time that WholeNumber::Floored cannot turn into whole seconds makes the call return false,
    // as an unknown zone does.
    const std::optional<std::int64_t> whole = WholeNumber::Floored(unixTime);
    if (zone == nullptr || !whole) return false;
    date::sys_seconds instant{seconds{*whole}};
    zoned.offset = zone->get_info(instant).offset.count();
    // Worked example: unixTime 0 in a zone at offset +3600 gives an offset of 3600 and the fields
    // 1970-01-01 01:00:00.
    setFields(zoned, instant.time_since_epoch().count() + zoned.offset);
    // The year is the local one, so an instant late on 31 December UTC in a zone ahead of UTC
    // takes the offsets of the following year.
    zoned.januaryOffset = offsetAtLocalNoon(zone, static_cast<int>(zoned.year), 1);
    zoned.julyOffset = offsetAtLocalNoon(zone, static_cast<int>(zoned.year), 7);
    return true;
}

bool LocalToUnix(const std::string& zoneName, std::int64_t year, std::int64_t month, std::int64_t day,
                 std::int64_t hour, std::int64_t minute, std::int64_t second, double& unixTime) {
    const date::time_zone* zone = zoneNamed(zoneName);
    if (zone == nullptr) return false;
    date::local_seconds local = date::local_days{date::year{static_cast<int>(year)} /
                                                 date::month{static_cast<unsigned>(month)} /
                                                 date::day{static_cast<unsigned>(day)}} +
                                seconds{hour * 3600 + minute * 60 + second};
    date::local_info info = zone->get_info(local);
    // The first offset is used whatever kind of result get_info gives. For an hour that occurs
    // twice, that is the offset before the change, which gives the earlier of the two instants.
    // For example, 12:00 local at offset +3600 gives 11:00 UTC.
    unixTime = static_cast<double>((local.time_since_epoch() - info.first.offset).count());
    return true;
}

ZonedTime ComputerNow(std::string& abbreviation) {
    std::time_t now = static_cast<std::time_t>(Clock::UnixNow());
    std::tm local{};
    localtime_r(&now, &local);
    ZonedTime zoned;
    zoned.year = local.tm_year + 1900;
    zoned.month = local.tm_mon + 1;
    zoned.day = local.tm_mday;
    zoned.hour = local.tm_hour;
    zoned.minute = local.tm_min;
    zoned.second = local.tm_sec;
    zoned.offset = local.tm_gmtoff;
    zoned.januaryOffset = computerOffsetAtLocalNoon(static_cast<int>(zoned.year), 1);
    zoned.julyOffset = computerOffsetAtLocalNoon(static_cast<int>(zoned.year), 7);
    // When tm_zone is null, the abbreviation is left empty.
    abbreviation = local.tm_zone != nullptr ? local.tm_zone : "";
    return zoned;
}

}  // namespace TimeZones
