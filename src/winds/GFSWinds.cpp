#include "winds/GFSWinds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <utility>

#include "common/Angles.h"
#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "net/CurlGet.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "prefs/TimeTools.h"

namespace GFSWinds {
namespace {

constexpr double missingValue = -9999;
// The heights of the pressure levels and of the ground lie within these
// bounds (metres) on Earth; the levels below the ground can lie under the sea.
constexpr ValueRanges::Range levelMetres{-2000, 40000};
constexpr ValueRanges::Range groundMetres{-1000, 9000};
constexpr double feetPerMetre = 3.28084;
constexpr long connectSeconds = 15;
constexpr long transferSeconds = 40;
constexpr const char* userAgent = "Quillwing/1.0";
constexpr std::size_t errorBodyLength = 160;

constexpr const char* unreadable = "The forecast service sent an answer that could not be read.";
// The most places one request asks for. A real answer holds about 4,400
// values a place (56 series of 73 hours and what surrounds them), so a hundred
// places stay far within the values and bytes one answer may hold; more
// places are asked for in several requests.
constexpr std::size_t placesPerRequest = 100;

// Columns read from an answer, under the keys of their positions, not yet stored.
using Columns = std::vector<std::pair<std::string, std::shared_ptr<GFSPoint>>>;

// The GFS transfer stops on Ctrl+C through the module's own test.
class ForecastTransfer : public CurlGet {
public:
    bool Event_Progress(std::int64_t, std::int64_t, std::int64_t, std::int64_t, double) override {
        if (StopRequested()) return true;
        Busy::ShowNoticeIfSlow();
        return false;
    }
};

// A coordinate to the thousandth in its shortest decimal form (47.6, -122.332).
std::string coordinateText(double degrees) {
    // Adding 0 turns a negative zero into a plain one.
    return Strings::PlainNumber(std::round(degrees * 1000) / 1000 + 0.0);
}

std::string joined(const std::vector<double>& values) {
    std::vector<std::string> texts;
    for (double value : values) texts.push_back(coordinateText(value));
    return Strings::Join(texts, ",");
}

std::vector<std::string> seriesNames() {
    std::vector<std::string> names;
    for (std::int64_t level : Levels()) {
        const std::string suffix = "_" + std::to_string(level) + "hPa";
        for (const char* quantity : {"temperature", "wind_speed", "wind_direction", "geopotential_height"})
            names.push_back(quantity + suffix);
    }
    return names;
}

std::string requestURL(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    return std::string(Services::OpenMeteo) + "/v1/gfs?latitude=" + joined(latitudes) +
           "&longitude=" + joined(longitudes) + "&hourly=" + Strings::Join(seriesNames(), ",") +
           "&wind_speed_unit=kn&timezone=GMT&past_hours=1&forecast_hours=72&models=gfs_global";
}

// An answer that breaks the service's own layout: it is refused whole.
struct MalformedAnswer {};

// "2024-03-05T18:00" (GMT) as Unix seconds.
double hourTime(const std::string& text) {
    static const Regex layout("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})");
    RegexMatch parts;
    if (!layout.Search(text, parts)) throw MalformedAnswer{};
    auto field = [&parts](std::size_t n) { return std::stoi(parts.Group(n)); };
    const int month = field(2), day = field(3), hour = field(4), minute = field(5);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) throw MalformedAnswer{};
    return TimeTools::CivilToUnix(field(1), month, day, hour, minute, 0);
}

// The forecast hours; the interpolation brackets a time between rising hours.
std::vector<double> hourTimes(const nlohmann::json& hourly) {
    const nlohmann::json* list = JsonUtil::Member(hourly, "time");
    if (list != nullptr && !list->is_array()) throw MalformedAnswer{};
    std::vector<double> times;
    for (const std::string& text : JsonUtil::Strings(hourly, "time")) {
        const double time = hourTime(text);
        if (!times.empty() && time <= times.back()) throw MalformedAnswer{};
        times.push_back(time);
    }
    return times;
}

struct LevelSeries {
    std::vector<double> speed, direction, temperature, height;
};

// A value of the series within the bounds; a null, a missing hour or a value
// outside them (the service's own fill or a broken answer) is not.
bool within(const std::vector<double>& series, std::size_t hour, ValueRanges::Range range) {
    return hour < series.size() && ValueRanges::Holds(range, series[hour]);
}

void appendCell(GFSPoint& column, const LevelSeries& series, std::size_t hour) {
    // Without its height a level has no place in the column, so neither part is of use.
    const bool placed = within(series.height, hour, levelMetres);
    const bool windUsable = placed && within(series.speed, hour, WindSpeedKnots) &&
                            within(series.direction, hour, ValueRanges::WindDirection);
    const bool tempUsable = placed && within(series.temperature, hour, TemperatureC);
    // The service gives the direction the wind blows from; the air moves the other way.
    const double radians = windUsable ? Angles::Radians(series.direction[hour]) : 0;
    const double speed = windUsable ? series.speed[hour] : 0;
    column.East.push_back(-speed * std::sin(radians));
    column.North.push_back(-speed * std::cos(radians));
    column.TempC.push_back(tempUsable ? series.temperature[hour] : 0);
    column.HeightFeet.push_back(placed ? series.height[hour] * feetPerMetre : 0);
    column.WindUsable.push_back(windUsable);
    column.TempUsable.push_back(tempUsable);
}

// The column of one answer item; none for an item without hourly data or hours.
std::shared_ptr<GFSPoint> columnOf(const nlohmann::json& item, double lat, double lon) {
    if (!item.is_object()) return nullptr;
    const nlohmann::json* hourly = JsonUtil::Member(item, "hourly");
    if (hourly == nullptr) return nullptr;
    if (!hourly->is_object()) throw MalformedAnswer{};
    auto column = std::make_shared<GFSPoint>();
    column->Lat = lat;
    column->Lon = lon;
    const double elevation = JsonUtil::Number(item, "elevation", 0);
    // An elevation no ground has counts as missing, as one not sent does.
    column->ElevationFeet = ValueRanges::Holds(groundMetres, elevation) ? elevation * feetPerMetre : 0;
    const std::vector<std::int64_t> levels = Levels();
    column->LevelCount = static_cast<std::int64_t>(levels.size());
    column->FetchedAt = TimeTools::NowUnix();
    column->Times = hourTimes(*hourly);
    if (column->Times.empty()) return nullptr;

    std::vector<LevelSeries> series;
    for (std::int64_t level : levels) {
        const std::string suffix = "_" + std::to_string(level) + "hPa";
        series.push_back({NumberArray(*hourly, "wind_speed" + suffix), NumberArray(*hourly, "wind_direction" + suffix),
                          NumberArray(*hourly, "temperature" + suffix),
                          NumberArray(*hourly, "geopotential_height" + suffix)});
    }
    for (std::size_t hour = 0; hour < column->Times.size(); ++hour)
        for (const LevelSeries& level : series) appendCell(*column, level, hour);
    return column;
}

// The service's own reason when it refuses a request: an object with a
// "reason" (first, or the only item) instead of a forecast.
bool givesReason(const std::vector<nlohmann::json>& items) {
    return !items.empty() && items.front().is_object() && JsonUtil::Member(items.front(), "reason") != nullptr;
}

// Why the answer does not fit the positions asked for.
std::string countMessage(const std::vector<nlohmann::json>& items) {
    if (givesReason(items)) return "The forecast service said: " + JsonUtil::Text(items.front(), "reason", "");
    return "The forecast service did not give a forecast for every place.";
}

// A refusal sent for one place fits the one place asked for, but it holds no forecast.
bool isRefusal(const std::vector<nlohmann::json>& items) {
    return items.size() == 1 && givesReason(items) && JsonUtil::Member(items.front(), "hourly") == nullptr;
}

// Whether an item of the answer holds hourly data. An answer none of whose
// items does (null, an empty object, JSON of another kind) is no forecast at
// all, and is not read as one that left every place out.
bool holdsForecast(const std::vector<nlohmann::json>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const nlohmann::json& item) { return JsonUtil::Member(item, "hourly") != nullptr; });
}

