// Real forecasts served in the service's XML and JSON shapes and walked every
// half hour: the summary, the decoded now-line, --at and the forecast at a
// time agree on the category, and one base period at most is in force; at
// chosen moments the whole program's metar -d judges a report by the same
// period.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Regex.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/Xml.h"
#include "console/ConsoleOut.h"
#include "net/NetTest.h"
#include "support/ProgramSession.h"
#include "support/ShellTestSupport.h"
#include "prefs/Prefs.h"
#include "prefs/TimeTools.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

// One group as the service decodes it: times as DDHH of the forecast's month,
// wind as "direction speed [gust]", visibility in statute miles, layers as
// "OVC020 BKN040" (an obscured layer VV with its height as a vertical visibility).
struct Group {
    const char* change;
    const char* from;
    const char* to;
    const char* becoming;
    const char* wind;
    const char* visibility;
    const char* layers;
};

struct Forecast {
    const char* station;
    const char* raw;
    int year, month;
    const char* issued;  // ISO text, as the service sends it beside the raw text
    const char* validFrom;
    const char* validTo;
    std::vector<Group> groups;
};

double timeOf(const Forecast& f, const std::string& ddhh) {
    if (ddhh.empty()) return 0;
    return TimeTools::CivilToUnix(f.year, f.month, std::stoi(ddhh.substr(0, 2)), std::stoi(ddhh.substr(2, 2)), 0, 0);
}

std::string iso(double time) {
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    TimeTools::UnixToCivil(time, year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:00Z", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(hour),
                  static_cast<long long>(minute));
    return text;
}

std::string element(const std::string& name, const std::string& value) {
    return value.empty() ? "" : "<" + name + ">" + value + "</" + name + ">";
}

// A vertical visibility is in hundreds of feet, as the group writes it: the
// JSON sends it so, the XML in feet; both beside the obscured layer's base.
struct Layer {
    std::string cover, base, verticalVisibility;
};

std::vector<Layer> layersOf(const Group& g) {
    std::vector<Layer> layers;
    for (const std::string& token : Strings::Split(g.layers, ' ')) {
        if (token.empty()) continue;
        if (token.rfind("VV", 0) == 0)
            layers.push_back({"OVX", std::to_string(std::stoi(token.substr(2)) * 100), token.substr(2)});
        else if (token.size() == 6) layers.push_back({token.substr(0, 3), std::to_string(std::stoi(token.substr(3)) * 100), ""});
        else layers.push_back({token, "", ""});
    }
    return layers;
}

std::string tafElementOf(const Forecast& f) {
    std::string xml = "<TAF>" + element("raw_text", f.raw) +
                      element("station_id", f.station) + element("issue_time", f.issued) +
                      element("valid_time_from", *f.validFrom ? iso(timeOf(f, f.validFrom)) : "") +
                      element("valid_time_to", *f.validTo ? iso(timeOf(f, f.validTo)) : "");
    for (const Group& g : f.groups) {
        const std::vector<std::string> wind = Strings::Split(g.wind, ' ');
        xml += "<forecast>" + element("fcst_time_from", iso(timeOf(f, g.from))) +
               element("fcst_time_to", iso(timeOf(f, g.to))) + element("change_indicator", g.change) +
               element("time_becoming", *g.becoming ? iso(timeOf(f, g.becoming)) : "");
        if (wind.size() >= 2) xml += element("wind_dir_degrees", wind[0]) + element("wind_speed_kt", wind[1]);
        if (wind.size() == 3) xml += element("wind_gust_kt", wind[2]);
        xml += element("visibility_statute_mi", g.visibility);
        std::string verticalVisibility;
        for (const Layer& layer : layersOf(g)) {
            xml += "<sky_condition sky_cover=\"" + layer.cover + "\"" +
                   (layer.base.empty() ? "" : " cloud_base_ft_agl=\"" + layer.base + "\"") + "/>";
            if (!layer.verticalVisibility.empty()) verticalVisibility = layer.base;
        }
        xml += element("vert_vis_ft", verticalVisibility) + "</forecast>";
    }
    return xml + "</TAF>";
}

// The XML answer holding the forecasts, in that order.
std::string xmlOf(const std::vector<const Forecast*>& answer) {
    std::string xml = "<response><data num_results=\"" + std::to_string(answer.size()) + "\">";
    for (const Forecast* f : answer) xml += tafElementOf(*f);
    return xml + "</data></response>";
}

std::string xmlOf(const Forecast& f) { return xmlOf(std::vector<const Forecast*>{&f}); }

// A member's value: null for none, a text quoted, a number without the leading zeros of a report group.
std::string jsonValue(const std::string& text, bool quoted) {
    if (text.empty()) return "null";
    if (quoted) return "\"" + text + "\"";
    const std::size_t digits = text.find_first_not_of('0');
    return digits == std::string::npos ? "0" : text[digits] == '.' ? text.substr(digits - 1) : text.substr(digits);
}

// The JSON record of the forecast; mostRecent is its member's value, "" for a record without the member.
std::string recordOf(const Forecast& f, const std::string& mostRecent) {
    std::vector<std::string> periods;
    for (const Group& g : f.groups) {
        const std::vector<std::string> wind = Strings::Split(g.wind, ' ');
        std::vector<std::string> clouds;
        std::string verticalVisibility;
        for (const Layer& layer : layersOf(g)) {
            clouds.push_back(R"({"cover":")" + layer.cover + R"(","base":)" + jsonValue(layer.base, false) +
                             R"(,"type":null})");
            if (!layer.verticalVisibility.empty()) verticalVisibility = layer.verticalVisibility;
        }
        const bool plus = std::string(g.visibility).find('+') != std::string::npos;
        periods.push_back(
            R"({"timeFrom":)" + std::to_string(static_cast<long long>(timeOf(f, g.from))) + R"(,"timeTo":)" +
            std::to_string(static_cast<long long>(timeOf(f, g.to))) + R"(,"timeBec":)" +
            (*g.becoming ? std::to_string(static_cast<long long>(timeOf(f, g.becoming))) : "null") +
            R"(,"fcstChange":)" + jsonValue(g.change, true) + R"(,"probability":null,"wdir":)" +
            jsonValue(wind.size() >= 2 ? wind[0] : "", wind.size() >= 2 && wind[0] == "VRB") + R"(,"wspd":)" +
            jsonValue(wind.size() >= 2 ? wind[1] : "", false) + R"(,"wgst":)" +
            jsonValue(wind.size() == 3 ? wind[2] : "", false) + R"(,"visib":)" + jsonValue(g.visibility, plus) +
            R"(,"vertVis":)" + jsonValue(verticalVisibility, false) + R"(,"clouds":[)" + Strings::Join(clouds, ",") +
            "]}");
    }
    auto unixOrNull = [&](const char* ddhh) {
        return *ddhh ? std::to_string(static_cast<long long>(timeOf(f, ddhh))) : std::string("null");
    };
    return std::string(R"({"icaoId":")") + f.station + R"(","issueTime":)" + jsonValue(f.issued, true) +
           R"(,"validTimeFrom":)" + unixOrNull(f.validFrom) + R"(,"validTimeTo":)" + unixOrNull(f.validTo) +
           R"(,"rawTAF":")" + f.raw + "\"" + (mostRecent.empty() ? "" : R"(,"mostRecent":)" + mostRecent) +
           R"(,"fcsts":[)" + Strings::Join(periods, ",") + "]}";
}

std::string jsonOf(const Forecast& f) { return "[" + recordOf(f, "1") + "]"; }

// An FM group written after a later one.
const char* const koooRaw =
    "TAF KOOO 091123Z 0912/1012 27006KT P6SM SCT050 BECMG 0916/0918 SCT080 FM091800 31010KT P6SM SCT040 "
    "FM091400 20005KT 1/2SM FG OVC002";

