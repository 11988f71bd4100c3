/*
 * Describes the airspace classes over a position as lines of text and caches them in the app
 * database. Describe looks up the rounded position key through kept and only on a miss calls
 * Fetched. Fetched queries the service with retries, parses its JSON, and turns the features into
 * lines with linesOf; Describe stores any result that came without error. AddressToAsk uses the
 * same key test to tell whether a fetch would be needed. Describe and AddressToAsk first call
 * EnsureCache so that the cache table exists before it is read or written.
 */
#include "airports/AirspaceLookup.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ScopedValue.h"
#include "console/TextUtil.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "net/WebPage.h"
#include "net/WebData.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "prefs/TimeTools.h"

namespace AirspaceLookup {

namespace {

constexpr double cacheLifetime = 2'419'200;  // 28 days
constexpr int attempts = 3;
// Not a constant, so the test hook below can shorten the pause.
int retryPauseMilliseconds = 4000;

std::string fixed(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    std::string result = text;
    // Drops the sign from a value that prints as zero, so -0.001 with "%.2f" gives "0.00" and both
    // sides of zero share one key.
    if (result.starts_with("-") && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
    return result;
}

std::string cacheKey(double latitude, double longitude) {
    // Positions that round to the same hundredth of a degree share one cache entry: 47.4489 and
    // 47.4451 both give "47.45".
    return "v2:" + fixed("%.2f", latitude) + "," + fixed("%.2f", longitude);
}

std::string queryAddress(double latitude, double longitude) {
    // The point is given longitude first, then latitude, with four decimals.
    return std::string(Services::AirspaceQuery) + "?where=1%3D1" +
           WebData::Param("geometry", fixed("%.4f", longitude) + "," + fixed("%.4f", latitude)) +
           "&geometryType=esriGeometryPoint&inSR=4326&spatialRel=esriSpatialRelIntersects" +
           WebData::Param("outFields",
                          "NAME,CLASS,LOCAL_TYPE,ICAO_ID,LOWER_VAL,LOWER_UOM,LOWER_CODE,UPPER_VAL,UPPER_UOM,UPPER_CODE") +
           "&returnGeometry=false&f=json";
}

// The service's pause between attempts, with the events kept running.
void pause() {
    Cancel::Check();
    // The deadline is on the monotonic clock, and events are pumped until it passes, so a
    // wall-clock change cannot stretch the wait.
    const std::int64_t until = Clock::MonotonicMicros() + static_cast<std::int64_t>(retryPauseMilliseconds) * 1000;
    while (Clock::MonotonicMicros() < until) EventPump::DoEvents(50);
}

WebData::Answer askService(const std::string& address) {
    ScopedValue context(Busy::Context, "Looking up the airspace");
    WebData::Answer fetched;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        fetched = WebData::Fetch(address);
        // Stops on a transport error or a body without "error" text. Only an error named in the
        // body is retried, and the last answer is returned either way.
        if (!fetched.Error.empty() || fetched.Body.find("\"error\"") == std::string::npos) break;
        // No pause follows the last attempt, so three attempts wait at most twice.
        if (attempt < attempts) pause();
    }
    return fetched;
}

struct Area {
    std::string sortKey, line;
};

// The lines of a usable answer; throws when its features are missing or a member is of the wrong kind.
std::vector<std::string> linesOf(const nlohmann::json& answer) {
    const nlohmann::json* features = JsonUtil::Member(answer, "features");
    if (features == nullptr || !features->is_array()) throw std::runtime_error("features is no array");
    std::map<std::string, bool> seen;
    std::vector<Area> areas;
    std::string surfaceClass, surfaceText;
    // A value above any real floor; left unchanged, it means no floor above ground was seen.
    double lowestAgl = 1'000'000;
    for (const nlohmann::json& feature : *features) {
        if (feature.is_null()) continue;
        const nlohmann::json* attributes = JsonUtil::Member(feature, "attributes");
        if (attributes == nullptr) continue;
        // Null features and features without attributes are skipped, but attributes of the wrong
        // kind make the whole answer unreadable.
        if (!attributes->is_object()) throw std::runtime_error("attributes is no object");
        const auto text = [&](const char* key) { return JsonUtil::Text(*attributes, key, ""); };
        const std::string areaClass = text("CLASS");
        if (areaClass.empty()) continue;
        const std::string name = text("NAME");
        const double lower = JsonUtil::Number(*attributes, "LOWER_VAL", 0);
        const double upper = JsonUtil::Number(*attributes, "UPPER_VAL", 0);
        const std::string lowerCode = Strings::ToUpper(text("LOWER_CODE"));
        // An upper value of -9000 or less is taken as an area with no top.
        const bool noTop = upper <= -9000;
        const std::string floor = AltitudeText(lower, text("LOWER_UOM"), lowerCode);
        const std::string ceiling =
            noTop ? "the airspace above" : AltitudeText(upper, text("UPPER_UOM"), text("UPPER_CODE"));
        // Duplicates have the same class, name, floor and ceiling, compared without regard to
        // case.
        const std::string key = Strings::ToUpper(areaClass + "|" + name + "|" + floor + "|" + ceiling);
        if (seen.contains(key)) continue;
        seen[key] = true;
        const std::string title = Strings::EqualsNoCase(areaClass, "OTHER") ? "Other" : "Class " + areaClass;
        const std::string reach = noTop ? " and above  (" + name + ")" : " up to " + ceiling + "  (" + name + ")";
        double sortValue = lower;
        // An MSL floor sorts half a unit above an AGL floor with the same figure, and a flight
        // level is multiplied by 100, so FL180 sorts as 18000. %09.1f pads with zeros, so 1200 AGL
        // in Class E gives "0001200.0E" and text order follows the numbers.
        if (lowerCode == "MSL") sortValue = lower + 0.5;
        if (lowerCode == "STD") sortValue = lower * 100;
        areas.push_back({fixed("%09.1f", sortValue) + Strings::ToUpper(areaClass), title + ": " + floor + reach});
        const std::string upperClass = Strings::ToUpper(areaClass);
        const bool fromSurface = lowerCode == "SFC" && lower == 0;
        // A surface area of class B, C or D always replaces the summary; E is used only while no
        // surface class has been set, so an E seen later cannot replace a D.
        if (fromSurface && (upperClass == "B" || upperClass == "C" || upperClass == "D")) {
            surfaceClass = upperClass;
            surfaceText = noTop ? "and above  (" + name + ")" : "up to " + ceiling + "  (" + name + ")";
        } else if (fromSurface && surfaceClass.empty() && upperClass == "E") {
            surfaceClass = "E";
            surfaceText = "surface area  (" + name + ")";
        }
        // Tracks the lowest floor above ground, which the Class G line uses when no class reaches
        // the surface.
        if (lowerCode == "SFC" && lower > 0 && lower < lowestAgl) lowestAgl = lower;
    }
    // No usable feature gives no lines; Describe stores that as an empty entry.
    if (areas.empty()) return {};
    std::stable_sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.sortKey < b.sortKey; });
    std::vector<std::string> lines;
    // The summary line comes first, then the heading and each area in sort order.
    if (!surfaceClass.empty())
        lines.push_back("Class " + surfaceClass + " at the surface " + surfaceText);
    else if (lowestAgl < 1'000'000)
        lines.push_back("Class G at the surface (no controlled airspace there) up to " + TextUtil::Fixed(lowestAgl, 0) +
                        " ft AGL, where Class E begins");
    else
        lines.push_back("Class G at the surface (no controlled airspace there)");
    lines.push_back("All the classes over this position, lowest first:");
    for (const Area& area : areas) lines.push_back("  " + area.line);
    return lines;
}

