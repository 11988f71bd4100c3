// metarCommand: the METAR answer read as XML and shown as XML, raw lines or
// decoded blocks; the stations' forecasts fetched for the decoded view.

#include <algorithm>
#include <exception>
#include <memory>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "common/Errors.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/Xml.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/FaultReport.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "taf/tafCommand.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportStations.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// An answer the parser refused. Its words (an entity loop, bytes that are not
// UTF-8, too many attributes) mean nothing to a pilot, so it gets the line of
// any answer that cannot be read.
class UnreadableXml : public std::runtime_error {
public:
    UnreadableXml() : std::runtime_error(WebData::UnreadableText) {}
};

// The answer as a document; a Ctrl+C ends a long read.
Xml::Document parseXml(const std::string& text) {
    Xml::Document document = Xml::Document::Parse(text, Cancel::Check);
    if (!document.IsOpen()) throw UnreadableXml();
    return document;
}

// The station of a report: the last station_id child with content, upper case.
std::string stationOf(const _xmlNode* report) {
    std::string station;
    for (const _xmlNode* child : Xml::Children(report, "station_id"))
        if (Xml::HasChildren(child)) station = Xml::Text(child);
    return Strings::ToUpper(station);
}

// The exception's class and message, and where it was raised when it says so.
std::string failureText(std::exception_ptr error, const std::string& message) {
    std::string text = FaultReport::ClassName(error) + "): " + message;
    std::vector<std::string> stack = FaultReport::StackLines(error);
    if (!stack.empty()) text += " " + Strings::Join(stack, " < ");
    return text;
}

std::string locationName(const std::string& station) {
    if (!AppDatabase::Connection().IsOpen()) return "";
    try {
        return StationTable::LocationName(station);
    } catch (const Sqlite::Error&) {
        // A station list that cannot be read names no station.
        return "";
    }
}

// Drops the forecasts of an earlier decoded view.
void forgetForecasts(CommandState& run) {
    run.forecastStations.clear();
    run.forecastNodes.clear();
    run.forecastDocument = {};
}

void showRawView(CommandState& run, const std::vector<const _xmlNode*>& reports,
                 const std::vector<std::string>& stations) {
    ReportStations::ShowInOrderAsked(
        run.askedFor, stations, [&](std::size_t report) { PrintMETAR(run, reports[report]); }, PrintNoReport);
}

// Newest first; reports of the same time keep the order of the answer.
void sortNewestFirst(std::vector<ObservationRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const ObservationRecord& a, const ObservationRecord& b) {
        return ObservedTime(a) > ObservedTime(b);
    });
}