const std::vector<Forecast>& forecasts() {
    static const std::vector<Forecast> all = {
        {"LFRB",
         "TAF LFRB 111700Z 1118/1224 22010KT 9999 OVC020 BECMG 1120/1122 OVC009 BECMG 1205/1207 04010KT TEMPO "
         "1208/1218 1500 DZ OVC005",
         2018, 9, "2018-09-11T17:00:00Z", "1118", "1224",
         {{"", "1118", "1120", "", "220 10", "6.21", "OVC020"},
          {"BECMG", "1120", "1205", "1122", "", "", "OVC009"},
          {"BECMG", "1205", "1224", "1207", "040 10", "", ""},
          {"TEMPO", "1208", "1218", "", "", "0.93", "OVC005"}}},
        {"LFRB",
         "TAF LFRB 111700Z 1118/1224 22010KT 9999 OVC020 BECMG 1120/1122 9999 NSW SCT020",
         2018, 9, "2018-09-11T17:00:00Z", "1118", "1224",
         {{"", "1118", "1120", "", "220 10", "6.21", "OVC020"},
          {"BECMG", "1120", "1224", "1122", "", "6.21", "SCT020"}}},
        {"CYCB",
         "TAF CYCB 091838Z 0919/1007 32015G25KT P6SM -SN BKN025 OVC060 TEMPO 0919/0921 2SM -SN FEW006 BKN015 OVC040 "
         "FM092100 32015G25KT P6SM BKN040 BKN180 TEMPO 0921/1007 6SM -SN BKN020 BKN040 BECMG 0921/0923 31015KT",
         2018, 9, "2018-09-09T18:38:00Z", "0919", "1007",
         {{"", "0919", "0921", "", "320 15 25", "6+", "BKN025 OVC060"},
          {"TEMPO", "0919", "0921", "", "", "2", "FEW006 BKN015 OVC040"},
          {"FM", "0921", "0921", "", "320 15 25", "6+", "BKN040 BKN180"},
          {"TEMPO", "0921", "1007", "", "", "6", "BKN020 BKN040"},
          {"BECMG", "0921", "1007", "0923", "310 15", "", ""}}},
        {"CYQT",
         "TAF AMD CYQT 150759Z 1508/1520 08005KT 6SM -SHRA BR BKN025 OVC040 TEMPO 1508/1510 1SM +TSRA BR BKN008 "
         "OVC025CB FM151000 08008KT 6SM -SHRA BR OVC025 TEMPO 1510/1512 2SM SHRA BR BKN006 OVC025 PROB30 1510/1512 "
         "1SM +TSRA BR BKN004 OVC025CB FM151200 05010KT 2SM -RA -DZ BR OVC004 TEMPO 1512/1514 6SM -RA BR OVC010 "
         "BECMG 1512/1514 05010G20KT FM151600 05010G20KT 4SM -RA -DZ BR BKN008 OVC015 TEMPO 1516/1520 6SM BR "
         "SCT008 BKN015",
         2018, 9, "2018-09-15T07:59:00Z", "1508", "1520",
         {{"", "1508", "1510", "", "080 5", "6", "BKN025 OVC040"},
          {"TEMPO", "1508", "1510", "", "", "1", "BKN008 OVC025"},
          {"FM", "1510", "1512", "", "080 8", "6", "OVC025"},
          {"TEMPO", "1510", "1512", "", "", "2", "BKN006 OVC025"},
          {"PROB", "1510", "1512", "", "", "1", "BKN004 OVC025"},
          {"FM", "1512", "1512", "", "050 10", "2", "OVC004"},
          {"TEMPO", "1512", "1514", "", "", "6", "OVC010"},
          {"BECMG", "1512", "1516", "1514", "050 10 20", "", ""},
          {"FM", "1516", "1520", "", "050 10 20", "4", "BKN008 OVC015"},
          {"TEMPO", "1516", "1520", "", "", "6", "SCT008 BKN015"}}},
        {"EKYT",
         "TAF EKYT 142021Z 1421/1518 23010KT 9999 SCT025 SCT070 BECMG 1421/1423 20012G22KT 4000 RA BKN010 SCT020CB "
         "BECMG 1423/1502 25012KT 9999 NSW SCT020 TEMPO 1502/1512 6000 SHRA SCT020CB",
         2018, 9, "2018-09-14T20:21:00Z", "1421", "1518",
         {{"", "1421", "1421", "", "230 10", "6.21", "SCT025 SCT070"},
          {"BECMG", "1421", "1423", "1423", "200 12 22", "2.49", "BKN010 SCT020"},
          {"BECMG", "1423", "1518", "1502", "250 12", "6.21", "SCT020"},
          {"TEMPO", "1502", "1512", "", "", "3.73", "SCT020"}}},
        {"ENTC", "TAF ENTC 0918/1018 06005KT CAVOK TEMPO 0924/1018 18010KT", 2018, 9, "2018-09-09T17:00:00Z", "0918",
         "1018",
         {{"", "0918", "1018", "", "060 5", "6.21", "CAVOK"}, {"TEMPO", "1000", "1018", "", "180 10", "", ""}}},
        {"EGYD", "TAF AMD EGYD 280939Z 2809/2818 CNL", 2018, 2, "2018-02-28T09:39:00Z", "2809", "2818",
         {{"", "2809", "2818", "", "", "", ""}}},
        {"ENBL", "TAF ENBL 092300Z NIL", 2018, 9, "2018-09-09T23:00:00Z", "", "", {}},
        // A corrected TAF whose BECMG window closes before it opens (2423/2224): a real
        // text, with the groups its quotation left out filled in.
        {"SPJL",
         "TAF COR SPJL 241715Z 2418/2518 06010KT 9999 BKN030 BECMG 2423/2224 23007KT FM250300 VRB03KT 9999 "
         "SCT040 TEMPO 2508/2512 4000 BR BKN012 FM251300 07012KT 9999 SCT030",
         2026, 10, "2026-10-24T17:15:00Z", "2418", "2518",
         {{"", "2418", "2423", "", "060 10", "6.21", "BKN030"},
          {"BECMG", "2423", "2503", "2224", "230 7", "", ""},
          {"FM", "2503", "2513", "", "VRB 3", "6.21", "SCT040"},
          {"TEMPO", "2508", "2512", "", "", "2.49", "BKN012"},
          {"FM", "2513", "2518", "", "070 12", "6.21", "SCT030"}}},
        // The last BECMG completes as the validity ends: never in force, still the lowest to come.
        {"ESNQ",
         "TAF ESNQ 262030Z 2621/2623 34011KT 9999 -RASN BKN020 BECMG 2621/2623 35015G30KT 2000 SN VV009",
         2023, 10, "2023-10-26T20:30:00Z", "2621", "2623",
         {{"", "2621", "2621", "", "340 11", "6.21", "BKN020"},
          {"BECMG", "2621", "2623", "2623", "350 15 30", "1.24", "VV009"}}},
        // A real text up to its last BECMG, with the groups its quotation left out filled in.
        {"EGUL", "TAF EGUL 211100Z 2112/2218 24010KT 9999 SCT030 BECMG 2217/2218 8000 -SHRA BKN010", 2023, 8,
         "2023-08-21T11:00:00Z", "2112", "2218",
         {{"", "2112", "2217", "", "240 10", "6.21", "SCT030"},
          {"BECMG", "2217", "2218", "2218", "", "4.97", "BKN010"}}},
        // An FM group written after a later one: never in force, still the lowest to come.
        {"KOOO", koooRaw,
         2025, 11, "2025-11-09T11:23:00Z", "0912", "1012",
         {{"", "0912", "0916", "", "270 6", "6+", "SCT050"},
          {"BECMG", "0916", "0918", "0918", "", "", "SCT080"},
          {"FM", "0918", "1012", "", "310 10", "6+", "SCT040"},
          {"FM", "0914", "1012", "", "200 5", "0.5", "OVC002"}}},
        // Neither visibility nor sky: no category in any view.
        {"SBPJ", "TAF AMD SBPJ 221450Z 2218/2318 TN25/2309Z TX34/2316Z", 2023, 9, "2023-09-22T14:50:00Z", "2218",
         "2318", {{"", "2218", "2318", "", "", "", ""}}},
        // The same forecast with a wind only.
        {"SBPJ", "TAF AMD SBPJ 221450Z 2218/2318 09005KT TN25/2309Z TX34/2316Z", 2023, 9, "2023-09-22T14:50:00Z",
         "2218", "2318", {{"", "2218", "2318", "", "090 5", "", ""}}},
        // A NIL forecast that still carries its validity group, and a period for it.
        {"KJFK", "TAF KJFK 061730Z 0618/0724 NIL", 2024, 3, "2024-03-06T17:30:00Z", "0618", "0724",
         {{"", "0618", "0724", "", "", "", ""}}},
        // Visibility without a sky group until 18:00Z: half a period, no category.
        {"KTB3", "TAF KTB3 091120Z 0912/1012 27010KT P6SM FM091800 30012KT P6SM BKN020", 2025, 11,
         "2025-11-09T11:20:00Z", "0912", "1012",
         {{"", "0912", "0918", "", "270 10", "6+", ""}, {"FM", "0918", "1012", "", "300 12", "6+", "BKN020"}}},
        // A forecast not given, whole as it was sent.
        {"CYCA",
         "TAF CYCA 111938Z 1120/1208 FCST NOT AVBL DUE NO OBS RMK FCST BASED ON AUTO OBS. NXT FCST BY 120200Z",
         2019, 1, "2019-01-11T19:38:00Z", "1120", "1208", {{"", "1120", "1208", "", "", "", ""}}},
        // The out-of-order FM forecast as the service's answer ends its base period, at 14:00Z.
        {"KOOO", koooRaw,
         2025, 11, "2025-11-09T11:23:00Z", "0912", "1012",
         {{"", "0912", "0914", "", "270 6", "6+", "SCT050"},
          {"BECMG", "0916", "0918", "0918", "", "", "SCT080"},
          {"FM", "0918", "1012", "", "310 10", "6+", "SCT040"},
          {"FM", "0914", "1012", "", "200 5", "0.5", "OVC002"}}},
        // Periods of a vertical visibility (1SM VV007: IFR, the sky obscured at 700 ft).
        {"CYEG",
         "TAF CYEG 131438Z 1315/1412 34008KT 6SM -SN SCT007 OVC015 TEMPO 1315/1318 1SM -SN VV007 FM131800 35007KT "
         "6SM -SN SCT008 OVC025 TEMPO 1318/1322 2SM -SN VV008 FM132200 01007KT P6SM -SN FEW020 BKN040 FM140300 "
         "VRB03KT P6SM BKN020 RMK NXT FCST BY 131800Z",
         2018, 9, "2018-09-13T14:38:00Z", "1315", "1412",
         {{"", "1315", "1318", "", "340 8", "6", "SCT007 OVC015"},
          {"TEMPO", "1315", "1318", "", "", "1", "VV007"},
          {"FM", "1318", "1322", "", "350 7", "6", "SCT008 OVC025"},
          {"TEMPO", "1318", "1322", "", "", "2", "VV008"},
          {"FM", "1322", "1403", "", "010 7", "6+", "FEW020 BKN040"},
          {"FM", "1403", "1412", "", "VRB 3", "6+", "BKN020"}}},
    };
    return all;
}

// Real observations of the service's cache (27 January 2025) in its XML
// shape, made again at another station and time: the raw text after the time
// group, and the elements that follow the observation time.
struct Observation {
    const char* rest;
    const char* elements;
};

const Observation snowAndFreezingFog{  // KCIU
    "AUTO 31014KT 1/4SM SN FZFG BKN016 OVC024 M02/M03 A2929 RMK AO2 P0000 FZRANO",
    "<latitude>46.2531</latitude><longitude>-84.4773</longitude><temp_c>-2</temp_c><dewpoint_c>-3</dewpoint_c>"
    "<wind_dir_degrees>310</wind_dir_degrees><wind_speed_kt>14</wind_speed_kt>"
    "<visibility_statute_mi>0.25</visibility_statute_mi><altim_in_hg>29.29</altim_in_hg>"
    "<quality_control_flags><auto>TRUE</auto><auto_station>TRUE</auto_station>"
    "<freezing_rain_sensor_off>TRUE</freezing_rain_sensor_off></quality_control_flags>"
    "<wx_string>SN FZFG</wx_string><sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"1600\" />"
    "<sky_condition sky_cover=\"OVC\" cloud_base_ft_agl=\"2400\" /><flight_category>LIFR</flight_category>"
    "<precip_in>0.005</precip_in><metar_type>SPECI</metar_type><elevation_m>242</elevation_m>"};

