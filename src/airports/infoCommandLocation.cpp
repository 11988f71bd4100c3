// The location block of every facility report: position, elevation,
// variation, distance from a place, time zone and sun, forecast office,
// airspace, nearby weather stations and the nearest facilities.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "airports/AirspaceLookup.h"
#include "airports/infoCommandParts.h"
#include "common/Angles.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/MagneticVariation.h"
#include "geo/SunTimes.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "net/WebData.h"
#include "stations/WFOList.h"
#include "stations/nearCommand.h"

namespace infoCommand {

namespace {

// Multiplies the records' metres into feet; dividing by it gives the metres shown beside the feet.
constexpr double feetPerMetre = 3.28084;

// Formats one number into a 64-byte buffer. A result made only of '-', '0' and '.' loses its sign:
// -0.00004 with "%.4f" gives "-0.0000", which becomes "0.0000", while "-0.5" keeps its sign.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    // A value that rounds to zero is shown without its minus sign.
    std::string result = text;
    if (result.starts_with("-") && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

// The position row holds the formatted position and then the decimal degrees to four places.
void addPositionRows(std::vector<std::string>& rows, double latitude, double longitude, double elevation) {
    AddRow(rows, "Position",
           GeoTools::FormatLatLon(latitude, longitude) + "   (" + format("%.4f", latitude) + ", " +
               format("%.4f", longitude) + ")");
    // Callers pass -1 for an unknown elevation to leave this row out. 1519 ft gives "1519 ft (463
    // m)".
    if (elevation >= 0)
        AddRow(rows, "Elevation",
               TextUtil::Fixed(elevation, 0) + " ft (" + TextUtil::Fixed(elevation / feetPerMetre, 0) + " m)");
}

// Distance and bearing run from the --from point to the facility, so the bearing is the one to fly
// from that point.
void addFromRow(const CommandState& run, std::vector<std::string>& rows, double latitude, double longitude) {
    const double fromLat = run.fromLatitude;
    const double fromLon = run.fromLongitude;
    const double distance = GeoTools::DistanceNM(fromLat, fromLon, latitude, longitude);
    const double bearing = GeoTools::BearingDegrees(fromLat, fromLon, latitude, longitude);
    char degrees[8];
    // The bearing is rounded and zero-padded to three digits: 7.4 gives "007", and 359.6 gives
    // "360".
    std::snprintf(degrees, sizeof degrees, "%03ld", std::lround(bearing));
    AddRow(rows, "From " + Strings::ToUpper(run.fromPoint),
           format("%.1f", distance) + " nm " + GeoTools::CompassPoint(bearing) + "   (bearing " + degrees +
               " degrees true from there)");
}

// Adds the time zone and sun rows; gives why the zone is unknown, when a
// service failed to give it, or why its local times are missing, to be said
// once a line under them.
RowsWarning addSunRows(std::vector<std::string>& rows, double latitude, double longitude) {
    // An empty zone leaves out the time zone row, but the sun summary is still asked for with that
    // empty zone.
    const std::string zone = TimeZoneLookup::ZoneFor(latitude, longitude);
    if (!zone.empty())
        AddRow(rows, "Time zone", zone + ", now " + TimeZoneLookup::LocalText(TimeTools::NowUnix(), zone));
    bool first = true;
    for (const std::string& line : SunTimes::Summary(latitude, longitude, zone)) {
        // Only the first sun line carries the label; the later lines have a blank label so they
        // align under it.
        AddRow(rows, first ? "Sun today" : "", line);
        first = false;
    }
    // after is the row count at this point, so the warning prints under the sun rows and above any
    // row added later, such as the forecast office.
    return {TimeZoneLookup::TakeFailure(), rows.size()};
}

void printAirspaceDetails(const std::vector<std::string>& lines, const std::string& error) {
    // The first line already fills the Airspace row; the rest go under the table, and the source
    // note follows only when there are such lines. An error prints even when there are no lines.
    if (lines.size() >= 2) {
        for (std::size_t i = 1; i < lines.size(); ++i) TextUtil::WriteLineFitted("  " + lines[i]);
        ShellFormat::PrintGray(
            "  FAA airspace data; hours of operation are not included (check the chart supplement and NOTAMs).");
        ConsoleOut::WriteLine();
    }
    if (!error.empty()) ShellFormat::WarnThenLineEnd("  " + error);
}

void printWarning(const RowsWarning& warning) {
    if (!warning.text.empty()) ShellFormat::WarnThenLineEnd("  " + warning.text);
}

}  // namespace

// Silent helpers so cost the line one time-out, not one each. The second
// time-zone service otherwise joins the first only once the first has kept
// the look-up waiting a moment, which a long wait before it already has.
void AskLocationHelpers(CommandState& run, double latitude, double longitude, bool besideALongWait) {
    // Gathers the addresses that the sun and airspace sections will request later and hands them
    // to AskAhead together, so the later look-ups can wait on requests already in flight.
    std::vector<std::string> addresses;
    if (Wants(run, "sun")) {
        // Beside a long wait, every time-zone address is asked at once instead of just one.
        if (besideALongWait)
            addresses = TimeZoneLookup::AddressesToAsk(latitude, longitude);
        else
            addresses.push_back(TimeZoneLookup::AddressToAsk(latitude, longitude));
    }
    if (Wants(run, "airspace")) addresses.push_back(AirspaceLookup::AddressToAsk(latitude, longitude));
    WebData::AskAhead(addresses);
}

void PrintLocation(CommandState& run, std::vector<std::string>& rows, double latitude, double longitude,
                   double elevationFeet, const std::string& publishedVariation, const std::string& identifier,
                   const RowsWarning& rowsWarning) {
    // An airport's report asks them before its lists: those in flight are left as they are.
    AskLocationHelpers(run, latitude, longitude, false);
    const bool position = Wants(run, "position");
    if (position) addPositionRows(rows, latitude, longitude, elevationFeet);
    // An unknown elevation (-1) is clamped to 0 before it goes to the magnetic model.
    if (position || Wants(run, "variation"))
        AddRow(rows, "Mag. variation",
               MagneticText(latitude, longitude, std::max(elevationFeet, 0.0), publishedVariation));
    if (HasTopic(run, "from")) addFromRow(run, rows, latitude, longitude);
    // The caller's warning comes first, because PrintRows expects the warnings in the order of
    // their rows.
    std::vector<RowsWarning> warnings = {rowsWarning};
    if (Wants(run, "sun")) warnings.push_back(addSunRows(rows, latitude, longitude));
    if (Wants(run, "forecast")) PrintForecastOffice(latitude, longitude, rows);
    std::vector<std::string> airspace;
    std::string airspaceError;
    if (Wants(run, "airspace")) {
        airspace = AirspaceLookup::Describe(latitude, longitude, airspaceError);
        if (!airspace.empty()) AddRow(rows, "Airspace", airspace.front());
    }
    // The table comes first; the airspace details, nearby stations and nearest facilities are
    // blocks of their own under it.
    PrintRows(rows, warnings);
    printAirspaceDetails(airspace, airspaceError);
    if (Wants(run, "nearby")) PrintNearbyStations(latitude, longitude, identifier);
    if (HasTopic(run, "nearest"))
        for (const std::string& line : nearCommand::NearestLines(latitude, longitude, identifier))
            TextUtil::WriteLineFitted("  " + line);
}

std::string MagneticText(double latitude, double longitude, double elevationFeet, const std::string& published) {
    // Declination is computed for the current time at this spot.
    const double declination = MagneticVariation::Declination(latitude, longitude, elevationFeet, TimeTools::NowUnix());
    std::string calculated;
    // A declination that rounds to 0.0 at one decimal gets no E or W: -0.04 gives lround(-0.4) =
    // 0. -7.23 gives "7.2°W".
    if (std::lround(declination * 10) == 0)
        calculated = "0.0\u00B0";
    else
        calculated = format("%.1f", std::fabs(declination)) + "\u00B0" + (declination < 0 ? "W" : "E");
    const std::string p = Strings::Trim(published);
    // A blank or "-" published value shows only the calculated one.
    if (p.empty() || p == "-") return calculated + " (WMM2025, today)";
    return p + " (published)   " + calculated + " (WMM2025, today)";
}

void PrintForecastOffice(double latitude, double longitude, std::vector<std::string>& rows) {
    double best = -1;
    std::string id, city, state;
    double bearing = 0;
    // Each record is split on '|' into id, city, state, latitude and longitude; records with fewer
    // fields are skipped. The loop keeps the nearest office.
    for (const std::string& record : WFOList::OfficeRecords()) {
        const std::vector<std::string> fields = Strings::Split(record, '|');
        if (fields.size() < 5) continue;
        // Text that strtod cannot parse reads as 0.
        const double officeLat = std::strtod(fields[3].c_str(), nullptr);
        const double officeLon = std::strtod(fields[4].c_str(), nullptr);
        const double distance = GeoTools::DistanceNM(latitude, longitude, officeLat, officeLon);
        // The comparison is strict, so of two offices at the same distance the earlier record
        // wins.
        if (best < 0 || best > distance) {
            id = "K" + fields[0];
            city = fields[1];
            state = fields[2];
            bearing = GeoTools::BearingDegrees(latitude, longitude, officeLat, officeLon);
            best = distance;
        }
    }
    // best stays below 0 when no record was usable; offices more than 500 NM away are not shown.
    if (best < 0 || best > 500) return;
    AddRow(rows, "Forecast office",
           id + " " + city + ", " + state + " (" + TextUtil::Fixed(best, 0) + " NM " + GeoTools::CompassPoint(bearing) +
               ")  - see 'fcstdisc " + id + "'");
}

// Aligns the rows as two left-aligned columns. Before row i is written, each warning whose after
// is i or less is printed, so a warning with after = 3 lands between rows 2 and 3.
void PrintRows(const std::vector<std::string>& rows, const std::vector<RowsWarning>& warnings) {
    std::vector<std::string> lines;
    if (!rows.empty()) lines = TextUtil::AlignColumns(rows, "LL", 2);
    auto warning = warnings.begin();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A default warning has empty text, and printWarning prints nothing for it.
        for (; warning != warnings.end() && warning->after <= i; ++warning) printWarning(*warning);
        // A long value (an airspace, a traffic figure) is a sentence: it breaks at a blank.
        TextUtil::WriteLineFitted("  " + lines[i]);
    }
    // Warnings that cover every row print after the table. With no rows, every warning prints
    // here.
    for (; warning != warnings.end(); ++warning) printWarning(*warning);
}

void PrintNearbyStations(double latitude, double longitude, const std::string& identifier) {
    Sqlite::Database& database = AppDatabase::Connection();
    // A closed database prints nothing.
    if (!database.IsOpen()) return;
    struct Near {
        std::string id, name;
        double distance = 0, bearing = 0;
    };
    std::vector<Near> stations;
    // About 120 NM each way; the floor keeps the box narrow near the poles.
    const double w = 2 / std::max(std::cos(Angles::Radians(latitude)), 0.2);
    try {
        Sqlite::Statement query(database,
                                "SELECT station_id, site, latitude, longitude FROM Stations WHERE latitude BETWEEN ? "
                                "AND ? AND longitude BETWEEN ? AND ? AND Lower(METAR) IN ('true', '1', 'yes') AND "
                                "station_id <> ?");
        // The last bound value keeps the facility's own station out of its list.
        query.BindAll(latitude - 2, latitude + 2, longitude - w, longitude + w, identifier);
        while (query.Step()) {
            const double lat = query.Double(2), lon = query.Double(3);
            stations.push_back({query.Text(0), query.Text(1), GeoTools::DistanceNM(latitude, longitude, lat, lon),
                                GeoTools::BearingDegrees(latitude, longitude, lat, lon)});
        }
    } catch (const Sqlite::Error& failure) {
        // A station list the database cannot read is no place without stations.
        if (AppDatabase::FirstSaying())
            ShellFormat::WarnThenLineEnd("  " + AppDatabase::Failed("The nearby weather stations could not be looked up",
                                                                    failure));
        return;
    }
    // Corners of the box lie beyond 120 NM, so the limit is checked below on real distance. The
    // sort is stable, so equal distances keep the query's order.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const Near& a, const Near& b) { return a.distance < b.distance; });
    std::vector<std::string> rows;
    // Because the list is sorted, the loop stops at the first station beyond 120 NM, and it takes
    // at most four.
    for (std::size_t i = 0; i < stations.size() && i < 4 && stations[i].distance <= 120; ++i)
        rows.push_back(TextUtil::Row(stations[i].id, stations[i].name, TextUtil::Fixed(stations[i].distance, 0) + " NM",
                                     GeoTools::CompassPoint(stations[i].bearing)));
    if (rows.empty()) return;
    ConsoleOut::WriteLine("  Nearby weather stations (METAR):");
    for (const std::string& line : TextUtil::AlignColumns(rows, "LLRL", 2)) ConsoleOut::WriteLine("    " + line);
}

}  // namespace infoCommand
