#include "geo/TimeZoneLookup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "prefs/Prefs.h"

namespace TimeZoneLookup {
namespace {

// Zone names by position key; absent until the first look-up of the run.
std::optional<std::map<std::string, std::string>> cache;

// The command line in which a service failed a look-up (none before) and why,
// in the words of its answer ("" when it was let go after an attempt failed).
struct Failure {
    std::int64_t line = -1;
    std::string cause;
};
Failure timeApiFailure;
Failure forecastFailure;
// The command line in which a look-up found no zone; none before.
std::int64_t missedOnLine = -1;
// The command line whose failed look-up was told; none before.
std::int64_t toldOnLine = -1;
// The command line in which the computer's time-zone data gave no local
// time, and why; and the line on which that was told.
Failure zoneDataFailure;
std::int64_t zoneDataToldOnLine = -1;

// How long the first service may keep a look-up waiting before the second is
// asked beside it, as the weather service's second requests are hedged.
constexpr double secondServiceDelaySeconds = 1;

struct Service {
    std::string address;
    const char* member;
    Failure* failure;
};

// The services not failed in this command line, in the order they are asked.
std::vector<Service> servicesToAsk(double latitude, double longitude) {
    const std::string position =
        "?latitude=" + Strings::PlainNumber(latitude) + "&longitude=" + Strings::PlainNumber(longitude);
    const Service inTurn[] = {
        {std::string(Services::TimeApi) + "/api/TimeZone/coordinate" + position, "timeZone", &timeApiFailure},
        {std::string(Services::OpenMeteo) + "/v1/forecast" + position +
             "&current=temperature_2m&timezone=auto&forecast_days=1",
         "timezone", &forecastFailure},
    };
    std::vector<Service> asked;
    // A service that failed is not asked again in the command line: each
    // further place would wait through its retries for nothing.
    for (const Service& service : inTurn)
        if (service.failure->line != WebData::CommandLine) asked.push_back(service);
    return asked;
}

// The second service is asked beside the first once the first has kept the
// look-up waiting a moment or failed: two silent services then cost one wait,
// not two, and a prompt answer of the first leaves the second unasked.
void askSecondWhenFirstIsSlow(const std::vector<Service>& asked) {
    if (asked.size() < 2) return;
    WebData::AskAhead({asked[0].address});
    if (!WebData::AnsweredWithin(asked[0].address, secondServiceDelaySeconds)) WebData::AskAhead({asked[1].address});
}

// Takes out of the services the one whose answer has come first (or that
// was not asked ahead, in turn).
Service takeFirstEnded(std::vector<Service>& waiting) {
    std::vector<std::string> addresses;
    for (const Service& service : waiting) addresses.push_back(service.address);
    const std::string ended = WebData::FirstEnded(addresses);
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const Service& service) { return service.address == ended; });
    Service taken = *found;
    waiting.erase(found);
    return taken;
}

// Ends the look-ups no longer needed; one that already failed an attempt
// counts as failed, so the line's next places do not wait on it again.
void letGo(const std::vector<Service>& waiting) {
    for (const Service& service : waiting) {
        if (WebData::FailedAnAttempt(service.address)) *service.failure = {WebData::CommandLine, ""};
        WebData::LetGo(service.address);
    }
}

// The text of the member of a JSON object answer; none when the answer is no
// such object or the member holds no text.
std::optional<std::string> memberText(const std::string& body, const std::string& member) {
    if (Strings::IsBlank(body)) return std::nullopt;
    const nlohmann::json answer = JsonUtil::Parse(body);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    const nlohmann::json* value = JsonUtil::Member(answer, member);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return JsonUtil::Text(answer, member, "");
}

// The zone a zone member's text names, when it is one of a place that this
// machine's time-zone data can load; "" otherwise.
std::string placeZone(const std::string& zone) {
    // A bare UTC is no zone of a place; and a name of any other form is never
    // handed to the time-zone data.
    if (zone.find('/', 1) == std::string::npos || !TimeZones::IsZoneName(zone)) return "";
    // Only a zone this machine's time-zone data can load is worth keeping:
    // a stored one is never asked for again.
    try {
        TimeZones::ZonedTime probe;
        if (!TimeZones::InZone(0, zone, probe)) return "";
    } catch (const std::exception& failure) {
        NoteZoneDataFailure(failure.what());
        return "";
    }
    return zone;
}

bool haveDatabase() { return AppDatabase::Connection().IsOpen(); }

