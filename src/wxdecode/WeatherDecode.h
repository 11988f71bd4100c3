#pragma once
// WeatherDecode: the fields and groups of weather reports turned into flight
// categories, words, numbers and times. Stateless: the display units come in
// as a parameter (the forms without one ask the preferences); nothing here
// prints or fails.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/Xml.h"
#include "console/ShellFormat.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/ReportGroups.h"

namespace WeatherDecode {

// The ceiling of a report or forecast without a broken or overcast layer, in feet.
inline constexpr int NoCeiling = 99999;

// --- Categories, winds, visibility and times ---

// VFR, MVFR, IFR or LIFR for a visibility in statute miles and a ceiling in
// feet (NoCeiling: none; a visibility of 99: not reported).
std::string FlightCategoryOf(double visibility, int ceiling);
// The category every view shows for a report: the one the service sent, else
// the SettledCategory of its visibility (statute miles) and sky group (its
// ceiling, NoCeiling without a broken or overcast layer).
std::string ReportCategory(const std::string& sent, std::optional<double> visibility, std::optional<int> ceiling);
// The category that the members a report or forecast period gives already
// decide: both a visibility and a ceiling (NoCeiling: a sky without one) make
// theirs; one alone only LIFR (a visibility under 1 sm, a ceiling under
// 500 ft), which the other cannot change; else "": VFR would claim a ceiling
// or a visibility that nobody reported.
std::string SettledCategory(std::optional<double> visibility, std::optional<int> ceiling);
// Whether a JSON report has a sky group: it names a cover (CLR, SKC, CAVOK,
// NSC, NCD ...) or holds cloud layers.
bool HasSkyGroup(const nlohmann::json& report);
// The ceiling of a JSON report with a sky group (NoCeiling without a broken or
// overcast layer); none for a report without one.
std::optional<int> SkyCeiling(const nlohmann::json& report);
// ReportCategory of a JSON report: its "fltCat", else what its "visib" and
// sky group make.
std::string JsonReportCategory(const nlohmann::json& report);
// Whether a JSON METAR record carries its observation time ("obsTime", one a
// clock can give): a record without one is no report in any view.
bool HasObservationTime(const nlohmann::json& report);
// A known category in its bold colour; any other text unchanged.
std::string CategoryColored(const std::string& category);
// 0 for VFR (and anything unknown) up to 3 for LIFR: higher is worse.
int CategoryRank(const std::string& category);
// Green below 10 kt, Yellow from 10, Red from 20.
ShellColor WindSpeedColor(const std::string& speed);
// The wind varies: "VRB", or direction 0 with a speed (a wind from the north is 360).
bool IsVariableWind(const std::string& direction, double knots);
// "270 deg at 12 kt with gusts to 25 kt", "Variable at 4 kt", "Calm" or "".
std::string ComposeWind(const std::string& direction, const std::string& speed, const std::string& gust,
                        bool colorSpeed);
// The visibility in the given units: 10+ sm, 1.5 sm, 0.25 sm, 16+ km, 800 m.
std::string VisibilityText(const std::string& text, double miles, UnitSystem units);
// VisibilityText in the units of the preferences.
std::string VisibilityText(const std::string& text, double miles);
// A service's text of a number, written as the number it is ("007" is 7, "-0"
// is 0), when it is one the quantity can have; "" (missing) otherwise. Every
// reader of wind fields reads them through this and DirectionText.
std::string MeasuredText(const std::string& text, ValueRanges::Range range);
// A wind direction: VRB as sent, degrees as MeasuredText reads them; "" otherwise.
std::string DirectionText(const std::string& text);
// The two above for a member of a JSON report.
std::string MeasuredMember(const nlohmann::json& report, const char* key, ValueRanges::Range range);
std::string DirectionMember(const nlohmann::json& report, const char* key);
// The lowest base of a BKN, OVC or OVX layer of a JSON cloud list; 99999 when none.
int CeilingOf(const nlohmann::json& clouds);
// The base of one cloud layer: an obscured (OVX) layer is as high as the
// report's own VV group says (reported, ReportVerticalVisibility), whatever
// the fields beside it hold; without one it keeps a height of its own above
// the ground; one at 0 ft or without a base (as the answers have sent it)
// takes the vertical visibility beside it, read by VerticalVisibilityFeet; an
// unreadable height is missing and leaves the layer's own base.
std::string LayerBase(const std::string& cover, const std::string& base, const std::string& verticalVisibility,
                      const std::string& reported = "");
// The height in feet of a vertical visibility member (vert_vis_ft, vertVis),
// which the services have sent in feet (VV004 as 400) and in hundreds of feet
// (as 4) in either shape: whole hundreds are feet, other figures hundreds;
// "" for none that a cloud can have.
std::string VerticalVisibilityFeet(const std::string& member);
// The "clouds" of a JSON report or forecast period with LayerBase applied from
// the VV group of its "rawOb" and its "vertVis"; an empty list when it has none.
nlohmann::json CloudLayers(const nlohmann::json& report);
// The same with the height the report's or period's own VV group gives
// (reported, "" for none) in place of its "rawOb"'s.
nlohmann::json CloudLayers(const nlohmann::json& report, const std::string& reported);
// A wind for a table cell: "270 deg 12G20 kt", "VRB 3 kt" (also for direction
// 0 with a speed), "Calm", or "" without both direction and speed.
std::string WindCell(const std::string& direction, const std::string& speed, const std::string& gust);
// The text of an XML element; "" for an absent or empty one.
inline std::string NodeValue(const _xmlNode* node) { return Xml::Text(node); }
// The text of an attribute of an XML element; "" when the element has none.
inline std::string AttributeValue(const _xmlNode* node, const char* name) { return Xml::Attribute(node, name); }

// --- Present weather, cloud types and runway visual range ---

// Present-weather groups in words ("-TSRA VCSH": "light thunderstorm with rain,
// showers in the vicinity"); a group it cannot read is passed through as written.
std::string DecodeWeather(const std::string& groups);
// One entry per FEW/SCT/BKN/OVC layer of the report body: "cumulonimbus",
// "towering cumulus" or ""; only the first most of them are looked for.
std::vector<std::string> CloudTypes(const std::string& raw,
                                    std::size_t most = std::numeric_limits<std::size_t>::max());
// One sentence per runway-visual-range group of the report body.
std::vector<std::string> RunwayVisualRange(const std::string& raw);
// The height in feet of one vertical-visibility group (VV011: "1100"); "" for
// VV/// and any other group.
std::string VerticalVisibilityGroup(std::string_view group);
// The height in feet of the observation's own vertical-visibility group
// (VV011: "1100"), before its remarks and trend; "" without one or for VV///.
std::string ReportVerticalVisibility(const std::string& raw);

// --- Runway wind components and altitudes ---

// Whether the text is a runway 1 to 36 with an optional L, R or C; the heading
// (number x 10) is set only then, the upper-cased name always.
bool ParseRunway(const std::string& text, double& heading, std::string& name);
// Crosswind (positive from the right) and headwind (negative: tailwind) of a wind
// on a runway; false for a variable or missing direction.
bool WindComponentNumbers(const std::string& direction, double speed, double heading, double variation,
                          double& crosswind, double& headwind);
// "10 kt from the right, headwind 17 kt", red with its limit words when over the limit.
std::string WindComponents(const std::string& direction, double speed, double heading, double variation,
                           double limit);
// The sentence for the wind and, after "; gusts: ", for the gust; "None (calm)".
std::string CrosswindText(const std::string& direction, const std::string& speed, const std::string& gust,
                          double heading, double variation, double limit);
// A table cell: "10 kt fm R, head 17 kt", "VRB, up to 12 kt", "no xwind, tail 3 kt".
std::string CompactComponents(const std::string& direction, double speed, double heading, double variation,
                              double limit);
// The cell for the wind and, after "; gusts: ", for the gust; "calm".
std::string CompactCrosswind(const std::string& direction, const std::string& speed, const std::string& gust,
                             double heading, double variation, double limit);
// Field elevation corrected for the altimeter setting, in feet.
double PressureAltitude(double elevation, double altimeter);
// Pressure altitude corrected for the temperature (degrees Celsius), in feet.
double DensityAltitude(double pressureAltitude, double temperature);

// --- Remarks ---

// The remarks of a raw report in plain language, visibilities in the given
// units, handed to line one by one in order as they are read; each group that
// started no known remark goes to other, in order. Nothing of the remarks is
// held, so remarks of megabytes cost no more than one of their remarks.
void ReadRemarks(std::string_view raw, UnitSystem units, const std::function<void(std::string)>& line,
                 const std::function<void(std::string_view)>& other);
// The same gathered: the lines, and the other groups joined by blanks in unrecognised.
std::vector<std::string> DecodeRemarks(const std::string& raw, std::string& unrecognised, UnitSystem units);
// Few, Scattered, Broken or Overcast for the first three letters; else the text.
std::string CoverWord(const std::string& code);
// north ... northwest for the eight compass codes; any other text unchanged.
std::string DirectionName(const std::string& code);
// The words of a direction group, pieces joined by "-" (N-NE: "north to
// northeast"); "" when any piece is no compass code.
std::string DirectionGroupWords(const std::string& group);
// The cloud or obscuration of an okta layer code (SC, ACC, FG ...); "" when none.
std::string SkyLayerName(const std::string& code);
// "at 19:55Z" for four characters, "at :15" for two, else the text.
std::string RemarkTime(const std::string& time);
// The location and movement words from the next group on (DSNT, OHD, MOV E,
// N-NE ...); the groups read are read past.
std::string ReadLocation(ReportGroups::Cursor& groups);

}  // namespace WeatherDecode