const Observation clearSky{  // KI69
    "AUTO 24013G21KT 10SM CLR 02/M11 A2996 RMK AO1 T00221113",
    "<latitude>39.078</latitude><longitude>-84.21</longitude><temp_c>2.2</temp_c><dewpoint_c>-11.3</dewpoint_c>"
    "<wind_dir_degrees>240</wind_dir_degrees><wind_speed_kt>13</wind_speed_kt><wind_gust_kt>21</wind_gust_kt>"
    "<visibility_statute_mi>10+</visibility_statute_mi><altim_in_hg>29.96</altim_in_hg>"
    "<quality_control_flags><auto>TRUE</auto><auto_station>TRUE</auto_station></quality_control_flags>"
    "<sky_condition sky_cover=\"CLR\" /><flight_category>VFR</flight_category><metar_type>METAR</metar_type>"
    "<elevation_m>238</elevation_m>"};

// A time as the report groups and --at write it: "091456" (day, hour, minute).
std::string dayHourMinute(double time) {
    return iso(time).substr(8, 2) + iso(time).substr(11, 2) + iso(time).substr(14, 2);
}

// The METAR answer of the station observed at the time.
std::string metarXmlOf(const char* station, double time, const Observation& observed) {
    return std::string("<response><data num_results=\"1\"><METAR>") +
           element("raw_text", std::string(station) + " " + dayHourMinute(time) + "Z " + observed.rest) +
           element("station_id", station) + element("observation_time", iso(time)) + observed.elements +
           "</METAR></data></response>";
}

// One period's heading line as the decoded view writes it.
struct Heading {
    double end = 0;
    std::string category;  // "" when the heading names none
    bool now = false;  // a base period marked as in force now
};

// The periods' heading lines of a decoded screen (Zulu times, of the forecast's year).
std::vector<Heading> headingsOf(const Forecast& f, const std::string& screen) {
    static const Regex heading(
        R"(^  \d\d-\d\d \d\d:\d\dZ until (\d\d)-(\d\d) (\d\d):(\d\d)Z(  (VFR|MVFR|IFR|LIFR)\b)?)");
    std::vector<Heading> found;
    for (const std::string& line : Strings::Lines(ConsoleOut::StripColors(screen))) {
        RegexMatch m;
        if (!heading.Search(line, m)) continue;
        found.push_back({TimeTools::CivilToUnix(f.year, std::stoi(m.Group(1)), std::stoi(m.Group(2)),
                                                std::stoi(m.Group(3)), std::stoi(m.Group(4)), 0),
                         m.Group(6), Strings::ContainsNoCase(line, "<- now") && !Strings::ContainsNoCase(line, "(TEMPO") &&
                                         !Strings::ContainsNoCase(line, "(PROB")});
    }
    return found;
}

// The lowest category among the listed periods not ended by the time; "" when none has one.
std::string lowestListed(const std::vector<Heading>& headings, double time) {
    std::string lowest;
    for (const Heading& h : headings)
        if (h.end > time && !h.category.empty() &&
            (lowest.empty() || WeatherDecode::CategoryRank(h.category) > WeatherDecode::CategoryRank(lowest)))
            lowest = h.category;
    return lowest;
}

// The category named after the text ("Lowest in the forecast: IFR from ..." gives IFR); "" when absent.
std::string namedAfter(const std::string& screen, const std::string& text) {
    const std::size_t at = screen.find(text);
    if (at == std::string::npos) return "";
    const std::size_t from = at + text.size();
    return screen.substr(from, screen.find(' ', from) - from);
}

// The category of a decoded category line ("Flight category now: IFR." gives IFR); "" when it names none.
std::string categoryAfter(const std::string& screen, const std::string& opening) {
    const std::size_t at = screen.find(opening);
    if (at == std::string::npos) return "";
    const std::size_t colon = screen.find(": ", at);
    const std::size_t end = screen.find_first_of(".\n", colon);
    const std::string category = screen.substr(colon + 2, end - colon - 2);
    return category == "not given" ? "" : category;
}

// Header lines of base periods carrying the marker.
int baseMarked(const std::string& screen, const std::string& marker) {
    int count = 0;
    for (const std::string& line : Strings::Lines(screen))
        if (Strings::ContainsNoCase(line, marker) && !Strings::ContainsNoCase(line, "(TEMPO") && !Strings::ContainsNoCase(line, "(PROB"))
            ++count;
    return count;
}

// Header lines of any period carrying the marker.
int marked(const std::string& screen, const std::string& marker) {
    int count = 0;
    for (const std::string& line : Strings::Lines(screen)) count += Strings::ContainsNoCase(line, marker);
    return count;
}

class TafAgreement : public NetTest {
protected:
    ShellTest::DataHome home;

    void SetUp() override {
        NetTest::SetUp();
        home.Home().WriteFile(".local/share/Quillwing/prefs.txt", "time=zulu\nunits=us\n");
        Prefs::ForgetForTests();
        ASSERT_TRUE(ShellTest::OpenDatabase());
    }
    void TearDown() override {
        Prefs::ForgetForTests();
        NetTest::TearDown();
    }

    // A cell of the summary of the forecast at the time, by its heading and the next one.
    std::string SummaryCell(const Forecast& f, const char* heading, const char* next) {
        services.Route(std::string("https://aviationweather.gov/api/data/taf?format=json&ids=") + f.station,
                       {FakeServices::Reply(200, jsonOf(f))});
        ResetWebAccess();
        const std::vector<std::string> lines =
            Strings::Lines(ConsoleOut::StripColors(Printed([&] { tafCommand::PrintSummary({f.station}); })));
        const std::size_t from = lines.empty() ? std::string::npos : lines[0].find(heading);
        if (lines.size() < 2 || from == std::string::npos) return Strings::Join(lines, "\n");
        const std::size_t to = lines[0].find(next);
        return from >= lines[1].size() ? "" : Strings::Trim(lines[1].substr(from, to - from));
    }
    // The CAT NOW cell of the summary of the forecast at the time.
    std::string CategoryNow(const Forecast& f) { return SummaryCell(f, "CAT NOW", "WIND NOW"); }
    // The LOWEST IN FORECAST cell of the summary of the forecast at the time.
    std::string LowestCell(const Forecast& f) { return SummaryCell(f, "LOWEST", "\n"); }

    // The now-line and the summary name the lowest category that the decoded
    // view lists among the periods not ended, and never claim better.
    void ExpectLowestListed(const Forecast& f, double time, const std::string& decoded) {
        const std::string when = std::string(f.station) + " at " + TimeTools::ZuluText(time);
        const std::string screen = ConsoleOut::StripColors(decoded);
        const std::string lowest = lowestListed(headingsOf(f, decoded), time);
        const std::string current = categoryAfter(screen, "Flight category now");
        const std::string named = screen.find("Lowest in the forecast: ") != std::string::npos
                                      ? namedAfter(screen, "Lowest in the forecast: ")
                                      : namedAfter(screen, "Lowest flight category in the forecast: ");
        const bool noLower = Strings::ContainsNoCase(screen, "throughout the forecast") ||
                             Strings::ContainsNoCase(screen, "Nothing lower is forecast");
        if (lowest.empty()) {
            EXPECT_FALSE(noLower || !named.empty()) << when << "\n" << screen;
        } else if (noLower) {
            // Nothing below the category now, or below VFR before the forecast begins.
            EXPECT_LE(WeatherDecode::CategoryRank(lowest), WeatherDecode::CategoryRank(current)) << when << "\n" << screen;
        } else {
            EXPECT_EQ(named, lowest) << when << "\n" << screen;
        }
        const std::string cell = LowestCell(f);
        if (lowest.empty()) EXPECT_EQ(cell, "") << when;
        else if (cell == "same as now") EXPECT_EQ(CategoryNow(f), lowest) << when;
        else EXPECT_EQ(cell.substr(0, cell.find(' ')), lowest) << when << ": " << cell;
    }