// The cell of a position: each coordinate to a hundredth of a degree ("35.04,-85.2").
std::string positionKey(double latitude, double longitude) {
    return Strings::PlainNumber(std::round(latitude * 100) / 100) + "," +
           Strings::PlainNumber(std::round(longitude * 100) / 100);
}

void store(const std::string& key, const std::string& zone) {
    (*cache)[key] = zone;
    if (!haveDatabase()) return;
    try {
        Sqlite::Statement insert(AppDatabase::Connection(), "INSERT OR REPLACE INTO Timezones(key, zone) VALUES (?, ?)");
        insert.BindAll(key, zone);
        insert.Run();
    } catch (const Sqlite::Error&) {
        // The zone still serves this run from memory.
    }
}

// Zones whose clocks pilots read with the familiar North American abbreviations.
const char* const northAmericanPrefixes[] = {
    "America/New_York",   "America/Detroit",  "America/Toronto",   "America/Indiana/",
    "America/Kentucky/",  "America/Chicago",  "America/Winnipeg",  "America/Menominee",
    "America/North_Dakota/", "America/Denver", "America/Boise",    "America/Edmonton",
    "America/Phoenix",    "America/Los_Angeles", "America/Vancouver", "America/Anchorage",
    "America/Juneau",     "America/Sitka",    "America/Nome",      "America/Yakutat",
    "America/Metlakatla", "America/Adak",     "Pacific/Honolulu",  "America/Halifax",
    "America/Puerto_Rico", "America/St_Johns", "America/Regina",
};

struct NorthAmericanZone {
    std::int64_t standardOffset;
    const char* standard;
    const char* daylight;
};

const NorthAmericanZone northAmericanZones[] = {
    {-18000, "EST", "EDT"},  {-21600, "CST", "CDT"},  {-25200, "MST", "MDT"},   {-28800, "PST", "PDT"},
    {-32400, "AKST", "AKDT"}, {-36000, "HST", "HDT"}, {-14400, "AST", "ADT"},  {-12600, "NST", "NDT"},
};

std::string twoDigits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

std::string clockText(std::int64_t hour, std::int64_t minute) {
    if (!Prefs::Clock12()) return twoDigits(hour) + ":" + twoDigits(minute);
    std::int64_t shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + ":" + twoDigits(minute) + (hour < 12 ? "AM" : "PM");
}

std::string offsetText(std::int64_t offset) {
    if (offset == 0) return "UTC";
    std::int64_t minutes = std::llabs(offset) / 60;
    return std::string("UTC") + (offset > 0 ? "+" : "-") + twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60);
}

}  // namespace

std::string ZoneFor(double latitude, double longitude) {
    LoadCache();
    std::string key = positionKey(latitude, longitude);
    auto found = cache->find(key);
    if (found != cache->end()) return found->second;
    std::string zone = LookUp(latitude, longitude);
    if (zone.empty()) return "";
    store(key, zone);
    return zone;
}

void LoadCache() {
    if (cache) return;
    cache.emplace();
    if (!haveDatabase()) return;
    try {
        AppDatabase::Connection().Exec(TimezonesTable);
        Sqlite::Statement rows(AppDatabase::Connection(), "SELECT key, zone FROM Timezones");
        while (rows.Step()) (*cache)[rows.Text(0)] = rows.Text(1);
    } catch (const Sqlite::Error&) {
        // What was read stays; the services answer the rest.
    }
}

void DropCache() {
    cache.reset();
    timeApiFailure = {};
    forecastFailure = {};
    missedOnLine = -1;
    toldOnLine = -1;
    zoneDataFailure = {};
    zoneDataToldOnLine = -1;
}

void NoteZoneDataFailure(const std::string& cause) { zoneDataFailure = {WebData::CommandLine, cause}; }

std::string TakeFailure() {
    // Zone data that cannot be read hides every local time of the line, of a
    // zone known or not, whatever the services said.
    if (zoneDataFailure.line == WebData::CommandLine && zoneDataToldOnLine != WebData::CommandLine) {
        zoneDataToldOnLine = WebData::CommandLine;
        return "Local times cannot be shown. " + zoneDataFailure.cause;
    }
    // A service that failed before the other gave the zone hid no local time.
    if (missedOnLine != WebData::CommandLine || toldOnLine == WebData::CommandLine) return "";
    // The time-zone service is the one a pilot would look to first; the
    // forecast service stands in only when it says nothing of its own.
    for (const Failure* failure : {&timeApiFailure, &forecastFailure}) {
        if (failure->line != WebData::CommandLine || failure->cause.empty()) continue;
        toldOnLine = WebData::CommandLine;
        return "The time zone could not be found. " + failure->cause;
    }
    return "";
}

