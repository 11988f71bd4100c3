// The reports of a navaid, a fix and a weather station without an airport,
// and the current reports (latest METAR) of a weather station.
#include <cmath>

#include "airports/infoCommandParts.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportSummary.h"
#include "wxdecode/WeatherDecode.h"

namespace infoCommand {

namespace {

// The records give elevation in metres; multiplying by this prints feet.
constexpr double feetPerMetre = 3.28084;
// Age limit in seconds, compared with the Unix time now minus obsTime. 5400 s is an hour and a
// half.
constexpr double oldObservation = 5400;

// Passes the fallback through to JsonUtil::Text; it is empty unless given.
std::string text(const nlohmann::json& record, const std::string& key, const std::string& fallback = "") {
    return JsonUtil::Text(record, key, fallback);
}

// Writes a blank line, then the title in green on black, with the suffix (the facility's kind)
// left unformatted after it.
void heading(const std::string& title, const std::string& suffix) {
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine(ShellFormat::Formatted(title, true, false, ShellColor::Green, ShellColor::Black) + suffix);
}

// Writes without a line end, because the caller finishes the line with the observation time. Any
// other value, the empty string included, prints a plain note.
void writeCategory(const std::string& category) {
    if (category == "VFR")
        ShellFormat::PrintGreen("VFR");
    else if (category == "MVFR")
        ShellFormat::PrintYellow("MVFR");
    else if (category == "IFR")
        ShellFormat::PrintRed("IFR");
    else if (category == "LIFR")
        ShellFormat::PrintMagenta("LIFR");
    else
        ConsoleOut::Write("flight category unknown");
}

// Asks the data API for the station's last three hours of METARs. Lookup has already printed any
// failure, so this only reports the station's latest record or the lack of one.
void printLatestMetar(const std::string& identifier) {
    bool failed = false;
    const std::vector<nlohmann::json> reports =
        Lookup("metar?format=json&hours=3" + WebData::Param("ids", identifier), failed);
    // The station's own report, as the summaries take it: another station's is none of its.
    const nlohmann::json* found = ReportSummary::RecordOf(reports, identifier);
    // No record is found both after a failure and when nothing was reported. failed tells the two
    // apart, so a failed request is not followed by a false "no METAR".
    if (found == nullptr) {
        if (!failed)
            ShellFormat::WarnThenLineEnd("  No METAR has been reported by " + identifier + " in the last 3 hours.");
        return;
    }
    const nlohmann::json& latest = *found;
    // A record without obsTime reads as 0 and takes the unknown-time branch below.
    const double observed = JsonUtil::Number(latest, "obsTime", 0), now = TimeTools::NowUnix();
    ConsoleOut::Write("  Latest METAR: ");
    writeCategory(WeatherDecode::JsonReportCategory(latest));
    // Time 0 is no time, as in every other view of the report: it has no age, old or new.
    if (observed == 0) {
        ConsoleOut::WriteLine(std::string(", observation ") + TimeTools::UnknownTime);
    } else {
        ConsoleOut::WriteLine(", observed " + DataNotes::AgoOrAhead(observed, now));
        // A report 6000 s old gives 6000 > 5400, so the warning is printed; one exactly 5400 s old
        // gets no warning.
        if (now - observed > oldObservation)
            ShellFormat::WarnThenLineEnd("  This observation is old and may not reflect current conditions.");
    }
    const std::string raw = text(latest, "rawOb");
    // The category and time line is already printed; only the coloured raw report is skipped.
    if (raw.empty()) return;
    ConsoleOut::Write("    ");
    metarCommand::PrintColoredReport(raw);
    ConsoleOut::WriteLine();
}

}  // namespace

// A request error is printed here and gives an empty list. failed is only ever set to true, never
// cleared, so callers must start it at false.
std::vector<nlohmann::json> Lookup(const std::string& path, bool& failed) {
    const WebData::Answer fetched = WebData::AviationWeather(path);
    if (!fetched.Error.empty()) {
        WebData::PrintFailure(fetched.Error);
        failed = true;
        return {};
    }
    std::vector<nlohmann::json> reports;
    // An answer that cannot be read is a failure, never "no METAR reported".
    if (!ArrayAnswer::ReadRecords(fetched, reports, WeatherDecode::HasObservationTime)) failed = true;
    return reports;
}

// Prints nothing without a station record or when none of the wx, reports and metar topics is
// wanted. The report line is for wx or reports; the METAR fetch is for wx or metar.
void PrintReports(CommandState& run, const std::string& identifier, const nlohmann::json* station) {
    if (station == nullptr) return;
    const bool wx = Wants(run, "wx");
    const bool reports = Wants(run, "reports");
    const bool metar = Wants(run, "metar");
    if (!(wx || reports || metar)) return;
    const std::vector<std::string> kinds = JsonUtil::Strings(*station, "siteType");
    // Without a siteType list nothing prints, not even the METAR, since makesMetars could not be
    // true.
    if (kinds.empty()) return;
    if (wx || reports)
        TextUtil::WriteLineFitted("  Reports:      " + Strings::Join(kinds, ", ") + "  - see 'metar " + identifier +
                                  "' and 'taf " + identifier + "'");
    // The match ignores case: ["metar", "taf"] qualifies.
    const bool makesMetars =
        std::any_of(kinds.begin(), kinds.end(), [](const std::string& k) { return Strings::EqualsNoCase(k, "METAR"); });
    if ((wx || metar) && makesMetars) printLatestMetar(identifier);
}

void PrintNavaid(CommandState& run, const nlohmann::json& record) {
    const std::string id = text(record, "id");
    const std::string type = text(record, "type");
    heading(id + " - " + Strings::Trim(text(record, "name")), "   (navigational aid)");
    std::vector<std::string> rows;
    if (Wants(run, "navfreq")) {
        AddRow(rows, "Type", type);
        // A missing or zero frequency gives "", and AddRow drops the row.
        AddRow(rows, "Frequency", NavaidFrequency(type, JsonUtil::Number(record, "freq", 0)));
    }
    if (Wants(run, "ident")) {
        std::string region = text(record, "state") + " " + text(record, "country");
        // Only the first "- " is removed: a state of "-" and a country of "US" give "- US", which
        // becomes "US".
        if (const std::size_t dash = region.find("- "); dash != std::string::npos) region.erase(dash, 2);
        AddRow(rows, "Region", Strings::Trim(region));
    }
    PrintLocation(run, rows, JsonUtil::Number(record, "lat", 0), JsonUtil::Number(record, "lon", 0),
                  JsonUtil::Number(record, "elev", 0) * feetPerMetre, text(record, "mag_dec"), id);
}

// Frequencies of zero or below give "". An NDB (a case-insensitive substring of the type) is in
// kHz with no decimals when whole, so 365 gives "365 kHz" and 365.5 gives "365.5 kHz". Anything
// else gets two decimals in MHz, so 114.6 gives "114.60 MHz".
std::string NavaidFrequency(const std::string& type, double frequency) {
    if (frequency <= 0) return "";
    if (Strings::ContainsNoCase(type, "NDB")) {
        const bool whole = frequency == std::floor(frequency);
        return TextUtil::Fixed(frequency, whole ? 0 : 1) + " kHz";
    }
    return TextUtil::Fixed(frequency, 2) + " MHz";
}

void PrintFix(CommandState& run, const nlohmann::json& record) {
    const std::string id = text(record, "id");
    heading(id, "   (navigational fix)");
    std::vector<std::string> rows;
    if (Wants(run, "ident")) AddRow(rows, "Type code", text(record, "type") + " (as coded by the service)");
    // An elevation of -1 makes PrintLocation leave out the elevation row; no published variation
    // is passed.
    PrintLocation(run, rows, JsonUtil::Number(record, "lat", 0), JsonUtil::Number(record, "lon", 0), -1, "", id);
}

void PrintStationOnly(CommandState& run, const nlohmann::json& record) {
    // Uses icaoId, falling back to id. The same identifier then heads the report, labels the
    // location and drives the METAR lookup in PrintReports.
    const std::string station = text(record, "icaoId", text(record, "id"));
    heading(station + " - " + Strings::Trim(text(record, "site")), "   (weather station)");
    std::vector<std::string> rows;
    if (Wants(run, "ident")) {
        // Each missing code shows as "-", so all four labels always appear.
        AddRow(rows, "Identifiers", "ICAO " + text(record, "icaoId", "-") + "   IATA " + text(record, "iataId", "-") +
                                        "   FAA " + text(record, "faaId", "-") + "   WMO " + text(record, "wmoId", "-"));
        AddRow(rows, "Region", Strings::Trim(text(record, "state") + " " + text(record, "country")));
    }
    PrintLocation(run, rows, JsonUtil::Number(record, "lat", 0), JsonUtil::Number(record, "lon", 0),
                  JsonUtil::Number(record, "elev", 0) * feetPerMetre, "", station);
    PrintReports(run, station, &record);
}

}  // namespace infoCommand
