// metarCommand: one METAR element of the answer as an observation record, and
// the small texts the decoded views make of a record.

#include <cmath>
#include <set>

#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "common/Xml.h"
#include "console/TextUtil.h"
#include "metar/metarCommandParts.h"
#include "prefs/TimeTools.h"
#include "prefs/Units.h"
#include "prefs/ReportText.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

struct ElementKey {
    const char* element;
    const char* key;
    // What the number can be; nullptr for a text kept as sent.
    const ValueRanges::Range* range = nullptr;
};

using namespace ValueRanges;

// The child elements whose text the record keeps as sent.
const ElementKey elementKeys[] = {
    {"raw_text", "raw"},
    {"temp_c", "temp", &Temperature},
    {"dewpoint_c", "dew", &Temperature},
    {"wind_dir_degrees", "dir", &WindDirection},
    {"wind_speed_kt", "spd", &WindSpeed},
    {"wind_gust_kt", "gust", &WindSpeed},
    {"visibility_statute_mi", "vis", &Visibility},
    {"altim_in_hg", "alt", &Altimeter},
    {"sea_level_pressure_mb", "slp", &SeaLevelPressure},
    {"wx_string", "wx"},
    {"flight_category", "cat"},
    {"precip_in", "p1", &Precipitation},
    {"pcp3hr_in", "p3", &Precipitation},
    {"pcp6hr_in", "p6", &Precipitation},
    {"pcp24hr_in", "p24", &Precipitation},
    {"snow_in", "snow", &SnowDepth},
    {"vert_vis_ft", "vv", &Height},
    {"three_hr_pressure_tendency_mb", "tend", &PressureTendency},
    {"maxT_c", "max6", &Temperature},
    {"minT_c", "min6", &Temperature},
    {"maxT24hr_c", "max24", &Temperature},
    {"minT24hr_c", "min24", &Temperature},
    {"latitude", "lat", &Latitude},
    {"longitude", "lon", &Longitude},
    {"elevation_m", "elev", &Elevation},
    {"station_id", "station"},
};

// Whether a field's text is something the quantity can be: a number in its
// range, a variable wind direction, or a visibility marked as a lower bound.
bool isSound(const ElementKey& entry, const std::string& text) {
    if (entry.range == nullptr) return true;
    if (entry.range == &WindDirection && Strings::EqualsNoCase(text, "VRB")) return true;
    if (entry.range == &Visibility) return IsVisibility(text);
    return Checked(text, *entry.range).has_value();
}

// Keeps the field when it is sound; false for a sent value that is not.
bool keepField(ObservationRecord& record, const ElementKey& entry, const std::string& text) {
    if (!isSound(entry, text)) {
        record.Texts.erase(entry.key);
        return false;
    }
    record.Texts[entry.key] = text;
    return true;
}

// A report placed off the globe takes its station's place in the station list
// (or none), so that no false position reaches the variation or the time zone.
void replacePosition(ObservationRecord& record) {
    record.Texts.erase("lat");
    record.Texts.erase("lon");
    double latitude = 0, longitude = 0;
    if (!StationTable::StationPosition(Field(record, "station"), latitude, longitude)) return;
    record.Texts["lat"] = Strings::PlainNumber(latitude);
    record.Texts["lon"] = Strings::PlainNumber(longitude);
}

std::string coverWord(const std::string& cover) {
    static constexpr ReportText::CodeWord words[] = {
        {"CLR", "Clear"},   {"SKC", "Sky clear"}, {"NSC", "No significant cloud"}, {"NCD", "No cloud detected"},
        {"FEW", "Few"},     {"SCT", "Scattered"}, {"BKN", "Broken"},               {"OVC", "Overcast"},
        {"OVX", "Sky obscured"},
    };
    const char* word = ReportText::WordOf(words, cover);
    return word != nullptr ? word : cover;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> codes) {
    for (const char* code : codes)
        if (Strings::EqualsNoCase(text, code)) return true;
    return false;
}

