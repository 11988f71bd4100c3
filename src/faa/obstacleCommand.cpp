/*
 * Lists obstacles from the aviation weather service inside an area, filtered by minimum height and
 * type, as a sorted table or as JSON. InterpretObstacleCommand checks the options, fetches the
 * items through AreaSearch and passes each to consider, which measures the obstacle and stores a
 * text sort key and a finished table row in the shared Run. printTable then sorts the rows by that
 * key, reverses them for descending columns or --reverse, and prints as many as the limit allows.
 * Each numeric column is written as a zero-padded number, so comparing the keys as strings puts
 * them in numeric order.
 */
#include "faa/obstacleCommand.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/AreaSearch.h"
#include "faa/obstacleCommandParts.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "net/JsonUtil.h"

namespace obstacleCommand {
namespace {

// Sorts below every printable character, so a key part that is a prefix of another sorts first:
// the name "ab" comes before "abc", and ties then fall through to the next part.
const char keySeparator = '\x01';
// The bounds of an obstacle's height above ground and of its top above the sea, in feet.
constexpr double tallestFeet = 10000;
constexpr double lowestFeet = -1500, highestFeet = 40000;

// One kept obstacle: its sort key and its table row.
struct Row {
    // Compared as a plain string in printTable; built by sortKey.
    std::string key;
    std::string text;
};

// An obstacle is a place with its type code or its height above ground.
bool isObstacle(const nlohmann::json& item) {
    // A numeric height is required on its own, so a height stored as text only counts when a
    // non-blank type is also present.
    const nlohmann::json* height = JsonUtil::Member(item, "height");
    return AreaSearch::NamesPosition(item) &&
           (!Strings::IsBlank(JsonUtil::Text(item, "type", "")) || (height != nullptr && height->is_number()));
}

// The state of one run of the command: made by the entry and handed to the steps.
struct Run {
    AreaSearch::Search search{.kind = {"obstacle", "obstacle", "obstacles", isObstacle}};
    // The default column, which printTable sorts descending, so the tallest obstacles come first.
    std::string sortColumn = "agl";
    // From --minheight, 0 when absent; consider drops obstacles lower than this.
    double leastHeight = 0;
    std::vector<Row> rows;
};

// The value in a fixed-width, zero-padded form, so that text order is numeric order.
std::string padded(double value, int width, int decimals) {
    char text[64];
    // Zero padding to a fixed width makes string order match numeric order for non-negative
    // values: padded(1250, 9, 1) gives "0001250.0".
    std::snprintf(text, sizeof text, "%0*.*f", width, decimals, value);
    return text;
}

// The sort column; false after a refusal.
bool chooseSortColumn(Run& run, const ParsedCommand& cmd) {
    // Without --sort the default "agl" stays.
    if (!cmd.Has("sort")) return true;
    const std::string typed = cmd.Value("sort", "");
    // An empty result means the word named no column, or more than one.
    run.sortColumn = SortColumnFor(typed);
    if (run.sortColumn.empty()) {
        ShellFormat::Warn(
            "'" + typed +
            "' is not a column to sort by. Use name, type, position, msl, agl, agl/nm (with --near or --route), "
            "distance (with --near) or route (with --route). See 'man obstacle'.");
        return false;
    }
    const AreaSearch::Search& search = run.search;
    // These checks need the area, so ChooseArea must already have filled run.search.
    if (run.sortColumn == "distance" && !search.area.isNear) {
        ShellFormat::Warn("--sort distance needs --near, which gives the distance from a place. See 'man obstacle'.");
        return false;
    }
    if (run.sortColumn == "agl/nm" && !search.area.isNear && !search.byRoute) {
        ShellFormat::Warn("--sort agl/nm needs --near or --route, which give the distance. See 'man obstacle'.");
        return false;
    }
    if (run.sortColumn == "route" && !search.byRoute) {
        ShellFormat::Warn("--sort route needs --route, which gives the distance from a route. See 'man obstacle'.");
        return false;
    }
    return true;
}

// What one obstacle is measured by, for its row and its sort key.
struct Measures {
    double height = 0, lat = 0, lon = 0, elev = 0;
    std::string type, name;
    AreaSearch::Distances distances;
    // False when there is neither a centre nor a route, or when the distance is zero.
    bool hasRatio = false;
    double ratio = 0;
};

// Offsets keep most values non-negative before padding: AGL 250 gives "0001250.0", and a ratio of
// 250 gives "0000000260.0". A missing ratio becomes 9, which sorts below every real ratio, since
// ratios are never negative.
std::string columnPart(const Run& run, const Measures& m) {
    const std::string& column = run.sortColumn;
    if (column == "name") return Strings::ToLower(m.name);
    if (column == "type") return Strings::ToLower(m.type);
    if (column == "position") return padded(90 + m.lat, 8, 4) + padded(180 + m.lon, 8, 4);
    if (column == "msl") return padded(1000 + m.elev, 9, 1);
    if (column == "agl/nm") return padded(10 + (m.hasRatio ? m.ratio : -1), 12, 1);
    if (column == "distance") return padded(m.distances.centre, 11, 3);
    if (column == "route") return padded(m.distances.route, 11, 3);
    return padded(1000 + m.height, 9, 1);
}

// Ties on the column are broken by taller first, then by lower-case name: a height of 250 gives
// "09999750".
std::string sortKey(const Run& run, const Measures& m) {
    return columnPart(run, m) + keySeparator + padded(10000000 - m.height, 8, 0) + keySeparator + Strings::ToLower(m.name);
}

// The cells follow the header order built in printTable, and the optional cells are added under
// the same conditions.
std::string rowText(const Run& run, const Measures& m) {
    const AreaSearch::Search& search = run.search;
    std::vector<std::string> cells = {m.name, m.type, GeoTools::FormatLatLon(m.lat, m.lon), TextUtil::Fixed(m.elev, 0),
                                      TextUtil::Masked(m.height, "###,###,##0")};
    if (search.area.isNear) cells.push_back(AreaSearch::FromCentre(search, m.lat, m.lon, m.distances.centre));
    if (search.byRoute) cells.push_back(m.distances.routeText);
    if (search.area.isNear || search.byRoute) cells.push_back(m.hasRatio ? TextUtil::Masked(m.ratio, "###,##0.0") : "-");
    return TextUtil::Row(cells);
}

// One item: appended to the rows when it passes the filters.
void consider(Run& run, const nlohmann::json& item) {
    // Height is checked first and name and elevation are read last, so rejected items cost the
    // least work.
    Measures m;
    // A figure no obstacle can have counts as missing, as an absent one does.
    m.height = JsonUtil::NumberWithin(item, "height", 0, tallestFeet, 0);
    // A height that is missing or out of range reads as 0, so it passes only when --minheight is 0
    // or absent.
    if (m.height < run.leastHeight) return;
    m.lat = JsonUtil::NumberWithin(item, "lat", -90, 90, 0);
    m.lon = JsonUtil::NumberWithin(item, "lon", -180, 180, 0);
    m.type = JsonUtil::Text(item, "type", "");
    // An obstacle without a type adds no empty name to the types met.
    if (!m.type.empty()) AreaSearch::NoteType(run.search, m.type);
    const AreaSearch::Search& search = run.search;
    // Contains fills m.distances, which the ratio below reads.
    if (!AreaSearch::TypeWanted(search, m.type) || !AreaSearch::Contains(search, m.lat, m.lon, m.distances)) return;
    // A centre takes precedence over a route. For example, 500 ft at 2 NM gives a ratio of 250.
    const double distance = search.area.isNear ? m.distances.centre : m.distances.route;
    // Requiring a positive distance avoids dividing by zero; an obstacle exactly at the centre
    // shows "-".
    m.hasRatio = (search.area.isNear || search.byRoute) && distance > 0;
    if (m.hasRatio) m.ratio = m.height / distance;
    m.name = JsonUtil::Text(item, "name", "");
    m.elev = JsonUtil::NumberWithin(item, "elev", lowestFeet, highestFeet, 0);
    run.rows.push_back({sortKey(run, m), rowText(run, m)});
    // Kept items are also collected for JSON output.
    run.search.kept.push_back(item);
}

void printTable(Run& run, const ParsedCommand& cmd) {
    // Stable, so rows with equal keys keep their fetch order.
    std::stable_sort(run.rows.begin(), run.rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    const std::string& column = run.sortColumn;
    bool descending = column == "agl" || column == "msl" || column == "agl/nm";
    if (cmd.Has("reverse")) descending = !descending;
    // Reversed whole, so ties come out reversed too.
    if (descending) std::reverse(run.rows.begin(), run.rows.end());

    const AreaSearch::Search& search = run.search;
    std::vector<std::string> header = {"NAME", "TYPE", "POSITION", "MSL(ft)", "AGL(ft)"};
    if (search.area.isNear) header.push_back("FROM CENTER");
    if (search.byRoute) header.push_back("FROM ROUTE");
    if (search.area.isNear || search.byRoute) header.push_back("AGL/NM");
    // AreaSearch::ShownRows decides from cmd how many sorted rows to print; the count line below
    // still reports every kept row.
    const std::size_t shown = AreaSearch::ShownRows(cmd, run.rows.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < shown; ++i) lines.push_back(run.rows[i].text);
    TextUtil::PrintTable(TextUtil::Row(header), lines, "LLLRRLR");
    ConsoleOut::WriteLine(TextUtil::Fixed(static_cast<double>(run.rows.size()), 0) + " obstacles found.");
    if (shown < run.rows.size()) {
        // "tallest" is used only for the default descending AGL order.
        const std::string word = column == "agl" && !cmd.Has("reverse") ? "tallest" : "first";
        ConsoleOut::WriteLine("Showing the " + word + " " + TextUtil::Fixed(static_cast<double>(shown), 0) +
                              ". Use --limit to show more.");
    }
}

}  // namespace

// Aliases are checked first, then an exact column name, then a prefix shared by exactly one
// column. For example, "d" gives distance. "a" and "ag" are caught by the "agl" test before the
// loop, which would otherwise find both agl and agl/nm.
std::string SortColumnFor(const std::string& word) {
    const std::string key = Strings::ToLower(Strings::Trim(word));
    if (key.empty()) return "";
    if (key == "height") return "agl";
    if (key == "aglnm" || key == "ratio") return "agl/nm";
    if (std::string("agl").starts_with(key)) return "agl";
    if (key == "elevation" || key == "elev") return "msl";
    if (key == "center" || key == "centre") return "distance";
    static const char* const columns[] = {"name", "type", "position", "msl", "agl", "agl/nm", "distance", "route"};
    std::string remembered;
    for (const char* column : columns) {
        const std::string name = column;
        if (name == key) return name;
        if (name.starts_with(key)) {
            // A second column with the same prefix makes the word ambiguous.
            if (!remembered.empty()) return "";
            remembered = name;
        }
    }
    return remembered;
}

// The checks run in order and each stops the command with no output beyond its own warning. The
// area comes first because chooseSortColumn reads it, and --minheight is read only after
// CheckNumber has accepted it.
void InterpretObstacleCommand(ParsedCommand& cmd) {
    Run run;
    // With both --near and --bbox the box is taken and there is no centre.
    if (!AreaSearch::ChooseArea(cmd, run.search)) return;
    run.search.typeList = AreaFilter::TypeList(cmd);
    if (!CommandParser::CheckCount(cmd, "limit")) return;
    if (!CommandParser::CheckNumber(cmd, "minheight")) return;
    if (!chooseSortColumn(run, cmd)) return;
    if (!AreaSearch::HasArea(run.search)) return;
    run.leastHeight = cmd.DoubleValue("minheight", 0);
    std::vector<nlohmann::json> items;
    if (!AreaSearch::FetchItems(run.search, items)) return;
    for (const nlohmann::json& item : items) consider(run, item);
    // The table is printed only when PrintJsonOrNothingKept reports that it handled nothing.
    if (!AreaSearch::PrintJsonOrNothingKept(cmd, run.search)) printTable(run, cmd);
}

}  // namespace obstacleCommand
