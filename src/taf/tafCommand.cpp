// The taf command: options, station choice, retrieval of the TAF XML and the
// per-forecast printer of the raw and decoded views.

#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "taf/tafXml.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/Xml.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/TimeZoneLookup.h"
#include "wxdecode/ReportStations.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

// The stations (upper case, "KAAA, KBBB") for which the answer held no forecast.
void printNoForecast(const std::string& stations) {
    TextUtil::PrintWrapped("No current TAF has been issued for " + stations +
                           ". The weather service answered normally; many airports do not have a TAF.");
}

// One piece of an --at value: the resolved time, or false.
bool resolveAtPiece(const std::string& piece, bool first, double firstTime, double now, std::int64_t year,
                    std::int64_t month, std::int64_t day, double& resolved) {
    static const Regex shape(R"(^(\d{1,2}/)?\d{4}$)");
    if (!shape.IsMatch(piece)) return false;
    std::int64_t pieceDay = 0;
    std::string group = piece;
    std::size_t slash = piece.find('/');
    if (slash != std::string::npos) {
        pieceDay = std::stoll(piece.substr(0, slash));
        group = piece.substr(slash + 1);
    }
    std::int64_t hours = std::stoll(group.substr(0, 2));
    std::int64_t minutes = std::stoll(group.substr(2, 2));
    if (hours > 23 || minutes > 59) return false;
    double t = 0;
    if (pieceDay == 0) {
        t = TimeTools::CivilToUnix(year, month, day, hours, minutes, 0);
        if (first) {
            if (now - 3600 > t) t += 86400;
        } else {
            while (t <= firstTime) t += 86400;
        }
    } else {
        if (pieceDay > TimeTools::DaysInMonth(year, month)) return false;
        t = TimeTools::CivilToUnix(year, month, pieceDay, hours, minutes, 0);
        if (now - 86400 > t) {
            std::int64_t nextYear = month == 12 ? year + 1 : year;
            std::int64_t nextMonth = month == 12 ? 1 : month + 1;
            if (pieceDay > TimeTools::DaysInMonth(nextYear, nextMonth)) return false;
            t = TimeTools::CivilToUnix(nextYear, nextMonth, pieceDay, hours, minutes, 0);
        }
    }
    resolved = t;
    return true;
}

}  // namespace

void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command) {
    run.TAFShowDecoded = command.Has("decode");
    run.TAFShowXML = command.Has("xml");
    if (command.Has("at") || command.Has("runway") || command.Has("limit")) run.TAFShowDecoded = true;
}

bool ParseAtText(const std::string& text, double& start, double& end, bool& window) {
    std::string normal = Strings::ToUpper(Strings::Trim(text));
    normal = Strings::ReplaceAll(normal, "Z", "");
    normal = Strings::ReplaceAll(normal, ":", "");
    std::vector<std::string> pieces = Strings::Split(normal, '-');
    if (pieces.empty() || pieces.size() > 2) return false;

    const double now = TimeTools::NowUnix();
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    TimeTools::UnixToCivil(now, year, month, day, hour, minute, second);

    std::vector<double> times;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        double t = 0;
        if (!resolveAtPiece(pieces[i], i == 0, times.empty() ? 0 : times[0], now, year, month, day, t)) return false;
        times.push_back(t);
    }
    start = times[0];
    if (times.size() == 1) {
        end = start;
        window = false;
        return true;
    }
    if (times[0] >= times[1]) return false;
    end = times[1];
    window = true;
    return true;
}

bool ReadDecodeOptions(CommandState& run, const ParsedCommand& command) {
    if (command.Has("at")) {
        double start = 0, end = 0;
        bool window = false;
        if (!ParseAtText(command.Value("at", ""), start, end, window)) {
            ShellFormat::Warn("--at needs a Zulu time such as 1800 or 18:00, a day and time such as 02/1800, or a window such as "
                 "1800-2100. See 'man taf'.");
            return false;
        }
        run.TAFAtGiven = true;
        run.TAFAtStart = start;
        run.TAFAtEnd = end;
        run.TAFAtIsWindow = window;
        run.TAFAtDescription = window ? TimeTools::ZuluText(start) + " to " + TimeTools::ZuluText(end)
                                  : "at " + TimeTools::ZuluText(start);
    }
    return ReportStations::ReadRunwayOptions(command, "taf", run.TAFRunwayHeading, run.TAFRunwayText, run.TAFAllRunways,
                                             run.TAFLimit);
}

void InterpretTAFCommand(ParsedCommand& command) {
    CommandState run;
    IdentifyFlagsAndArguments(run, command);
    if (!ReadDecodeOptions(run, command)) return;
    if (!ReportStations::ChooseStations(command, "taf", run.TAFStationList, run.askedFor)) return;
    if (command.Has("summary")) PrintSummary(run.askedFor);
    else Retrieve_TAF_XML(run, Strings::Join(run.askedFor, ","));
}