// Reads the answer into columns; false, after saying why, when it cannot be used.
bool readAnswer(const std::string& body, const std::vector<double>& latitudes, const std::vector<double>& longitudes,
                Columns& columns) {
    if (Strings::IsBlank(body)) {
        ShellFormat::Warn("The forecast service sent no data.");
        return false;
    }
    nlohmann::json root = JsonUtil::Parse(body);
    if (root.is_discarded()) {
        ShellFormat::Warn(unreadable);
        return false;
    }
    // One position comes back as an object, several as an array of objects, in the order asked.
    std::vector<nlohmann::json> items;
    // Taken over whole: a copy of the items would double the answer's memory.
    if (root.is_array()) items = std::move(root.get_ref<nlohmann::json::array_t&>());
    else items.push_back(std::move(root));
    if (items.size() != latitudes.size() || isRefusal(items)) {
        ShellFormat::Warn(countMessage(items));
        return false;
    }
    if (!holdsForecast(items)) {
        ShellFormat::Warn(unreadable);
        return false;
    }
    try {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (auto column = columnOf(items[i], latitudes[i], longitudes[i]))
                columns.emplace_back(KeyFor(latitudes[i], longitudes[i]), std::move(column));
    } catch (const MalformedAnswer&) {
        ShellFormat::Warn(unreadable);
        return false;
    }
    return true;
}

