// Present-weather groups, convective cloud types and runway visual range.
#include <string_view>

#include "common/Regex.h"
#include "common/Strings.h"
#include "prefs/ReportText.h"
#include "wxdecode/ReportGroups.h"
#include "wxdecode/WeatherDecode.h"

namespace WeatherDecode {
namespace {

using ReportText::CodeWord;

// decodeGroup looks a pair up here only after TS, SH and the descriptors have failed to match it.
// A pair found in none of these makes the whole group come back as written.
constexpr CodeWord phenomena[] = {
    {"DZ", "drizzle"},     {"RA", "rain"},        {"SN", "snow"},          {"SG", "snow grains"},
    {"IC", "ice crystals"}, {"PL", "ice pellets"}, {"GR", "hail"},          {"GS", "small hail"},
    {"UP", "unknown precipitation"}, {"BR", "mist"}, {"FG", "fog"},         {"FU", "smoke"},
    {"VA", "volcanic ash"}, {"DU", "dust"},       {"SA", "sand"},          {"HZ", "haze"},
    {"PY", "spray"},       {"PO", "dust whirls"}, {"SQ", "squalls"},       {"FC", "funnel cloud"},
    {"SS", "sandstorm"},   {"DS", "duststorm"},
};

// Only one descriptor is kept per group: each one found replaces the one before it, so in "FZBLSN"
// only "blowing" is kept.
constexpr CodeWord descriptors[] = {
    {"FZ", "freezing"}, {"DR", "drifting"}, {"BL", "blowing"},
    {"MI", "shallow"},  {"BC", "patches of"}, {"PR", "partial"},
};

// One present-weather group in words; the group as written when any code is unknown.
std::string decodeGroup(std::string_view group) {
    // Worked case: "-SHRA" sets intensity to "light " and leaves "SHRA". The pairs are SH and RA,
    // which give showers and the word "rain", so the result is "light rain showers".
    std::string_view rest = group;
    const char* intensity = "";
    if (!rest.empty() && rest[0] == '-') intensity = "light ";
    else if (!rest.empty() && rest[0] == '+') intensity = "heavy ";
    // The sign is removed only when one was recognised, so that the pair loop starts on the first
    // code letter.
    if (*intensity != '\0') rest.remove_prefix(1);
    bool vicinity = Strings::StartsWithNoCase(rest, "VC");
    if (vicinity) rest.remove_prefix(2);
    // Codes are two letters each, so an empty or odd remainder cannot be split into pairs. For
    // example, "+", "VC" and "VCT" all come back unchanged.
    if (rest.empty() || rest.size() % 2 != 0) return std::string(group);

    bool thunderstorm = false, showers = false, known = true;
    const char* descriptor = nullptr;
    std::vector<const char*> words;
    // TS and SH only set flags wherever they stand, while phenomena keep the order in which they
    // were written.
    for (std::size_t at = 0; at < rest.size(); at += 2) {
        std::string_view code = rest.substr(at, 2);
        if (Strings::EqualsNoCase(code, "TS")) thunderstorm = true;
        else if (Strings::EqualsNoCase(code, "SH")) showers = true;
        else if (const char* word = ReportText::WordOf(descriptors, code)) descriptor = word;
        else if (const char* word = ReportText::WordOf(phenomena, code)) words.push_back(word);
        else known = false;
    }
    // One unknown pair is enough to return the group untouched rather than a partly decoded
    // sentence.
    if (!known) return std::string(group);

    std::string list;
    for (const char* word : words) {
        if (!list.empty()) list += " and ";
        list += word;
    }
    std::string core;
    // A thunderstorm wins over showers. "TSRA" gives "thunderstorm with rain", and "TSSHRA" gives
    // the same, because the showers flag is then ignored.
    if (thunderstorm) core = list.empty() ? "thunderstorm" : "thunderstorm with " + list;
    else if (showers) core = list.empty() ? "showers" : list + " showers";
    else core = list;

    // The parts are joined in the order intensity, descriptor, core and vicinity. "FZ" alone gives
    // "freezing", and "VCFG" gives "fog in the vicinity".
    std::string text = intensity;
    if (descriptor != nullptr) text += core.empty() ? descriptor : std::string(descriptor) + " " + core;
    else text += core;
    if (vicinity) text += " in the vicinity";
    return Strings::Trim(text);
}

// The report before its remarks, whose groups the body's decoders walk.
std::string_view bodyOf(const std::string& raw) { return std::string_view(raw).substr(0, ReportText::RemarksStart(raw)); }

// A runway-visual-range value: "600 ft", "more than 6,000 ft", "less than 600 ft".
std::string rangeValue(const std::string& prefix, const std::string& digits, bool lessThanCounts) {
    // "6000" with the prefix "P" becomes "more than 6,000 ft", and "0600" with "M" becomes "less
    // than 600 ft".
    std::string text = ReportText::Grouped(ReportText::Leading(digits)) + " ft";
    if (Strings::EqualsNoCase(prefix, "P")) return "more than " + text;
    // The upper end of a variable range passes false here, so an "M" there is dropped and only the
    // number is shown.
    if (lessThanCounts && Strings::EqualsNoCase(prefix, "M")) return "less than " + text;
    return text;
}

}  // namespace

// The decoded groups are joined with ", ", and a group that cannot be decoded is kept as written.
// For example, the groups "-RA" and "BR" give "light rain, mist". Empty input gives an empty
// string.
std::string DecodeWeather(const std::string& groups) {
    std::string text;
    std::string trimmed = Strings::Trim(groups);
    ReportGroups::ForEach(trimmed, [&](std::string_view group) {
        // Empty groups are skipped so that they add no stray ", " separator.
        if (group.empty()) return;
        if (!text.empty()) text += ", ";
        text += decodeGroup(group);
    });
    return text;
}

std::vector<std::string> CloudTypes(const std::string& raw, std::size_t most) {
    // Group 2 holds the optional CB or TCU suffix of a sky layer.
    static const Regex skyLayer("^(FEW|SCT|BKN|OVC)\\d{3}(CB|TCU)?$", true);
    std::vector<std::string> types;
    RegexMatch match;
    ReportGroups::ForEach(bodyOf(raw), [&](std::string_view group) {
        // most caps the number of layers collected. The length test turns away short groups before
        // the regex runs, since the shortest match, "FEW010", is six characters long.
        if (types.size() >= most || group.size() < 6 || !skyLayer.Search(group, match)) return;
        std::string tag = match.Group(2);
        if (Strings::EqualsNoCase(tag, "CB")) types.emplace_back("cumulonimbus");
        else if (Strings::EqualsNoCase(tag, "TCU")) types.emplace_back("towering cumulus");
        else types.emplace_back();
    });
    return types;
}

std::vector<std::string> RunwayVisualRange(const std::string& raw) {
    // Group 1 is the runway with an optional L, R or C. Groups 2 and 3 are the first value, and
    // groups 4 and 5 are the optional upper value. "R06/1200V2000FT" gives "Runway 06 visual range
    // varies from 1,200 ft to 2,000 ft".
    static const Regex visualRange("^R(\\d{2}[LRC]?)/([PM]?)(\\d{4})(?:V([PM]?)(\\d{4}))?FT$", true);
    std::vector<std::string> sentences;
    RegexMatch match;
    ReportGroups::ForEach(bodyOf(raw), [&](std::string_view group) {
        // The shortest match, "R01/0600FT", has 10 characters, so the length and first-letter
        // tests turn most groups away before the regex runs.
        if (group.size() < 10 || (group[0] != 'R' && group[0] != 'r') || !visualRange.Search(group, match)) return;
        std::string first = rangeValue(match.Group(2), match.Group(3), true);
        if (!match.Matched(5)) {
            sentences.push_back("Runway " + match.Group(1) + " visual range " + first);
            return;
        }
        // Only "more than" is worded at the upper end of a range.
        std::string second = rangeValue(match.Group(4), match.Group(5), false);
        sentences.push_back("Runway " + match.Group(1) + " visual range varies from " + first + " to " + second);
    });
    return sentences;
}

std::string VerticalVisibilityGroup(std::string_view group) {
    static const Regex verticalVisibility("^VV(\\d{3})$", true);
    RegexMatch match;
    // Only a five-character "VV" group matches, and any other group yields an empty string. The
    // hundreds are multiplied out without grouping, so "VV005" gives "500".
    if (group.size() != 5 || !verticalVisibility.Search(group, match)) return "";
    return std::to_string(std::stoi(match.Group(1)) * 100);
}

std::string ReportVerticalVisibility(const std::string& raw) {
    std::string feet;
    bool trend = false;
    ReportGroups::ForEach(bodyOf(raw), [&](std::string_view group) {
        // A trend's VV group is a forecast, not what was observed.
        trend = trend || Strings::EqualsNoCase(group, "TEMPO") || Strings::EqualsNoCase(group, "BECMG");
        // Only the first VV group before any trend is kept, because feet is set only while it is
        // still empty.
        if (!trend && feet.empty()) feet = VerticalVisibilityGroup(group);
    });
    return feet;
}

}  // namespace WeatherDecode
