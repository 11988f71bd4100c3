#include "geo/timeCommand.h"

#include <cstdio>
#include <vector>

#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "geo/GeoTools.h"
#include "platform/Clock.h"
#include "platform/TimeZones.h"
#include "geo/SunTimes.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"

namespace timeCommand {
namespace {

std::string twoDigits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

// "MM-DD HH:MM" of civil fields; seconds are dropped, not rounded.
std::string monthDayClock(std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute) {
    return twoDigits(month) + "-" + twoDigits(day) + " " + twoDigits(hour) + ":" + twoDigits(minute);
}

// Shows one place's block, or its refusal when it cannot be located.
void printPlace(const std::string& place, double now) {
    double lat = 0;
    double lon = 0;
    std::string label;
    if (!GeoTools::ResolvePoint(place, lat, lon, label)) {
        GeoTools::SayNotLocated(place);
        return;
    }
    ConsoleOut::WriteLine("");
    std::string name = AppDatabase::Connection().IsOpen() ? StationTable::LocationName(label) : "";
    ConsoleOut::WriteLine(ShellFormat::Formatted(label, true, false, ShellColor::Green, ShellColor::Black) +
                          (name.empty() ? "" : " (" + name + ")"));
    std::string zone = TimeZoneLookup::ZoneFor(lat, lon);
    ConsoleOut::WriteLine("  Local time: " + TimeZoneLookup::LocalText(now, zone));
    for (const std::string& line : SunTimes::Summary(lat, lon, zone)) ConsoleOut::WriteLine("  " + line);
    // Said under the place's block, once a line, why its zone is unknown or
    // its local times are missing.
    TimeZoneLookup::TellFailure("  ");
}

}  // namespace

std::string ProvideTime() {
    std::int64_t year, month, day, hour, minute, second;
    TimeTools::UnixToCivil(static_cast<double>(Clock::UnixNow()), year, month, day, hour, minute, second);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lldZ", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(hour),
                  static_cast<long long>(minute), static_cast<long long>(second));
    return text;
}

void PrintTime() { ShellFormat::PrintCyan(ProvideTime() + ConsoleOut::LineEnd); }

void PrintPlaces(const ParsedCommand& command) {
    std::vector<std::string> places = GeoTools::ExpandPoints(command.Args);
    // The clock line is an answer of its own, so it comes before any place or refusal.
    PrintTime();
    // Every place is shown at the same instant.
    double now = TimeTools::NowUnix();
    for (const std::string& place : places) printPlace(place, now);
}

void PromptTimes(std::string& zulu, std::string& local) {
    std::string abbreviation;
    TimeZones::ZonedTime here = TimeZones::ComputerNow(abbreviation);
    double utc = TimeTools::CivilToUnix(here.year, here.month, here.day, here.hour, here.minute, here.second) -
                 static_cast<double>(here.offset);
    std::int64_t year, month, day, hour, minute, second;
    TimeTools::UnixToCivil(utc, year, month, day, hour, minute, second);
    zulu = monthDayClock(month, day, hour, minute) + "Z";
    local = "(" + monthDayClock(here.month, here.day, here.hour, here.minute) + " " +
            TimeZoneLookup::Abbreviation(here, abbreviation) + ")";
}

}  // namespace timeCommand
