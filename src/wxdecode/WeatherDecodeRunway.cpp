// Runway designators, crosswind and headwind components, pressure and density altitude.
#include <cmath>

#include "common/Angles.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "prefs/ReportText.h"
#include "wxdecode/WeatherDecode.h"

namespace WeatherDecode {
namespace {

// Without a known, non-variable direction no components can be worked out, and the callers fall
// back to quoting the speed alone.
bool hasDirection(const std::string& direction, double speed) {
    return !direction.empty() && !IsVariableWind(direction, speed);
}

// This wraps text in red on black for speeds over the limit.
std::string red(const std::string& text) { return ShellFormat::Colourise(text, ShellColor::Red, ShellColor::Black); }

// "12 kt" in the colour of its wind speed.
std::string colouredKnots(double roundedKnots) {
    // The colour is chosen from the same rounded text that is shown, so the colour and the number
    // always agree.
    std::string number = ReportText::Whole(roundedKnots);
    return ShellFormat::Colourise(number + " kt", WindSpeedColor(number), ShellColor::Black);
}

// With a limit of 15 this gives " (over the 15 kt limit)".
std::string limitWords(double limit) { return " (over the " + ReportText::Whole(limit) + " kt limit)"; }

// A wind given as text (speed or gust) in the sentence or the compact form.
std::string windWithGust(const std::string& direction, const std::string& speed, const std::string& gust,
                         double heading, double variation, double limit, bool compact) {
    // A missing speed gives an empty string. A speed whose leading number is 0 is reported as calm
    // and is never split into components.
    if (speed.empty()) return "";
    if (ReportText::Leading(speed) == 0) return compact ? "calm" : "None (calm)";
    auto form = [&](double knots) {
        return compact ? CompactComponents(direction, knots, heading, variation, limit)
                       : WindComponents(direction, knots, heading, variation, limit);
    };
    std::string text = form(ReportText::Leading(speed));
    // The gust is resolved with the same direction, heading and limit, so a gust alone can turn
    // its part of the text red.
    if (!gust.empty()) text += "; gusts: " + form(ReportText::Leading(gust));
    return text;
}

}  // namespace

// The runway number must be one or two digits from 1 to 36, with an optional L, R or C after it,
// and the heading is ten times that number. For example, " 09r " gives the name "09R" and heading
// 90, while "0", "37" and "123" fail. name is set even when the result is false.
bool ParseRunway(const std::string& text, double& heading, std::string& name) {
    name = Strings::ToUpper(Strings::Trim(text));
    std::string number = name;
    if (!number.empty() && (number.back() == 'L' || number.back() == 'R' || number.back() == 'C')) number.pop_back();
    if (number.empty() || number.size() > 2) return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    int runway = std::stoi(number);
    if (runway < 1 || runway > 36) return false;
    heading = runway * 10.0;
    return true;
}

bool WindComponentNumbers(const std::string& direction, double speed, double heading, double variation,
                          double& crosswind, double& headwind) {
    if (!hasDirection(direction, speed)) return false;
    // Folded with fmod first so that no input, however large, loops for long.
    double angle = std::fmod(ReportText::Leading(direction) - variation - heading, 360.0);
    while (angle > 180) angle -= 360;
    while (angle <= -180) angle += 360;
    // The angle is the wind direction minus the variation minus the runway heading, kept in the
    // range (-180, 180]. For example, a wind from 270 at 20 kt on heading 240 gives 30°. The
    // crosswind is then 20·sin 30 = 10, positive, so it comes from the right. The headwind is
    // 20·cos 30 ≈ 17.3.
    double radians = Angles::Radians(angle);
    crosswind = speed * std::sin(radians);
    headwind = speed * std::cos(radians);
    return true;
}

std::string WindComponents(const std::string& direction, double speed, double heading, double variation,
                           double limit) {
    double crosswind = 0, headwind = 0;
    // With no usable direction, the whole speed is given as an upper bound, in red only when the
    // speed itself is over the limit.
    if (!WindComponentNumbers(direction, speed, heading, variation, crosswind, headwind)) {
        std::string text = "up to " + ReportText::Whole(speed) + " kt (the direction varies)";
        return limit > 0 && speed > limit ? red(text) : text;
    }
    // Rounded magnitudes are used for display, while the signs pick the side: a positive sine
    // means from the right, and a positive cosine means a headwind.
    double across = std::round(std::fabs(crosswind));
    double along = std::round(std::fabs(headwind));
    std::string text = across == 0 ? "no crosswind"
                                   : ReportText::Whole(across) + " kt from the " + (crosswind > 0 ? "right" : "left");
    text += ", ";
    if (along == 0) text += "no head or tail wind";
    else text += (headwind > 0 ? "headwind " : "tailwind ") + ReportText::Whole(along) + " kt";
    // The limit test uses the unrounded crosswind, so 15.4 kt shows as "15 kt" yet is still over a
    // limit of 15. A limit of 0 or less turns the check off.
    if (limit > 0 && std::fabs(crosswind) > limit) return red(text + limitWords(limit));
    return text;
}

std::string CrosswindText(const std::string& direction, const std::string& speed, const std::string& gust,
                          double heading, double variation, double limit) {
    return windWithGust(direction, speed, gust, heading, variation, limit, false);
}

std::string CompactComponents(const std::string& direction, double speed, double heading, double variation,
                              double limit) {
    double crosswind = 0, headwind = 0;
    if (!WindComponentNumbers(direction, speed, heading, variation, crosswind, headwind))
        return "VRB, up to " + colouredKnots(std::round(speed));
    double across = std::round(std::fabs(crosswind));
    double along = std::round(std::fabs(headwind));
    std::string cell = across == 0 ? "no xwind" : colouredKnots(across) + " fm " + (crosswind > 0 ? "R" : "L");
    cell += ", ";
    if (along == 0) cell += "no head/tail";
    else cell += (headwind > 0 ? "head " : "tail ") + ReportText::Whole(along) + " kt";
    // The speed's own colour is stripped first so that it does not sit inside the red text.
    if (limit > 0 && std::fabs(crosswind) > limit) return red(ConsoleOut::StripColors(cell) + limitWords(limit));
    return cell;
}

std::string CompactCrosswind(const std::string& direction, const std::string& speed, const std::string& gust,
                             double heading, double variation, double limit) {
    return windWithGust(direction, speed, gust, heading, variation, limit, true);
}

// Each 0.01 inHg below 29.92 adds 10 ft. For example, an elevation of 1000 with an altimeter
// setting of 29.82 gives 1100.
double PressureAltitude(double elevation, double altimeter) { return elevation + (29.92 - altimeter) * 1000; }

double DensityAltitude(double pressureAltitude, double temperature) {
    // This adds 120 ft for each degree above the standard temperature, taken as 15 less 1.98 per
    // 1000 ft. At 1100 ft and 25°, the standard is 12.822, the excess is 12.178, and the result is
    // about 2561 ft.
    return pressureAltitude + 120 * (temperature - (15 - 1.98 * pressureAltitude / 1000));
}

}  // namespace WeatherDecode