// Asks for the positions from first up to end in one request and reads the answer into columns.
bool fetchPart(const std::vector<double>& latitudes, const std::vector<double>& longitudes, std::size_t first,
               std::size_t end, Columns& columns) {
    const auto from = static_cast<std::ptrdiff_t>(first), to = static_cast<std::ptrdiff_t>(end);
    const std::vector<double> lats(latitudes.begin() + from, latitudes.begin() + to);
    const std::vector<double> lons(longitudes.begin() + from, longitudes.begin() + to);
    std::string error;
    const std::string body = HttpGet(requestURL(lats, lons), error);
    if (!error.empty()) {
        ShellFormat::Warn("Could not get the GFS forecast: " + error);
        return false;
    }
    return readAnswer(body, lats, lons, columns);
}

}  // namespace

std::vector<std::int64_t> Levels() { return {1000, 950, 900, 850, 800, 700, 600, 500, 400, 300, 250, 200, 150, 100}; }

bool FetchPoints(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    // Every request is read before any column is stored: all of them or none.
    Columns columns;
    for (std::size_t first = 0; first < latitudes.size(); first += placesPerRequest)
        if (!fetchPart(latitudes, longitudes, first, std::min(latitudes.size(), first + placesPerRequest), columns))
            return false;
    for (auto& [key, column] : columns) cachedPoints[key] = std::move(column);
    return true;
}

std::string HttpGet(const std::string& url, std::string& error) {
    error.clear();
    try {
        ForecastTransfer transfer;
        transfer.OptionURL = url;
        transfer.OptionFollowLocation = 1;
        transfer.OptionUserAgent = userAgent;
        transfer.OptionConnectionTimeout = connectSeconds;
        transfer.OptionTimeOut = transferSeconds;
        transfer.CollectOutputData = true;
        const std::int64_t result = transfer.Perform();
        // A transfer stopped by Ctrl+C ends as a cancel, never as a connection failure.
        Cancel::Check();
        if (!transfer.StopReason.empty() || result == CURLE_PARTIAL_FILE) {
            const std::string reason = !transfer.StopReason.empty() ? transfer.StopReason
                                                                     : TransferBody::CutShort(transfer.LasterrorMessage);
            error = "The forecast service's answer was not read: " + reason + ".";
            return "";
        }
        if (result != 0) {
            error = "The forecast service could not be reached (" + transfer.LasterrorMessage +
                    "). Check your connection and try again.";
            return "";
        }
        const std::int64_t status = transfer.GetInfoResponseCode();
        if (status == 429) {
            error = "The forecast service has had too many requests; try again in a little while.";
            return "";
        }
        if (status == 200) return transfer.OutputData;
        // The error is printed: no control character of the body may come with it.
        const std::string text = Strings::CharLeft(
            Strings::Trim(Strings::ForScreen(transfer.OutputData)), errorBodyLength);
        error = "The forecast service answered with status " + std::to_string(status) +
                (text.empty() ? "" : ": " + text) + ".";
        return "";
    } catch (const CancelledException& cancelled) {
        Cancel::Rethrow(cancelled);
    } catch (const std::exception& fault) {
        error = "The forecast request failed (" + ExceptionClassName(std::current_exception()) + "): " + fault.what();
        return "";
    }
}

std::vector<double> NumberArray(const nlohmann::json& object, const std::string& name) {
    std::vector<double> values;
    if (!object.is_object()) return values;
    const nlohmann::json* member = JsonUtil::Member(object, name);
    if (member == nullptr || !member->is_array()) return values;
    values.reserve(member->size());
    for (const nlohmann::json& element : *member) {
        if (element.is_null()) values.push_back(missingValue);
        else if (element.is_number()) values.push_back(element.get<double>());
        else {
            // A number sent as text still counts; anything else ends the series.
            const double value = JsonUtil::Number(nlohmann::json{{"value", element}}, "value", std::nan(""));
            if (std::isnan(value)) break;
            values.push_back(value);
        }
    }
    return values;
}

bool StopRequested() {
    Cancel::Poll();
    return Cancel::Requested;
}

}  // namespace GFSWinds