// The lines kept for the position key, when they are younger than 28 days.
bool kept(const std::string& key, std::vector<std::string>& lines) {
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return false;
    try {
        Sqlite::Statement query(database, "SELECT lines, fetched FROM AirspaceCache WHERE key = ?");
        query.Bind(1, key);
        // A missing row, or an entry as old as the lifetime or older, counts as not kept.
        if (!query.Step() || TimeTools::NowUnix() - query.Double(1) >= cacheLifetime) return false;
        const std::string text = query.Text(0);
        // An empty stored text gives an empty list, not one empty line.
        lines = text.empty() ? std::vector<std::string>{} : Strings::Split(text, '\n');
        return true;
    } catch (const Sqlite::Error&) {
        return false;
    }
}

}  // namespace

void EnsureCache() {
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return;
    try {
        // Errors are swallowed; without the table, kept and the store in Describe fail quietly and
        // every call goes to the service.
        database.Exec(CreateCacheTable);
    } catch (const Sqlite::Error&) {
    }
}

std::vector<std::string> Describe(double latitude, double longitude, std::string& error) {
    EnsureCache();
    const std::string key = cacheKey(latitude, longitude);
    Sqlite::Database& database = AppDatabase::Connection();
    std::vector<std::string> lines;
    if (kept(key, lines)) return lines;
    lines = Fetched(latitude, longitude, error);
    // Only results without error are stored, so a busy or unreadable answer is asked for again
    // next time.
    if (error.empty() && database.IsOpen()) {
        try {
            Sqlite::Statement store(database, "INSERT OR REPLACE INTO AirspaceCache(key, lines, fetched) VALUES (?, ?, ?)");
            store.BindAll(key, Strings::Join(lines, "\n"), TimeTools::NowUnix());
            store.Run();
        } catch (const Sqlite::Error&) {
        }
    }
    return lines;
}

