/*
 * Holds the steps that the feature and obstacle commands share to search a data-service product in
 * an area, all reading and filling one Search. ChooseArea sets either the route corridor or the
 * query box, and HasArea then insists that one of them is there. FetchItems needs that choice,
 * because byRoute decides whether the corridor or the box is sent. Each fetched item can then be
 * tested with NamesPosition, TypeWanted and Contains, with NoteType recording its type. ShownRows
 * and PrintJsonOrNothingKept decide what is printed from kept.
 */
#include "faa/AreaSearch.h"

#include <algorithm>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AreaSearch {
namespace {

// Handed to AreaFilter::Prepare as the default radius in NM of a --route corridor.
constexpr double defaultRadiusNM = 25;

std::string seeManual(const Search& search) { return " See 'man " + search.kind.command + "'."; }

std::string nothingFound(const Search& search) { return "No " + search.kind.things + " found in that area."; }

}  // namespace

bool ChooseArea(const ParsedCommand& cmd, Search& search) {
    // --route excludes --near and --bbox; byRoute is set before Prepare runs, so FetchItems and
    // Contains use the corridor.
    if (cmd.Has("route")) {
        if (cmd.Has("near") || cmd.Has("bbox")) {
            ShellFormat::Warn("Use --route by itself, without --near, --bbox or identifiers." + seeManual(search));
            return false;
        }
        search.byRoute = true;
        return AreaFilter::Prepare(cmd, defaultRadiusNM, false, search.route);
    }
    return GeoTools::SearchArea(cmd, search.area);
}

bool HasArea(const Search& search) {
    if (search.byRoute || !search.area.box.empty()) return true;
    ShellFormat::Warn("Specify an area with --near or --bbox." + seeManual(search));
    return false;
}

bool FetchItems(const Search& search, std::vector<nlohmann::json>& items) {
    const std::string path = search.kind.product + "?format=json";
    // A route fetch goes through AreaFilter; otherwise the box travels as the bbox parameter, and
    // ReadRecords keeps only records that isItem accepts.
    if (search.byRoute) return AreaFilter::FetchItems(search.route, path, items, search.kind.isItem);
    WebData::Answer answer;
    return WebData::Retrieve(path + WebData::Param("bbox", search.area.box), nothingFound(search), answer) &&
           ArrayAnswer::ReadRecords(answer, items, search.kind.isItem);
}

bool NamesPosition(const nlohmann::json& item) {
    return JsonUtil::Member(item, "lat") != nullptr || JsonUtil::Member(item, "lon") != nullptr;
}

void NoteType(Search& search, const std::string& type) {
    if (std::find(search.typesSeen.begin(), search.typesSeen.end(), type) == search.typesSeen.end())
        search.typesSeen.push_back(type);
}

bool TypeWanted(const Search& search, const std::string& type) {
    return search.typeList.empty() || AreaFilter::TypeAllowed(type, search.typeList);
}

bool Contains(const Search& search, double lat, double lon, Distances& distances) {
    if (search.byRoute && !AreaFilter::AppliesToPoint(search.route, lat, lon, distances.routeText, distances.route))
        return false;
    // A --bbox search keeps every point the service returned, and distances.centre is left
    // unchanged.
    if (!search.area.isNear) return true;
    distances.centre = GeoTools::DistanceNM(search.area.lat, search.area.lon, lat, lon);
    // The service answers for the square round the circle; its corners are outside.
    return !(search.area.radiusNM > 0 && distances.centre > search.area.radiusNM);
}

std::string FromCentre(const Search& search, double lat, double lon, double distance) {
    return TextUtil::Masked(distance, "0.0") + " nm " +
           GeoTools::CompassPoint(GeoTools::BearingDegrees(search.area.lat, search.area.lon, lat, lon));
}

std::size_t ShownRows(const ParsedCommand& cmd, std::size_t count) {
    // A negative limit shows no rows: --limit -3 with 10 items gives 0, while no --limit with 120
    // items gives 50.
    const std::int64_t limit = cmd.IntegerValue("limit", 50);
    return std::min<std::size_t>(count, static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
}

bool PrintJsonOrNothingKept(const ParsedCommand& cmd, const Search& search) {
    // With --json an empty kept still prints, as "[]".
    if (cmd.Has("json")) {
        ConsoleOut::WriteLine(nlohmann::json(search.kept).dump());
        return true;
    }
    if (!search.kept.empty()) return false;
    // Types are listed only when a --type filter hid items that were seen: a filter of TOWER with
    // seen {STACK, BLDG} prints "Types found there: BLDG, STACK.".
    if (search.typeList.empty() || search.typesSeen.empty()) {
        TextUtil::WriteLineFitted(nothingFound(search));
        return true;
    }
    std::vector<std::string> seen = search.typesSeen;
    std::sort(seen.begin(), seen.end());
    TextUtil::WriteLineFitted("No " + search.kind.things + " of the type " + Strings::Join(search.typeList, ", ") +
                              " found in that area. Types found there: " + Strings::Join(seen, ", ") + ".");
    return true;
}

}  // namespace AreaSearch