    // What the program prints, run whole at the instant, for the decoded
    // forecast, the decoded forecast at that instant, the summary and the
    // decoded report observed then; the service answers with the forecast in
    // both shapes.
    std::vector<std::string> ProgramViews(const Forecast& f, const char* now, const Observation& observed) {
        return ProgramViews(f.station, xmlOf(f), jsonOf(f), now, observed);
    }
    // The same for an answer of the station given in both shapes.
    std::vector<std::string> ProgramViews(const char* id, const std::string& xml, const std::string& json,
                                          const char* now, const Observation& observed) {
        ProgramSession::Home program("color=off\nunits=us\ntime=zulu\n");
        Sqlite::Database database;
        std::string error;
        EXPECT_TRUE(database.Open(program.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        database.Exec(std::string("INSERT INTO Stations(station_id, latitude, longitude, site, country) VALUES ('") +
                      id + "', 45, -80, 'Test Field', 'US')");
        const std::string station = id;
        const double at = TimeTools::IsoToUnix(now);
        services.Route("https://aviationweather.gov/api/data/taf?ids=" + station + "&format=xml",
                       {FakeServices::Reply(200, xml)});
        services.Route("https://aviationweather.gov/api/data/taf?format=json&ids=" + station,
                       {FakeServices::Reply(200, json)});
        services.Route("https://aviationweather.gov/api/data/metar?ids=" + station + "&format=xml&taf=true&hours=0",
                       {FakeServices::Reply(200, metarXmlOf(id, at, observed))});
        const std::string atTime = dayHourMinute(at).insert(2, "/");
        return ProgramSession::RunLines(program,
                                        "taf -d " + station + "\ntaf -d " + station + " --at " + atTime +
                                            "\ntaf --summary " + station + "\nmetar -d " + station + "\n",
                                        services, {{"QUILLWING_NOW", now}})
            .commands;
    }

    // The decoded view of the forecast, at now or (with at) at that time.
    static std::string Decoded(const Forecast& f, double at = 0) {
        const Xml::Document document = Xml::Document::Parse(xmlOf(f));
        tafCommand::CommandState run;
        run.TAFShowDecoded = true;
        if (at > 0) {
            run.TAFAtGiven = true;
            run.TAFAtStart = run.TAFAtEnd = at;
            run.TAFAtDescription = "at " + TimeTools::ZuluText(at);
        }
        return Printed([&] { tafCommand::PrintTAF(run, Xml::Descendants(document.Root(), "TAF").front()); });
    }
};

TEST_F(TafAgreement, EveryViewGivesTheCategoryInForceEveryHalfHour) {
    for (const Forecast& f : forecasts()) {
        if (f.groups.empty() || DataNotes::IsCancelledForecast(f.raw) || DataNotes::IsNilReport(f.raw)) continue;
        const double validFrom = timeOf(f, f.validFrom), validTo = timeOf(f, f.validTo);
        const Xml::Document document = Xml::Document::Parse(xmlOf(f));
        const _xmlNode* taf = Xml::Descendants(document.Root(), "TAF").front();
        for (double t = validFrom - 3600; t <= validTo + 3600; t += 1800) {
            DecodeTest::NowScope now(t);
            const std::string when = std::string(f.station) + " at " + TimeTools::ZuluText(t);
            const std::string decoded = Decoded(f);
            const std::string current = categoryAfter(decoded, "Flight category now");
            const std::string summary = CategoryNow(f);
            EXPECT_EQ(summary, t > validTo ? "expired" : current) << when;
            EXPECT_LE(baseMarked(decoded, "<- now"), 1) << when;
            ExpectLowestListed(f, t, decoded);
            if (t < validFrom || t >= validTo) {
                // Outside the validity no period is in force, in any view.
                EXPECT_EQ(current, "") << when << "\n" << decoded;
                EXPECT_EQ(marked(decoded, "<- now"), 0) << when << "\n" << decoded;
                EXPECT_EQ(SummaryCell(f, "WIND NOW", "LOWEST"), "") << when;
                continue;
            }
            // The period marked now carries the category of the now-line, or none when it has none.
            std::string marked;
            for (const Heading& h : headingsOf(f, decoded))
                if (h.now) marked = h.category;
            EXPECT_EQ(marked, current) << when << "\n" << decoded;
            const std::string atTime = Decoded(f, t);
            EXPECT_EQ(categoryAfter(atTime, "Flight category at"), current) << when;
            EXPECT_LE(baseMarked(atTime, "<- then"), 1) << when;
            std::string category, conditions, label;
            if (tafCommand::ForecastAt(taf, t, category, conditions, label)) EXPECT_EQ(category, current) << when;
            else EXPECT_EQ(current, "") << when;
        }
    }
}

TEST_F(TafAgreement, ChosenMomentsGiveTheForecastsCategory) {
    struct Case {
        std::size_t forecast;
        const char* now;
        const char* category;
        const char* wind;
    };
    const Case cases[] = {
        {0, "2018-09-12T15:18:00Z", "IFR", "40 deg 10 kt"},  // wind-only BECMG keeps the overcast at 900 ft
        {1, "2018-09-11T23:00:00Z", "VFR", "220 deg 10 kt"},  // cloud-only BECMG keeps the wind
        {2, "2018-09-09T21:30:00Z", "VFR", "320 deg 15G25 kt"},
        {3, "2018-09-15T12:30:00Z", "LIFR", "50 deg 10 kt"},
        {4, "2018-09-14T23:30:00Z", "IFR", "200 deg 12G22 kt"},
        {8, "2026-10-24T20:00:00Z", "MVFR", "60 deg 10 kt"},   // before the backward BECMG window
        {8, "2026-10-25T01:00:00Z", "MVFR", "230 deg 7 kt"},   // once it has changed, as it opens
    };
    for (const Case& c : cases) {
        const Forecast& f = forecasts()[c.forecast];
        DecodeTest::NowScope now(c.now);
        EXPECT_EQ(CategoryNow(f), c.category) << c.now;
        EXPECT_EQ(categoryAfter(Decoded(f), "Flight category now"), c.category) << c.now;
        EXPECT_EQ(categoryAfter(Decoded(f, TimeTools::IsoToUnix(c.now)), "Flight category at"), c.category) << c.now;
        services.Route(std::string("https://aviationweather.gov/api/data/taf?format=json&ids=") + f.station,
                       {FakeServices::Reply(200, jsonOf(f))});
        ResetWebAccess();
        EXPECT_TRUE(Strings::ContainsNoCase(Printed([&] { tafCommand::PrintSummary({f.station}); }), c.wind)) << c.now;
    }
}

// The categories of the decoded view's period headings, in order; "-" for a period without one.
std::string listingOf(const Forecast& f, const std::string& decoded) {
    std::vector<std::string> categories;
    for (const Heading& h : headingsOf(f, decoded)) categories.push_back(h.category.empty() ? "-" : h.category);
    return Strings::Join(categories, " ");
}

TEST_F(TafAgreement, EveryViewNamesTheLowestListedPeriodAndNoCategoryNotForecast) {
    struct Case {
        std::size_t forecast;
        const char* now;
        const char* nowLine;
        const char* listing;   // the categories of the periods listed
        const char* catNow;    // the summary's cells
        const char* windNow;
        const char* lowest;
        const char* atLine;    // the --at line's ending
        const char* forecastAt;  // the category an observation is judged by; "" for none
        const Observation* observed;  // a report made at the moment, in metar -d
        const char* tafLine;   // metar -d's TAF line and verdict; "" for none
    };
    const Case cases[] = {
        {9, "2023-10-26T21:30:00Z", "  Flight category now: MVFR. Lowest in the forecast: IFR from 10-26 23:00Z.",
         "MVFR IFR", "MVFR", "340 deg 11 kt", "IFR from 10-26 23:00Z", ": MVFR.", "MVFR", &clearSky,
         "  TAF:       MVFR forecast (winds 340 deg at 11 kt, vis 6.2 sm, ceiling 2,000 ft)\n"
         "             Conditions are better than forecast.\n"},
        {10, "2023-08-22T12:00:00Z", "  Flight category now: VFR. Lowest in the forecast: MVFR from 08-22 18:00Z.",
         "VFR MVFR", "VFR", "240 deg 10 kt", "MVFR from 08-22 18:00Z", ": VFR.", "VFR", nullptr, ""},
        {11, "2025-11-09T13:00:00Z", "  Flight category now: VFR. Lowest in the forecast: LIFR from 11-09 14:00Z.",
         "VFR VFR VFR LIFR", "VFR", "270 deg 6 kt", "LIFR from 11-09 14:00Z", ": VFR.", "VFR", nullptr, ""},
        // Once its written start has passed, the out-of-order period is still to be reckoned with.
        {11, "2025-11-09T15:00:00Z", "  Flight category now: VFR. Lowest in the forecast: LIFR from 11-09 14:00Z.",
         "VFR VFR VFR LIFR", "VFR", "270 deg 6 kt", "LIFR from 11-09 15:00Z", ": VFR.", "VFR", &snowAndFreezingFog,
         "  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)\n"
         "             Conditions are worse than forecast.\n"},
        // Where the answer ends the base period at 14:00Z no period is in force until 18:00Z:
        // no view judges by the base period that has ended.
        {17, "2025-11-09T14:56:00Z", "  Lowest flight category in the forecast: LIFR from 11-09 14:00Z.",
         "VFR VFR VFR LIFR", "", "", "LIFR from 11-09 14:56Z", ": not given.", "", &snowAndFreezingFog, ""},
        {17, "2025-11-09T13:00:00Z", "  Flight category now: VFR. Lowest in the forecast: LIFR from 11-09 14:00Z.",
         "VFR VFR VFR LIFR", "VFR", "270 deg 6 kt", "LIFR from 11-09 14:00Z", ": VFR.", "VFR", &snowAndFreezingFog,
         "  TAF:       VFR forecast (winds 270 deg at 6 kt, vis 6+ sm, no ceiling)\n"
         "             Conditions are worse than forecast.\n"},
        // Neither visibility nor sky, or a wind only, or a forecast not given: no category, in words.
        {12, "2023-09-22T20:00:00Z", "  Flight category now: not given.", "-", "", "", "", ": not given.", "",
         &clearSky, ""},
        {13, "2023-09-22T20:00:00Z", "  Flight category now: not given.", "-", "", "90 deg 5 kt", "", ": not given.",
         "", nullptr, ""},
        {16, "2019-01-11T21:00:00Z", "  Flight category now: not given.", "-", "", "", "", ": not given.", "",
         &clearSky, ""},
        // Before a forecast begins nothing is in force now: no category is claimed
        // for now, with a category to come or without one.
        {16, "2019-01-11T19:45:00Z", "  ", "-", "", "", "", "", "", nullptr, ""},
        {12, "2023-09-22T17:30:00Z", "  ", "-", "", "", "", "", "", nullptr, ""},
        {15, "2025-11-09T11:30:00Z", "  Lowest flight category in the forecast: MVFR from 11-09 18:00Z.", "- MVFR",
         "", "", "MVFR from 11-09 18:00Z", "", "", nullptr, ""},
        // A visibility without a sky group gives no category; the later period with both does.
        // metar -d still shows the wind and visibility it gives, with nothing to judge the report by.
        {15, "2025-11-09T13:00:00Z", "  Lowest flight category in the forecast: MVFR from 11-09 18:00Z.", "- MVFR",
         "", "270 deg 10 kt", "MVFR from 11-09 18:00Z", ": not given.", "", &clearSky,
         "  TAF:       forecast (winds 270 deg at 10 kt, vis 6+ sm)\n"},
        {15, "2025-11-09T14:53:00Z", "  Lowest flight category in the forecast: MVFR from 11-09 18:00Z.", "- MVFR",
         "", "270 deg 10 kt", "MVFR from 11-09 18:00Z", ": not given.", "", &snowAndFreezingFog,
         "  TAF:       forecast (winds 270 deg at 10 kt, vis 6+ sm)\n"},
        {15, "2025-11-09T19:00:00Z", "  Flight category now: MVFR. Nothing lower is forecast.", "- MVFR", "MVFR",
         "300 deg 12 kt", "same as now", ": MVFR.", "MVFR", &clearSky,
         "  TAF:       MVFR forecast (winds 300 deg at 12 kt, vis 6+ sm, ceiling 2,000 ft)\n"
         "             Conditions are better than forecast.\n"},
    };
    for (const Case& c : cases) {
        const Forecast& f = forecasts()[c.forecast];
        const std::string when = std::string(f.station) + " at " + c.now;
        DecodeTest::NowScope now(c.now);
        const std::string decoded = ConsoleOut::StripColors(Decoded(f));
        const std::vector<std::string> lines = Strings::Lines(decoded);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.nowLine), lines.end()) << when << "\n" << decoded;
        EXPECT_EQ(listingOf(f, decoded), c.listing) << when << "\n" << decoded;
        if (TimeTools::IsoToUnix(c.now) < timeOf(f, f.validFrom)) {
            EXPECT_FALSE(Strings::ContainsNoCase(decoded, "Flight category now")) << when << "\n" << decoded;
        }
        if (std::string(c.listing).find_first_not_of("- ") == std::string::npos) {
            EXPECT_FALSE(Strings::ContainsNoCase(decoded, "VFR") || Strings::ContainsNoCase(decoded, "IFR") ||
                         Strings::ContainsNoCase(decoded, "throughout"))
                << when << "\n" << decoded;
        }
        EXPECT_EQ(CategoryNow(f), c.catNow) << when;
        EXPECT_EQ(SummaryCell(f, "WIND NOW", "LOWEST"), c.windNow) << when;
        EXPECT_EQ(LowestCell(f), c.lowest) << when;
        const double at = TimeTools::IsoToUnix(c.now);
        if (*c.atLine) {
            EXPECT_TRUE(Strings::ContainsNoCase(ConsoleOut::StripColors(Decoded(f, at)),
                                                "Flight category at " + TimeTools::ZuluText(at) + c.atLine))
                << when;
        }
        const Xml::Document document = Xml::Document::Parse(xmlOf(f));
        std::string category, conditions, label;
        const bool judged =
            tafCommand::ForecastAt(Xml::Descendants(document.Root(), "TAF").front(), at, category, conditions, label);
        EXPECT_EQ(judged ? category : "", c.forecastAt) << when;
        if (c.observed == nullptr) continue;
        // The whole program at the same moment: the now-line, --at and metar -d's TAF line agree.
        const std::string summary = Printed([&] { tafCommand::PrintSummary({f.station}); });
        const std::vector<std::string> views = ProgramViews(f, c.now, *c.observed);
        auto holds = [](const std::string& text, const std::string& part) {
            return text.find(part) != std::string::npos;
        };
        ASSERT_EQ(views.size(), 4u) << when;
        EXPECT_TRUE(holds(views[0], std::string(c.nowLine) + "\n")) << when << "\n" << views[0];
        EXPECT_TRUE(holds(views[1], "Flight category at " + TimeTools::ZuluText(at) + c.atLine))
            << when << "\n" << views[1];
        EXPECT_TRUE(holds(views[2], summary)) << when << "\n" << views[2] << "\n" << summary;
        EXPECT_TRUE(holds(views[3], "  Category:")) << when << "\n" << views[3];
        if (*c.tafLine) {
            EXPECT_TRUE(holds(views[3], c.tafLine)) << when << "\n" << views[3];
            // A forecast without a category judges no report.
            if (!*c.forecastAt) {
                EXPECT_FALSE(holds(views[3], "Conditions are")) << when << "\n" << views[3];
            }
        } else {
            EXPECT_FALSE(holds(views[3], "TAF:") || holds(views[3], "forecast.")) << when << "\n" << views[3];
        }
    }
}