std::string AddressToAsk(double latitude, double longitude) {
    EnsureCache();
    std::vector<std::string> ignored;
    // Returns "" when a fresh cached entry exists for the rounded position.
    return kept(cacheKey(latitude, longitude), ignored) ? "" : queryAddress(latitude, longitude);
}

std::vector<std::string> Fetched(double latitude, double longitude, std::string& error) {
    const WebData::Answer fetched = askService(queryAddress(latitude, longitude));
    // Transport errors are reported here; errors named in the body are handled below.
    if (!fetched.Error.empty()) {
        error = "Airspace data could not be retrieved. " + fetched.Error;
        return {};
    }
    const std::string& body = fetched.Body;
    try {
        // A web page (a network's sign-in page) says nothing of the airspace.
        if (WebPage::Is(body, fetched.ContentType)) throw std::runtime_error("a web page");
        // Through the depth-limited reader: a hostile nesting is no answer.
        const nlohmann::json answer = JsonUtil::Parse(body);
        // Every answer of the service is an object: any other value, or a
        // valid document that is no answer of the service, is none to keep
        // for 28 days as a point without airspace.
        if (answer.is_discarded() || !answer.is_object()) throw std::runtime_error("no answer of the service");
        // An error that remains after the retries is reported as busy, and because error is set,
        // Describe does not cache it.
        if (JsonUtil::Member(answer, "error") != nullptr) {
            error = "The airspace service is busy or unavailable right now.";
            return {};
        }
        return linesOf(answer);
    } catch (const CancelledException& cancelled) {
        // A long answer is read with looks for Ctrl+C (and for a quit paging):
        // that is no unreadable answer.
        Cancel::Rethrow(cancelled);
    } catch (const std::exception&) {
        // Reached for the web-page and non-object checks above and for anything linesOf throws.
        error = WebData::Refused(fetched.Address, "The airspace data could not be read.");
        return {};
    }
}

std::string AltitudeText(double value, const std::string& unit, const std::string& reference) {
    if (Strings::EqualsNoCase(unit, "FL")) {
        char level[16];
        // A flight level is rounded to a whole number and padded to three digits, so 45 gives
        // "FL045".
        std::snprintf(level, sizeof level, "FL%03ld", std::lround(value));
        return level;
    }
    const std::string code = Strings::ToUpper(reference);
    // A zero surface reference reads "the surface", a non-zero one becomes feet AGL, no reference
    // is taken as MSL, and any other code is appended as given.
    if (code == "SFC" && value == 0) return "the surface";
    const std::string feet = TextUtil::Fixed(value, 0) + " ft ";
    if (code == "SFC") return feet + "AGL";
    if (code.empty()) return feet + "MSL";
    return feet + code;
}

#ifdef QUILLWING_TEST_HOOKS
void SetRetryPauseForTests(int milliseconds) { retryPauseMilliseconds = milliseconds; }
#endif

}  // namespace AirspaceLookup