void BuildURL(CommandState& run, const std::string& ids) {
    // Identifiers go into the query percent-encoded, one by one, so that no
    // argument can add parameters of its own to the request.
    run.theURL =
        std::string(Services::AviationWeather) + "/api/data/taf?ids=" + ReportStations::EncodedIds(ids) + "&format=xml";
}

void Retrieve_TAF_XML(CommandState& run, const std::string& ids) {
    // Forecasts, their decoding and their places' time zones are only shown.
    Cancel::ForScreenOnly screenOnly;
    BuildURL(run, ids);
    if (ReportStations::FetchReports(run.theURL, ids, printNoForecast, run.TAF_XML)) Process_TAF_XML(run);
    // A period shown without its local time is not taken for one of a place
    // without a zone: why is said once, under all the forecasts.
    TimeZoneLookup::TellFailure("");
}

bool Process_TAF_XML(const CommandState& run) {
    if (run.TAF_XML.empty()) return false;
    // The XML view keeps nothing: the answer is read to know that it can be.
    // The others keep each forecast's station and its text, which is read
    // again, one forecast at a time, as it is shown.
    std::vector<std::vector<std::string>> identifiers;
    std::vector<std::string> forecasts;
    // The entities a forecast uses are written out in its text: all the
    // texts together may take what the answer itself may, and no more.
    std::size_t room = WebData::AnswerLimit(run.theURL);
    const auto keep = [&](const _xmlNode* taf) {
        if (run.TAFShowXML) return;
        // A forecast naming several stations is the forecast of each of them.
        std::vector<std::string> stations;
        for (const _xmlNode* child : Xml::Children(taf))
            if (named(child, "station_id") && Xml::HasChildren(child))
                stations.push_back(Strings::ToUpper(Xml::Text(child)));
        identifiers.push_back(std::move(stations));
        forecasts.push_back(Xml::Markup(taf, room));
    };
    // The parser's own words (an entity loop, bytes that are not UTF-8, too
    // many attributes) mean nothing to a pilot: it is an answer that cannot be
    // read, or one too large to be read, and the pilot is told which.
    switch (ReadForecasts(run.TAF_XML, keep)) {
        case AnswerRead::Unreadable:
            WebData::PrintUnreadable(run.theURL);
            return false;
        case AnswerRead::TooLarge:
            WebData::PrintTooLarge(run.theURL);
            return false;
        case AnswerRead::Read:
            break;
    }

    if (run.TAFShowXML) {
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine(run.TAF_XML);
        return true;
    }

    ReportStations::ShowInOrderAsked(
        run.askedFor, identifiers,
        [&](std::size_t forecast) {
            std::string failure;
            const Xml::Document shown = ReadKeptForecast(forecasts[forecast], run.theURL, failure);
            // A forecast that was read is never left out without a word.
            if (shown.IsOpen()) PrintTAF(run, shown.Root());
            else WebData::PrintFailure(failure);
        },
        printNoForecast);
    return true;
}

void PrintTAF(const CommandState& run, const _xmlNode* taf) {
    std::string raw;
    const _xmlNode* rawNode = nullptr;
    DataNotes::TafTimes sent;
    for (const _xmlNode* child : Xml::Children(taf)) {
        if (named(child, "raw_text") && Xml::HasChildren(child)) {
            raw = Xml::Text(child);
            rawNode = child;
        } else if (named(child, "issue_time")) sent.issued = TimeTools::IsoToUnix(Xml::Text(child));
    }
    const TafStation station = ReadStation(taf, 0);
    sent.validFrom = station.validFrom;
    sent.validTo = station.validTo;

    bool listed = false;
    for (const _xmlNode* child : Xml::Children(taf)) {
        if (named(child, "raw_text")) {
            if (run.TAFShowDecoded) continue;
            // The text read above when it is this one: a forecast of megabytes is not held twice.
            const std::string value = child == rawNode ? std::move(raw) : Xml::Text(child);
            TempColor::PrintTaf(value);
            DataNotes::PrintTafNotes(value, sent);
            ConsoleOut::WriteLine();
            return;
        }
        if (named(child, "station_id")) {
            const std::string id = Xml::Text(child);
            ConsoleOut::WriteLine();
            ConsoleOut::Write(ShellFormat::Formatted(id, true, false, ShellColor::Green, ShellColor::Black));
            const std::string name = StationTable::LocationName(id);
            if (!name.empty()) ConsoleOut::Write(" (" + name + ")");
            ConsoleOut::WriteLine();
            if (!raw.empty()) DataNotes::PrintTafNotes(raw, sent);
            ConsoleOut::WriteLine();
        } else if (named(child, "forecast") && !listed) {
            listed = true;
            // A forecast cancelled or never sent has no periods to show, whatever the answer holds.
            if (DataNotes::IsCancelledForecast(raw) || DataNotes::IsNilReport(raw)) continue;
            PrintForecastNodes(run, taf);
            ConsoleOut::WriteLine();
        }
    }
}

}  // namespace tafCommand
