// The office list of the fcstdisc command: every forecast office, those of one
// state, or those near a place with distance and direction, from the built-in
// office table (no request of its own).

#include "advisories/fcstdiscCommandParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "command/CommandParser.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "stations/WFOList.h"

namespace fcstdiscCommand {
namespace {

// One office of the list; distance and bearing stay 0 without --near.
struct Entry {
    std::string office, city, state;
    double distance = 0;
    double bearing = 0;
    // The list runs by state, then city, never by distance.
    std::string SortKey() const { return Strings::ToUpper(state) + "|" + Strings::ToUpper(city); }
};

// What the list was asked for.
struct Filter {
    std::string state;
    // --state was given, also with the empty value, which matches no office.
    bool byState = false;
    bool near = false;
    std::string nearText;
    double radius = 100.0;
    double lat = 0, lon = 0;
};

std::vector<Entry> officesWanted(const Filter& filter) {
    std::vector<Entry> entries;
    for (const std::string& record : WFOList::OfficeRecords()) {
        std::vector<std::string> fields = Strings::Split(record, '|');
        if (fields.size() < 5) continue;
        if (filter.byState && !Strings::EqualsNoCase(fields[2], filter.state)) continue;
        Entry entry{"K" + fields[0], fields[1], fields[2]};
        if (filter.near) {
            double lat = ParsedCommand::ToDouble(fields[3]), lon = ParsedCommand::ToDouble(fields[4]);
            entry.distance = GeoTools::DistanceNM(filter.lat, filter.lon, lat, lon);
            // An office exactly at the radius is listed.
            if (entry.distance > filter.radius) continue;
            entry.bearing = GeoTools::BearingDegrees(filter.lat, filter.lon, lat, lon);
        }
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.SortKey() < b.SortKey(); });
    return entries;
}

std::string scopeOf(const Filter& filter) {
    // An empty state shows as '', never as nothing after "in".
    const std::string state = filter.state.empty() ? "''" : filter.state;
    if (!filter.near) return filter.byState ? "in " + state : "all";
    std::string scope =
        "within " + GeoTools::RadiusText(filter.radius) + " NM of " + Strings::ToUpper(filter.nearText);
    if (filter.byState) scope += " (in " + state + ")";
    return scope;
}

void printTable(const std::vector<Entry>& entries, bool near) {
    std::vector<std::string> rows;
    for (const Entry& entry : entries)
        rows.push_back(near ? TextUtil::Row(entry.state, entry.city, entry.office, TextUtil::Fixed(entry.distance, 0),
                                            DirectionText(entry.bearing))
                            : TextUtil::Row(entry.state, entry.city, entry.office));
    if (near) TextUtil::PrintTable(TextUtil::Row("ST", "LOCATION", "OFFICE", "NM", "DIRECTION"), rows, "LLLRL");
    else TextUtil::PrintTable(TextUtil::Row("ST", "LOCATION", "OFFICE"), rows, "LLL");
}

}  // namespace

std::string DirectionText(double bearing) {
    // The degrees are rounded as shown (359.6 reads 360), the compass point from the bearing itself.
    char degrees[24];
    std::snprintf(degrees, sizeof degrees, "%03lld", std::llround(bearing));
    return std::string(degrees) + "\u00B0 " + GeoTools::CompassPoint(bearing);
}

void ListOffices(const ParsedCommand& command) {
    Filter filter;
    filter.state = Strings::ToUpper(Strings::Trim(command.Value("state", "")));
    filter.byState = command.Has("state");
    if (!CommandParser::CheckPositive(command, "radius")) return;
    filter.near = command.Has("near");
    filter.radius = command.DoubleValue("radius", 100.0);
    if (filter.near) {
        filter.nearText = command.Value("near", "");
        std::string label;
        if (!GeoTools::ResolvePoint(filter.nearText, filter.lat, filter.lon, label)) {
            GeoTools::SayNotLocated(filter.nearText);
            return;
        }
    }

    const std::vector<Entry> entries = officesWanted(filter);
    const std::string scope = scopeOf(filter);
    if (entries.empty()) {
        ConsoleOut::WriteLine("No forecast offices were found " + scope + ".");
        return;
    }
    TextUtil::Heading("WEATHER FORECAST OFFICES - " + Strings::ToUpper(scope));
    printTable(entries, filter.near);
    ConsoleOut::WriteLine();
    std::string count = TextUtil::Fixed(static_cast<double>(entries.size()), 0) + " office(s).";
    if (RunFlags::Explaining)
        count += " Use 'fcstdisc OFFICE' to see an office's discussion. Offices are placed by the city they are in.";
    TextUtil::PrintWrapped(count);
}

}  // namespace fcstdiscCommand
