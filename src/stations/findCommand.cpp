#include "stations/findCommand.h"

#include <algorithm>
#include <cmath>

#include "command/CommandParser.h"
#include "common/AppDatabase.h"
#include "command/commonFunctions.h"
#include "common/RunState.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "stations/nearCommand.h"

namespace findCommand {
namespace {

// After a fault and before each test case, the command starts as new.
[[maybe_unused]] const bool stateRegistered = RunState::Register([] { Run = {}; });

// The columns a search reads, in the order of StationRow.
const std::string selectRows =
    "SELECT station_id, iata_id, faa_id, site, state, country, latitude, longitude, elevation_m, elevation_ft, "
    "METAR, TAF FROM Stations WHERE ";

// One line of the results table: its cells, and with --near its distance.
struct ResultLine {
    std::vector<std::string> cells;
    double distance = 0;
};

enum Column { Location, Country, State, Icao, Iata, Faa, Lat, Lon, Elevation, Wx, FromCenter, ColumnCount };

const char* const headings[ColumnCount] = {"LOCATION", "COUNTRY", "STATE", "ICAO", "IATA", "FAA",
                                           "LAT",      "LON",     "EL(ft)", "WX",  "FROM CENTER"};
const char alignments[ColumnCount + 1] = "LLLLLLRRRLL";

void note(const std::string& text) {
    ShellFormat::PrintGray(text);
    ConsoleOut::WriteLine();
}

std::string pattern(const std::string& text) { return "%" + commonFunctions::LikeEscape(text) + "%"; }

// A position the list does not know is stored out of range (its own marks are
// 99.99 and 999.99 style values); a real position near 100 degrees west stays.
bool isUnknownCoordinate(double value, double limit) { return !std::isfinite(value) || std::fabs(value) > limit; }

std::string coordinateCell(double value, double limit) {
    return isUnknownCoordinate(value, limit) ? "n/a" : TextUtil::Fixed(value, 3);
}

std::string wxCell(const StationRow& row) {
    bool metar = row.METAR == "1", taf = row.TAF == "1";
    if (metar && taf) return "M+T";
    if (metar) return "M";
    if (taf) return "T";
    return "-";
}

std::vector<std::string> cellsOf(const StationRow& row) {
    std::vector<std::string> cells(ColumnCount);
    cells[Location] = row.site;
    cells[Country] = row.country;
    cells[State] = row.state;
    cells[Icao] = row.station_id;
    cells[Iata] = row.iata_id;
    cells[Faa] = row.faa_id;
    cells[Lat] = coordinateCell(row.latitude, 90);
    cells[Lon] = coordinateCell(row.longitude, 180);
    cells[Elevation] = row.elevation_m == 9999 ? "n/a" : TextUtil::Fixed(static_cast<double>(row.elevation_ft), 0);
    cells[Wx] = wxCell(row);
    return cells;
}

// The lines of the rows; with --near only those within the radius, nearest first.
std::vector<ResultLine> linesOf(const std::vector<StationRow>& rows, bool& cut) {
    std::vector<ResultLine> lines;
    bool near = !Run.findNear.empty();
    for (const StationRow& row : rows) {
        ResultLine line{cellsOf(row), 0};
        if (near) {
            if (line.cells[Lat] == "n/a" || line.cells[Lon] == "n/a") continue;
            line.distance = GeoTools::DistanceNM(Run.nearLat, Run.nearLon, row.latitude, row.longitude);
            if (line.distance > Run.findRadius) continue;
            line.cells[FromCenter] = nearCommand::FromText(Run.nearLat, Run.nearLon, row.latitude, row.longitude);
        }
        lines.push_back(std::move(line));
    }
    cut = false;
    if (near) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const ResultLine& a, const ResultLine& b) { return a.distance < b.distance; });
        if (static_cast<std::int64_t>(lines.size()) > Run.findLimit) {
            lines.resize(static_cast<std::size_t>(Run.findLimit));
            cut = true;
        }
    }
    return lines;
}

std::vector<bool> shownColumns(const std::vector<ResultLine>& lines) {
    std::vector<bool> shown(ColumnCount, true);
    shown[FromCenter] = !Run.findNear.empty();
    shown[Country] = false;
    shown[Faa] = false;
    for (const ResultLine& line : lines) {
        const std::vector<std::string>& cells = line.cells;
        if (!Strings::EqualsNoCase(cells[Country], lines.front().cells[Country])) shown[Country] = true;
        std::string faa = Strings::Trim(cells[Faa]);
        if (!faa.empty() && !Strings::EqualsNoCase(faa, cells[Iata]) && !Strings::EqualsNoCase(faa, cells[Icao]))
            shown[Faa] = true;
    }
    return shown;
}

