#pragma once
// Helpers of the metar tests: METAR elements and observation records made from
// small XML texts, and command lines parsed as the prompt parses them.

#include <memory>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "command/CommandParser.h"
#include "common/Xml.h"
#include "metar/metarCommandParts.h"

namespace MetarTest {

// A parsed XML text, kept alive with its METAR elements.
class Reports {
public:
    explicit Reports(const std::string& xml) : document(Xml::Document::Parse(xml)) {}

    // The elements of that name in document order.
    std::vector<const _xmlNode*> Elements(const char* name = "METAR") const {
        return Xml::Descendants(document.Root(), name);
    }
    // The first METAR element.
    const _xmlNode* First() const { return Elements().at(0); }

private:
    Xml::Document document;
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

// A command line parsed as the prompt parses it.
inline ParsedCommand Parse(const std::string& line) { return CommandParser::Parse(line); }

}  // namespace MetarTest
