#include "stations/findCommand.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "console/StationTable.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "stations/findCommandParts.h"
#include "stations/nearCommand.h"

namespace findCommand {
namespace {

// The columns a search reads, in the order of StationRow.
const std::string selectRows =
    "SELECT station_id, iata_id, faa_id, site, state, country, latitude, longitude, elevation_m, elevation_ft, "
    "METAR, TAF FROM Stations WHERE ";

enum Column { Location, Country, State, Icao, Iata, Faa, Lat, Lon, Elevation, Wx, FromCenter, ColumnCount };

const char* const headings[ColumnCount] = {"LOCATION", "COUNTRY", "STATE", "ICAO", "IATA", "FAA",
                                           "LAT",      "LON",     "EL(ft)", "WX",  "FROM CENTER"};
const char alignments[ColumnCount + 1] = "LLLLLLRRRLL";

void note(const std::string& text) {
    ShellFormat::PrintGray(text);
    ConsoleOut::WriteLine();
}

std::string pattern(const std::string& text) { return "%" + StationTable::LikeEscape(text) + "%"; }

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

// The results table as it is measured: the columns shown, the widths of all
// columns, the lines met and the first line's country.
struct Table {
    std::vector<bool> shown;
    std::vector<std::int64_t> widths;
    std::size_t count = 0;
    std::string firstCountry;
    // Filled by settle: the widths and alignment letters of the shown columns.
    std::vector<std::int64_t> shownWidths;
    std::string alignment;
};

template <typename Item>
std::vector<Item> shownOf(const Table& table, const std::vector<Item>& items) {
    std::vector<Item> shown;
    for (std::size_t column = 0; column < items.size(); ++column)
        if (table.shown[column]) shown.push_back(items[column]);
    return shown;
}

Table newTable(const CommandState& run) {
    Table table;
    table.shown.assign(ColumnCount, true);
    table.shown[FromCenter] = !run.findNear.empty();
    table.shown[Country] = false;
    table.shown[Faa] = false;
    TextUtil::WidenColumns(table.widths, std::vector<std::string>(std::begin(headings), std::end(headings)));
    return table;
}

// COUNTRY shows when the lines name more than one country, FAA when some
// line has an FAA code that is neither its IATA nor its ICAO code.
void measure(Table& table, const std::vector<std::string>& cells) {
    if (table.count++ == 0) table.firstCountry = cells[Country];
    if (!Strings::EqualsNoCase(cells[Country], table.firstCountry)) table.shown[Country] = true;
    std::string faa = Strings::Trim(cells[Faa]);
    if (!faa.empty() && !Strings::EqualsNoCase(faa, cells[Iata]) && !Strings::EqualsNoCase(faa, cells[Icao]))
        table.shown[Faa] = true;
    TextUtil::WidenColumns(table.widths, cells);
}

// Once every line is measured: the shown columns' widths and letters, and the header.
void settleAndPrintHeader(Table& table) {
    table.shownWidths = shownOf(table, table.widths);
    table.alignment.clear();
    for (int column = 0; column < ColumnCount; ++column)
        if (table.shown[static_cast<std::size_t>(column)]) table.alignment += alignments[column];
    std::vector<std::string> header(std::begin(headings), std::end(headings));
    TextUtil::PrintTableHeader(TextUtil::AlignRow(shownOf(table, header), table.shownWidths, table.alignment, 2));
}

void printLine(const Table& table, const std::vector<std::string>& cells) {
    ConsoleOut::WriteLine(TextUtil::AlignRow(shownOf(table, cells), table.shownWidths, table.alignment, 2));
}

// A row within the --near radius: its distance and its place in the query's order.
struct Nearby {
    double distance = 0;
    std::size_t ordinal = 0;
};

bool hasPosition(const StationRow& row) {
    return !isUnknownCoordinate(row.latitude, 90) && !isUnknownCoordinate(row.longitude, 180);
}

// The rows within the radius, nearest first (a tie in the query's order) and
// at most the limit of them; cut tells whether farther ones were left out.
// Only the distance and the place of each row are held for the sort.
std::optional<std::vector<Nearby>> nearest(const CommandState& run, const Search& search, std::size_t& rowCount,
                                           bool& cut) {
    std::vector<Nearby> nearby;
    rowCount = 0;
    bool read = RunQuery(search, [&](const StationRow& row) {
        std::size_t ordinal = rowCount++;
        if (!hasPosition(row)) return;
        double distance = GeoTools::DistanceNM(run.nearLat, run.nearLon, row.latitude, row.longitude);
        if (distance > run.findRadius) return;
        nearby.push_back({distance, ordinal});
    });
    if (!read) return std::nullopt;
    std::stable_sort(nearby.begin(), nearby.end(),
                     [](const Nearby& a, const Nearby& b) { return a.distance < b.distance; });
    cut = static_cast<std::int64_t>(nearby.size()) > run.findLimit;
    if (cut) nearby.resize(static_cast<std::size_t>(run.findLimit));
    return nearby;
}

// A shown line's cells held in one text: about half the room of one text a
// cell, when tens of thousands of lines wait for the distance order.
struct HeldLine {
    std::string text;
    std::array<std::size_t, ColumnCount> ends{};
};

HeldLine hold(const std::vector<std::string>& cells) {
    HeldLine line;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        line.text += cells[column];
        line.ends[column] = line.text.size();
    }
    return line;
}

std::vector<std::string> cellsOf(const HeldLine& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t end : line.ends) {
        cells.push_back(line.text.substr(start, end - start));
        start = end;
    }
    return cells;
}

