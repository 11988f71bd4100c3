// The station list: its download into stationList.xml and its import into the
// Stations table.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "common/Xml.h"
#include "common/TextFiles.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/StationTable.h"
#include "console/TextUtil.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "platform/Folders.h"
#include "platform/Terminal.h"
#include "prefs/ValueRanges.h"
#include "stations/airportdataCommand.h"
#include "stations/airportdataCommandParts.h"

namespace airportdataCommand {
namespace {

// A decimal number with "." as the point within the range; nothing for any other text.
std::optional<double> numberOf(const std::string& text, ValueRanges::Range range) {
    std::string trimmed = Strings::Trim(text);
    double value = 0;
    const char* end = trimmed.data() + trimmed.size();
    auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    if (error != std::errc() || stop != end || !ValueRanges::Holds(range, value)) return std::nullopt;
    return value;
}

// The station table's mark of an elevation that is not known ("n/a" in find).
constexpr std::int64_t unknownMetres = 9999;

// Whole metres, also from a text with decimals (438.0), truncated toward zero;
// not known for a text that is no elevation a station can have, which would
// otherwise show as sea level.
std::int64_t metresOf(const std::string& text) {
    const std::optional<double> metres = numberOf(text, ValueRanges::Elevation);
    return metres ? WholeNumber::Truncated(*metres).value_or(unknownMetres) : unknownMetres;
}

// The coordinate of its text, or the unknown-position mark for a text that is
// no place on the globe: the station stays listed, as its identifier is real.
double coordinateOf(const std::string& text, ValueRanges::Range range) {
    return numberOf(text, range).value_or(StationTable::UnknownCoordinate);
}

void readSiteTypes(const _xmlNode* siteType, Station& station) {
    for (const _xmlNode* child : Xml::Children(siteType)) {
        std::string name = Xml::Name(child);
        if (name.find("METAR") != std::string::npos) station.METAR = true;
        if (name.find("TAF") != std::string::npos) station.TAF = true;
    }
}

// The requested codes in the order typed, each once; empty for every country.
std::vector<std::string> requestedCodes(const std::string& countries) {
    std::vector<std::string> codes;
    for (const std::string& piece : Strings::Split(countries, ' ')) {
        std::string code = Strings::ToUpper(Strings::Trim(piece));
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

std::string progressLine(std::size_t count, std::size_t total) {
    double share = std::round(100.0 * static_cast<double>(count) / static_cast<double>(total));
    return "\rImporting station data: " + TextUtil::Fixed(static_cast<double>(count), 0) + " / " +
           TextUtil::Fixed(static_cast<double>(total), 0) + " (" + TextUtil::Fixed(share, 0) + "%)";
}

const char* insertStation =
    "INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, elevation_m, elevation_ft, site, state, "
    "country, METAR, TAF) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

void deleteRowsOf(Sqlite::Database& database, const std::string& countries) {
    std::vector<std::string> codes = requestedCodes(countries);
    if (codes.empty()) {
        database.Exec("DELETE FROM Stations");
        return;
    }
    Sqlite::Statement remove(database, "DELETE FROM Stations WHERE country = ?");
    for (const std::string& code : codes) {
        remove.Reset();
        remove.Bind(1, code).Run();
    }
}

// Why the downloaded list could not be saved, and what stays: the earlier
// list, when one was there and still is, is what the loads keep using.
std::string savingRefusal(const std::string& path, const std::string& reason, bool hadList) {
    std::error_code unknown;
    if (!hadList || !std::filesystem::is_regular_file(path, unknown))
        return TextFiles::NotSavedMessage("Could not save the station data to", path, reason);
    return "Could not save the station data to '" + path + "': " + reason +
           ". The station list downloaded before was kept.";
}

// Hands each station to import, one at a time, to the visit.
using StationSource = std::function<void(const std::function<void(const Station&)>&)>;

// The progress line is rewritten in place on the screen of a terminal; a
// file, a pipe or a capture gets only its final state.
bool progressInPlace() { return Terminal::StdoutIsTerminal() && !ConsoleOut::IsCapturing(); }

// Deletes the countries' rows and inserts the total stations of the source, with the progress line.
void writeRows(Sqlite::Database& database, std::size_t total, const StationSource& source,
               const std::string& countries, std::size_t& written) {
    deleteRowsOf(database, countries);
    Sqlite::Statement insert(database, insertStation);
    const bool inPlace = progressInPlace();
    std::string lastShare;
    source([&](const Station& station) {
        if (station.country.empty()) return;
        insert.Reset();
        insert.BindAll(station.station_id, station.iata_id, station.faa_id, station.latitude, station.longitude,
                       station.elevation_m, station.elevation_ft, station.site, station.state, station.country,
                       std::int64_t{station.METAR ? 1 : 0}, std::int64_t{station.TAF ? 1 : 0});
        insert.Run();
        ++written;
        // Once per whole percent, and the last row's count: rewriting the line
        // for every row cost a tenth of the import.
        std::string line = progressLine(written, total);
        if (inPlace && (line.substr(line.rfind(" (")) != lastShare || written == total)) {
            lastShare = line.substr(line.rfind(" ("));
            ConsoleOut::Write(line);
        }
        if (written % 200 == 0) Cancel::Check();
    });
    if (!inPlace) ConsoleOut::Write(progressLine(written, total).substr(1));
    ConsoleOut::WriteLine("");
}

// Writes the stations in one transaction: all of them, or none on a database
// error or a cancel.
void saveStations(std::size_t total, const StationSource& source, const std::string& countries) {
    Sqlite::Database& database = AppDatabase::Connection();
    // The guard rolls back whatever leaves before the commit (a database error,
    // a cancel), so the table is never left half imported and the connection
    // never stays inside an open transaction. A failure to begin is a fault.
    Sqlite::Transaction transaction(database);
    std::size_t written = 0;
    try {
        writeRows(database, total, source, countries, written);
        transaction.Commit();
    } catch (const Sqlite::Error& error) {
        // Ends a progress line left open on the screen.
        if (written > 0 && progressInPlace()) ConsoleOut::WriteLine("");
        ConsoleOut::WriteLine("Error: " + AppDatabase::NotChanged("could not save the stations", error));
    } catch (const CancelledException& cancelled) {
        Cancel::UndoNote = "The station database was left as it was.";
        Cancel::Rethrow(cancelled);
    }
}

// Whether the station is one of the requested countries (any, when none was
// named); marks the country as found.
bool requested(const Station& station, const std::vector<std::string>& codes, std::vector<bool>& found) {
    if (station.country.empty()) return false;
    if (codes.empty()) return true;
    auto code = std::find(codes.begin(), codes.end(), Strings::ToUpper(Strings::Trim(station.country)));
    if (code == codes.end()) return false;
    found[static_cast<std::size_t>(code - codes.begin())] = true;
    return true;
}


}  // namespace

std::string NodeText(const _xmlNode* node) { return Xml::Text(node); }

std::optional<Station> ParseStationNode(const _xmlNode* node) {
    if (node == nullptr) return std::nullopt;
    Station station;
    // A station without a position is not at 0,0.
    station.latitude = StationTable::UnknownCoordinate;
    station.longitude = StationTable::UnknownCoordinate;
    for (const _xmlNode* child : Xml::Children(node)) {
        if (Xml::IsElement(child, "station_id")) station.station_id = NodeText(child);
        else if (Xml::IsElement(child, "iata_id")) station.iata_id = NodeText(child);
        else if (Xml::IsElement(child, "faa_id")) station.faa_id = NodeText(child);
        else if (Xml::IsElement(child, "latitude"))
            station.latitude = coordinateOf(NodeText(child), ValueRanges::Latitude);
        else if (Xml::IsElement(child, "longitude"))
            station.longitude = coordinateOf(NodeText(child), ValueRanges::Longitude);
        else if (Xml::IsElement(child, "elevation_m")) {
            station.elevation_m = metresOf(NodeText(child));
            // 3.281 ft to the metre, truncated toward zero, in whole numbers.
            station.elevation_ft = station.elevation_m * 3281 / 1000;
        } else if (Xml::IsElement(child, "site")) station.site = NodeText(child);
        else if (Xml::IsElement(child, "state")) station.state = NodeText(child);
        else if (Xml::IsElement(child, "country")) station.country = NodeText(child);
        else if (Xml::IsElement(child, "site_type")) readSiteTypes(child, station);
    }
    return station;
}

void DownloadStationList() {
    const WebData::Answer fetched = WebData::Fetch(Services::StationList);
    if (!fetched.Error.empty() || fetched.Body.empty()) {
        ShellFormat::WarnThenLineEnd("Download error for station data. " + fetched.Error);
        return;
    }
    const std::string& body = fetched.Body;
    // An error page served with a success status must not replace a good
    // list; read to its end, as a list cut short must not replace a whole one.
    std::string parseError;
    bool anyStation = false;
    bool wellFormed = Xml::StreamText(body, "Station", [&](const _xmlNode*) {
        anyStation = true;
        return true;
    }, parseError, Busy::Tick);
    if (!wellFormed || !anyStation) {
        ShellFormat::WarnThenLineEnd("Download error for station data. The answer was not a station list.");
        return;
    }
    std::string error;
    const std::string path = StationListPath();
    std::error_code unknown;
    const bool hadList = std::filesystem::is_regular_file(path, unknown);
    // The list is replaced only when the new one is complete, so a failed
    // write keeps the earlier list.
    if (!TextFiles::ReplaceWhole(path, body, error)) {
        ShellFormat::WarnThenLineEnd(savingRefusal(path, error, hadList));
        return;
    }
    ConsoleOut::WriteLine("Current station data downloaded.");
}

std::string StationListPath() { return Folders::Join(Folders::QuillwingFolder(), StationListFile); }

void ParseAndSave(const std::string& countries) {
    std::string path = StationListPath();
    std::error_code missing;
    if (!std::filesystem::is_regular_file(path, missing)) {
        ConsoleOut::WriteLine("Could not locate station data file.");
        return;
    }
    std::string message;
    std::vector<std::string> codes = requestedCodes(countries);
    std::vector<bool> found(codes.size(), false);
    std::size_t total = 0;
    // The list is read twice as a stream, to count and then to write, so no
    // list however long is ever held in memory whole.
    bool wellFormed = Xml::StreamFile(path, "Station", [&](const _xmlNode* node) {
        Busy::Tick();
        const std::optional<Station> station = ParseStationNode(node);
        if (!station || !requested(*station, codes, found)) return true;
        // Loading is announced once there is something to load: a country
        // missing from the list is refused without it.
        if (total++ == 0) Busy::ShowNow();
        return true;
    }, message, Busy::Tick);
    // A list found faulty part way through is not imported at all.
    if (!wellFormed) {
        ConsoleOut::WriteLine("XML error: " + message);
        return;
    }

    if (total > 0) ConsoleOut::WriteLine("");
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (!found[i])
            ShellFormat::WarnThenLineEnd("No stations were found for " + codes[i] + " in the downloaded list.");
    if (total > 0) {
        saveStations(total, [&](const std::function<void(const Station&)>& visit) {
            std::vector<bool> again(codes.size(), false);
            std::string ignored;
            Xml::StreamFile(path, "Station", [&](const _xmlNode* node) {
                const std::optional<Station> station = ParseStationNode(node);
                if (station && requested(*station, codes, again)) visit(*station);
                return true;
            }, ignored);
        }, countries);
    }
    AppDatabase::Optimize();
}

void SaveStationArrayToDatabase(const std::vector<Station>& stations, const std::string& countries) {
    saveStations(stations.size(), [&](const std::function<void(const Station&)>& visit) {
        for (const Station& station : stations) visit(station);
    }, countries);
}

}  // namespace airportdataCommand
