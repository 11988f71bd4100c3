// The look-up of one identifier or position: the requests of the data API,
// the printer of each facility found, brief rows and raw records.

#include "airports/infoCommandParts.h"
#include "command/CommandRegistry.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "wxdecode/ReportStations.h"

namespace infoCommand {

namespace {

constexpr double feetPerMetre = 3.28084;

// Prints the text in gray, then ends the line.
void gray(const std::string& text) {
    ShellFormat::PrintGray(text);
    ConsoleOut::WriteLine();
}

// The station list knows FAA and IATA codes: TRI and KTRI name one station.
// A list that cannot be read leaves the identifier as typed, and says why,
// since an IATA code it would have named is then looked up in vain.
std::string stationListIdentifier(const std::string& identifier) {
    // A closed database leaves the identifier as typed.
    Sqlite::Database& database = AppDatabase::Connection();
    if (!database.IsOpen()) return identifier;
    try {
        // Matches any of the three code columns. When several rows match, ORDER BY makes the
        // lowest station_id the one returned.
        Sqlite::Statement query(database,
                                "SELECT station_id FROM Stations WHERE station_id = ? OR iata_id = ? OR faa_id = ? "
                                "ORDER BY station_id");
        query.BindAll(identifier, identifier, identifier);
        if (query.Step()) return query.Text(0);
    } catch (const Sqlite::Error& error) {
        StationTable::SayReadFailure(error);
    }
    return identifier;
}

// product is the data API endpoint asked; kind picks the Records list the answer is read into.
struct Request {
    std::string product;
    std::string identifier;
    std::string kind;
    std::string address() const {
        return WebData::DataAddress(product + "?format=json" + WebData::Param("ids", identifier));
    }
};

// Which records of the request's answer are facilities of its kind. The
// runway winds are made of the airport's runway list: an airport record
// without one says nothing of them.
ArrayAnswer::ReportTest recordTest(const Request& request, bool runwayWinds) {
    // The facility test is chosen by the endpoint name.
    GeoTools::RecordTest isFacility = GeoTools::FacilityTest(request.product);
    if (request.kind != "airport" || !runwayWinds) return isFacility;
    return [isFacility](const nlohmann::json& record) {
        return isFacility(record) && ReportStations::ListsRunways(record);
    };
}

// TRI gives lookup KTRI, so airport and stationinfo for KTRI plus navaid for TRI. KTRI gives only
// airport and stationinfo. A five-character name gives a fix request. A one-character name gives
// no request at all, and so "not found".
std::vector<Request> requestsFor(const std::string& identifier, const std::string& lookup) {
    std::vector<Request> requests;
    if (Strings::CharLength(lookup) == 4) {
        requests.push_back({"airport", lookup, "airport"});
        requests.push_back({"stationinfo", lookup, "station"});
    }
    const std::size_t length = Strings::CharLength(identifier);
    if (length == 2 || length == 3) requests.push_back({"navaid", identifier, "navaid"});
    if (length == 5) requests.push_back({"fix", identifier, "fix"});
    return requests;
}

struct Records {
    std::vector<nlohmann::json> airports, stations, navaids, fixes;
};

// Whether the answer is read into the records of its request's kind; false
// after printing its failure: a failed request, or an answer that is no list
// of records of its kind, which says nothing of the identifier.
bool readAnswer(const Request& request, const WebData::Answer& answer, bool runwayWinds, Records& records) {
    if (!answer.Error.empty()) {
        WebData::PrintFailure(answer.Error);
        return false;
    }
    // Any kind other than these three reads into fixes.
    auto& target = request.kind == "airport"   ? records.airports
                   : request.kind == "station" ? records.stations
                   : request.kind == "navaid"  ? records.navaids
                                               : records.fixes;
    return ArrayAnswer::ReadRecords(answer, target, recordTest(request, runwayWinds));
}

// False after printing the first failure of the batch. The answers after it
// are never read: they leave the response cache, so that the next line asks
// for each of them again instead of finding one nobody could read.
bool fetchRecords(const std::vector<Request>& requests, bool runwayWinds, Records& records) {
    // No requests is success, so ShowOne goes on to its "not found" message.
    if (requests.empty()) return true;
    std::vector<std::string> addresses;
    for (const Request& request : requests) addresses.push_back(request.address());
    // Answers are matched to requests by index, so FetchMany must return them in the order of the
    // addresses.
    const std::vector<WebData::Answer> answers = WebData::FetchMany(addresses);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (readAnswer(requests[i], answers[i], runwayWinds, records)) continue;
        // Only the answers after the failing one are forgotten; those already read stay cached.
        for (std::size_t unread = i + 1; unread < answers.size(); ++unread) WebData::Forget(answers[unread].Address);
        return false;
    }
    return true;
}

// An empty kind keeps everything. "airport" keeps airports and stations, so the airport keeps its
// weather station. "station" keeps only stations, and "navaid" or "fix" keep only their own list.
void filterByKind(Records& records, const std::string& kind) {
    if (kind.empty()) return;
    if (kind != "airport" && kind != "station") {
        records.airports.clear();
        records.stations.clear();
    }
    if (kind == "station") records.airports.clear();
    if (kind != "navaid") records.navaids.clear();
    if (kind != "fix") records.fixes.clear();
}

std::string runwayCount(const nlohmann::json& airport) {
    const nlohmann::json* runways = JsonUtil::Member(airport, "runways");
    // A missing or non-array runways member counts as 0, which gives "0 runways"; 1 gives "1
    // runway".
    const std::size_t count = runways != nullptr && runways->is_array() ? runways->size() : 0;
    return std::to_string(count) + " runway" + (count == 1 ? "" : "s");
}

void briefAirport(CommandState& run, const nlohmann::json& airport) {
    // An empty or missing tower text gives "no tower".
    const std::string tower = JsonUtil::Text(airport, "tower", "").empty() ? "no tower" : "tower";
    AddBrief(run, "airport", JsonUtil::Text(airport, "icaoId", ""), Strings::Trim(JsonUtil::Text(airport, "name", "")),
             tower + ", " + runwayCount(airport), JsonUtil::Number(airport, "lat", 0),
             JsonUtil::Number(airport, "lon", 0), JsonUtil::Number(airport, "elev", 0) * feetPerMetre);
}

void briefStation(CommandState& run, const nlohmann::json& station) {
    std::string id = JsonUtil::Text(station, "icaoId", "");
    // id replaces icaoId only when icaoId is absent altogether, not when it is merely empty.
    if (JsonUtil::Member(station, "icaoId") == nullptr) id = JsonUtil::Text(station, "id", "");
    AddBrief(run, "weather station", id, Strings::Trim(JsonUtil::Text(station, "site", "")),
             Strings::Join(JsonUtil::Strings(station, "siteType"), ", "), JsonUtil::Number(station, "lat", 0),
             JsonUtil::Number(station, "lon", 0), JsonUtil::Number(station, "elev", 0) * feetPerMetre);
}

void briefNavaid(CommandState& run, const nlohmann::json& navaid) {
    AddBrief(run, "navaid", JsonUtil::Text(navaid, "id", ""), Strings::Trim(JsonUtil::Text(navaid, "name", "")),
             JsonUtil::Text(navaid, "type", "") + " " + JsonUtil::Text(navaid, "freq", ""),
             JsonUtil::Number(navaid, "lat", 0), JsonUtil::Number(navaid, "lon", 0),
             JsonUtil::Number(navaid, "elev", 0) * feetPerMetre);
}

void briefFix(CommandState& run, const nlohmann::json& fix) {
    // Fixes carry no elevation: -1 leaves the elevation cell blank.
    AddBrief(run, "fix", JsonUtil::Text(fix, "id", ""), "", JsonUtil::Text(fix, "type", ""),
             JsonUtil::Number(fix, "lat", 0), JsonUtil::Number(fix, "lon", 0), -1);
}

// Returns true when the entry was a position (reported or refused).
bool showPosition(CommandState& run, const std::string& identifier, const std::string& kind) {
    // A comma marks a position; anything without one is left to the identifier path.
    if (identifier.find(',') == std::string::npos) return false;
    // A command bound to one kind of facility refuses positions.
    if (!kind.empty()) {
        ShellFormat::WarnThenLineEnd("'" + identifier + "' is a position, not " + KindName(kind) +
                                     ". Use 'info' to look up a position.");
        return true;
    }
    double latitude = 0, longitude = 0;
    std::string label;
    if (!GeoTools::ResolvePoint(identifier, latitude, longitude, label)) {
        ShellFormat::WarnThenLineEnd("'" + identifier +
                                     "' is not a valid position. Use lat,lon, for example 36.48,-82.40.");
        return true;
    }
    if (run.briefMode) {
        // In brief mode the resolved label stands in the identifier column.
        AddBrief(run, "position", label, "", "", latitude, longitude, -1);
        return true;
    }
    // Group 0 holds positions; Close files the captured output under it.
    GroupCapture group(run, 0);
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine(ShellFormat::Formatted(label, true, false, ShellColor::Green, ShellColor::Black) +
                          "   (position)");
    std::vector<std::string> rows;
    PrintLocation(run, rows, latitude, longitude, -1, "", "");
    group.Close();
    return true;
}

bool topicsGiven(const CommandState& run) { return !run.topics.empty(); }

// The airport's sections, and the requests for them, are only shown: once the
// user quits the paging they end there, and the charts asked for on the same
// line are still saved after them.
void showAirportSections(CommandState& run, const nlohmann::json& airport, const nlohmann::json* station,
                         const ParsedCommand& command) {
    // A quit while paging is caught here and ends only the airport's sections, so ShowCharts still
    // runs after this call.
    try {
        Cancel::ForScreenOnly screenOnly;
        const bool specific = command.Has("charts") || command.Has("diagram") || !ChartCodes(command).empty() ||
                              run.showRunwayWinds;
        // Chart, diagram or runway requests with no topic options print only the heading, not the
        // full report.
        if (specific && !topicsGiven(run))
            PrintAirportHeading(airport);
        else
            PrintAirport(run, airport, station);
        if (run.showRunwayWinds) PrintRunwayOnly(run, airport);
    } catch (const ScreenQuitException&) {
    }
}

}  // namespace