// A real SPECI of CYBW (20 March 2026) with a vertical visibility of 200 ft,
// in the newer shape: the obscured layer at its height, vert_vis_ft in hundreds.
const Observation obscuredAt200{
    "AUTO 15006KT 1SM R35/2800V4000FT/ -RA BR VV002 00/00 A2978 RMK VIS VRB 1/4-2 1/2 ICE PAST HR PRESFR SLP131",
    "<latitude>51.108</latitude><longitude>-114.382</longitude><temp_c>0</temp_c><dewpoint_c>0</dewpoint_c>"
    "<wind_dir_degrees>150</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt>"
    "<visibility_statute_mi>1</visibility_statute_mi><altim_in_hg>29.78</altim_in_hg>"
    "<sea_level_pressure_mb>1013.1</sea_level_pressure_mb>"
    "<quality_control_flags><auto>TRUE</auto></quality_control_flags><wx_string>-RA BR</wx_string>"
    "<sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"200\" /><flight_category>LIFR</flight_category>"
    "<vert_vis_ft>2</vert_vis_ft><metar_type>SPECI</metar_type><elevation_m>1197</elevation_m>"};

// The first two periods of the real CYXJ forecast of 15 November 2026 (all
// that its quotation held), its answer in the XML and JSON shapes with the
// first period's sky as sent: the vertical visibility alone (in hundreds of
// feet) or beside an obscured layer at 0 ft.
const char* const cyxjRaw = "TAF CYXJ 151840Z 1519/1607 11005KT 1/4SM FZFG VV002 TEMPO 1519/1521 1SM BR SCT002";

std::string cyxjXml(const std::string& firstSky) {
    return std::string("<response><data num_results=\"1\"><TAF><raw_text>") + cyxjRaw +
           "</raw_text><station_id>CYXJ</station_id><issue_time>2026-11-15T18:40:00Z</issue_time>"
           "<bulletin_time>2026-11-15T18:40:00Z</bulletin_time><valid_time_from>2026-11-15T19:00:00Z</valid_time_from>"
           "<valid_time_to>2026-11-16T07:00:00Z</valid_time_to><latitude>56.24</latitude>"
           "<longitude>-120.74</longitude><elevation_m>695.0</elevation_m>"
           "<forecast><fcst_time_from>2026-11-15T19:00:00Z</fcst_time_from>"
           "<fcst_time_to>2026-11-15T21:00:00Z</fcst_time_to><wind_dir_degrees>110</wind_dir_degrees>"
           "<wind_speed_kt>5</wind_speed_kt><visibility_statute_mi>0.25</visibility_statute_mi>"
           "<wx_string>FZFG</wx_string>" +
           firstSky +
           "<vert_vis_ft>2</vert_vis_ft></forecast>"
           "<forecast><fcst_time_from>2026-11-15T19:00:00Z</fcst_time_from>"
           "<fcst_time_to>2026-11-15T21:00:00Z</fcst_time_to><change_indicator>TEMPO</change_indicator>"
           "<visibility_statute_mi>1.0</visibility_statute_mi><wx_string>BR</wx_string>"
           "<sky_condition sky_cover=\"SCT\" cloud_base_ft_agl=\"200\" /></forecast></TAF></data></response>";
}

std::string cyxjJson(const std::string& firstClouds) {
    return std::string(R"([{"icaoId":"CYXJ","dbPopTime":"2026-11-15T18:43:07.514Z","bulletinTime":"2026-11-15T18:40:00.000Z",)"
                       R"("issueTime":"2026-11-15T18:40:00.000Z","validTimeFrom":1794769200,"validTimeTo":1794812400,"rawTAF":")") +
           cyxjRaw +
           R"(","mostRecent":1,"remarks":"","lat":56.238,"lon":-120.74,"elev":695,"prior":5,"name":"Fort St John Arpt, BC, CA",)"
           R"("fcsts":[{"timeFrom":1794769200,"timeTo":1794776400,"timeBec":null,"fcstChange":null,"probability":null,)"
           R"("wdir":110,"wspd":5,"wgst":null,"wshearHgt":null,"wshearDir":null,"wshearSpd":null,"visib":0.25,"altim":null,)"
           R"("vertVis":2,"wxString":"FZFG","notDecoded":null,"clouds":)" +
           firstClouds +
           R"(,"icgTurb":[],"temp":[]},{"timeFrom":1794769200,"timeTo":1794776400,"timeBec":null,"fcstChange":"TEMPO",)"
           R"("probability":null,"wdir":null,"wspd":null,"wgst":null,"wshearHgt":null,"wshearDir":null,"wshearSpd":null,)"
           R"("visib":1,"altim":null,"vertVis":null,"wxString":"BR","notDecoded":null,)"
           R"("clouds":[{"cover":"SCT","base":200,"type":null}],"icgTurb":[],"temp":[]}]}])";
}

// A visibility of 1/4 SM is LIFR whatever the sky: the period has its
// category without a sky member, and its VV002 places an obscured layer at
// 200 ft whatever the members say; no view takes the 1SM TEMPO for worse.
TEST_F(TafAgreement, ALowVisibilityAloneAndAPeriodsOwnVerticalVisibility) {
    struct Case {
        const char* shape;
        std::string xmlSky;
        std::string jsonClouds;
        const char* clouds;   // the first period's Clouds line in the decoded view; "" for none
        const char* tafLine;  // metar -d's TAF line and verdict
    };
    const Case cases[] = {
        {"the vertical visibility alone", "", "[]", "",
         "  TAF:       LIFR forecast (winds 110 deg at 5 kt, vis 0.25 sm)\n"
         "             Conditions are as forecast.\n"},
        {"beside an obscured layer at 0 ft", "<sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"0\" />",
         R"([{"cover":"OVX","base":0,"type":null}])", "      Clouds:    Sky obscured at 200 agl\n",
         "  TAF:       LIFR forecast (winds 110 deg at 5 kt, vis 0.25 sm, ceiling 200 ft)\n"
         "             Conditions are as forecast.\n"},
    };
    const char* now = "2026-11-15T19:30:00Z";
    for (const Case& c : cases) {
        const std::vector<std::string> views =
            ProgramViews("CYXJ", cyxjXml(c.xmlSky), cyxjJson(c.jsonClouds), now, obscuredAt200);
        ASSERT_EQ(views.size(), 4u) << c.shape;
        const std::string& decoded = views[0];
        EXPECT_NE(decoded.find("  Flight category now: LIFR. Nothing lower is forecast.\n"), std::string::npos)
            << c.shape << "\n" << decoded;
        const std::size_t first = decoded.find("  11-15 19:00Z until 11-15 21:00Z  LIFR  <- now\n");
        ASSERT_NE(first, std::string::npos) << c.shape << "\n" << decoded;
        const std::size_t tempo = decoded.find("  11-15 19:00Z until 11-15 21:00Z  IFR   (TEMPO)  <- now\n");
        ASSERT_NE(tempo, std::string::npos) << c.shape << "\n" << decoded;
        const std::string firstPeriod = decoded.substr(first, tempo - first);
        EXPECT_EQ(firstPeriod.find("Clouds:") == std::string::npos, !*c.clouds) << c.shape << "\n" << firstPeriod;
        if (*c.clouds) {
            EXPECT_NE(firstPeriod.find(c.clouds), std::string::npos) << c.shape << "\n" << firstPeriod;
        }
        EXPECT_NE(views[1].find("Flight category at 11-15 19:30Z: LIFR.\n"), std::string::npos)
            << c.shape << "\n" << views[1];
        EXPECT_NE(views[2].find("CYXJ         50 min  LIFR     110 deg 5 kt  same as now\n"), std::string::npos)
            << c.shape << "\n" << views[2];
        EXPECT_NE(views[3].find(c.tafLine), std::string::npos) << c.shape << "\n" << views[3];
        EXPECT_EQ(views[3].find("possibly"), std::string::npos) << c.shape << "\n" << views[3];
    }
}

