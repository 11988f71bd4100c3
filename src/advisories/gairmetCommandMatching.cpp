// gairmetCommand: the pass over the advisories: times for the notes, the
// altitude and place tests, and the listing entry of each advisory that applies.

#include <algorithm>
#include <cmath>

#include "advisories/gairmetCommandParts.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"
#include "net/JsonUtil.h"
#include "prefs/TimeTools.h"
#include "prefs/ValueRanges.h"

namespace gairmetCommand {
namespace {

// The values of the advisory being examined.
struct Advisory {
    // Points into run.advisories, so it is valid only while that vector stays unchanged during the
    // pass.
    const nlohmann::json* row = nullptr;
    std::string hazardText, tagText;
    std::int64_t itemForecastHour = 0;
    bool isLine = false;
    std::vector<double> polyLats, polyLons;
    std::vector<std::string> scanStates, scanIDs;
    std::vector<double> scanLons;
    // Set by testState, so that addEntry does not scan the same advisory's stations a second time.
    bool stationsScanned = false;
    // True by default, so that with no place mode ("") every advisory that passes the altitude
    // test is listed; each place test sets it to false before testing.
    bool applies = true;
    std::string appliesLine, entryLegSet, entryPlaceLine, nearSortKey;
};

const char* const indent = "      ";

// Pads with leading zeros to at least the given width, so that the text order of the sort keys
// follows the numbers: (7, 3) gives "007"; wider numbers are left as they are.
std::string zeroPadded(std::int64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

bool isNumeric(const std::string& text) { return ParsedCommand::IsNumber(text); }

// An altitude code (hundreds of feet, or a word such as SFC); a number no
// altitude can be counts as missing, as an absent member does.
std::string altitudeMember(const nlohmann::json& row, const std::string& key, const std::string& fallback) {
    // The fallback serves both as the default for an absent member and as the result when the
    // checked text comes back empty.
    const std::string text = ValueRanges::WordOrChecked(JsonUtil::Text(row, key, fallback), ValueRanges::AltitudeHundreds);
    return text.empty() ? fallback : text;
}

// A time member (Unix seconds) within a century of now; any other counts as missing: 0.
double timeOf(const nlohmann::json& row, const std::string& key) {
    // A century counted with 365.25-day years; NumberWithin gives 0 for a value outside the
    // window.
    constexpr double century = 100 * 365.25 * 86400;
    const double now = TimeTools::NowUnix();
    return JsonUtil::NumberWithin(row, key, now - century, now + century, 0);
}

void noteTimes(GairmetRun& run, const nlohmann::json& row) {
    // Called for every advisory before the altitude and place tests, so these times cover the
    // whole answer, not only the advisories that are listed.
    const double issue = timeOf(row, "issueTime");
    const double expiry = timeOf(row, "expireTime");
    if (issue > run.newestIssue) run.newestIssue = issue;
    if (expiry > run.latestExpiry) run.latestExpiry = expiry;
    // firstExpiry holds the earliest nonzero expiry; 0 means none has been seen yet, which is why
    // a missing expiry (0) is skipped.
    if (expiry > 0 && (run.firstExpiry == 0 || run.firstExpiry > expiry)) run.firstExpiry = expiry;
}

// A line never covers an airport: only an area can have one inside it.
void testPoints(const GairmetRun& run, Advisory& item) {
    item.applies = false;
    // The outline was read by ParsePolygon; an advisory with no points cannot contain a place.
    if (item.isLine || item.polyLats.empty()) return;
    std::vector<std::string> inside;
    for (std::size_t i = 0; i < run.placeLats.size(); ++i)
        if (GeoTools::PointInPolygon(run.placeLats[i], run.placeLons[i], item.polyLats, item.polyLons))
            inside.push_back(run.placeNames[i]);
    if (inside.empty()) return;
    item.applies = true;
    item.appliesLine = std::string(indent) + "Applies to: " + Strings::Join(inside, ", ");
}

void testRoute(const GairmetRun& run, Advisory& item) {
    item.applies = false;
    if (item.polyLats.empty()) return;
    // Legs are numbered from 1, and leg i joins place i to place i + 1: a three-point route
    // touched only on its second leg gives "|2|".
    std::string legs = "|";
    // With fewer than two places there is no leg, so the advisory does not apply.
    for (std::size_t i = 0; i + 1 < run.placeLats.size(); ++i) {
        const double lat1 = run.placeLats[i], lon1 = run.placeLons[i];
        const double lat2 = run.placeLats[i + 1], lon2 = run.placeLons[i + 1];
        const bool touched =
            item.isLine ? GeoTools::SegmentTouchesLine(lat1, lon1, lat2, lon2, item.polyLats, item.polyLons, false)
                        : GeoTools::SegmentTouchesPolygon(lat1, lon1, lat2, lon2, item.polyLats, item.polyLons);
        if (!touched) continue;
        legs += std::to_string(i + 1) + "|";
        item.applies = true;
    }
    if (item.applies) item.entryLegSet = legs;
}

// How one near place lies to the advisory: "" when out of reach, else its line
// and distance (0 inside an area).
std::string nearPlaceText(const GairmetRun& run, const Advisory& item, std::size_t p, double& distance) {
    // A distance of -1 tells testNear that the place is out of reach.
    distance = -1;
    const double lat = run.placeLats[p], lon = run.placeLons[p];
    if (!item.isLine && GeoTools::PointInPolygon(lat, lon, item.polyLats, item.polyLons)) {
        distance = 0;
        return std::string(indent) + run.placeNames[p] + " is inside this area.";
    }
    double nearLat = 0, nearLon = 0;
    const double edge =
        GeoTools::DistanceToOutline(lat, lon, item.polyLats, item.polyLons, item.isLine, nearLat, nearLon);
    // A negative edge distance counts as no distance at all, like one beyond the radius.
    if (edge < 0 || edge > run.radiusNM) return "";
    distance = edge;
    // The distance is rounded to whole NM, and the compass point is the bearing from the place
    // toward the nearest point of the outline.
    return std::string(indent) + (item.isLine ? "The line passes " : "The edge of the area is ") +
           TextUtil::Fixed(edge, 0) + " NM " +
           GeoTools::CompassPoint(GeoTools::BearingDegrees(lat, lon, nearLat, nearLon)) + " of " + run.placeNames[p] +
           ".";
}

void testNear(const GairmetRun& run, Advisory& item) {
    item.applies = false;
    if (item.polyLats.empty()) return;
    std::vector<std::string> texts;
    std::string places = "|";
    double least = -1;
    for (std::size_t p = 0; p < run.placeLats.size(); ++p) {
        double distance = -1;
        // Texts for places out of reach are kept as "", so the tab-joined place lines keep one
        // slot for each place, in place order.
        texts.push_back(nearPlaceText(run, item, p, distance));
        if (distance < 0) continue;
        item.applies = true;
        places += std::to_string(p + 1) + "|";
        if (least < 0 || least > distance) least = distance;
    }
    if (!item.applies) return;
    item.entryLegSet = places;
    item.entryPlaceLine = Strings::Join(texts, "\t");
    // Only a single near place orders the entries by distance and shows its line under the entry;
    // with several places both stay empty and the place lines carry the distances.
    if (run.placeLats.size() == 1) {
        // The distance is at most the radius, a typed number of at most ten million.
        item.nearSortKey = zeroPadded(WholeNumber::Rounded(least).value_or(0), 4);
        item.appliesLine = texts.front();
    }
}

void testState(GairmetRun& run, Advisory& item) {
    item.applies = false;
    if (item.polyLats.empty()) return;
    // The scan results stay in the item, so addEntry reuses them for the area lines.
    ScanStations(run.stations, item.isLine, item.polyLats, item.polyLons, item.scanStates, item.scanIDs, item.scanLons);
    item.stationsScanned = true;
    // Any state of the scan that equals any asked code, ignoring case, makes the advisory apply.
    for (const std::string& code : run.stateCodes)
        for (const std::string& state : item.scanStates)
            if (Strings::EqualsNoCase(code, state)) item.applies = true;
}

std::string sortKey(const GairmetRun& run, const Advisory& item) {
    // Ordered by hazard group, then the near distance (empty unless there is one near place),
    // forecast hour, tag, level, and last the advisory's position in the answer, which breaks ties
    // in answer order.
    return zeroPadded(GroupOrder(item.hazardText), 2) + "|" + item.nearSortKey +
           zeroPadded(item.itemForecastHour, 2) + "|" + TagSortKey(item.tagText) + "|" +
           zeroPadded(AltNumber(altitudeMember(*item.row, "level", "")), 3) + "|" + zeroPadded(run.advisoryCount, 3);
}

void addEntry(GairmetRun& run, Advisory& item) {
    const nlohmann::json& row = *item.row;
    // Scans here only when testState has not, the cache holds stations, and there is an outline to
    // scan.
    if (!item.stationsScanned && run.stationsLoaded && !item.polyLats.empty())
        ScanStations(run.stations, item.isLine, item.polyLats, item.polyLons, item.scanStates, item.scanIDs,
                     item.scanLons);
    auto member = [&](const char* name) { return JsonUtil::Text(row, name, ""); };
    auto altitude = [&](const char* name) { return altitudeMember(row, name, ""); };
    const std::string description =
        DescribeAdvisory(item.hazardText, member("severity"), altitude("base"), altitude("top"), altitude("level"),
                         altitude("fzlbase"), altitude("fzltop"), member("due_to"));
    std::string first = "  " + item.tagText + ": " + description;
    if (run.multipleValidTimes) first += " (valid " + ValidText(member("validTime")) + ")";
    if (run.legMode) {
        // Listed per leg or place, the entry names its hazard itself, and the
        // airports line gives way to the place lines.
        first = "  " + GroupTitle(item.hazardText) + " " + item.tagText + ": " + description;
        // With the ids cleared, AreaLines writes no airports line for this entry.
        item.scanIDs.clear();
        item.scanLons.clear();
    }
    // The hanging indent of 6 matches the indent of the lines below it.
    std::vector<std::string> lines{TextUtil::WrapHanging(first, 6)};
    const std::string area = AreaLines(item.isLine, item.polyLats, item.polyLons, item.scanStates, item.scanIDs,
                                       item.scanLons, run.showAllAirports);
    if (!area.empty()) lines.push_back(area);
    if (!item.appliesLine.empty()) lines.push_back(item.appliesLine);
    run.entries.push_back({sortKey(run, item), Strings::Join(lines, ConsoleOut::LineEnd), GroupTitle(item.hazardText),
                           item.entryLegSet, item.entryPlaceLine});
}

}  // namespace

void MatchAdvisories(GairmetRun& run) {
    // Set before the loop, because addEntry reads both flags for every entry.
    run.multipleValidTimes = run.validTimes.size() > 1;
    run.legMode = run.placeMode == "route" || (run.placeMode == "near" && run.placeLats.size() > 1);
    // Counts every advisory, including those the tests drop, so the tie-break in sortKey is the
    // position in the whole answer.
    run.advisoryCount = 0;
    run.matchedAdvisories.clear();
    run.entries.clear();
    for (const nlohmann::json& row : run.advisories) {
        ++run.advisoryCount;
        noteTimes(run, row);
        Advisory item;
        item.row = &row;
        item.hazardText = JsonUtil::Text(row, "hazard", "");
        item.itemForecastHour = ForecastHourOf(row);
        item.tagText = JsonUtil::Text(row, "tag", "");
        item.isLine = GeoTools::IsLine(row);
        // The altitude test comes before the outline is read; an advisory dropped here is still
        // counted and its times noted, but it is not listed.
        if (run.altitudeFeet >= 0 && !AltitudeIncluded(row, item.hazardText, run.altitudeFeet)) continue;
        ParsePolygon(row, item.polyLats, item.polyLons);
        // With placeMode "" no test runs and applies stays true.
        if (run.placeMode == "points") testPoints(run, item);
        else if (run.placeMode == "route") testRoute(run, item);
        else if (run.placeMode == "near") testNear(run, item);
        else if (run.placeMode == "state") testState(run, item);
        if (!item.applies) continue;
        run.matchedAdvisories.push_back(row);
        addEntry(run, item);
    }
}

bool AltitudeIncluded(const nlohmann::json& row, const std::string& hazard, double altitudeFeet) {
    static const char* const layered[] = {"ICE", "TURB-HI", "TURB-LO", "M_FZLVL"};
    bool hasLayers = false;
    for (const char* code : layered) hasLayers = hasLayers || Strings::EqualsNoCase(hazard, code);
    // Only the hazards listed above have a vertical extent to compare; any other hazard passes
    // whatever the altitude.
    if (!hasLayers) return true;
    const std::string top = altitudeMember(row, "top", "");
    // Without a numeric top the advisory's extent is unknown, so it is kept.
    if (!isNumeric(top)) return true;
    // A missing or non-numeric base defaults to SFC, which matches neither branch below and leaves
    // baseFeet at 0.
    const std::string base = altitudeMember(row, "base", "SFC");
    double baseFeet = 0;
    if (isNumeric(base)) {
        baseFeet = ParsedCommand::ToDouble(base) * 100;
    } else if (Strings::EqualsNoCase(base, "FZL")) {
        const std::string freezing = altitudeMember(row, "fzlbase", "SFC");
        if (isNumeric(freezing)) baseFeet = ParsedCommand::ToDouble(freezing) * 100;
    }
    // Both bounds are included: base 080 and top 180 give 8,000 to 18,000 ft, so --altitude 9000
    // is inside and FL240 is not.
    return altitudeFeet >= baseFeet && altitudeFeet <= ParsedCommand::ToDouble(top) * 100;
}

bool ParsePolygon(const nlohmann::json& row, std::vector<double>& lats, std::vector<double>& lons) {
    const nlohmann::json* coords = JsonUtil::Member(row, "coords");
    // Returns without touching the lists when the row has no "coords" member.
    if (coords == nullptr) return false;
    // A list holding anything but points is not read at all.
    auto isPoint = [](const nlohmann::json& point) { return point.is_object(); };
    // An empty array passes this test, and GeoTools::ReadOutline decides whether it yields points.
    const bool readable = coords->is_array() && std::all_of(coords->begin(), coords->end(), isPoint);
    if (readable) return GeoTools::ReadOutline(row, lats, lons);
    lats.clear();
    lons.clear();
    return false;
}

}  // namespace gairmetCommand