void printTable(const std::vector<ResultLine>& lines) {
    std::vector<bool> shown = shownColumns(lines);
    std::vector<std::string> header;
    std::string alignment;
    for (int column = 0; column < ColumnCount; ++column)
        if (shown[static_cast<std::size_t>(column)]) {
            header.push_back(headings[column]);
            alignment += alignments[column];
        }
    std::vector<std::string> rows;
    for (const ResultLine& line : lines) {
        std::vector<std::string> cells;
        for (int column = 0; column < ColumnCount; ++column)
            if (shown[static_cast<std::size_t>(column)]) cells.push_back(line.cells[static_cast<std::size_t>(column)]);
        rows.push_back(TextUtil::Row(cells));
    }
    TextUtil::PrintTable(TextUtil::Row(header), rows, alignment);
}

void printCountLine(std::size_t count) {
    std::string line = std::to_string(count) + (count == 1 ? " station found" : " stations found");
    if (!Run.findNear.empty())
        line += " within " + GeoTools::RadiusText(Run.findRadius) + " NM of " + Strings::ToUpper(Run.findNear);
    ConsoleOut::WriteLine(line + ".");
}

void bindAll(Sqlite::Statement& statement, const std::vector<Parameter>& parameters) {
    int index = 0;
    for (const Parameter& parameter : parameters) {
        ++index;
        if (const std::string* text = std::get_if<std::string>(&parameter)) statement.Bind(index, *text);
        else statement.Bind(index, std::get<double>(parameter));
    }
}

// With --state and no --country, a state that U.S. stations have means the U.S. state.
void preferUnitedStatesState(std::string& country) {
    try {
        Sqlite::Statement lookup(AppDatabase::Connection(),
                                 "SELECT station_id FROM Stations WHERE country = 'US' AND UPPER(state) = ? LIMIT 1");
        lookup.Bind(1, Strings::ToUpper(Run.findState));
        if (!lookup.Step()) return;
    } catch (const Sqlite::Error&) {
        return;
    }
    note("Showing the U.S. state " + Strings::ToUpper(Run.findState) +
         ". To search the same code in other countries add --country.");
    country = "US";
}

}  // namespace

void IdentifyFlagsAndArguments(const ParsedCommand& command) {
    Run.findState = Strings::Trim(command.Value("state", ""));
    Run.findCountry = Strings::Trim(command.Value("country", ""));
    Run.findLocation = Strings::Trim(command.Value("location", ""));
    Run.findCode = Strings::Trim(command.Value("id", ""));
    Run.findText = Strings::Trim(command.ArgText());
    Run.findNear = Strings::Trim(command.Value("near", ""));
    Run.findRadius = command.DoubleValue("radius", 25.0);
    Run.findLimit = command.IntegerValue("limit", 100);
}

bool CheckNearOptions(const ParsedCommand& command) {
    if (!CommandParser::CheckCount(command.Value("limit", ""), "limit")) return false;
    if (command.Has("radius") && !command.Has("near")) {
        ShellFormat::WarnThenLineEnd("--radius is used together with --near. See 'man " + command.Name + "'.");
        return false;
    }
    if (Run.findNear.empty()) return true;
    if (!CommandParser::CheckPositive(command.Value("radius", ""), "radius")) return false;
    if (!(Run.findRadius > 0)) {
        ShellFormat::WarnThenLineEnd("--radius must be greater than zero.");
        return false;
    }
    std::string label;
    if (!GeoTools::ResolvePoint(Run.findNear, Run.nearLat, Run.nearLon, label)) {
        ShellFormat::WarnThenLineEnd("Could not locate '" + Run.findNear + "'.");
        return false;
    }
    return true;
}

bool ThereAreFlags() {
    return !Run.findCode.empty() || !Run.findCountry.empty() || !Run.findState.empty() || !Run.findLocation.empty() ||
           !Run.findNear.empty();
}

void InterpretFindCommand(const ParsedCommand& command) {
    Run = {};
    IdentifyFlagsAndArguments(command);
    if (!CheckNearOptions(command)) return;
    if (ThereAreFlags()) PrintSearchResults(AdvancedSearch());
    else if (!Run.findText.empty()) PrintSearchResults(SimpleSearch(Run.findText));
    else
        ShellFormat::WarnThenLineEnd(
            "Specify text to search for, or use options such as --state or --near. See 'man find'.");
}

void ShowStationsNear(const ParsedCommand& command) {
    Run = {};
    IdentifyFlagsAndArguments(command);
    if (!CheckNearOptions(command)) return;
    Run.findReportingOnly = true;
    try {
        PrintSearchResults(AdvancedSearch());
    } catch (...) {
        Run.findReportingOnly = false;
        throw;
    }
    Run.findReportingOnly = false;
}

