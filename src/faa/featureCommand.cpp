#include "faa/featureCommand.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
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

namespace featureCommand {
namespace {

constexpr double defaultRadiusNM = 25;
constexpr double feetPerMetre = 3.28084;
const std::string nothingFound = "No geographical features found in that area.";

// One kept feature: its sort key, its table row and the item as received.
struct Row {
    double key = 0;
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
    std::vector<std::string> typesSeen;
    std::vector<Row> rows;
};
Run run;

void warn(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

// Steps 1 and 2: the area; false after a refusal or a message.
bool chooseArea(const ParsedCommand& cmd) {
    if (cmd.Has("near") && cmd.Has("bbox")) {
        warn("Use either --near or --bbox, not both. See 'man feature'.");
        return false;
    }
    if (cmd.Has("route")) {
        if (cmd.Has("near") || cmd.Has("bbox")) {
            warn("Use --route by itself, without --near, --bbox or identifiers. See 'man feature'.");
            return false;
        }
        run.byRoute = true;
        return AreaFilter::Prepare(cmd, defaultRadiusNM, false);
    }
    return GeoTools::SearchArea(cmd, run.box, run.centreLat, run.centreLon, run.hasCentre);
}

// The items of the area; false when the service failed or answered nothing (already reported).
bool fetchItems(std::vector<nlohmann::json>& items) {
    if (run.byRoute) {
        items = AreaFilter::FetchItems("feature?format=json");
        return true;
    }
    const std::string answer = WebData::Retrieve("feature?format=json" + WebData::Param("bbox", run.box), nothingFound);
    if (answer.empty()) return false;
    items = JsonUtil::ParseArray(answer);
    return true;
}

// Step 7 for one item: appended to the rows when it passes the filters.
void consider(const nlohmann::json& item) {
    if (!item.is_object()) return;
    const double lat = JsonUtil::Number(item, "lat", 0);
    const double lon = JsonUtil::Number(item, "lon", 0);
    const std::string type = JsonUtil::Text(item, "type", "");
    if (std::find(run.typesSeen.begin(), run.typesSeen.end(), type) == run.typesSeen.end())
        run.typesSeen.push_back(type);
    if (!run.typeList.empty() && !AreaFilter::TypeAllowed(type, run.typeList)) return;

    std::string routeText;
    double routeDistance = 0;
    if (run.byRoute && !AreaFilter::AppliesToPoint(lat, lon, routeText, routeDistance)) return;
    double centreDistance = 0;
    if (run.hasCentre) {
        centreDistance = GeoTools::DistanceNM(run.centreLat, run.centreLon, lat, lon);
        if (GeoTools::SearchRadiusNM > 0 && centreDistance > GeoTools::SearchRadiusNM) return;
    }

    std::vector<std::string> cells = {
        type,
        Strings::ReplaceAll(JsonUtil::Text(item, "name", ""), "_", " "),
        JsonUtil::Text(item, "state", ""),
        TextUtil::Fixed(std::round(JsonUtil::Number(item, "elev", 0) * feetPerMetre), 0),
        GeoTools::FormatLatLon(lat, lon),
    };
    Row row;
    row.item = item;
    if (run.hasCentre) {
        cells.push_back(TextUtil::Fixed(centreDistance, 1) + " nm " +
                        GeoTools::CompassPoint(GeoTools::BearingDegrees(run.centreLat, run.centreLon, lat, lon)));
        row.key = centreDistance;
    } else if (run.byRoute) {
        cells.push_back(routeText);
        row.key = routeDistance;
    } else {
        row.key = static_cast<double>(run.rows.size());
    }
    row.text = TextUtil::Row(cells);
    run.rows.push_back(std::move(row));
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
        ConsoleOut::WriteLine("No geographical features of the type " + Strings::Join(run.typeList, ", ") +
                              " found in that area. Types found there: " + Strings::Join(seen, ", ") + ".");
        return;
    }
    ConsoleOut::WriteLine(nothingFound);
}

void printTable(const ParsedCommand& cmd) {
    std::stable_sort(run.rows.begin(), run.rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::vector<std::string> header = {"TYPE", "NAME", "ST", "EL(ft)", "POSITION"};
    if (run.hasCentre) header.push_back("FROM CENTER");
    else if (run.byRoute) header.push_back("FROM ROUTE");
    const std::int64_t limit = cmd.IntegerValue("limit", 50);
    const std::size_t shown = std::min<std::size_t>(run.rows.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < shown; ++i) lines.push_back(run.rows[i].text);
    TextUtil::PrintTable(TextUtil::Row(header), lines, "LLLRLL");
    ConsoleOut::WriteLine(TextUtil::Fixed(static_cast<double>(run.rows.size()), 0) + " features found.");
    if (shown < run.rows.size())
        ConsoleOut::WriteLine("Showing the first " + TextUtil::Fixed(static_cast<double>(shown), 0) +
                              ". Use --limit to show more.");
}

}  // namespace

void InterpretFeatureCommand(ParsedCommand& cmd) {
    run = Run{};
    if (!chooseArea(cmd)) return;
    run.typeList = AreaFilter::TypeList(cmd);
    if (!CommandParser::CheckPositive(cmd.Value("limit", ""), "limit")) return;
    if (!run.byRoute && run.box.empty()) {
        warn("Specify an area with --near or --bbox. See 'man feature'.");
        return;
    }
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

}  // namespace featureCommand
