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
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// The traditional figure, which the magnetic variation and altitudes have always used.
constexpr double feetPerMetre = 3.281;

// The reading a field is one part of: a part that is not sound voids the whole reading.
enum class Reading { Alone, Position, Wind };

struct ElementKey {
    const char* element;
    std::string ObservationRecord::*field;
    // What the number can be; nullptr for a text kept as sent.
    const ValueRanges::Range* range = nullptr;
    Reading reading = Reading::Alone;
};

using namespace ValueRanges;
using Record = ObservationRecord;

// The child elements whose text the record keeps as sent.
const ElementKey elementKeys[] = {
    {"raw_text", &Record::Raw},
    {"temp_c", &Record::Temperature, &Temperature},
    {"dewpoint_c", &Record::Dewpoint, &Temperature},
    {"wind_dir_degrees", &Record::WindDirection, &WindDirection, Reading::Wind},
    {"wind_speed_kt", &Record::WindSpeed, &WindSpeed, Reading::Wind},
    {"wind_gust_kt", &Record::WindGust, &WindSpeed},
    {"visibility_statute_mi", &Record::Visibility, &Visibility},
    {"altim_in_hg", &Record::Altimeter, &Altimeter},
    {"sea_level_pressure_mb", &Record::SeaLevelPressure, &SeaLevelPressure},
    {"wx_string", &Record::Weather},
    {"flight_category", &Record::Category},
    {"precip_in", &Record::Precip1Hour, &Precipitation},
    {"pcp3hr_in", &Record::Precip3Hours, &Precipitation},
    {"pcp6hr_in", &Record::Precip6Hours, &Precipitation},
    {"pcp24hr_in", &Record::Precip24Hours, &Precipitation},
    {"snow_in", &Record::SnowDepth, &SnowDepth},
    {"vert_vis_ft", &Record::VerticalVisibility, &Height},
    {"three_hr_pressure_tendency_mb", &Record::PressureTendency, &PressureTendency},
    {"maxT_c", &Record::Max6Hours, &Temperature},
    {"minT_c", &Record::Min6Hours, &Temperature},
    {"maxT24hr_c", &Record::Max24Hours, &Temperature},
    {"minT24hr_c", &Record::Min24Hours, &Temperature},
    {"latitude", &Record::Latitude, &Latitude, Reading::Position},
    {"longitude", &Record::Longitude, &Longitude, Reading::Position},
    {"elevation_m", &Record::Elevation, &Elevation},
    {"station_id", &Record::Station},
};

// Whether a field's text is something the quantity can be: a number in its
// range, a variable wind direction, or a visibility marked as a lower bound.
bool isSound(const ElementKey& entry, const std::string& text) {
    if (entry.range == nullptr) return true;
    if (entry.range == &WindDirection && Strings::EqualsNoCase(text, "VRB")) return true;
    if (entry.range == &Visibility) return IsVisibility(text);
    return Checked(text, *entry.range).has_value();
}

// The text the record keeps of a sound field: winds as the numbers they are,
// as every view reads them ("-0" is calm, "007" is 7); the rest as sent.
std::string keptText(const ElementKey& entry, const std::string& text) {
    if (entry.range == &WindDirection) return WeatherDecode::DirectionText(text);
    if (entry.range == &WindSpeed) return WeatherDecode::MeasuredText(text, WindSpeed);
    return text;
}

// Keeps the field when it is sound; false for a sent value that is not.
bool keepField(ObservationRecord& record, const ElementKey& entry, const std::string& text) {
    const bool sound = isSound(entry, text);
    record.*entry.field = sound ? keptText(entry, text) : "";
    return sound;
}