// The KSPI forecast of 14 November 2026 (a real text with its base period
// changed and an Australian INTER added), answered in
// the shapes of the CYXJ answer above: each obscured layer at 0 ft with the
// vertical visibility beside it, in feet or in hundreds of feet, and the
// INTER listed as a period of its own or not at all.
const char* const kspiRaw = "TAF KSPI 141120Z 1412/1512 18005KT 3SM BR VV004 TEMPO 1412/1414 1/2SM FG VV002 "
                            "FM141500 20009KT P6SM SCT025 INTER 1412/1512 5000 SHRA";

// The vertical visibilities of the base period (VV004) and the TEMPO (VV002) as the members give them.
struct VerticalVisibilities {
    const char* base;
    const char* tempo;
};
const VerticalVisibilities inFeet{"400", "200"};
const VerticalVisibilities inHundreds{"4", "2"};

std::string kspiXml(const VerticalVisibilities& vv, bool interListed) {
    auto times = [](const char* from, const char* to) {
        return std::string("<fcst_time_from>2026-11-14T") + from + ":00:00Z</fcst_time_from><fcst_time_to>2026-11-" +
               to + ":00:00Z</fcst_time_to>";
    };
    const std::string obscured = "<sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"0\" />";
    return std::string("<response><data num_results=\"1\"><TAF><raw_text>") + kspiRaw +
           "</raw_text><station_id>KSPI</station_id><issue_time>2026-11-14T11:20:00Z</issue_time>"
           "<bulletin_time>2026-11-14T11:20:00Z</bulletin_time><valid_time_from>2026-11-14T12:00:00Z</valid_time_from>"
           "<valid_time_to>2026-11-15T12:00:00Z</valid_time_to><latitude>39.844</latitude>"
           "<longitude>-89.678</longitude><elevation_m>182.0</elevation_m>"
           "<forecast>" + times("12", "14T15") + "<wind_dir_degrees>180</wind_dir_degrees><wind_speed_kt>5</wind_speed_kt>"
           "<visibility_statute_mi>3.0</visibility_statute_mi><wx_string>BR</wx_string>" + obscured +
           "<vert_vis_ft>" + vv.base + "</vert_vis_ft></forecast>"
           "<forecast>" + times("12", "14T14") + "<change_indicator>TEMPO</change_indicator>"
           "<visibility_statute_mi>0.5</visibility_statute_mi><wx_string>FG</wx_string>" + obscured +
           "<vert_vis_ft>" + vv.tempo + "</vert_vis_ft></forecast>"
           "<forecast>" + times("15", "15T12") + "<change_indicator>FM</change_indicator>"
           "<wind_dir_degrees>200</wind_dir_degrees><wind_speed_kt>9</wind_speed_kt>"
           "<visibility_statute_mi>6.21</visibility_statute_mi>"
           "<sky_condition sky_cover=\"SCT\" cloud_base_ft_agl=\"2500\" /></forecast>" +
           (interListed ? "<forecast>" + times("12", "15T12") + "<change_indicator>INTER</change_indicator>"
                          "<visibility_statute_mi>3.11</visibility_statute_mi><wx_string>SHRA</wx_string></forecast>"
                        : "") +
           "</TAF></data></response>";
}

std::string kspiJson(const VerticalVisibilities& vv, bool interListed) {
    auto period = [](const char* from, const char* to, const char* change, const std::string& rest) {
        return std::string(R"({"timeFrom":)") + from + R"(,"timeTo":)" + to + R"(,"timeBec":null,"fcstChange":)" +
               change + R"(,"probability":null,)" + rest + R"(,"icgTurb":[],"temp":[]})";
    };
    const char* obscured = R"("clouds":[{"cover":"OVX","base":0,"type":null}])";
    std::vector<std::string> periods = {
        period("1794657600", "1794668400", "null",
               std::string(R"("wdir":180,"wspd":5,"wgst":null,"visib":3,"vertVis":)") + vv.base +
                   R"(,"wxString":"BR",)" + obscured),
        period("1794657600", "1794664800", R"("TEMPO")",
               std::string(R"("wdir":null,"wspd":null,"wgst":null,"visib":0.5,"vertVis":)") + vv.tempo +
                   R"(,"wxString":"FG",)" + obscured),
        period("1794668400", "1794744000", R"("FM")",
               R"("wdir":200,"wspd":9,"wgst":null,"visib":"6+","vertVis":null,"wxString":null,)"
               R"("clouds":[{"cover":"SCT","base":2500,"type":null}])"),
    };
    if (interListed)
        periods.push_back(period("1794657600", "1794744000", R"("INTER")",
                                 R"("wdir":null,"wspd":null,"wgst":null,"visib":3.11,"vertVis":null,)"
                                 R"("wxString":"SHRA","clouds":[])"));
    return std::string(R"([{"icaoId":"KSPI","dbPopTime":"2026-11-14T11:23:07.514Z","bulletinTime":"2026-11-14T11:20:00.000Z",)"
                       R"("issueTime":"2026-11-14T11:20:00.000Z","validTimeFrom":1794657600,"validTimeTo":1794744000,"rawTAF":")") +
           kspiRaw +
           R"(","mostRecent":1,"remarks":"","lat":39.844,"lon":-89.678,"elev":182,"prior":5,)"
           R"("name":"Springfield/Capital Arpt, IL, US","fcsts":[)" +
           Strings::Join(periods, ",") + "]}]";
}

