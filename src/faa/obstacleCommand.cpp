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
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace obstacleCommand {
namespace {

constexpr double defaultRadiusNM = 25;
const std::string nothingFound = "No obstacles found in that area.";
const char keySeparator = '\x01';

// One kept obstacle: its sort key, its table row and the item as received.
struct Row {
    std::string key;
    std::string text;
    nlohmann::json item;
};

// The state of one run of the command.
struct Run {
    bool byRoute = false;
    std::string box;
    double centreLat = 0, centreLon = 0;
    bool hasCentre = false;
    std::vector<std::string> typeList;
    std::string sortColumn = "agl";
    double leastHeight = 0;
    std::vector<std::string> typesSeen;
    std::vector<Row> rows;
};
Run run;

void warn(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

// The value in a fixed-width, zero-padded form, so that text order is numeric order.
std::string padded(double value, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%0*.*f", width, decimals, value);
    return text;
}

bool chooseArea(const ParsedCommand& cmd) {
    if (cmd.Has("route")) {
        if (cmd.Has("near") || cmd.Has("bbox")) {
            warn("Use --route by itself, without --near, --bbox or identifiers. See 'man obstacle'.");
            return false;
        }
        run.byRoute = true;
        return AreaFilter::Prepare(cmd, defaultRadiusNM, false);
    }
    // With both --near and --bbox the box is taken and there is no centre.
    return GeoTools::SearchArea(cmd, run.box, run.centreLat, run.centreLon, run.hasCentre);
}

// Step 5: the sort column; false after a refusal.
bool chooseSortColumn(const ParsedCommand& cmd) {
    if (!cmd.Has("sort")) return true;
    const std::string typed = cmd.Value("sort", "");
    run.sortColumn = SortColumnFor(typed);
    if (run.sortColumn.empty()) {
        warn("'" + typed +
             "' is not a column to sort by. Use name, type, position, msl, agl, agl/nm (with --near or --route), "
             "distance (with --near) or route (with --route). See 'man obstacle'.");
        return false;
    }
    if (run.sortColumn == "distance" && !run.hasCentre) {
        warn("--sort distance needs --near, which gives the distance from a place. See 'man obstacle'.");
        return false;
    }
    if (run.sortColumn == "agl/nm" && !run.hasCentre && !run.byRoute) {
        warn("--sort agl/nm needs --near or --route, which give the distance. See 'man obstacle'.");
        return false;
    }
    if (run.sortColumn == "route" && !run.byRoute) {
        warn("--sort route needs --route, which gives the distance from a route. See 'man obstacle'.");
        return false;
    }
    return true;
}

bool fetchItems(std::vector<nlohmann::json>& items) {
    if (run.byRoute) {
        items = AreaFilter::FetchItems("obstacle?format=json");
        return true;
    }
    const std::string answer = WebData::Retrieve("obstacle?format=json" + WebData::Param("bbox", run.box), nothingFound);
    if (answer.empty()) return false;
    items = JsonUtil::ParseArray(answer);
    return true;
}

// What one obstacle is measured by, for its row and its sort key.
struct Measures {
    double height = 0, lat = 0, lon = 0, elev = 0;
    std::string type, name;
    double centreDistance = 0, routeDistance = 0;
    bool hasRatio = false;
    double ratio = 0;
};

std::string columnPart(const Measures& m) {
    const std::string& column = run.sortColumn;
    if (column == "name") return Strings::ToLower(m.name);
    if (column == "type") return Strings::ToLower(m.type);
    if (column == "position") return padded(90 + m.lat, 8, 4) + padded(180 + m.lon, 8, 4);
    if (column == "msl") return padded(1000 + m.elev, 9, 1);
    if (column == "agl/nm") return padded(10 + (m.hasRatio ? m.ratio : -1), 12, 1);
    if (column == "distance") return padded(m.centreDistance, 11, 3);
    if (column == "route") return padded(m.routeDistance, 11, 3);
    return padded(1000 + m.height, 9, 1);
}

std::string sortKey(const Measures& m) {
    return columnPart(m) + keySeparator + padded(10000000 - m.height, 8, 0) + keySeparator + Strings::ToLower(m.name);
}

std::string rowText(const Measures& m, const std::string& routeText) {
    std::vector<std::string> cells = {m.name, m.type, GeoTools::FormatLatLon(m.lat, m.lon), TextUtil::Fixed(m.elev, 0),
                                      TextUtil::Fixed(m.height, 0)};
    if (run.hasCentre)
        cells.push_back(TextUtil::Fixed(m.centreDistance, 1) + " nm " +
                        GeoTools::CompassPoint(GeoTools::BearingDegrees(run.centreLat, run.centreLon, m.lat, m.lon)));
    if (run.byRoute) cells.push_back(routeText);
    if (run.hasCentre || run.byRoute) cells.push_back(m.hasRatio ? TextUtil::Fixed(m.ratio, 1) : "-");
    return TextUtil::Row(cells);
}

// Step 9 for one item: appended to the rows when it passes the filters.
void consider(const nlohmann::json& item) {
    if (!item.is_object()) return;
    Measures m;
    m.height = JsonUtil::Number(item, "height", 0);
    if (m.height < run.leastHeight) return;
    m.lat = JsonUtil::Number(item, "lat", 0);
    m.lon = JsonUtil::Number(item, "lon", 0);
    m.type = JsonUtil::Text(item, "type", "");
    if (!m.type.empty() && std::find(run.typesSeen.begin(), run.typesSeen.end(), m.type) == run.typesSeen.end())
        run.typesSeen.push_back(m.type);
    if (!run.typeList.empty() && !AreaFilter::TypeAllowed(m.type, run.typeList)) return;
    std::string routeText;
    if (run.byRoute && !AreaFilter::AppliesToPoint(m.lat, m.lon, routeText, m.routeDistance)) return;
    if (run.hasCentre) {
        m.centreDistance = GeoTools::DistanceNM(run.centreLat, run.centreLon, m.lat, m.lon);
        if (GeoTools::SearchRadiusNM > 0 && m.centreDistance > GeoTools::SearchRadiusNM) return;
    }
    const double distance = run.hasCentre ? m.centreDistance : m.routeDistance;
    m.hasRatio = (run.hasCentre || run.byRoute) && distance > 0;
    if (m.hasRatio) m.ratio = m.height / distance;
    m.name = JsonUtil::Text(item, "name", "");
    m.elev = JsonUtil::Number(item, "elev", 0);
    run.rows.push_back({sortKey(m), rowText(m, routeText), item});
}

void printJson() {
    nlohmann::json kept = nlohmann::json::array();
    for (const Row& row : run.rows) kept.push_back(row.item);
    ConsoleOut::WriteLine(kept.dump());
}

void printNothingKept() {
    if (!run.typeList.empty() && !run.typesSeen.empty()) {
        std::vector<std::string> seen = run.typesSeen;
        std::sort(seen.begin(), seen.end());
        ConsoleOut::WriteLine("No obstacles of the type " + Strings::Join(run.typeList, ", ") +
                              " found in that area. Types found there: " + Strings::Join(seen, ", ") + ".");
        return;
    }
    ConsoleOut::WriteLine(nothingFound);
}

void printTable(const ParsedCommand& cmd) {
    std::stable_sort(run.rows.begin(), run.rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    const std::string& column = run.sortColumn;
    bool descending = column == "agl" || column == "msl" || column == "agl/nm";
    if (cmd.Has("reverse")) descending = !descending;
    // Reversed whole, so ties come out reversed too.
    if (descending) std::reverse(run.rows.begin(), run.rows.end());

    std::vector<std::string> header = {"NAME", "TYPE", "POSITION", "MSL(ft)", "AGL(ft)"};
    if (run.hasCentre) header.push_back("FROM CENTER");
    if (run.byRoute) header.push_back("FROM ROUTE");
    if (run.hasCentre || run.byRoute) header.push_back("AGL/NM");
    const std::int64_t limit = cmd.IntegerValue("limit", 50);
    const std::size_t shown =
        std::min<std::size_t>(run.rows.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < shown; ++i) lines.push_back(run.rows[i].text);
    TextUtil::PrintTable(TextUtil::Row(header), lines, "LLLRRLR");
    ConsoleOut::WriteLine(TextUtil::Fixed(static_cast<double>(run.rows.size()), 0) + " obstacles found.");
    if (shown < run.rows.size()) {
        const std::string word = column == "agl" && !cmd.Has("reverse") ? "tallest" : "first";
        ConsoleOut::WriteLine("Showing the " + word + " " + TextUtil::Fixed(static_cast<double>(shown), 0) +
                              ". Use --limit to show more.");
    }
}

}  // namespace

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
            if (!remembered.empty()) return "";
            remembered = name;
        }
    }
    return remembered;
}

void InterpretObstacleCommand(ParsedCommand& cmd) {
    run = Run{};
    if (!chooseArea(cmd)) return;
    run.typeList = AreaFilter::TypeList(cmd);
    if (!CommandParser::CheckPositive(cmd.Value("limit", ""), "limit")) return;
    if (!CommandParser::CheckNumber(cmd.Value("minheight", ""), "minheight")) return;
    if (!chooseSortColumn(cmd)) return;
    if (!run.byRoute && run.box.empty()) {
        warn("Specify an area with --near or --bbox. See 'man obstacle'.");
        return;
    }
    run.leastHeight = cmd.DoubleValue("minheight", 0);
    std::vector<nlohmann::json> items;
    if (!fetchItems(items)) return;
    for (const nlohmann::json& item : items) consider(item);
    if (cmd.Has("json")) {
        printJson();
        return;
    }
    if (run.rows.empty()) {
        printNothingKept();
        return;
    }
    printTable(cmd);
}

}  // namespace obstacleCommand
