#pragma once
// tafTest: TAF elements built from XML text for the forecast tests.

#include <memory>
#include <string>

#include "common/Xml.h"
#include "prefs/TimeTools.h"
#include "wxdecode/WeatherDecode.h"

namespace tafTest {

struct Document {
    Xml::Document document;
    explicit Document(const std::string& xml) : document(Xml::Document::Parse(xml)) {}
    // The root element, which the tests make the TAF element itself.
    const _xmlNode* Root() const { return document.Root(); }
};

// Unix seconds of an ISO UTC text.
inline double Iso(const char* text) { return TimeTools::IsoToUnix(text); }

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