std::string LookUp(double latitude, double longitude) {
    // A zone is looked up only to show a local time.
    Cancel::ForScreenOnly screenOnly;
    // The notice names what is waited for: the weather service has answered by now.
    ScopedValue context(Busy::Context, "Looking up time zones");
    std::vector<Service> waiting = servicesToAsk(latitude, longitude);
    askSecondWhenFirstIsSlow(waiting);
    while (!waiting.empty()) {
        // Both services know the same zones: the first usable answer serves,
        // and a slow service is not waited for once the other has answered.
        const Service service = takeFirstEnded(waiting);
        const WebData::Answer answer = WebData::Fetch(service.address);
        const std::optional<std::string> named =
            answer.Error.empty() ? memberText(answer.Body, service.member) : std::nullopt;
        // A zone member whose text names no zone (a bare UTC at sea) says
        // something of the place; any other answer (a network's sign-in page,
        // an empty answer, an object without the member) is one nobody could read.
        if (!named) {
            const std::string why = answer.Error.empty()
                                        ? WebData::Refused(answer.Address, WebData::UnreadableFrom(answer.Address))
                                        : answer.Error;
            *service.failure = {WebData::CommandLine, why};
        }
        const std::string zone = placeZone(named.value_or(""));
        if (zone.empty()) continue;
        letGo(waiting);
        return zone;
    }
    missedOnLine = WebData::CommandLine;
    return "";
}

void TellFailure(const std::string& indent) {
    const std::string failure = TakeFailure();
    if (!failure.empty()) ShellFormat::WarnThenLineEnd(indent + failure);
}

std::string AddressToAsk(double latitude, double longitude) {
    const std::vector<std::string> addresses = AddressesToAsk(latitude, longitude);
    return addresses.empty() ? "" : addresses.front();
}

std::vector<std::string> AddressesToAsk(double latitude, double longitude) {
    LoadCache();
    std::vector<std::string> addresses;
    if (cache->contains(positionKey(latitude, longitude))) return addresses;
    for (const Service& service : servicesToAsk(latitude, longitude)) addresses.push_back(service.address);
    return addresses;
}

std::string ZoneFromJson(const std::string& body, const std::string& member) {
    return placeZone(memberText(body, member).value_or(""));
}

std::string LocalText(double unixTime, const std::string& zoneName) {
    if (zoneName.empty()) return "(time zone unknown)";
    try {
        // A half minute rounds up, as in the Zulu texts beside it.
        double rounded = std::floor(unixTime / 60 + 0.5) * 60;
        TimeZones::ZonedTime zoned;
        if (!TimeZones::InZone(rounded, zoneName, zoned)) {
            NoteZoneDataFailure("The computer's time-zone data does not hold the zone " + zoneName + ".");
            return "(time zone error)";
        }
        return twoDigits(zoned.month) + "-" + twoDigits(zoned.day) + " " + clockText(zoned.hour, zoned.minute) + " " +
               Abbreviation(zoned, zoneName);
    } catch (const std::exception& failure) {
        NoteZoneDataFailure(failure.what());
        return "(time zone error)";
    }
}

std::string Abbreviation(const TimeZones::ZonedTime& zoned, const std::string& zoneName) {
    if (!zoneName.empty() && zoneName.find('/') == std::string::npos && Strings::CharLength(zoneName) <= 5)
        return zoneName;
    std::int64_t standard = std::min(zoned.januaryOffset, zoned.julyOffset);
    bool daylight = zoned.offset > standard;
    if (IsNorthAmerican(zoneName)) {
        std::int64_t base = daylight ? zoned.offset - 3600 : zoned.offset;
        for (const auto& zone : northAmericanZones)
            if (zone.standardOffset == base) return daylight ? zone.daylight : zone.standard;
    }
    return offsetText(zoned.offset);
}

bool IsNorthAmerican(const std::string& zoneName) {
    for (const char* prefix : northAmericanPrefixes)
        if (Strings::StartsWithNoCase(zoneName, prefix)) return true;
    return false;
}

}  // namespace TimeZoneLookup