// The lines of the nearest rows, nearest first, read again from the query.
std::optional<std::vector<HeldLine>> linesOfNearest(const CommandState& run, const Search& search,
                                                    const std::vector<Nearby>& nearby, std::size_t rowCount) {
    constexpr std::size_t notShown = static_cast<std::size_t>(-1);
    std::vector<std::size_t> rank(rowCount, notShown);
    for (std::size_t i = 0; i < nearby.size(); ++i) rank[nearby[i].ordinal] = i;
    std::vector<HeldLine> lines(nearby.size());
    std::size_t ordinal = 0;
    bool read = RunQuery(search, [&](const StationRow& row) {
        std::size_t place = ordinal < rowCount ? rank[ordinal] : notShown;
        ++ordinal;
        if (place == notShown) return;
        std::vector<std::string> cells = cellsOf(row);
        cells[FromCenter] = nearCommand::FromText(run.nearLat, run.nearLon, row.latitude, row.longitude);
        lines[place] = hold(cells);
    });
    if (!read) return std::nullopt;
    return lines;
}

void noResults() { ConsoleOut::WriteLine("No results."); }

// The --near table: sorted by distance, so only the shown rows' cells are held.
// The number of lines printed; 0 after "No results." or a failed reading (said).
std::size_t printNearest(const CommandState& run, const Search& search, bool& cut) {
    std::size_t rowCount = 0;
    std::optional<std::vector<Nearby>> nearby = nearest(run, search, rowCount, cut);
    // A search that could not be run said so; it found nothing, not "none".
    if (!nearby) return 0;
    if (nearby->empty()) {
        noResults();
        return 0;
    }
    std::optional<std::vector<HeldLine>> lines = linesOfNearest(run, search, *nearby, rowCount);
    if (!lines) return 0;
    Table table = newTable(run);
    for (const HeldLine& line : *lines) measure(table, cellsOf(line));
    settleAndPrintHeader(table);
    for (const HeldLine& line : *lines) printLine(table, cellsOf(line));
    return table.count;
}

// The table in the query's order: measured in one reading and printed in a
// second, so no row is held. Counts as printNearest does.
std::size_t printInQueryOrder(const CommandState& run, const Search& search) {
    Table table = newTable(run);
    if (!RunQuery(search, [&](const StationRow& row) { measure(table, cellsOf(row)); })) return 0;
    if (table.count == 0) {
        noResults();
        return 0;
    }
    settleAndPrintHeader(table);
    if (!RunQuery(search, [&](const StationRow& row) { printLine(table, cellsOf(row)); })) return 0;
    return table.count;
}

void printCountLine(const CommandState& run, std::size_t count) {
    std::string line = std::to_string(count) + (count == 1 ? " station found" : " stations found");
    if (!run.findNear.empty())
        line += " within " + GeoTools::RadiusText(run.findRadius) + " NM of " + Strings::ToUpper(run.findNear);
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

void sayNotRun(const Sqlite::Error& error) {
    ShellFormat::WarnThenLineEnd(std::string("The search could not be run: ") + error.what());
}

}  // namespace