std::optional<std::vector<StationRow>> SimpleSearch(const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    if (trimmed.empty()) return std::nullopt;
    std::string like = pattern(trimmed);
    return RunQuery(selectRows +
                        "site LIKE ? ESCAPE '\\' OR state LIKE ? ESCAPE '\\' OR station_id LIKE ? ESCAPE '\\' OR "
                        "iata_id LIKE ? ESCAPE '\\' OR faa_id LIKE ? ESCAPE '\\' OR country LIKE ? ESCAPE '\\' "
                        "ORDER BY site LIMIT " +
                        std::to_string(Run.findLimit),
                    {like, like, like, like, like, like});
}

std::optional<std::vector<StationRow>> AdvancedSearch() {
    if (!ThereAreFlags()) return std::nullopt;
    std::vector<std::string> clauses;
    std::vector<Parameter> parameters;
    if (!Run.findCode.empty()) {
        clauses.push_back("(station_id LIKE ? ESCAPE '\\' OR iata_id LIKE ? ESCAPE '\\' OR faa_id LIKE ? ESCAPE '\\')");
        parameters.insert(parameters.end(), 3, Parameter(pattern(Run.findCode)));
    }
    if (!Run.findText.empty()) {
        clauses.push_back("(site LIKE ? ESCAPE '\\' OR station_id LIKE ? ESCAPE '\\' OR iata_id LIKE ? ESCAPE '\\' OR "
                          "faa_id LIKE ? ESCAPE '\\')");
        parameters.insert(parameters.end(), 4, Parameter(pattern(Run.findText)));
    }
    if (!Run.findLocation.empty()) {
        clauses.push_back("site LIKE ? ESCAPE '\\'");
        parameters.push_back(pattern(Run.findLocation));
    }
    if (!Run.findNear.empty()) {
        std::vector<double> ranges = GeoTools::BoxRanges(GeoTools::BoundingBox(Run.nearLat, Run.nearLon, Run.findRadius));
        ranges.resize(4, 0.0);
        clauses.push_back("latitude BETWEEN ? AND ? AND longitude BETWEEN ? AND ?");
        for (double value : ranges) parameters.push_back(value);
    }
    if (Run.findReportingOnly) clauses.push_back("(METAR = 1 OR TAF = 1)");
    std::string country = Strings::ToUpper(Run.findCountry);
    if (!Run.findState.empty()) {
        if (country.empty()) preferUnitedStatesState(country);
        clauses.push_back("UPPER(state) = ?");
        parameters.push_back(Strings::ToUpper(Run.findState));
    }
    if (!country.empty()) {
        clauses.push_back("UPPER(country) = ?");
        parameters.push_back(country);
    }
    // With --near the limit applies after the distance sort.
    std::string ending = Run.findNear.empty() ? " ORDER BY site LIMIT " + std::to_string(Run.findLimit) : " ORDER BY site";
    return RunQuery(selectRows + Strings::Join(clauses, " AND ") + ending, parameters);
}

std::optional<std::vector<StationRow>> RunQuery(const std::string& sql, const std::vector<Parameter>& parameters) {
    std::vector<StationRow> rows;
    try {
        Sqlite::Statement query(AppDatabase::Connection(), sql);
        bindAll(query, parameters);
        while (query.Step()) {
            StationRow row;
            row.station_id = query.Text(0);
            row.iata_id = query.Text(1);
            row.faa_id = query.Text(2);
            row.site = query.Text(3);
            row.state = query.Text(4);
            row.country = query.Text(5);
            row.latitude = query.Double(6);
            row.longitude = query.Double(7);
            row.elevation_m = query.Int(8);
            row.elevation_ft = query.Int(9);
            row.METAR = query.Text(10);
            row.TAF = query.Text(11);
            rows.push_back(std::move(row));
        }
    } catch (const Sqlite::Error& error) {
        ShellFormat::WarnThenLineEnd(std::string("The search could not be run: ") + error.what());
        return std::nullopt;
    }
    if (rows.empty()) return std::nullopt;
    return rows;
}

void PrintSearchResults(const std::optional<std::vector<StationRow>>& rows) {
    if (!rows) {
        ConsoleOut::WriteLine("No results.");
        return;
    }
    bool cut = false;
    std::vector<ResultLine> lines = linesOf(*rows, cut);
    if (lines.empty()) {
        ConsoleOut::WriteLine("No results.");
        return;
    }
    printTable(lines);
    printCountLine(lines.size());
    std::string limit = std::to_string(Run.findLimit);
    if (cut)
        ShellFormat::WarnThenLineEnd("Only the nearest " + limit + " are shown. Use --limit to show more.");
    else if (Run.findNear.empty() && static_cast<std::int64_t>(lines.size()) >= Run.findLimit)
        ShellFormat::WarnThenLineEnd("Only the first " + limit +
                                     " are shown. Narrow the search with more text or options, or use --limit.");
}

}  // namespace findCommand