// The layer texts and the ceiling of the sky_condition elements; the ceiling is WeatherDecode::NoCeiling without one.
void readClouds(ObservationRecord& record, const std::vector<std::string>& covers,
                const std::vector<std::string>& bases, int& ceiling) {
    const std::vector<std::string> types = WeatherDecode::CloudTypes(Field(record, "raw"));
    std::size_t typeIndex = 0;
    ceiling = WeatherDecode::NoCeiling;
    std::string ceilingText;
    std::vector<std::string> layers;
    for (std::size_t i = 0; i < covers.size(); ++i) {
        const std::string& cover = covers[i];
        // The service sends a vertical visibility (VV018) as an obscured layer
        // at 0 ft with the height beside it: that height is the layer's base.
        const std::string& base =
            isOneOf(cover, {"OVX"}) && !Field(record, "vv").empty() ? Field(record, "vv") : bases[i];
        const std::string word = coverWord(cover);
        if (base.empty() || isOneOf(cover, {"CLR", "SKC"})) {
            layers.push_back(word);
            continue;
        }
        std::string layer = word + " at " + TextUtil::WithCommas(base) + " ft agl";
        if (isOneOf(cover, {"FEW", "SCT", "BKN", "OVC"})) {
            if (typeIndex < types.size() && !types[typeIndex].empty()) layer += " (" + types[typeIndex] + ")";
            ++typeIndex;
        }
        layers.push_back(layer);
        const std::optional<int> feet = WholeNumber::RoundedInt(ParsedCommand::ToDouble(base));
        if (isOneOf(cover, {"BKN", "OVC", "OVX"}) && ParsedCommand::IsNumber(base) && feet && *feet < ceiling) {
            ceiling = *feet;
            ceilingText = TextUtil::WithCommas(base) + " ft (" + Strings::ToLower(word) + ")";
        }
    }
    record.Texts["clouds"] = Strings::Join(layers, "|");
    record.Texts["ceilingText"] = ceilingText;
}

double visibilityNumber(const std::string& visibility) {
    if (visibility.empty()) return 99;
    const std::string miles = Strings::ReplaceAll(visibility, "+", "");
    // A text that is no number counts as not reported.
    return ParsedCommand::IsNumber(miles) ? ParsedCommand::ToDouble(miles) : 99;
}

}  // namespace

ObservationRecord ReadObservation(const _xmlNode* report) {
    ObservationRecord record;
    std::vector<std::string> covers, bases;
    std::set<std::string> refused;
    for (const _xmlNode* child : Xml::Children(report)) {
        if (Xml::IsElement(child, "sky_condition")) {
            covers.push_back(Xml::Attribute(child, "sky_cover"));
            const std::string base = Xml::Attribute(child, "cloud_base_ft_agl");
            // A base no cloud can have is no base: the layer keeps its cover alone.
            bases.push_back(Checked(base, Height) ? base : "");
        } else if (Xml::IsElement(child, "observation_time")) {
            record.Numbers["time"] = TimeTools::IsoToUnix(Xml::Text(child));
        } else {
            for (const ElementKey& entry : elementKeys)
                if (Xml::IsElement(child, entry.element) && !keepField(record, entry, Xml::Text(child)))
                    refused.insert(entry.key);
        }
    }
    if (refused.count("lat") > 0 || refused.count("lon") > 0) replacePosition(record);
    // Direction and speed are one reading: without either there is no wind to show or to split on a runway.
    if (refused.count("dir") > 0 || refused.count("spd") > 0)
        for (const char* key : {"dir", "spd", "gust"}) record.Texts.erase(key);
    int ceiling = WeatherDecode::NoCeiling;
    readClouds(record, covers, bases, ceiling);
    const double visibility = visibilityNumber(Field(record, "vis"));
    record.Numbers["visNumber"] = visibility;
    // A station that sent no observation has no category: nothing was observed.
    if (Field(record, "cat").empty() && !DataNotes::IsNilReport(Field(record, "raw")))
        record.Texts["cat"] = WeatherDecode::FlightCategoryOf(visibility, ceiling);
    return record;
}

std::string Field(const ObservationRecord& record, const std::string& key) {
    auto text = record.Texts.find(key);
    if (text != record.Texts.end()) return text->second;
    auto number = record.Numbers.find(key);
    if (number != record.Numbers.end()) return Strings::PlainNumber(number->second);
    return "";
}

double ObservedTime(const ObservationRecord& record) {
    auto found = record.Numbers.find("time");
    return found == record.Numbers.end() ? 0 : found->second;
}

std::string PlainWind(const ObservationRecord& record) {
    const std::string speed = Field(record, "spd");
    const std::string direction = Field(record, "dir");
    const std::string gust = Field(record, "gust");
    if (speed.empty()) return "";
    if (speed == "0") return "Calm";
    std::string text = Strings::EqualsNoCase(direction, "VRB") ? "Variable " + speed : direction + " deg " + speed;
    if (!gust.empty()) text += "G" + gust;
    return text + " kt";
}

std::string TempText(const std::string& celsius) {
    const double value = ParsedCommand::ToDouble(celsius);
    return TempColor::Colorize(Units::TemperaturePair(value), value);
}

std::string TrendText(const std::string& tendency) {
    if (tendency.empty()) return "";
    const double change = ParsedCommand::ToDouble(tendency);
    if (std::fabs(change) < 0.1) return "steady over 3 h";
    if (change > 0) return "rising " + TextUtil::Fixed(change, 1) + " mb in 3 h";
    return "falling " + TextUtil::Fixed(std::fabs(change), 1) + " mb in 3 h";
}

std::string StripReportType(const std::string& raw) {
    if (Strings::StartsWithNoCase(raw, "METAR ") || Strings::StartsWithNoCase(raw, "SPECI ")) return raw.substr(6);
    return raw;
}

}  // namespace metarCommand