bool PreferUnitedStatesState(CommandState& run) {
    if (run.findState.empty() || !run.findCountry.empty()) return true;
    try {
        Sqlite::Statement lookup(AppDatabase::Connection(),
                                 "SELECT station_id FROM Stations WHERE country = 'US' AND UPPER(state) = ? LIMIT 1");
        lookup.Bind(1, Strings::ToUpper(run.findState));
        if (!lookup.Step()) return true;
    } catch (const Sqlite::Error& error) {
        // A list that cannot say whether the state is a U.S. one would have the
        // search mix every country's stations under the code without a word.
        sayNotRun(error);
        return false;
    }
    note("Showing the U.S. state " + Strings::ToUpper(run.findState) +
         ". To search the same code in other countries add --country.");
    run.findCountry = "US";
    return true;
}

void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command) {
    run.findState = Strings::Trim(command.Value("state", ""));
    run.findCountry = Strings::Trim(command.Value("country", ""));
    run.findLocation = Strings::Trim(command.Value("location", ""));
    run.findCode = Strings::Trim(command.Value("id", ""));
    run.findText = Strings::Trim(command.ArgText());
    run.findNear = Strings::Trim(command.Value("near", ""));
    run.findRadius = command.DoubleValue("radius", 25.0);
    run.findLimit = command.IntegerValue("limit", 100);
}

bool CheckNearOptions(CommandState& run, const ParsedCommand& command) {
    if (!CommandParser::CheckCount(command, "limit")) return false;
    if (command.Has("radius") && !command.Has("near")) {
        ShellFormat::WarnThenLineEnd("--radius is used together with --near. See 'man " + command.Name + "'.");
        return false;
    }
    // --near "" is a place like any other, and found nowhere.
    if (!command.Has("near")) return true;
    if (!CommandParser::CheckPositive(command, "radius")) return false;
    if (!(run.findRadius > 0)) {
        ShellFormat::WarnThenLineEnd("--radius must be greater than zero.");
        return false;
    }
    std::string label;
    if (!GeoTools::ResolvePoint(run.findNear, run.nearLat, run.nearLon, label)) {
        ShellFormat::WarnThenLineEnd("Could not locate '" + run.findNear + "'.");
        return false;
    }
    return true;
}

namespace {

// A filter typed without text ("") matches no station, as a text that no
// station holds does; it is not read as no filter.
bool searchesForNothing(const ParsedCommand& command) {
    for (const char* name : {"id", "country", "state", "location"})
        if (command.Has(name) && Strings::Trim(command.Value(name, "")).empty()) return true;
    return false;
}

}  // namespace

bool ThereAreFlags(const CommandState& run) {
    return !run.findCode.empty() || !run.findCountry.empty() || !run.findState.empty() || !run.findLocation.empty() ||
           !run.findNear.empty();
}

void InterpretFindCommand(const ParsedCommand& command) {
    CommandState run;
    IdentifyFlagsAndArguments(run, command);
    if (!CheckNearOptions(run, command)) return;
    if (searchesForNothing(command)) PrintSearchResults(run, std::nullopt);
    else if (ThereAreFlags(run)) {
        if (PreferUnitedStatesState(run)) PrintSearchResults(run, AdvancedSearch(run));
    }
    else if (!run.findText.empty()) PrintSearchResults(run, SimpleSearch(run, run.findText));
    else
        ShellFormat::WarnThenLineEnd(
            "Specify text to search for, or use options such as --state or --near. See 'man find'.");
}

void ShowStationsNear(const ParsedCommand& command) {
    CommandState run;
    IdentifyFlagsAndArguments(run, command);
    if (!CheckNearOptions(run, command)) return;
    run.findReportingOnly = true;
    PrintSearchResults(run, AdvancedSearch(run));
}

