#pragma once
// tafTest: TAF elements built from XML text for the forecast tests.

#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "wxdecode/WeatherDecode.h"

namespace tafTest {

struct Document {
    xmlDocPtr document = nullptr;
    explicit Document(const std::string& xml)
        : document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "test.xml", "UTF-8", XML_PARSE_NONET)) {}
    ~Document() { xmlFreeDoc(document); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // The root element, which the tests make the TAF element itself.
    const xmlNode* Root() const { return document == nullptr ? nullptr : xmlDocGetRootElement(document); }
};

// Unix seconds of an ISO UTC text.
inline double Iso(const char* text) { return WeatherDecode::IsoToUnix(text); }

// One forecast element from its children.
inline std::string Forecast(const std::string& children) { return "<forecast>" + children + "</forecast>"; }

inline std::string Element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

inline std::string Wind(const char* direction, const char* speed) {
    return Element("wind_dir_degrees", direction) + Element("wind_speed_kt", speed);
}

inline std::string Sky(const std::string& cover, const std::string& base) {
    return base.empty() ? "<sky_condition sky_cover=\"" + cover + "\"/>"
                        : "<sky_condition sky_cover=\"" + cover + "\" cloud_base_ft_agl=\"" + base + "\"/>";
}

}  // namespace tafTest
