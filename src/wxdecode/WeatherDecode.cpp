// Flight categories, wind texts, visibility, ceilings, ISO times and XML fields.
#include "wxdecode/WeatherDecode.h"

#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "net/JsonUtil.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ReportText.h"
#include "prefs/ValueRanges.h"

namespace WeatherDecode {
namespace {

// A base no cloud can have (below the ground, beyond any cloud, not a number) is no ceiling.
int wholeFeet(double feet) {
    if (!ValueRanges::Holds(ValueRanges::Height, feet)) return NoCeiling;
    return WholeNumber::TruncatedInt(feet).value_or(NoCeiling);
}

}  // namespace

std::string FlightCategoryOf(double visibility, int ceiling) {
    if (ceiling < 500 || visibility < 1) return "LIFR";
    if (ceiling < 1000 || visibility < 3) return "IFR";
    if (ceiling <= 3000 || visibility <= 5) return "MVFR";
    return "VFR";
}

std::string ReportCategory(const std::string& sent, std::optional<double> visibility, std::optional<int> ceiling) {
    if (!sent.empty()) return sent;
    return SettledCategory(visibility, ceiling);
}

std::string SettledCategory(std::optional<double> visibility, std::optional<int> ceiling) {
    if (visibility && ceiling) return FlightCategoryOf(*visibility, *ceiling);
    // No value of the missing member makes a lowest category any better.
    const std::string alone = FlightCategoryOf(visibility.value_or(99), ceiling.value_or(NoCeiling));
    return alone == "LIFR" ? alone : "";
}

bool HasSkyGroup(const nlohmann::json& report) {
    // The service writes a clear sky (CLR, SKC, CAVOK) as its cover with no layers.
    return !Strings::IsBlank(JsonUtil::Text(report, "cover", "")) || !CloudLayers(report).empty();
}

std::optional<int> SkyCeiling(const nlohmann::json& report) {
    if (!HasSkyGroup(report)) return std::nullopt;
    return CeilingOf(CloudLayers(report));
}

std::string JsonReportCategory(const nlohmann::json& report) {
    const std::string visibility = JsonUtil::Text(report, "visib", "");
    const std::optional<double> miles =
        ValueRanges::IsVisibility(visibility) ? std::optional<double>(Units::VisibilityMiles(visibility)) : std::nullopt;
    return ReportCategory(JsonUtil::Text(report, "fltCat", ""), miles, SkyCeiling(report));
}

bool HasObservationTime(const nlohmann::json& report) {
    // Missing, null or no number reads as NaN, never as 1970; a time no clock
    // can give tells no more than a missing one.
    return TimeTools::IsWithinCentury(JsonUtil::Number(report, "obsTime", std::nan("")));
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

bool IsVariableWind(const std::string& direction, double knots) {
    if (Strings::EqualsNoCase(Strings::Trim(direction), "VRB")) return true;
    // The service writes a variable wind (VRB06KT) as direction 0 with its speed.
    double degrees = 0;
    return ReportText::Read(Strings::Trim(direction), degrees) && degrees == 0 && knots > 0;
}

std::string ComposeWind(const std::string& direction, const std::string& speed, const std::string& gust,
                        bool colorSpeed) {
    if (direction.empty() && speed.empty()) return "";
    if (speed == "0") return "Calm";
    std::string text = IsVariableWind(direction, ReportText::Leading(speed)) ? "Variable" : direction + " deg";
    std::string speedPiece = speed + " kt";
    text += " at " + (colorSpeed ? ShellFormat::Colourise(speedPiece, WindSpeedColor(speed), ShellColor::Black)
                                 : speedPiece);
    if (!gust.empty())
        text += " with gusts to " + ShellFormat::Colourise(gust + " kt", WindSpeedColor(gust), ShellColor::Black);
    return text;
}

std::string VisibilityText(const std::string& text, double miles, UnitSystem units) {
    bool orMore = text.find('+') != std::string::npos;
    if (units == UnitSystem::Metric) return Units::Visibility(miles, orMore, units);
    if (orMore) return text + " sm";
    if (miles >= 1) return ReportText::Shortest(miles, 1) + " sm";
    return ReportText::Shortest(miles, 2) + " sm";
}

std::string VisibilityText(const std::string& text, double miles) {
    return VisibilityText(text, miles, Units::Preferred());
}

std::string MeasuredText(const std::string& text, ValueRanges::Range range) {
    // Services send figures as text too ("007", "+5", "-0"): read as numbers,
    // a calm wind reads as calm whichever way its 0 was written.
    const std::optional<double> value = ValueRanges::Checked(text, range);
    return value ? Strings::PlainNumber(*value) : "";
}

std::string DirectionText(const std::string& text) {
    return Strings::EqualsNoCase(text, "VRB") ? text : MeasuredText(text, ValueRanges::WindDirection);
}

std::string MeasuredMember(const nlohmann::json& report, const char* key, ValueRanges::Range range) {
    return MeasuredText(JsonUtil::Text(report, key, ""), range);
}

std::string DirectionMember(const nlohmann::json& report, const char* key) {
    return DirectionText(JsonUtil::Text(report, key, ""));
}

int CeilingOf(const nlohmann::json& clouds) {
    int ceiling = NoCeiling;
    if (!clouds.is_array()) return ceiling;
    for (const nlohmann::json& layer : clouds) {
        if (!layer.is_object()) continue;
        std::string cover = Strings::ToUpper(JsonUtil::Text(layer, "cover", ""));
        if (cover != "BKN" && cover != "OVC" && cover != "OVX") continue;
        int feet = wholeFeet(JsonUtil::Number(layer, "base", NoCeiling));
        if (feet < ceiling) ceiling = feet;
    }
    return ceiling;
}

std::string LayerBase(const std::string& cover, const std::string& base, const std::string& verticalVisibility,
                      const std::string& reported) {
    if (!Strings::EqualsNoCase(Strings::Trim(cover), "OVX")) return base;
    // The fields are the service's reading of the report's group (in feet or
    // hundreds, at 0 or not at all): the group itself is never misread.
    if (!reported.empty()) return reported;
    // A layer placed at a height of its own is already where the vertical visibility ends.
    const std::optional<double> own = ValueRanges::Checked(Strings::Trim(base), ValueRanges::Height);
    if (own && *own > 0) return base;
    const std::string height = VerticalVisibilityFeet(verticalVisibility);
    return height.empty() ? base : height;
}

std::string VerticalVisibilityFeet(const std::string& member) {
    const std::optional<double> value = ValueRanges::Checked(Strings::Trim(member), ValueRanges::Height);
    if (!value) return "";
    // A VV group writes whole hundreds of feet, so a height sent in feet is a
    // multiple of 100; any other figure is the group's own number (VV004 as
    // 4), since no group writes 4 ft. 0 is the ground either way.
    if (std::fmod(*value, 100) == 0) return Strings::PlainNumber(*value);
    return MeasuredText(Strings::PlainNumber(*value * 100), ValueRanges::Height);
}

nlohmann::json CloudLayers(const nlohmann::json& report) {
    return CloudLayers(report, ReportVerticalVisibility(JsonUtil::Text(report, "rawOb", "")));
}

nlohmann::json CloudLayers(const nlohmann::json& report, const std::string& reported) {
    const nlohmann::json* clouds = JsonUtil::Member(report, "clouds");
    nlohmann::json layers = clouds != nullptr && clouds->is_array() ? *clouds : nlohmann::json::array();
    const std::string verticalVisibility = JsonUtil::Text(report, "vertVis", "");
    for (nlohmann::json& layer : layers) {
        if (!layer.is_object()) continue;
        const std::string base = JsonUtil::Text(layer, "base", "");
        const std::string obscured = LayerBase(JsonUtil::Text(layer, "cover", ""), base, verticalVisibility, reported);
        if (obscured != base) layer["base"] = ReportText::Leading(obscured);
    }
    return layers;
}

std::string WindCell(const std::string& direction, const std::string& speed, const std::string& gust) {
    // Direction and speed are one reading: without either there is no wind.
    if (speed.empty() || (direction.empty() && speed != "0")) return "";
    if (speed == "0") return "Calm";
    auto coloured = [](const std::string& shown, const std::string& knots) {
        return ShellFormat::Colourise(shown, WindSpeedColor(knots), ShellColor::Black);
    };
    std::string cell = IsVariableWind(direction, ReportText::Leading(speed)) ? "VRB" : direction + " deg";
    cell += " " + coloured(speed, speed);
    if (!gust.empty()) cell += coloured("G" + gust, gust);
    return cell + " kt";
}

}  // namespace WeatherDecode