// VV004 is 400 ft, LIFR, in every view: the text pairs with an answer that
// lists the INTER, and where it does not (an answer without it) every view
// reads the members in feet or in hundreds as the same height.
TEST_F(TafAgreement, AnInterBesideAVerticalVisibilityIsOneHeightAndOneCategoryInEveryView) {
    struct Case {
        const char* name;
        VerticalVisibilities xml, json;
        bool interListed;
    };
    const Case cases[] = {
        {"paired, feet", inFeet, inFeet, true},
        {"paired, hundreds", inHundreds, inHundreds, true},
        {"paired, XML in feet and JSON in hundreds", inFeet, inHundreds, true},
        {"paired, XML in hundreds and JSON in feet", inHundreds, inFeet, true},
        {"unpaired, feet", inFeet, inFeet, false},
        {"unpaired, hundreds", inHundreds, inHundreds, false},
        {"unpaired, XML in feet and JSON in hundreds", inFeet, inHundreds, false},
        {"unpaired, XML in hundreds and JSON in feet", inHundreds, inFeet, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> views = ProgramViews("KSPI", kspiXml(c.xml, c.interListed),
                                                            kspiJson(c.json, c.interListed), "2026-11-14T13:00:00Z",
                                                            obscuredAt200);
        ASSERT_EQ(views.size(), 4u) << c.name;
        const std::string& decoded = views[0];
        EXPECT_NE(decoded.find("  Flight category now: LIFR."), std::string::npos) << c.name << "\n" << decoded;
        const std::size_t base = decoded.find("  11-14 12:00Z until 11-14 15:00Z  LIFR  <- now\n");
        const std::size_t tempo = decoded.find("  11-14 12:00Z until 11-14 14:00Z  LIFR  (TEMPO)  <- now\n");
        ASSERT_NE(base, std::string::npos) << c.name << "\n" << decoded;
        ASSERT_NE(tempo, std::string::npos) << c.name << "\n" << decoded;
        EXPECT_NE(decoded.substr(base, tempo - base).find("Clouds:    Sky obscured at 400 agl\n"), std::string::npos)
            << c.name << "\n" << decoded;
        EXPECT_NE(decoded.find("Clouds:    Sky obscured at 200 agl\n", tempo), std::string::npos)
            << c.name << "\n" << decoded;
        EXPECT_EQ(decoded.find("Sky obscured at 4 agl"), std::string::npos) << c.name << "\n" << decoded;
        EXPECT_NE(views[1].find("Flight category at 11-14 13:00Z: LIFR."), std::string::npos)
            << c.name << "\n" << views[1];
        EXPECT_NE(views[2].find("KSPI     1 h 40 min  LIFR     180 deg 5 kt  same as now\n"), std::string::npos) << c.name << "\n" << views[2];
        EXPECT_NE(views[3].find("  TAF:       LIFR forecast (winds 180 deg at 5 kt, vis 3 sm, ceiling 400 ft)\n"),
                  std::string::npos)
            << c.name << "\n" << views[3];
    }
}

TEST_F(TafAgreement, ANilForecastWithAValidityGroupForecastsNothingInAnyView) {
    const Forecast& f = forecasts()[14];
    DecodeTest::NowScope now("2024-03-06T19:00:00Z");
    const double at = TimeTools::IsoToUnix("2024-03-06T19:00:00Z");
    tafCommand::CommandState raw;
    const Xml::Document document = Xml::Document::Parse(xmlOf(f));
    const _xmlNode* taf = Xml::Descendants(document.Root(), "TAF").front();
    for (const std::string& screen :
         {Printed([&] { tafCommand::PrintTAF(raw, taf); }), Decoded(f), Decoded(f, at)}) {
        EXPECT_TRUE(Strings::ContainsNoCase(screen, "This station sent no forecast (NIL).")) << screen;
        EXPECT_FALSE(Strings::ContainsNoCase(screen, "Flight category")) << screen;
    }
    EXPECT_EQ(CategoryNow(f), "");
    EXPECT_EQ(SummaryCell(f, "WIND NOW", "LOWEST"), "");
    EXPECT_EQ(LowestCell(f), "");
    std::string category, conditions, label;
    EXPECT_FALSE(tafCommand::ForecastAt(taf, at, category, conditions, label));
}

TEST_F(TafAgreement, ForecastsWithoutPeriodsOrIssueGroupSayWhatTheyAre) {
    struct Case {
        std::size_t forecast;
        const char* now;
        const char* decodedSays;
        const char* summarySays;
    };
    const Case cases[] = {
        {5, "2018-09-09T17:30:00Z", "Issued 30 min ago; valid 09-09 18:00Z to 09-10 18:00Z.", ""},
        {5, "2018-09-09T17:30:00Z", "This forecast is not valid yet (it starts in 30 min).", ""},
        {5, "2018-09-10T19:00:00Z", "THIS FORECAST HAS EXPIRED (it ended 1 h ago).", "expired"},
        {6, "2018-02-28T10:00:00Z", "This forecast was cancelled (CNL).", "cancelled"},
        {7, "2018-09-09T23:10:00Z", "This station sent no forecast (NIL).", ""},
    };
    for (const Case& c : cases) {
        const Forecast& f = forecasts()[c.forecast];
        DecodeTest::NowScope now(c.now);
        const std::string decoded = Decoded(f);
        EXPECT_TRUE(Strings::ContainsNoCase(decoded, c.decodedSays)) << c.now << "\n" << decoded;
        EXPECT_EQ(CategoryNow(f), c.summarySays) << c.now;
    }
    // Past its last period the now-line is two blanks alone: the expiry line above says why.
    {
        DecodeTest::NowScope now("2018-09-10T19:00:00Z");
        const std::string ended = Decoded(forecasts()[5]);
        const std::vector<std::string> lines = Strings::Lines(ended);
        const auto expiry = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return Strings::ContainsNoCase(line, "THIS FORECAST HAS EXPIRED");
        });
        ASSERT_LT(expiry + 2, lines.end()) << ended;
        EXPECT_EQ(*(expiry + 1), "") << ended;
        EXPECT_EQ(*(expiry + 2), "  ") << ended;
    }
    // A cancelled forecast is an amendment: it says so, shows no period and forecasts nothing for an observation.
    DecodeTest::NowScope now("2018-02-28T10:00:00Z");
    const std::string cancelled = Decoded(forecasts()[6]);
    EXPECT_FALSE(Strings::ContainsNoCase(cancelled, "Flight category")) << cancelled;
    EXPECT_TRUE(Strings::ContainsNoCase(cancelled, "  Amended forecast (AMD).")) << cancelled;
    const Xml::Document document = Xml::Document::Parse(xmlOf(forecasts()[6]));
    std::string category, conditions, label;
    EXPECT_FALSE(tafCommand::ForecastAt(Xml::Descendants(document.Root(), "TAF").front(),
                                        TimeTools::IsoToUnix("2018-02-28T10:00:00Z"), category, conditions, label));
}

// Two forecasts of one station from one real answer (KMUI, 4 November 2019,
// which held four): the amendment issued 23:59Z, and the 11:00Z forecast it
// replaced, whose wind has backed to 6 kt by 01:00Z where the newest keeps 12 kt.
const Forecast kmuiNewest{
    "KMUI",
    "TAF AMD KMUI 042359Z 0423/0601 18012KT 9999 FEW140 QNH3022INS BECMG 0503/0504 VRB06KT 9999 FEW180 510052 "
    "QNH3018INS BECMG 0510/0511 VRB06KT 9999 FEW085 QNH3016INS BECMG 0519/0520 27008KT 9999 SCT035 BKN080 620808 "
    "QNH3016INS TX14/0519Z TN03/0512Z LAST NO AMDS AFT 0500 NEXT 0511",
    2019, 11, "2019-11-04T23:59:00Z", "0423", "0601",
    {{"", "0423", "0503", "", "180 12", "6.21", "FEW140"},
     {"BECMG", "0503", "0510", "0504", "0 6", "6.21", "FEW180"},
     {"BECMG", "0510", "0519", "0511", "0 6", "6.21", "FEW085"},
     {"BECMG", "0519", "0601", "0520", "270 8", "6.21", "SCT035 BKN080"}}};
const Forecast kmuiOlder{
    "KMUI",
    "TAF KMUI 041100Z 0411/0517 VRB06KT 9999 FEW100 QNH3029INS BECMG 0416/0417 18012G18KT 9999 FEW110 QNH3021INS "
    "BECMG 0421/0422 18006KT 9999 FEW140 QNH3020INS BECMG 0503/0504 VRB06KT 9999 FEW180 WS020/20030KT QNH3019INS "
    "BECMG 0510/0511 VRB06KT 9999 FEW085 QNH3017INS TX11/0419Z TNM02/0412Z",
    2019, 11, "2019-11-04T11:00:00Z", "0411", "0517",
    {{"", "0411", "0416", "", "0 6", "6.21", "FEW100"},
     {"BECMG", "0416", "0421", "0417", "180 12 18", "6.21", "FEW110"},
     {"BECMG", "0421", "0503", "0422", "180 6", "6.21", "FEW140"},
     {"BECMG", "0503", "0510", "0504", "0 6", "6.21", "FEW180"},
     {"BECMG", "0510", "0517", "0511", "0 6", "6.21", "FEW085"}}};

TEST_F(TafAgreement, EveryViewThatShowsOneForecastOfAStationShowsTheNewest) {
    const char* now = "2019-11-05T01:00:00Z";
    const std::string newestValid = "valid 11-04 23:00Z to 11-06 01:00Z";
    const std::string olderValid = "valid 11-04 11:00Z to 11-05 17:00Z";
    struct Case {
        bool newestFirst;
        const char* newestMark;  // the records' "mostRecent", "" for none
        const char* olderMark;
    };
    // As the service answers, then the other way round; without marks the later issue decides.
    const Case cases[] = {{true, "1", "0"}, {false, "1", "0"}, {false, "", ""}, {true, "", ""}};
    for (const Case& c : cases) {
        const std::string order = std::string(c.newestFirst ? "newest first" : "older first") +
                                  (*c.newestMark ? ", marked" : ", unmarked");
        const std::vector<const Forecast*> answer =
            c.newestFirst ? std::vector<const Forecast*>{&kmuiNewest, &kmuiOlder}
                          : std::vector<const Forecast*>{&kmuiOlder, &kmuiNewest};
        const std::string json = "[" +
                                 (c.newestFirst ? recordOf(kmuiNewest, c.newestMark) + "," + recordOf(kmuiOlder, c.olderMark)
                                                : recordOf(kmuiOlder, c.olderMark) + "," + recordOf(kmuiNewest, c.newestMark)) +
                                 "]";
        DecodeTest::NowScope at(now);
        services.Route("https://aviationweather.gov/api/data/taf?format=json&ids=KMUI", {FakeServices::Reply(200, json)});
        ResetWebAccess();
        const std::string summary = Printed([&] { tafCommand::PrintSummary({"KMUI"}); });
        EXPECT_TRUE(Strings::ContainsNoCase(summary, "180 deg 12 kt")) << order << "\n" << summary;
        if (!*c.newestMark) continue;
        // The whole program: metar -d judges by the newest, taf -d lists both in the answer's order.
        const std::vector<std::string> views = ProgramViews("KMUI", xmlOf(answer), json, now, clearSky);
        ASSERT_EQ(views.size(), 4u) << order;
        EXPECT_NE(views[3].find("  TAF:       VFR forecast (winds 180 deg at 12 kt, vis 6.2 sm, no ceiling)\n"),
                  std::string::npos)
            << order << "\n" << views[3];
        EXPECT_NE(views[2].find("180 deg 12 kt"), std::string::npos) << order << "\n" << views[2];
        const std::size_t newest = views[0].find(newestValid), older = views[0].find(olderValid);
        ASSERT_NE(newest, std::string::npos) << order << "\n" << views[0];
        ASSERT_NE(older, std::string::npos) << order << "\n" << views[0];
        EXPECT_EQ(newest < older, c.newestFirst) << order << "\n" << views[0];
    }
}

// A real-shaped Sydney forecast with an intermittent change (INTER), a
// PROB30 INTER and a TEMPO, answered in the XML and JSON shapes of the CYXJ
// answer above, its periods listed in the order of the text or with the two
// INTER periods after the FM. An INTER passes as a TEMPO does: the base
// period holds until the FM, and no INTER is ever the conditions now or then.
const char* const yssyRaw = "TAF YSSY 141100Z 1412/1518 18010KT 9999 FEW030 INTER 1412/1416 4000 SHRA BKN008 "
                            "FM141800 20015KT 9999 SCT020 PROB30 INTER 1500/1504 2000 TSRA OVC005 TEMPO 1506/1510 "
                            "3000 BR VV002";

// One period of the YSSY answer in both shapes.
struct YssyPeriod {
    std::string xml, json;
};

