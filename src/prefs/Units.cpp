/*
 * Formats altimeter, visibility, precipitation and temperature values in US or metric units.
 * masked writes numbers through std::to_chars so they use "." whatever the locale. The overloads
 * without a unit system ask Prefs through Preferred on each call. Report visibility texts go
 * through VisibilityMiles, which sums their whole and fraction parts in statute miles, before
 * Visibility chooses the form for the units.
 */
#include "prefs/Units.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "common/Strings.h"
#include "console/TextUtil.h"
#include "prefs/Prefs.h"
#include "prefs/ReportText.h"

namespace Units {
namespace {

constexpr double hectopascalsPerInch = 33.8639;
// A factor of its own, not the inverse of the one above: the cells rely on it.
constexpr double inchesPerHectopascal = 0.02953;
constexpr double kilometresPerMile = 1.609344;
constexpr double millimetresPerInch = 25.4;

// Halves away from zero, as pilots round.
double whole(double value) { return std::round(value); }

// The number with exactly that many decimals and "." whatever the locale.
std::string masked(double value, int decimals) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zero shows no sign.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string metricVisibility(double miles, bool plus) {
    double kilometres = miles * kilometresPerMile;
    // Example: 10 sm is 16.09 km, shown "16 km"; 2 sm is 3.22 km, shown "3.2 km"; 0.5 sm is 0.80
    // km, shown "800 m", metres going in steps of 100.
    if (plus) return masked(whole(kilometres), 0) + "+ km";
    if (kilometres >= 5) return masked(whole(kilometres), 0) + " km";
    if (kilometres >= 1) return masked(whole(kilometres * 10) / 10, 1) + " km";
    return masked(whole(kilometres * 10) * 100, 0) + " m";
}

std::string usVisibility(double miles, bool plus) {
    // 1.55 sm shows 1.6 while 0.25 stays 0.25; the plus goes after the number, as in "10+ sm".
    double shown = miles >= 1 ? whole(miles * 10) / 10 : whole(miles * 100) / 100;
    return Strings::PlainNumber(shown) + (plus ? "+" : "") + " sm";
}

double numberOf(const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    double value = 0;
    // from_chars leaves value at 0 when the text does not start with a number, and reads only the
    // leading number of a longer text.
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

// One part of a visibility text: a fraction a/b or a plain number; else nothing.
double visibilityPart(const std::string& part) {
    std::size_t slash = part.find('/');
    // A slash at the start ("/2") is no fraction and falls to the plain read below, which fails.
    // "1/2/3" has three pieces and reads 0.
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

}  // namespace

UnitSystem Preferred() { return Prefs::IsMetric() ? UnitSystem::Metric : UnitSystem::Us; }

std::string Altimeter(double inchesOfMercury, UnitSystem units) {
    // Example: 29.92 inHg is 1013.21 hPa, shown "29.92 inHg (1013 hPa)" in US units and "1013 hPa"
    // in metric.
    std::string hectopascals = masked(whole(inchesOfMercury * hectopascalsPerInch), 0);
    if (units == UnitSystem::Metric) return hectopascals + " hPa";
    return masked(inchesOfMercury, 2) + " inHg (" + hectopascals + " hPa)";
}

std::string AltimeterCell(double hectopascals, UnitSystem units) {
    if (units == UnitSystem::Metric) return masked(whole(hectopascals), 0);
    // Example: 1013 hPa times 0.02953 is 29.914, shown "29.91".
    return masked(hectopascals * inchesPerHectopascal, 2);
}

std::string AltimeterHeading(UnitSystem units) { return units == UnitSystem::Metric ? "QNH" : "ALT"; }

std::string Visibility(double statuteMiles, bool plus, UnitSystem units) {
    return units == UnitSystem::Metric ? metricVisibility(statuteMiles, plus) : usVisibility(statuteMiles, plus);
}

std::string VisibilityFromText(const std::string& text, UnitSystem units) {
    bool plus = text.find('+') != std::string::npos;
    double miles = VisibilityMiles(Strings::ReplaceAll(text, "+", ""));
    // 99 or more returns the given text: VisibilityMiles gives 99 when nothing is left once its
    // markers are removed.
    if (miles >= 99) return text + " sm";
    return Visibility(miles, plus, units);
}

double VisibilityMiles(const std::string& text) {
    std::string rest = Strings::ToUpper(Strings::Trim(text));
    // The markers are removed wherever they stand, so "P6SM" leaves "6"; only a '+' sets the plus
    // mark in VisibilityFromText.
    for (const char* marker : {"+", "P", "SM"}) rest = Strings::ReplaceAll(rest, marker, "");
    if (rest.empty()) return 99;
    double miles = 0;
    // Parts are summed, so "1 1/2" reads 1.5; a part that cannot be read adds 0.
    for (const std::string& part : Strings::Split(rest, ' '))
        if (!part.empty()) miles += visibilityPart(part);
    return miles;
}

std::string Precipitation(const std::string& inches, UnitSystem units) {
    if (units != UnitSystem::Metric) return inches + " in";
    // Example: "0.10" inches is 2.54 mm, 25.4 tenths rounded to 25, shown "2.5 mm"; the US form
    // keeps the text as given.
    return masked(whole(numberOf(inches) * millimetresPerInch * 10) / 10, 1) + " mm";
}

std::string TemperaturePair(double celsius, UnitSystem units) {
    std::string text = TextUtil::Fixed(celsius, 1) + " C";
    if (units == UnitSystem::Metric) return text;
    // Fahrenheit is Celsius times 1.8 plus 32, so 20 C pairs with 68 F.
    return text + " / " + TextUtil::Fixed(celsius * 1.8 + 32, 1) + " F";
}

// A change of the preference applies to the next text: nothing is kept between calls.
std::string Altimeter(double inchesOfMercury) { return Altimeter(inchesOfMercury, Preferred()); }
std::string AltimeterCell(double hectopascals) { return AltimeterCell(hectopascals, Preferred()); }
std::string AltimeterHeading() { return AltimeterHeading(Preferred()); }
std::string VisibilityFromText(const std::string& text) { return VisibilityFromText(text, Preferred()); }
std::string Precipitation(const std::string& inches) { return Precipitation(inches, Preferred()); }
std::string TemperaturePair(double celsius) { return TemperaturePair(celsius, Preferred()); }

}  // namespace Units
