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
#include "faa/AreaSearch.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "net/JsonUtil.h"

namespace featureCommand {
namespace {

constexpr double feetPerMetre = 3.28084;
// The lowest and highest ground on Earth, with room to spare.
constexpr double lowestMetres = -1000, highestMetres = 9000;

// One kept feature: its sort key and its table row.
struct Row {
    double key = 0;
    std::string text;
};

// A feature is a place with its type code.
bool isFeature(const nlohmann::json& item) {
    return AreaSearch::NamesPosition(item) && !Strings::IsBlank(JsonUtil::Text(item, "type", ""));
}

// The state of one run of the command: made by the entry and handed to the steps.
struct Run {
    AreaSearch::Search search{.kind = {"feature", "feature", "geographical features", isFeature}};
    std::vector<Row> rows;
};

// The area; false after a refusal or a message.
bool chooseArea(Run& run, const ParsedCommand& cmd) {
    if (cmd.Has("near") && cmd.Has("bbox")) {
        ShellFormat::Warn("Use either --near or --bbox, not both. See 'man feature'.");
        return false;
    }
    return AreaSearch::ChooseArea(cmd, run.search);
}

// One item: appended to the rows when it passes the filters.
void consider(Run& run, const nlohmann::json& item) {
    // A figure no place on Earth can have counts as missing, as an absent one does.
    const double lat = JsonUtil::NumberWithin(item, "lat", -90, 90, 0);
    const double lon = JsonUtil::NumberWithin(item, "lon", -180, 180, 0);
    const std::string type = JsonUtil::Text(item, "type", "");
    AreaSearch::NoteType(run.search, type);
    AreaSearch::Distances distances;
    if (!AreaSearch::TypeWanted(run.search, type) || !AreaSearch::Contains(run.search, lat, lon, distances)) return;

    std::vector<std::string> cells = {
        type,
        Strings::ReplaceAll(JsonUtil::Text(item, "name", ""), "_", " "),
        JsonUtil::Text(item, "state", ""),
        TextUtil::Fixed(std::round(JsonUtil::NumberWithin(item, "elev", lowestMetres, highestMetres, 0) * feetPerMetre),
                        0),
        GeoTools::FormatLatLon(lat, lon),
    };
    Row row;
    if (run.search.area.isNear) {
        cells.push_back(AreaSearch::FromCentre(run.search, lat, lon, distances.centre));
        row.key = distances.centre;
    } else if (run.search.byRoute) {
        cells.push_back(distances.routeText);
        row.key = distances.route;
    } else {
        // A box keeps the service's order.
        row.key = static_cast<double>(run.rows.size());
    }
    row.text = TextUtil::Row(cells);
    run.rows.push_back(std::move(row));
    run.search.kept.push_back(item);
}

void printTable(Run& run, const ParsedCommand& cmd) {
    std::stable_sort(run.rows.begin(), run.rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::vector<std::string> header = {"TYPE", "NAME", "ST", "EL(ft)", "POSITION"};
    if (run.search.area.isNear) header.push_back("FROM CENTER");
    else if (run.search.byRoute) header.push_back("FROM ROUTE");
    const std::size_t shown = AreaSearch::ShownRows(cmd, run.rows.size());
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
    Run run;
    if (!chooseArea(run, cmd)) return;
    run.search.typeList = AreaFilter::TypeList(cmd);
    if (!CommandParser::CheckCount(cmd, "limit")) return;
    if (!AreaSearch::HasArea(run.search)) return;
    std::vector<nlohmann::json> items;
    if (!AreaSearch::FetchItems(run.search, items)) return;
    for (const nlohmann::json& item : items) consider(run, item);
    if (!AreaSearch::PrintJsonOrNothingKept(cmd, run.search)) printTable(run, cmd);
}

}  // namespace featureCommand