// A report placed off the globe takes its station's place in the station list
// (or none), so that no false position reaches the variation or the time zone.
void replacePosition(ObservationRecord& record) {
    record.Latitude.clear();
    record.Longitude.clear();
    double latitude = 0, longitude = 0;
    if (!StationTable::StationPosition(record.Station, latitude, longitude)) return;
    record.Latitude = Strings::PlainNumber(latitude);
    record.Longitude = Strings::PlainNumber(longitude);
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

// The layer texts and the ceiling of the sky_condition elements; the ceiling is WeatherDecode::NoCeiling without one.
void readClouds(ObservationRecord& record, const std::vector<std::string>& covers,
                const std::vector<std::string>& bases, int& ceiling) {
    const std::vector<std::string> types = WeatherDecode::CloudTypes(record.Raw, covers.size());
    std::size_t typeIndex = 0;
    ceiling = WeatherDecode::NoCeiling;
    std::string ceilingText;
    std::vector<std::string> layers;
    const std::string reported = WeatherDecode::ReportVerticalVisibility(record.Raw);
    for (std::size_t i = 0; i < covers.size(); ++i) {
        const std::string& cover = covers[i];
        const std::string base = WeatherDecode::LayerBase(cover, bases[i], record.VerticalVisibility, reported);
        // Newer answers send vert_vis_ft in hundreds of feet beside an obscured
        // layer at its own height: that height is the vertical visibility
        // every view names, never the bare number.
        if (Strings::IsOneOf(cover, {"OVX"}) && !record.VerticalVisibility.empty() && ParsedCommand::IsNumber(base))
            record.VerticalVisibility = base;
        const std::string word = coverWord(cover);
        if (base.empty() || Strings::IsOneOf(cover, {"CLR", "SKC"})) {
            layers.push_back(word);
            continue;
        }
        std::string layer = word + " at " + TextUtil::WithCommas(base) + " ft agl";
        if (Strings::IsOneOf(cover, {"FEW", "SCT", "BKN", "OVC"})) {
            if (typeIndex < types.size() && !types[typeIndex].empty()) layer += " (" + types[typeIndex] + ")";
            ++typeIndex;
        }
        layers.push_back(layer);
        const std::optional<int> feet = WholeNumber::RoundedInt(ParsedCommand::ToDouble(base));
        if (Strings::IsOneOf(cover, {"BKN", "OVC", "OVX"}) && ParsedCommand::IsNumber(base) && feet &&
            *feet < ceiling) {
            ceiling = *feet;
            ceilingText = TextUtil::WithCommas(base) + " ft (" + Strings::ToLower(word) + ")";
        }
    }
    record.Clouds = Strings::Join(layers, "|");
    record.CeilingText = ceilingText;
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
    std::set<Reading> refused;
    for (const _xmlNode* child : Xml::Children(report)) {
        if (Xml::IsElement(child, "sky_condition")) {
            covers.push_back(Xml::Attribute(child, "sky_cover"));
            const std::string base = Xml::Attribute(child, "cloud_base_ft_agl");
            // A base no cloud can have is no base: the layer keeps its cover alone.
            bases.push_back(Checked(base, Height) ? base : "");
        } else if (Xml::IsElement(child, "observation_time")) {
            record.Time = TimeTools::IsoToUnix(Xml::Text(child));
        } else {
            for (const ElementKey& entry : elementKeys)
                if (Xml::IsElement(child, entry.element) && !keepField(record, entry, Xml::Text(child)))
                    refused.insert(entry.reading);
        }
    }
    if (refused.count(Reading::Position) > 0) replacePosition(record);
    // Without direction or speed there is no wind to show or to split on a runway, nor a gust.
    if (refused.count(Reading::Wind) > 0) record.WindDirection = record.WindSpeed = record.WindGust = "";
    int ceiling = WeatherDecode::NoCeiling;
    readClouds(record, covers, bases, ceiling);
    record.VisibilityMiles = visibilityNumber(record.Visibility);
    // A station that sent no observation (NIL) reports neither, so it has no category either.
    const std::optional<double> visibility =
        record.Visibility.empty() ? std::nullopt : std::optional<double>(record.VisibilityMiles);
    const std::optional<int> sky = SkyReported(record) ? std::optional<int>(ceiling) : std::nullopt;
    record.Category = WeatherDecode::ReportCategory(record.Category, visibility, sky);
    return record;
}

double ObservedTime(const ObservationRecord& record) { return record.Time.value_or(0); }

double ObservationTime(const _xmlNode* report) {
    double time = 0;
    for (const _xmlNode* child : Xml::Children(report, "observation_time"))
        time = TimeTools::IsoToUnix(Xml::Text(child));
    return time;
}

bool SkyReported(const ObservationRecord& record) { return !record.Clouds.empty(); }

double ElevationFeet(const ObservationRecord& record) {
    return ParsedCommand::ToDouble(record.Elevation) * feetPerMetre;
}

std::string PlainWind(const ObservationRecord& record) {
    const std::string& speed = record.WindSpeed;
    const std::string& direction = record.WindDirection;
    const std::string& gust = record.WindGust;
    if (speed.empty()) return "";
    if (speed == "0") return "Calm";
    const bool variable = WeatherDecode::IsVariableWind(direction, ParsedCommand::ToDouble(speed));
    std::string text = variable ? "Variable " + speed : direction + " deg " + speed;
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

std::string_view WithoutReportType(std::string_view raw) {
    if (Strings::StartsWithNoCase(raw, "METAR ") || Strings::StartsWithNoCase(raw, "SPECI ")) return raw.substr(6);
    return raw;
}

}  // namespace metarCommand
