// The remarks of a METAR in plain language. Each recogniser starts at one group
// and consumes the groups it reads; a group that starts no known remark is handed
// back unchanged, so nothing a station wrote is lost or mistaken for something else.
#include <algorithm>
#include <cctype>

#include "common/Regex.h"
#include "common/Strings.h"
#include "prefs/Units.h"
#include "prefs/ReportText.h"
#include "prefs/ValueRanges.h"
#include "wxdecode/ReportGroups.h"
#include "wxdecode/WeatherDecode.h"

namespace WeatherDecode {
namespace {

using ReportText::CodeWord;

constexpr CodeWord sensorWords[] = {
    {"SLPNO", "Sea level pressure not available"},   {"PRESRR", "Pressure rising rapidly"},
    {"PRESFR", "Pressure falling rapidly"},           {"RVRNO", "Runway visual range not available"},
    {"PWINO", "Present weather sensor not working"},  {"PNO", "Precipitation amount not available"},
    {"FZRANO", "Freezing rain sensor not working"},   {"TSNO", "Thunderstorm sensor not working"},
    {"VISNO", "Visibility sensor not working"},       {"CHINO", "Ceiling sensor not working"},
    {"FROPA", "Frontal passage"},
};

constexpr CodeWord phenomenonNames[] = {
    {"TS", "Thunderstorm"},   {"CB", "Cumulonimbus"}, {"CBMAM", "Cumulonimbus mammatus"},
    {"TCU", "Towering cumulus"}, {"VIRGA", "Virga"},  {"FU", "Smoke"},
    {"ACSL", "Standing lenticular altocumulus"},      {"CCSL", "Standing lenticular cirrocumulus"},
};

constexpr CodeWord lightningFrequencies[] = {{"OCNL", "Occasional "}, {"FRQ", "Frequent "}, {"CONS", "Continuous "}};

constexpr CodeWord lightningTypes[] = {
    {"IC", "in-cloud"}, {"CG", "cloud-to-ground"}, {"CC", "cloud-to-cloud"}, {"CA", "cloud-to-air"}};

// The groups of the remarks, read one recogniser after another.
using Groups = ReportGroups::Cursor;

bool isWord(const std::string& group, std::string_view word) { return Strings::EqualsNoCase(group, word); }

// A direction and speed a wind can have.
bool soundWind(const std::string& direction, const std::string& speed) {
    return ValueRanges::Checked(direction, ValueRanges::WindDirection) &&
           ValueRanges::Checked(speed, ValueRanges::WindSpeed);
}

// A visibility ("1 1/2", "1/2") whose fractions have denominators and which lies within what can be seen.
bool soundVisibility(const std::string& value) {
    static const Regex zeroDenominator("/0+(?:\\D|$)");
    return !zeroDenominator.IsMatch(value) && ValueRanges::Holds(ValueRanges::Visibility, Units::VisibilityMiles(value));
}

bool startsWithLightning(const std::string& group) { return Strings::StartsWithNoCase(group, "LTG"); }

// A height group of hundreds of feet in feet, thousands grouped: 017 gives 1,700.
std::string heightFeet(const std::string& hundreds) { return ReportText::Grouped(ReportText::Leading(hundreds) * 100); }

std::string withLocation(std::string line, Groups& groups) {
    std::string location = ReadLocation(groups);
    if (!location.empty()) line += " " + location;
    return line;
}

bool sensorStatus(const std::string& current, std::string& line) {
    const char* text = ReportText::WordOf(sensorWords, current);
    if (text == nullptr) return false;
    line = text;
    return true;
}

// A time of a remark written as a clock time (hhmm or the minutes mm) that no
// clock shows (9999, 2460, 75); other texts are passed on as written.
bool impossibleTime(const std::string& time) {
    static const Regex clockForm("^\\d{2}(?:\\d{2})?$");
    if (!clockForm.IsMatch(time)) return false;
    const int minutes = std::stoi(time.substr(time.size() - 2));
    const int hours = time.size() == 4 ? std::stoi(time.substr(0, 2)) : 0;
    return hours > 23 || minutes > 59;
}

// PK WND 28045/1955: direction, speed and the time of the peak. A wind no
// anemometer can give, or a time no clock shows, leaves the groups unread.
bool peakWind(const std::string& current, Groups& groups, std::string& line) {
    if (!isWord(current, "PK") || !groups.Has(2) || !isWord(groups.Peek(), "WND")) return false;
    const std::string& wind = groups.Peek(1);
    if (wind.find('/', 1) == std::string::npos) return false;
    std::size_t slash = wind.find('/');
    std::string speedPart = wind.substr(0, slash);
    if (Strings::CharLength(speedPart) < 5) return false;
    std::size_t fieldEnd = wind.find('/', slash + 1);
    std::string time = wind.substr(slash + 1, fieldEnd == std::string::npos ? std::string::npos : fieldEnd - slash - 1);
    if (!soundWind(Strings::CharLeft(speedPart, 3), Strings::CharMid(speedPart, 3)) || impossibleTime(time)) return false;
    line = "Peak wind " + Strings::CharLeft(speedPart, 3) + " deg at " + Strings::CharMid(speedPart, 3) + " kt " +
           RemarkTime(time);
    groups.Skip(2);
    return true;
}

bool windShift(const std::string& current, Groups& groups, std::string& line) {
    if (!isWord(current, "WSHFT") || !groups.Has() || impossibleTime(groups.Peek())) return false;
    line = "Wind shift " + RemarkTime(groups.Peek());
    groups.Skip();
    if (groups.NextIs("FROPA")) {
        line += " (frontal passage)";
        groups.Skip();
    }
    return true;
}

// FRQ LTGICCG OHD: how often, which kinds and where.
bool lightning(const std::string& current, Groups& groups, std::string& line) {
    const char* frequency = ReportText::WordOf(lightningFrequencies, current);
    std::string group = current;
    if (frequency != nullptr && groups.Has() && startsWithLightning(groups.Peek())) {
        group = groups.Peek();
        groups.Skip();
    } else {
        frequency = nullptr;
    }
    if (!startsWithLightning(group)) return false;
    std::vector<std::string> types;
    std::string_view kinds = std::string_view(group).substr(3);
    for (std::size_t at = 0; at + 2 <= kinds.size(); at += 2)
        if (const char* type = ReportText::WordOf(lightningTypes, kinds.substr(at, 2))) types.emplace_back(type);
    line = frequency != nullptr ? std::string(frequency) + "lightning" : "Lightning";
    if (!types.empty()) line += " (" + Strings::Join(types, ", ") + ")";
    line = withLocation(line, groups);
    return true;
}

bool phenomenon(const std::string& current, Groups& groups, std::string& line) {
    const char* name = ReportText::WordOf(phenomenonNames, current);
    if (name == nullptr) return false;
    line = withLocation(name, groups);
    return true;
}

// VIS, SFC VIS and TWR VIS with an optional sector, a value and an optional runway.
// The groups it reads stay read even when no value follows.
bool visibility(const std::string& current, Groups& groups, UnitSystem units, std::string& line) {
    static const Regex valuePattern("^\\d+(/\\d+)?(V\\d+(/\\d+)?)?$", true);
    const std::size_t first = groups.Place();
    std::string label;
    if (isWord(current, "SFC") && groups.NextIs("VIS")) label = "Surface visibility";
    else if (isWord(current, "TWR") && groups.NextIs("VIS")) label = "Tower visibility";
    else if (isWord(current, "VIS")) label = "Visibility";
    else return false;
    if (!isWord(current, "VIS")) groups.Skip();

    std::string sector;
    if (groups.Has()) {
        std::string words = DirectionGroupWords(groups.Peek());
        if (!words.empty()) {
            sector = " " + words;
            groups.Skip();
        }
    }

    std::string value;
    while (groups.Has() && valuePattern.IsMatch(groups.Peek())) {
        std::string group = groups.Peek();
        std::size_t v = group.find_first_of("Vv");
        if (v != std::string::npos) group.replace(v, 1, " to ");
        if (!value.empty()) value += " ";
        value += group;
        groups.Skip();
    }

    std::string runway;
    if (groups.Has(2) && isWord(groups.Peek(), "RWY")) {
        runway = " at runway " + groups.Peek(1);
        groups.Skip(2);
    }

    if (value.empty()) return false;
    std::vector<std::string> ends;
    for (std::size_t start = 0;;) {
        std::size_t at = value.find(" to ", start);
        ends.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 4;
    }
    if (!std::all_of(ends.begin(), ends.end(), soundVisibility)) {
        // Handed back whole, so that the groups show as written under Other.
        groups.Return(first);
        return false;
    }
    if (ends.size() == 1) {
        line = label + sector + " " + Units::VisibilityFromText(value, units) + runway;
        return true;
    }
    if (units == UnitSystem::Metric && ends.size() == 2)
        line = label + " variable " + Units::VisibilityFromText(ends[0], units) + " to " +
               Units::VisibilityFromText(ends[1], units) + sector + runway;
    else
        line = label + " variable " + value + " sm" + sector + runway;
    return true;
}

// CIG 005V010 or CIG 017 RWY11.
bool ceiling(const std::string& current, Groups& groups, std::string& line) {
    if (!isWord(current, "CIG") || !groups.Has()) return false;
    const std::string& height = groups.Peek();
    std::size_t length = Strings::CharLength(height);
    if (length == 7 && height.find_first_of("Vv", 1) != std::string::npos) {
        line = "Ceiling variable " + heightFeet(Strings::CharLeft(height, 3)) + " to " +
               heightFeet(Strings::CharMid(height, 4)) + " ft";
        groups.Skip();
        return true;
    }
    double hundreds = 0;
    if (length != 3 || !ReportText::Read(height, hundreds)) return false;
    line = "Ceiling " + ReportText::Grouped(hundreds * 100) + " ft";
    groups.Skip();
    if (groups.Has() && Strings::StartsWithNoCase(groups.Peek(), "RWY")) {
        line += " at runway " + groups.Peek().substr(3);
        groups.Skip();
    }
    return true;
}

// BKN014 V OVC.
bool variableCover(const std::string& current, Groups& groups, std::string& line) {
    static const Regex coverPattern("^(FEW|SCT|BKN|OVC)(\\d{3})$", true);
    RegexMatch match;
    if (current.size() != 6 || !coverPattern.Search(current, match) || !groups.Has(2) ||
        !isWord(groups.Peek(), "V"))
        return false;
    line = CoverWord(match.Group(1)) + " at " + heightFeet(match.Group(2)) + " ft varying to " +
           Strings::ToLower(CoverWord(groups.Peek(1)));
    groups.Skip(2);
    return true;
}

// RAB15E30: weather that began and ended.
bool weatherTimes(const std::string& current, std::string& line) {
    // Possessive: the letter pairs end where a letter meets a digit, where the
    // times must begin, so giving back never helps and a long group stays linear.
    static const Regex beginEndPattern("^([+-]?+(?:[A-Z]{2})++)((?:[BE]\\d{2,4})++)$", true);
    RegexMatch match;
    if (!beginEndPattern.Search(current, match)) return false;
    std::string code = match.Group(1);
    std::string words = DecodeWeather(code);
    if (words == code) return false;
    std::string times = match.Group(2);
    std::vector<std::string> pieces;
    for (std::size_t start = 0; start < times.size();) {
        std::size_t end = times.find_first_of("BEbe", start + 1);
        if (end == std::string::npos) end = times.size();
        bool began = times[start] == 'B' || times[start] == 'b';
        if (impossibleTime(times.substr(start + 1, end - start - 1))) return false;
        pieces.push_back((began ? "began " : "ended ") + RemarkTime(times.substr(start + 1, end - start - 1)));
        start = end;
    }
    line = words + " " + Strings::Join(pieces, ", ");
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return true;
}

bool obscuredMountains(const std::string& current, Groups& groups, std::string& line) {
    if (!isWord(current, "MTNS") || !groups.NextIs("OBSCD")) return false;
    groups.Skip();
    line = withLocation("Mountains obscured", groups);
    return true;
}

// SC1AC3CI1: cloud and obscuration layers in eighths of the sky.
bool oktaLayers(const std::string& current, std::string& line) {
    static const Regex layersPattern("^(?:[A-Z]{2,3}+\\d)++$", true);
    static const Regex layerPattern("([A-Z]{2,3})(\\d)", true);
    if (!layersPattern.IsMatch(current)) return false;
    std::vector<std::string> items;
    for (const RegexMatch& match : layerPattern.FindAll(current)) {
        std::string name = SkyLayerName(match.Group(1));
        if (name.empty()) return false;
        items.push_back(name + " " + match.Group(2) + "/8");
    }
    line = "Sky: " + Strings::Join(items, ", ");
    return true;
}

// Station type, maintenance and the numeric groups the decoded view shows from the report's own fields.
bool isSkipped(const std::string& group) {
    static const Regex skipPattern(
        "^(AO1|AO2|\\$|SLP\\d{3}|T\\d{8}|[1245]\\d{4}|4\\d{8}|6\\d{4}|7\\d{4}|P\\d{4}|98\\d{3}|93\\d{3}|ACC|A0[12]A)$",
        true);
    return group.size() <= 9 && skipPattern.IsMatch(group);
}

bool recognise(const std::string& current, Groups& groups, UnitSystem units, std::string& line) {
    return sensorStatus(current, line) || peakWind(current, groups, line) || windShift(current, groups, line) ||
           lightning(current, groups, line) || phenomenon(current, groups, line) ||
           visibility(current, groups, units, line) || ceiling(current, groups, line) ||
           variableCover(current, groups, line) || weatherTimes(current, line) ||
           obscuredMountains(current, groups, line) || oktaLayers(current, line);
}

// The remarks without the blanks, tabs and line ends around them, viewed
// in the report rather than copied: they may be megabytes long.
std::string_view remarksOf(std::string_view text) {
    constexpr std::string_view around = " \t\r\n";
    const std::size_t first = text.find_first_not_of(around);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(around) + 1 - first);
}

}  // namespace

void ReadRemarks(std::string_view raw, UnitSystem units, const std::function<void(std::string)>& line,
                 const std::function<void(std::string_view)>& other) {
    std::size_t start = ReportText::RemarksStart(raw);
    if (start == raw.size()) return;

    // Doubled blanks give no groups: a remark reads on past them, so two
    // blanks between groups change nothing.
    Groups groups(remarksOf(raw.substr(start + 5)));
    for (std::size_t remark = 1; groups.Has(); ++remark) {
        if (remark % ReportGroups::PollInterval == 0) Cancel::Check();
        const std::string current = groups.Peek();
        groups.Skip();
        if (isSkipped(current)) continue;
        std::string words;
        if (recognise(current, groups, units, words)) line(std::move(words));
        else other(current);
    }
}

std::vector<std::string> DecodeRemarks(const std::string& raw, std::string& unrecognised, UnitSystem units) {
    std::vector<std::string> lines;
    std::vector<std::string> unknown;
    ReadRemarks(
        raw, units, [&](std::string words) { lines.push_back(std::move(words)); },
        [&](std::string_view group) { unknown.emplace_back(group); });
    unrecognised = Strings::Join(unknown, " ");
    return lines;
}

}  // namespace WeatherDecode