std::vector<YssyPeriod> yssyPeriods(bool interAfterFm) {
    // Times as the answer gives them: ISO in the XML, Unix seconds in the JSON.
    auto period = [](const char* from, const char* to, const char* fromUnix, const char* toUnix, const char* change,
                     const char* probability, const std::string& xmlRest, const std::string& jsonRest) {
        const std::string xml = "<forecast><fcst_time_from>2026-11-" + std::string(from) +
                                ":00:00Z</fcst_time_from><fcst_time_to>2026-11-" + to + ":00:00Z</fcst_time_to>" +
                                element("change_indicator", change) + element("probability", probability) + xmlRest +
                                "</forecast>";
        const std::string json = std::string(R"({"timeFrom":)") + fromUnix + R"(,"timeTo":)" + toUnix +
                                 R"(,"timeBec":null,"fcstChange":)" + jsonValue(change, true) +
                                 R"(,"probability":)" + jsonValue(probability, false) + "," + jsonRest +
                                 R"(,"icgTurb":[],"temp":[]})";
        return YssyPeriod{xml, json};
    };
    const YssyPeriod base = period(
        "14T12", "14T18", "1794657600", "1794679200", "", "",
        "<wind_dir_degrees>180</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt>"
        "<visibility_statute_mi>6.21</visibility_statute_mi><sky_condition sky_cover=\"FEW\" cloud_base_ft_agl=\"3000\" />",
        R"("wdir":180,"wspd":10,"wgst":null,"visib":"6+","vertVis":null,"wxString":null,)"
        R"("clouds":[{"cover":"FEW","base":3000,"type":null}])");
    const YssyPeriod inter = period(
        "14T12", "14T16", "1794657600", "1794672000", "INTER", "",
        "<visibility_statute_mi>2.49</visibility_statute_mi><wx_string>SHRA</wx_string>"
        "<sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"800\" />",
        R"("wdir":null,"wspd":null,"wgst":null,"visib":2.49,"vertVis":null,"wxString":"SHRA",)"
        R"("clouds":[{"cover":"BKN","base":800,"type":null}])");
    const YssyPeriod from = period(
        "14T18", "15T18", "1794679200", "1794765600", "FM", "",
        "<wind_dir_degrees>200</wind_dir_degrees><wind_speed_kt>15</wind_speed_kt>"
        "<visibility_statute_mi>6.21</visibility_statute_mi><sky_condition sky_cover=\"SCT\" cloud_base_ft_agl=\"2000\" />",
        R"("wdir":200,"wspd":15,"wgst":null,"visib":"6+","vertVis":null,"wxString":null,)"
        R"("clouds":[{"cover":"SCT","base":2000,"type":null}])");
    const YssyPeriod prob30Inter = period(
        "15T00", "15T04", "1794700800", "1794715200", "INTER", "30",
        "<visibility_statute_mi>1.24</visibility_statute_mi><wx_string>TSRA</wx_string>"
        "<sky_condition sky_cover=\"OVC\" cloud_base_ft_agl=\"500\" />",
        R"("wdir":null,"wspd":null,"wgst":null,"visib":1.24,"vertVis":null,"wxString":"TSRA",)"
        R"("clouds":[{"cover":"OVC","base":500,"type":null}])");
    const YssyPeriod tempo = period(
        "15T06", "15T10", "1794722400", "1794736800", "TEMPO", "",
        "<visibility_statute_mi>1.86</visibility_statute_mi><wx_string>BR</wx_string>"
        "<sky_condition sky_cover=\"OVX\" cloud_base_ft_agl=\"0\" /><vert_vis_ft>2</vert_vis_ft>",
        R"("wdir":null,"wspd":null,"wgst":null,"visib":1.86,"vertVis":2,"wxString":"BR",)"
        R"("clouds":[{"cover":"OVX","base":0,"type":null}])");
    if (interAfterFm) return {base, from, inter, prob30Inter, tempo};
    return {base, inter, from, prob30Inter, tempo};
}

std::string yssyXml(bool interAfterFm) {
    std::string forecasts;
    for (const YssyPeriod& p : yssyPeriods(interAfterFm)) forecasts += p.xml;
    return std::string("<response><data num_results=\"1\"><TAF><raw_text>") + yssyRaw +
           "</raw_text><station_id>YSSY</station_id><issue_time>2026-11-14T11:00:00Z</issue_time>"
           "<bulletin_time>2026-11-14T11:00:00Z</bulletin_time><valid_time_from>2026-11-14T12:00:00Z</valid_time_from>"
           "<valid_time_to>2026-11-15T18:00:00Z</valid_time_to><latitude>-33.946</latitude>"
           "<longitude>151.177</longitude><elevation_m>6.0</elevation_m>" +
           forecasts + "</TAF></data></response>";
}

std::string yssyJson(bool interAfterFm) {
    std::vector<std::string> periods;
    for (const YssyPeriod& p : yssyPeriods(interAfterFm)) periods.push_back(p.json);
    return std::string(R"([{"icaoId":"YSSY","dbPopTime":"2026-11-14T11:03:07.514Z","bulletinTime":"2026-11-14T11:00:00.000Z",)"
                       R"("issueTime":"2026-11-14T11:00:00.000Z","validTimeFrom":1794657600,"validTimeTo":1794765600,"rawTAF":")") +
           yssyRaw +
           R"(","mostRecent":1,"remarks":"","lat":-33.946,"lon":151.177,"elev":6,"prior":1,)"
           R"("name":"Sydney Kingsford Smith Intl, NSW, AU","fcsts":[)" +
           Strings::Join(periods, ",") + "]}]";
}

// The periods' heading lines of a decoded screen, their runs of blanks made
// one, sorted: the same periods listed in any order give the same lines.
std::vector<std::string> sortedHeadings(const std::string& screen) {
    static const Regex heading(R"(^  \d\d-\d\d \d\d:\d\dZ until )");
    static const Regex blanks(" {2,}");
    std::vector<std::string> found;
    for (const std::string& line : Strings::Lines(screen))
        if (heading.IsMatch(line)) found.push_back(Strings::Trim(blanks.ReplaceAll(line, " ")));
    std::sort(found.begin(), found.end());
    return found;
}

// The summary's row of the station, its runs of blanks made one.
std::string summaryRow(const std::string& screen, const std::string& station) {
    static const Regex blanks(" {2,}");
    for (const std::string& line : Strings::Lines(screen))
        if (line.rfind(station + " ", 0) == 0) return blanks.ReplaceAll(line, " ");
    return "";
}

TEST_F(TafAgreement, AnIntermittentChangeIsTemporaryInEveryView) {
    struct Case {
        const char* now;
        std::vector<std::string> headings;  // sorted, as sortedHeadings gives them
        const char* atLine;                 // taf --at at that time
        const char* summary;                // the summary's row after its ISSUED AGO cell
        const char* tafLine;                // metar -d's TAF line and verdict for a VFR report
    };
    const Case cases[] = {
        {"2026-11-14T13:00:00Z",
         {"11-14 12:00Z until 11-14 16:00Z IFR (INTER) <- now", "11-14 12:00Z until 11-14 18:00Z VFR <- now",
          "11-14 18:00Z until 11-15 18:00Z VFR", "11-15 00:00Z until 11-15 04:00Z IFR (PROB30 INTER)",
          "11-15 06:00Z until 11-15 10:00Z LIFR (TEMPO)"},
         "Flight category at 11-14 13:00Z: VFR. Possibly IFR (INTER).\n",
         "VFR 180 deg 10 kt LIFR from 11-15 06:00Z (TEMPO)",
         "  TAF:       VFR forecast (winds 180 deg at 10 kt, vis 6.2 sm, no ceiling); possibly IFR (INTER)\n"
         "             Conditions are as forecast.\n"},
        // The INTER has passed: the base period, never ended by it, is in force until the FM.
        {"2026-11-14T17:00:00Z",
         {"11-14 12:00Z until 11-14 16:00Z IFR (INTER)", "11-14 12:00Z until 11-14 18:00Z VFR <- now",
          "11-14 18:00Z until 11-15 18:00Z VFR", "11-15 00:00Z until 11-15 04:00Z IFR (PROB30 INTER)",
          "11-15 06:00Z until 11-15 10:00Z LIFR (TEMPO)"},
         "Flight category at 11-14 17:00Z: VFR.\n",
         "VFR 180 deg 10 kt LIFR from 11-15 06:00Z (TEMPO)",
         "  TAF:       VFR forecast (winds 180 deg at 10 kt, vis 6.2 sm, no ceiling)\n"
         "             Conditions are as forecast.\n"},
        {"2026-11-15T01:00:00Z",
         {"11-14 12:00Z until 11-14 16:00Z IFR (INTER)", "11-14 12:00Z until 11-14 18:00Z VFR",
          "11-14 18:00Z until 11-15 18:00Z VFR <- now", "11-15 00:00Z until 11-15 04:00Z IFR (PROB30 INTER) <- now",
          "11-15 06:00Z until 11-15 10:00Z LIFR (TEMPO)"},
         "Flight category at 11-15 01:00Z: VFR. Possibly IFR (PROB30 INTER).\n",
         "VFR 200 deg 15 kt LIFR from 11-15 06:00Z (TEMPO)",
         "  TAF:       VFR forecast (winds 200 deg at 15 kt, vis 6.2 sm, no ceiling); possibly IFR (PROB30 INTER)\n"
         "             Conditions are as forecast.\n"},
    };
    for (const bool interAfterFm : {false, true}) {
        for (const Case& c : cases) {
            const std::string when = std::string(interAfterFm ? "INTER after the FM" : "text order") + " at " + c.now;
            const std::vector<std::string> views =
                ProgramViews("YSSY", yssyXml(interAfterFm), yssyJson(interAfterFm), c.now, clearSky);
            ASSERT_EQ(views.size(), 4u) << when;
            EXPECT_NE(views[0].find("  Flight category now: VFR. Lowest in the forecast: LIFR from 11-15 06:00Z (TEMPO).\n"),
                      std::string::npos)
                << when << "\n" << views[0];
            EXPECT_EQ(sortedHeadings(views[0]), c.headings) << when << "\n" << views[0];
            EXPECT_NE(views[1].find(c.atLine), std::string::npos) << when << "\n" << views[1];
            const std::string row = summaryRow(views[2], "YSSY");
            EXPECT_EQ(row.substr(row.size() - std::min(row.size(), std::strlen(c.summary))), c.summary)
                << when << "\n" << views[2];
            EXPECT_NE(views[3].find(c.tafLine), std::string::npos) << when << "\n" << views[3];
        }
    }
}

}  // namespace