std::optional<Search> SimpleSearch(const CommandState& run, const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    if (trimmed.empty()) return std::nullopt;
    std::string like = pattern(trimmed);
    return Search{selectRows +
                      "site LIKE ? ESCAPE '\\' OR state LIKE ? ESCAPE '\\' OR station_id LIKE ? ESCAPE '\\' OR "
                      "iata_id LIKE ? ESCAPE '\\' OR faa_id LIKE ? ESCAPE '\\' OR country LIKE ? ESCAPE '\\' "
                      "ORDER BY site LIMIT " +
                      std::to_string(run.findLimit),
                  {like, like, like, like, like, like}};
}

std::optional<Search> AdvancedSearch(const CommandState& run) {
    if (!ThereAreFlags(run)) return std::nullopt;
    std::vector<std::string> clauses;
    std::vector<Parameter> parameters;
    if (!run.findCode.empty()) {
        clauses.push_back("(station_id LIKE ? ESCAPE '\\' OR iata_id LIKE ? ESCAPE '\\' OR faa_id LIKE ? ESCAPE '\\')");
        parameters.insert(parameters.end(), 3, Parameter(pattern(run.findCode)));
    }
    if (!run.findText.empty()) {
        clauses.push_back("(site LIKE ? ESCAPE '\\' OR station_id LIKE ? ESCAPE '\\' OR iata_id LIKE ? ESCAPE '\\' OR "
                          "faa_id LIKE ? ESCAPE '\\')");
        parameters.insert(parameters.end(), 4, Parameter(pattern(run.findText)));
    }
    if (!run.findLocation.empty()) {
        clauses.push_back("site LIKE ? ESCAPE '\\'");
        parameters.push_back(pattern(run.findLocation));
    }
    if (!run.findNear.empty()) {
        std::vector<double> ranges = GeoTools::BoxRanges(GeoTools::BoundingBox(run.nearLat, run.nearLon, run.findRadius));
        ranges.resize(4, 0.0);
        clauses.push_back("latitude BETWEEN ? AND ? AND longitude BETWEEN ? AND ?");
        for (double value : ranges) parameters.push_back(value);
    }
    if (run.findReportingOnly) clauses.push_back("(METAR = 1 OR TAF = 1)");
    const std::string country = Strings::ToUpper(run.findCountry);
    if (!run.findState.empty()) {
        clauses.push_back("UPPER(state) = ?");
        parameters.push_back(Strings::ToUpper(run.findState));
    }
    if (!country.empty()) {
        clauses.push_back("UPPER(country) = ?");
        parameters.push_back(country);
    }
    // With --near the limit applies after the distance sort.
    std::string ending = run.findNear.empty() ? " ORDER BY site LIMIT " + std::to_string(run.findLimit) : " ORDER BY site";
    return Search{selectRows + Strings::Join(clauses, " AND ") + ending, parameters};
}

bool RunQuery(const Search& search, const std::function<void(const StationRow&)>& visit) {
    try {
        Sqlite::Statement query(AppDatabase::Connection(), search.sql);
        bindAll(query, search.parameters);
        StationRow row;
        while (query.Step()) {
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
            visit(row);
        }
    } catch (const Sqlite::Error& error) {
        sayNotRun(error);
        return false;
    }
    return true;
}

void PrintSearchResults(const CommandState& run, const std::optional<Search>& search) {
    if (!search) {
        noResults();
        return;
    }
    // The rows are read more than once; one read transaction makes every
    // reading see the same rows, whatever another program writes meanwhile.
    // Reading only, it is simply let go at the end (rolled back).
    std::optional<Sqlite::Transaction> snapshot;
    try {
        snapshot.emplace(AppDatabase::Connection());
    } catch (const Sqlite::Error&) {
        // A transaction already open gives the same.
    }
    bool cut = false;
    std::size_t count = run.findNear.empty() ? printInQueryOrder(run, *search) : printNearest(run, *search, cut);
    if (count == 0) return;
    printCountLine(run, count);
    std::string limit = std::to_string(run.findLimit);
    if (cut)
        ShellFormat::WarnThenLineEnd("Only the nearest " + limit + " are shown. Use --limit to show more.");
    else if (run.findNear.empty() && static_cast<std::int64_t>(count) >= run.findLimit)
        ShellFormat::WarnThenLineEnd("Only the first " + limit +
                                     " are shown. Narrow the search with more text or options, or use --limit.");
}

}  // namespace findCommand
