// Flight categories, wind texts, visibility, ceilings, ISO times and XML fields.
#include "wxdecode/WeatherDecode.h"

#include <libxml/tree.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "prefs/Prefs.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "wxdecode/ReportText.h"

namespace WeatherDecode {
namespace {

constexpr int noCeiling = 99999;

// One part of a visibility text: a fraction a/b or a plain number; else nothing.
double visibilityPart(const std::string& part) {
    std::size_t slash = part.find('/');
    if (slash != std::string::npos && slash > 0) {
        std::vector<std::string> pieces = Strings::Split(part, '/');
        double numerator = 0, denominator = 0;
        if (pieces.size() == 2 && ReportText::Read(pieces[1], denominator) && denominator != 0 &&
            ReportText::Read(pieces[0], numerator))
            return numerator / denominator;
        return 0;
    }
    double value = 0;
    return ReportText::Read(part, value) ? value : 0;
}

int wholeFeet(double feet) {
    if (!(feet > -1e9 && feet < 1e9)) return noCeiling;
    return static_cast<int>(std::trunc(feet));
}

// The digits at fixed positions of an ISO text read as a whole number.
std::int64_t isoField(const std::string& text, std::size_t start, std::size_t length) {
    return static_cast<std::int64_t>(ReportText::Leading(text.substr(start, length)));
}

}  // namespace

std::string FlightCategoryOf(double visibility, int ceiling) {
    if (ceiling < 500 || visibility < 1) return "LIFR";
    if (ceiling < 1000 || visibility < 3) return "IFR";
    if (ceiling <= 3000 || visibility <= 5) return "MVFR";
    return "VFR";
}

std::string CategoryColored(const std::string& category) {
    ShellColor colour;
    if (Strings::EqualsNoCase(category, "VFR")) colour = ShellColor::Green;
    else if (Strings::EqualsNoCase(category, "MVFR")) colour = ShellColor::Blue;
    else if (Strings::EqualsNoCase(category, "IFR")) colour = ShellColor::Red;
    else if (Strings::EqualsNoCase(category, "LIFR")) colour = ShellColor::Magenta;
    else return category;
    return ShellFormat::Formatted(category, true, false, colour, ShellColor::Black);
}

int CategoryRank(const std::string& category) {
    if (Strings::EqualsNoCase(category, "MVFR")) return 1;
    if (Strings::EqualsNoCase(category, "IFR")) return 2;
    if (Strings::EqualsNoCase(category, "LIFR")) return 3;
    return 0;
}

ShellColor WindSpeedColor(const std::string& speed) {
    double knots = ReportText::Leading(speed);
    if (knots >= 20) return ShellColor::Red;
    if (knots >= 10) return ShellColor::Yellow;
    return ShellColor::Green;
}

std::string ComposeWind(const std::string& direction, const std::string& speed, const std::string& gust,
                        bool colorSpeed) {
    if (direction.empty() && speed.empty()) return "";
    if (speed == "0") return "Calm";
    std::string text = Strings::EqualsNoCase(direction, "VRB") ? "Variable" : direction + " deg";
    std::string speedPiece = speed + " kt";
    text += " at " + (colorSpeed ? ShellFormat::Colourise(speedPiece, WindSpeedColor(speed), ShellColor::Black)
                                 : speedPiece);
    if (!gust.empty())
        text += " with gusts to " + ShellFormat::Colourise(gust + " kt", WindSpeedColor(gust), ShellColor::Black);
    return text;
}

double VisibilityMiles(const std::string& text) {
    std::string rest = Strings::ToUpper(Strings::Trim(text));
    for (const char* marker : {"+", "P", "SM"}) rest = Strings::ReplaceAll(rest, marker, "");
    if (rest.empty()) return 99;
    double miles = 0;
    for (const std::string& part : Strings::Split(rest, ' '))
        if (!part.empty()) miles += visibilityPart(part);
    return miles;
}

std::string VisibilityText(const std::string& text, double miles) {
    bool orMore = text.find('+') != std::string::npos;
    if (Prefs::IsMetric()) return Units::Visibility(miles, orMore);
    if (orMore) return text + " sm";
    if (miles >= 1) return ReportText::Shortest(miles, 1) + " sm";
    return ReportText::Shortest(miles, 2) + " sm";
}

int CeilingOf(const nlohmann::json& clouds) {
    int ceiling = noCeiling;
    if (!clouds.is_array()) return ceiling;
    for (const nlohmann::json& layer : clouds) {
        if (!layer.is_object()) continue;
        std::string cover = Strings::ToUpper(JsonUtil::Text(layer, "cover", ""));
        if (cover != "BKN" && cover != "OVC" && cover != "OVX") continue;
        int feet = wholeFeet(JsonUtil::Number(layer, "base", noCeiling));
        if (feet < ceiling) ceiling = feet;
    }
    return ceiling;
}

double IsoToUnix(const std::string& text) {
    if (Strings::CharLength(text) < 16 || text.size() < 16) return 0;
    return TimeTools::CivilToUnix(isoField(text, 0, 4), isoField(text, 5, 2), isoField(text, 8, 2),
                                  isoField(text, 11, 2), isoField(text, 14, 2), 0);
}

std::string NodeValue(const _xmlNode* node) {
    if (node == nullptr || node->children == nullptr) return "";
    const xmlNode* first = node->children;
    if (first->type != XML_TEXT_NODE && first->type != XML_CDATA_SECTION_NODE) return "";
    return first->content == nullptr ? "" : reinterpret_cast<const char*>(first->content);
}

std::string AttributeValue(const _xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return "";
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

}  // namespace WeatherDecode