void ShowOne(CommandState& run, const std::string& identifier, bool json, const ParsedCommand& command,
             const std::string& kind) {
    if (showPosition(run, identifier, kind)) return;
    if (!PlausibleIdentifier(identifier)) {
        ShellFormat::WarnThenLineEnd("'" + identifier + "' is not an airport, navaid, fix or station identifier.");
        return;
    }
    std::string lookup = stationListIdentifier(identifier);
    // A three-character lookup gets a leading K: TRI, when the station list does not name it,
    // becomes KTRI.
    if (Strings::CharLength(lookup) == 3) lookup = "K" + lookup;

    Records records;
    // The failure is already printed, so the entry ends without a "not found".
    if (!fetchRecords(requestsFor(identifier, lookup), run.showRunwayWinds, records)) return;
    filterByKind(records, kind);
    // JSON mode dumps airport and station records here. Navaids get one text line each below;
    // fixes print nothing in JSON mode.
    if (json) ShowJson(records.airports, records.stations);

    const bool full = !run.briefMode && !json;
    bool found = false;
    if (!records.airports.empty()) {
        found = true;
        // Only the first airport is reported, paired with the first station record.
        const nlohmann::json& airport = records.airports.front();
        const nlohmann::json* station = records.stations.empty() ? nullptr : &records.stations.front();
        GroupCapture group(run, 1);
        if (run.briefMode) {
            briefAirport(run, airport);
        } else if (full) {
            showAirportSections(run, airport, station, command);
        }
        // Charts are handled in every mode, brief and JSON included, inside group 1.
        ShowCharts(lookup, command);
        group.Close();
    } else if (!records.stations.empty() && (kind.empty() || kind == "station")) {
        found = true;
        GroupCapture group(run, 2);
        if (run.briefMode)
            briefStation(run, records.stations.front());
        else if (!json)
            PrintStationOnly(run, records.stations.front());
        group.Close();
    }
    // The identifier's length decides which lists are shown, matching the requests made by
    // requestsFor.
    if (Strings::CharLength(identifier) <= 3) {
        for (const nlohmann::json& navaid : records.navaids) {
            found = true;
            GroupCapture group(run, 3);
            if (json)
                ConsoleOut::WriteLine(JsonUtil::Text(navaid, "id", "") + " " + JsonUtil::Text(navaid, "type", "") + " " +
                                      JsonUtil::Text(navaid, "name", ""));
            else if (run.briefMode)
                briefNavaid(run, navaid);
            else
                PrintNavaid(run, navaid);
            group.Close();
        }
    }
    if (Strings::CharLength(identifier) == 5) {
        for (const nlohmann::json& fix : records.fixes) {
            found = true;
            GroupCapture group(run, 4);
            if (run.briefMode)
                briefFix(run, fix);
            else if (!json)
                PrintFix(run, fix);
            group.Close();
        }
    }
    const std::string word = CommandRegistry::Canonical(command.Name);
    // Warns when something was found but none of the asked topics applied to it.
    if (found && !run.briefMode && topicsGiven(run) && !run.topicApplied)
        ShellFormat::WarnThenLineEnd("'" + identifier +
                                     "': none of the options asked for applies to this kind of facility. See 'man " +
                                     word + "'.");
    // This warns even when the identifier was found as a navaid or fix.
    if (records.airports.empty() && (command.Has("diagram") || command.Has("charts") || !ChartCodes(command).empty()))
        ShellFormat::WarnThenLineEnd("'" + identifier + "' is not an airport, so it has no FAA charts.");
    if (found) return;
    ShellFormat::WarnThenLineEnd("'" + identifier + "' was not found as " + KindName(kind) + ".");
    // The hint is given only when the command was bound to one kind of facility.
    if (!kind.empty()) gray("  'info " + identifier + "' looks it up as any kind of facility.");
}

bool PlausibleIdentifier(const std::string& text) {
    // Counts bytes, and only ASCII capitals and digits pass; lower-case input is rejected.
    if (text.empty() || text.size() > 5) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

void AddBrief(CommandState& run, const std::string& kindWord, const std::string& identifier, const std::string& name,
              const std::string& detail, double latitude, double longitude, double feet) {
    // A negative elevation leaves the elevation cell blank.
    const std::string elevation = feet >= 0 ? TextUtil::Fixed(feet, 0) : "";
    run.briefRows.push_back(
        TextUtil::Row(kindWord, identifier, name, detail, GeoTools::FormatLatLon(latitude, longitude), elevation));
}

void ShowJson(const std::vector<nlohmann::json>& first, const std::vector<nlohmann::json>& second) {
    // Non-object elements are skipped; objects print with two-space indentation.
    for (const auto* list : {&first, &second})
        for (const nlohmann::json& element : *list)
            if (element.is_object()) ConsoleOut::WriteLine(element.dump(2));
}

}  // namespace infoCommand
