// metarCommand: the METAR answer read as XML and shown as XML, raw lines or
// decoded blocks; the stations' forecasts fetched for the decoded view.

#include <algorithm>
#include <exception>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "console/FaultReport.h"
#include "command/commonFunctions.h"
#include "common/AppDatabase.h"
#include "common/Errors.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// A document that libxml2 refused: its message is the parser's own.
class MalformedXml : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::shared_ptr<_xmlDoc> parseXml(const std::string& text) {
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) throw std::bad_alloc();
    // No network, no entity expansion, and no messages of the parser's own on the terminal.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr document =
        xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    if (document == nullptr) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        throw MalformedXml(error != nullptr && error->message != nullptr ? Strings::Trim(error->message)
                                                                         : "the document could not be read");
    }
    return std::shared_ptr<_xmlDoc>(document, xmlFreeDoc);
}

bool isElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Every element of that name in document order (the path //NAME).
std::vector<xmlNode*> elementsNamed(xmlDoc* document, const char* name) {
    std::vector<xmlNode*> found;
    std::vector<xmlNode*> pending;
    for (xmlNode* node = xmlDocGetRootElement(document); node != nullptr; node = node->next) pending.push_back(node);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isElement(node, name)) found.push_back(node);
        std::size_t mark = pending.size();
        for (xmlNode* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
    return found;
}

// The station of a report: the last station_id child with content, upper case.
std::string stationOf(const xmlNode* report) {
    std::string station;
    for (const xmlNode* child = report->children; child != nullptr; child = child->next)
        if (isElement(child, "station_id") && child->children != nullptr) station = WeatherDecode::NodeValue(child);
    return Strings::ToUpper(station);
}

void printNoReport(const std::string& station) {
    TextUtil::PrintWrapped("No recent METAR has been reported by " + Strings::ToUpper(station) +
                           ". The weather service answered normally; the station has not reported lately.");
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
        return commonFunctions::LocationName(station);
    } catch (const Sqlite::Error&) {
        // A station list that cannot be read names no station.
        return "";
    }
}

// Drops the forecasts of an earlier decoded view.
void forgetForecasts() {
    forecastStations.clear();
    forecastNodes.clear();
    forecastDocument.reset();
}

void showRawView(const std::vector<xmlNode*>& reports, const std::vector<std::string>& stations) {
    std::vector<bool> printed(reports.size(), false);
    for (const std::string& asked : askedFor) {
        const std::string station = Strings::ToUpper(asked);
        bool any = false;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (stations[i] != station) continue;
            PrintMETAR(reports[i]);
            printed[i] = true;
            any = true;
        }
        if (!any) printNoReport(station);
    }
    for (std::size_t i = 0; i < reports.size(); ++i)
        if (!printed[i]) PrintMETAR(reports[i]);
}

// Newest first; reports of the same time keep the order of the answer.
void sortNewestFirst(std::vector<ObservationRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const ObservationRecord& a, const ObservationRecord& b) {
        return ObservedTime(a) > ObservedTime(b);
    });
}

void showStation(const std::string& station, const std::vector<ObservationRecord>& records) {
    try {
        PrintDecodedStation(station, records);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report for " + station + " (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

void showDecodedStations(const std::vector<xmlNode*>& reports, const std::vector<std::string>& stations) {
    if (skipForecast) forgetForecasts();
    else LoadForecasts(Strings::Join(askedFor, ","));

    for (const std::string& station : stations) {
        bool known = false;
        for (const std::string& asked : askedFor) known = known || Strings::EqualsNoCase(asked, station);
        if (!known) askedFor.push_back(station);
    }

    for (const std::string& asked : askedFor) {
        const std::string station = Strings::ToUpper(asked);
        std::vector<ObservationRecord> records;
        for (std::size_t i = 0; i < reports.size(); ++i)
            if (stations[i] == station) records.push_back(ReadObservation(reports[i]));
        if (records.empty()) {
            printNoReport(station);
            continue;
        }
        sortNewestFirst(records);
        showStation(station, records);
    }
}

void showDecodedView(const std::vector<xmlNode*>& reports, const std::vector<std::string>& stations) {
    try {
        showDecodedStations(reports, stations);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

}  // namespace

void Process_METAR_XML() {
    std::shared_ptr<_xmlDoc> document;
    try {
        document = parseXml(METAR_XML);
    } catch (const MalformedXml& error) {
        ConsoleOut::WriteLine("XML error: " + std::string(error.what()));
        return;
    } catch (const std::exception& error) {
        ConsoleOut::WriteLine("Could not read the weather data (" + FaultReport::ClassName(std::current_exception()) +
                              "): " + error.what());
        return;
    }

    if (showXML) {
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine(METAR_XML);
        return;
    }

    std::vector<xmlNode*> reports = elementsNamed(document.get(), "METAR");
    std::vector<std::string> stations;
    stations.reserve(reports.size());
    for (const xmlNode* report : reports) stations.push_back(stationOf(report));

    if (showDecoded) showDecodedView(reports, stations);
    else showRawView(reports, stations);
}

void LoadForecasts(const std::string& ids) {
    forgetForecasts();

    const std::string address =
        std::string(Services::AviationWeather) + "/api/data/taf?ids=" + EncodedIds(ids) + "&format=xml";
    const std::string body = WebData::Fetch(address);
    if (!WebData::LastError.empty() || Strings::Trim(body).empty()) return;

    try {
        forecastDocument = parseXml(body);
        for (xmlNode* taf : elementsNamed(forecastDocument.get(), "TAF")) {
            for (const xmlNode* child = taf->children; child != nullptr; child = child->next) {
                if (!isElement(child, "station_id")) continue;
                forecastStations.push_back(Strings::ToUpper(WeatherDecode::NodeValue(child)));
                forecastNodes.push_back(taf);
            }
        }
    } catch (const std::exception&) {
        // An unreadable forecast answer leaves the decoded reports without the comparison.
        forecastStations.clear();
        forecastNodes.clear();
    }
}

_xmlNode* ForecastNodeFor(const std::string& station) {
    const std::string wanted = Strings::ToUpper(station);
    for (std::size_t i = 0; i < forecastStations.size(); ++i)
        if (forecastStations[i] == wanted) return forecastNodes[i];
    return nullptr;
}

void PrintMETAR(_xmlNode* report) {
    for (const xmlNode* child = report->children; child != nullptr; child = child->next) {
        if (!isElement(child, "raw_text") || child->children == nullptr) continue;
        const std::string raw = WeatherDecode::NodeValue(child);
        rawMETAR = StripReportType(raw);
        PrintColoredReport(rawMETAR);
        DataNotes::PrintMetarNotes(raw, true, false);
        return;
    }
}

void PrintDecodedStation(const std::string& station, const std::vector<ObservationRecord>& records) {
#ifdef QUILLWING_TEST_HOOKS
    if (!failingStationForTests.empty() && station == failingStationForTests)
        throw RuntimeException("TestFaultException", "raised on request");
#endif
    std::string heading = ShellFormat::Formatted(station, true, false, ShellColor::Green, ShellColor::Black);
    const std::string name = locationName(station);
    if (!name.empty()) heading += " (" + name + ")";
    ConsoleOut::WriteLine(heading);
    currentStationID = station;
    if (records.size() >= 2) {
        PrintObservationTable(records);
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine("  Latest observation:");
    }
    PrintObservation(records.front(), ForecastNodeFor(station));
    ConsoleOut::WriteLine();
}

}  // namespace metarCommand
