#pragma once
// Helpers of the metar tests: METAR elements made from small XML texts, the
// command's state put back to its start, and the program's database in a
// temporary home for the station names and runway look-ups.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "command/CommandParser.h"
#include "metar/metarCommand.h"

namespace MetarTest {

// A parsed XML text, kept alive with its METAR elements.
class Reports {
public:
    explicit Reports(const std::string& xml)
        : document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET),
                   xmlFreeDoc) {}

    // The METAR elements in document order.
    std::vector<xmlNode*> Elements(const char* name = "METAR") const {
        std::vector<xmlNode*> found;
        collect(xmlDocGetRootElement(document.get()), name, found);
        return found;
    }
    // The first METAR element.
    xmlNode* First() const { return Elements().at(0); }

private:
    std::shared_ptr<xmlDoc> document;

    static void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& found) {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) found.push_back(node);
            collect(node->children, name, found);
        }
    }
};

// A METAR answer with the given report elements (each the inside of one METAR element).
inline std::string Answer(const std::vector<std::string>& reports) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response><data num_results=\"" +
                      std::to_string(reports.size()) + "\">";
    for (const std::string& report : reports) xml += "<METAR>" + report + "</METAR>";
    return xml + "</data></response>\n";
}

// One observation record read from the inside of one METAR element.
inline metarCommand::ObservationRecord Record(const std::string& inside) {
    Reports reports(Answer({inside}));
    return metarCommand::ReadObservation(reports.First());
}

// The command's option state as at the start of a run.
inline void ResetOptions() {
    metarCommand::showDecoded = false;
    metarCommand::showXML = false;
    metarCommand::skipForecast = false;
    metarCommand::numberOfHours = "0";
    metarCommand::METARRunwayHeading = -1;
    metarCommand::METARRunwayText.clear();
    metarCommand::METARAllRunways = false;
    metarCommand::METARLimit = 0;
    metarCommand::askedFor.clear();
    metarCommand::currentStationID.clear();
    metarCommand::forecastStations.clear();
    metarCommand::forecastNodes.clear();
    metarCommand::forecastDocument.reset();
    ReportStations::RunwayCache.reset();
}

// A command line parsed as the prompt parses it.
inline ParsedCommand Parse(const std::string& line) { return CommandParser::Parse(line); }

}  // namespace MetarTest
