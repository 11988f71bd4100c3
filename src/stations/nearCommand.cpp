// The distance-and-direction text and the nearest-facility lines of the
// facility reports.
#include "stations/nearCommand.h"

#include <algorithm>

#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace nearCommand {
namespace {

// A distance with one decimal and no grouping, as the mask "0.0" writes it.
std::string oneDecimal(double value) { return Strings::ReplaceAll(TextUtil::Fixed(value, 1), ",", ""); }

// The nearest record of a navaid or fix answer other than the described
// facility; the first of two at the same distance. None when there is none.
const nlohmann::json* nearestItem(const std::vector<nlohmann::json>& items, double lat, double lon,
                                  const std::string& identifier) {
    const nlohmann::json* nearest = nullptr;
    double best = 0;
    for (const nlohmann::json& item : items) {
        // Wanted arrives trimmed and upper-cased from NearestLines, so upper-casing the record's
        // id makes the self-skip ignore letter case.
        if (Strings::ToUpper(JsonUtil::Text(item, "id", "")) == identifier) continue;
        double distance =
            GeoTools::DistanceNM(lat, lon, JsonUtil::Number(item, "lat", 0), JsonUtil::Number(item, "lon", 0));
        // The nullptr test lets the first record that is not skipped set best, so best's starting
        // 0 is never compared. The strict less-than keeps the earlier of two equal distances.
        if (nearest == nullptr || distance < best) {
            nearest = &item;
            best = distance;
        }
    }
    return nearest;
}

// The nearest airport's line; "not known", with why in reason, when the
// station list could not be read, which says nothing of what lies near.
std::string nearestAirport(const std::vector<double>& ranges, double lat, double lon,
                           const std::string& identifier, std::string& reason) {
    // Returned both when the station table is not open and when no row qualifies, so the caller
    // cannot tell these apart; a closed table leaves reason empty.
    const std::string none = "none within 30 NM (or the station list is not loaded)";
    if (!AppDatabase::Connection().IsOpen()) return none;
    std::string value;
    double best = 0;
    try {
        Sqlite::Statement query(AppDatabase::Connection(),
                                std::string("SELECT station_id, site, latitude, longitude FROM Stations WHERE latitude "
                                            "BETWEEN ? AND ? AND longitude BETWEEN ? AND ? AND (faa_id <> '' OR "
                                            "iata_id <> '') AND ") +
                                    StationTable::KnownPosition);
        // The four values bind in SQL order (latitude low, latitude high, longitude low, longitude
        // high), so ranges must hold them in that order.
        query.BindAll(ranges[0], ranges[1], ranges[2], ranges[3]);
        while (query.Step()) {
            std::string id = query.Text(0);
            if (Strings::ToUpper(id) == identifier) continue;
            double rowLat = query.Double(2), rowLon = query.Double(3);
            double distance = GeoTools::DistanceNM(lat, lon, rowLat, rowLon);
            // An empty value means no candidate yet, so the first row sets best. After that, only
            // strictly nearer rows replace it, which keeps the earlier of two equally distant
            // rows.
            if (!value.empty() && !(distance < best)) continue;
            best = distance;
            value = id + "  " + query.Text(1) + "  " + FromText(lat, lon, rowLat, rowLon);
        }
    } catch (const Sqlite::Error& error) {
        // Reason is filled only when AppDatabase::FirstSaying() agrees, so a read failure can give
        // "not known" with no reason line.
        if (AppDatabase::FirstSaying()) reason = StationTable::ReadFailure(error);
        return "not known";
    }
    return value.empty() ? none : value;
}

// For example, id "ABC", name "NEW_TOWN", type "VOR", freq "113.9" and from "12.6 nm ESE" give
// "ABC  NEW TOWN (VOR 113.9)  12.6 nm ESE".
std::string navaidValue(const nlohmann::json& item, const std::string& from) {
    return JsonUtil::Text(item, "id", "") + "  " + Strings::ReplaceAll(JsonUtil::Text(item, "name", ""), "_", " ") +
           " (" + JsonUtil::Text(item, "type", "") + " " + JsonUtil::Text(item, "freq", "") + ")  " + from;
}

std::string fixValue(const nlohmann::json& item, const std::string& from) {
    return JsonUtil::Text(item, "id", "") + "  (" + JsonUtil::Text(item, "type", "") + ")  " + from;
}

}  // namespace

// Distance and bearing are both measured from the first position, so the compass point says where
// the second position lies as seen from the first.
std::string FromText(double lat1, double lon1, double lat2, double lon2) {
    return oneDecimal(GeoTools::DistanceNM(lat1, lon1, lat2, lon2)) + " nm " +
           GeoTools::CompassPoint(GeoTools::BearingDegrees(lat1, lon1, lat2, lon2));
}

std::vector<std::string> NearestLines(double lat, double lon, const std::string& identifier) {
    std::string boxText = GeoTools::BoundingBox(lat, lon, 30);
    const std::vector<double> ranges = GeoTools::BoxRanges(boxText);
    // An unusable 30 NM box yields no lines at all, not even the airport line.
    if (ranges.empty()) return {};
    std::string wanted = Strings::ToUpper(Strings::Trim(identifier));

    std::string unread;
    std::vector<std::string> lines{"Nearest airport: " + nearestAirport(ranges, lat, lon, wanted, unread)};
    std::vector<std::string> reasons;
    if (!unread.empty()) reasons.push_back(unread);

    // Both requests go out together, so their waits overlap.
    const char* products[] = {"navaid", "fix"};
    std::vector<std::string> addresses;
    for (const char* product : products)
        addresses.push_back(WebData::DataAddress(std::string(product) + "?format=json" + WebData::Param("bbox", boxText)));
    // The loop reads answers[i] as the answer to products[i], so FetchMany's answers must follow
    // the order of addresses.
    std::vector<WebData::Answer> answers = WebData::FetchMany(addresses);
    const char* labels[] = {"Nearest navaid:  ", "Nearest fix:     "};
    for (std::size_t i = 0; i < 2; ++i) {
        std::vector<nlohmann::json> items;
        const std::string reason = GeoTools::ReadRows(answers[i], GeoTools::FacilityTest(products[i]), items);
        // A failure says nothing of what lies near, so it is never "none".
        std::string value = reason.empty() ? "none within 30 NM" : "not known";
        // A found record replaces either default, so a reply that failed but still yielded records
        // shows the nearest one together with the reason.
        if (const nlohmann::json* item = nearestItem(items, lat, lon, wanted)) {
            std::string from =
                FromText(lat, lon, JsonUtil::Number(*item, "lat", 0), JsonUtil::Number(*item, "lon", 0));
            value = i == 0 ? navaidValue(*item, from) : fixValue(*item, from);
        }
        lines.push_back(labels[i] + value);
        // A reason already given, whether by the airport search or by the other request, is not
        // added again.
        if (!reason.empty() && std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
    }
    // Reasons follow the three labelled lines: at most one from the table and one for each
    // distinct request failure.
    lines.insert(lines.end(), reasons.begin(), reasons.end());
    return lines;
}

}  // namespace nearCommand