void showStation(CommandState& run, const std::string& station, const std::vector<ObservationRecord>& records) {
    try {
        PrintDecodedStation(run, station, records);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report for " + station + " (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

void showDecodedStations(CommandState& run, const std::vector<ObservationRecord>& observations,
                         const std::vector<std::string>& stations) {
    if (run.skipForecast) forgetForecasts(run);
    else LoadForecasts(run, Strings::Join(run.askedFor, ","));

    for (const std::string& station : stations) {
        bool known = false;
        for (const std::string& asked : run.askedFor) known = known || Strings::EqualsNoCase(asked, station);
        if (!known) run.askedFor.push_back(station);
    }

    for (const std::string& asked : run.askedFor) {
        const std::string station = Strings::ToUpper(asked);
        std::vector<ObservationRecord> records;
        for (std::size_t i = 0; i < observations.size(); ++i)
            if (stations[i] == station) records.push_back(observations[i]);
        if (records.empty()) {
            PrintNoReport(station);
            continue;
        }
        sortNewestFirst(records);
        showStation(run, station, records);
    }
}

// The reports are read into records first, so that the tree of a long answer
// is gone before the forecasts are fetched and read.
void showDecodedView(CommandState& run, Xml::Document& document, const std::vector<const _xmlNode*>& reports,
                     const std::vector<std::string>& stations) {
    try {
        std::vector<ObservationRecord> observations;
        observations.reserve(reports.size());
        for (const _xmlNode* report : reports) observations.push_back(ReadObservation(report));
        document = {};
        showDecodedStations(run, observations, stations);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

}  // namespace

void Process_METAR_XML(CommandState& run) {
    Xml::Document document;
    try {
        document = parseXml(run.METAR_XML);
    } catch (const UnreadableXml&) {
        WebData::PrintUnreadable();
        return;
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ConsoleOut::WriteLine("Could not read the weather data (" + FaultReport::ClassName(std::current_exception()) +
                              "): " + error.what());
        return;
    }

    if (run.showXML) {
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine(run.METAR_XML);
        return;
    }
    // Only the tree is read from here on: the text of a long answer is not
    // kept beside it while the forecasts are fetched and the reports shown.
    std::string().swap(run.METAR_XML);

    std::vector<const _xmlNode*> reports = Xml::Descendants(document.Root(), "METAR");
    std::vector<std::string> stations;
    stations.reserve(reports.size());
    for (const _xmlNode* report : reports) stations.push_back(stationOf(report));

    if (run.showDecoded) showDecodedView(run, document, reports, stations);
    else showRawView(run, reports, stations);
}

void PrintNoReport(const std::string& stations) {
    TextUtil::PrintWrapped("No recent METAR has been reported by " + Strings::ToUpper(stations) +
                           ". The weather service answered normally; the station has not reported lately.");
}

void LoadForecasts(CommandState& run, const std::string& ids) {
    forgetForecasts(run);

    const std::string address =
        std::string(Services::AviationWeather) + "/api/data/taf?ids=" + ReportStations::EncodedIds(ids) + "&format=xml";
    const WebData::Answer fetched = WebData::Fetch(address);
    if (!fetched.Error.empty() || Strings::IsBlank(fetched.Body)) return;
    const std::string& body = fetched.Body;

    try {
        run.forecastDocument = parseXml(body);
        if (!tafCommand::PeriodsWithin(run.forecastDocument.Root())) throw UnreadableXml();
        for (const _xmlNode* taf : Xml::Descendants(run.forecastDocument.Root(), "TAF")) {
            for (const _xmlNode* child : Xml::Children(taf, "station_id")) {
                run.forecastStations.push_back(Strings::ToUpper(Xml::Text(child)));
                run.forecastNodes.push_back(taf);
            }
        }
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception&) {
        // An unreadable forecast answer leaves the decoded reports without the comparison.
        run.forecastStations.clear();
        run.forecastNodes.clear();
    }
}

const _xmlNode* ForecastNodeFor(const CommandState& run, const std::string& station) {
    const std::string wanted = Strings::ToUpper(station);
    for (std::size_t i = 0; i < run.forecastStations.size(); ++i)
        if (run.forecastStations[i] == wanted) return run.forecastNodes[i];
    return nullptr;
}

void PrintMETAR(CommandState& run, const _xmlNode* report) {
    for (const _xmlNode* child : Xml::Children(report, "raw_text")) {
        if (!Xml::HasChildren(child)) continue;
        const std::string raw = Xml::Text(child);
        run.rawMETAR = StripReportType(raw);
        PrintColoredReport(run.rawMETAR);
        DataNotes::PrintMetarNotes(raw, true, false, ObservationTime(report));
        return;
    }
}

void PrintDecodedStation(CommandState& run, const std::string& station,
                         const std::vector<ObservationRecord>& records) {
#ifdef QUILLWING_TEST_HOOKS
    if (!run.failingStationForTests.empty() && station == run.failingStationForTests)
        throw RuntimeException("TestFaultException", "raised on request");
#endif
    std::string heading = ShellFormat::Formatted(station, true, false, ShellColor::Green, ShellColor::Black);
    const std::string name = locationName(station);
    if (!name.empty()) heading += " (" + name + ")";
    ConsoleOut::WriteLine(heading);
    run.currentStationID = station;
    if (records.size() >= 2) {
        PrintObservationTable(run, records);
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine("  Latest observation:");
    }
    PrintObservation(run, records.front(), ForecastNodeFor(run, station));
    ConsoleOut::WriteLine();
}

}  // namespace metarCommand
