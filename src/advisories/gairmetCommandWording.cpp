// gairmetCommand: the words of an advisory: hazards, altitudes, weather codes
// and valid times.

#include <algorithm>
#include <charconv>

#include "advisories/gairmetCommandParts.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/TextUtil.h"

namespace gairmetCommand {
namespace {

// An empty text is false, so "" is never taken as a number; only ASCII digits count, with no sign.
bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits as a number; false when they do not fit.
bool readWhole(const std::string& digits, std::int64_t& value) {
    // from_chars reports out-of-range when the value does not fit; the end check rejects any
    // characters left over after the digits.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

// The trailing space lets the word prefix a noun ("moderate icing"); any other severity adds
// nothing.
std::string intensityWord(const std::string& severity) {
    if (Strings::EqualsNoCase(severity, "MOD")) return "moderate ";
    if (Strings::EqualsNoCase(severity, "SEV")) return "severe ";
    return "";
}

// The weather words of the codes left in a text, one per blank-separated piece.
std::vector<std::string> weatherWords(const std::string& text) {
    // Each non-blank piece goes through WordFor, so "RA BR" becomes rain and mist.
    std::vector<std::string> words;
    for (const std::string& piece : Strings::Split(text, ' ')) {
        const std::string code = Strings::Trim(piece);
        if (!code.empty()) words.push_back(WordFor(code));
    }
    return words;
}

// Both ends are needed; if either is missing, the range is left out entirely.
std::string fromTo(const std::string& base, const std::string& top) {
    if (base.empty() || top.empty()) return "";
    return " from " + AltText(base) + " to " + AltText(top);
}

// For example MOD, 120 and 240 give "Moderate icing from 12,000 ft to FL240." A freezing level
// with no base is taken to start at the surface.
std::string describeIcing(const std::string& severity, const std::string& base, const std::string& top,
                          const std::string& fzlbase, const std::string& fzltop) {
    std::string text = Strings::FirstUpper(intensityWord(severity) + "icing") + fromTo(base, top) + ".";
    if (!fzlbase.empty() || !fzltop.empty())
        text += " Freezing level from " + AltText(fzlbase.empty() ? "SFC" : fzlbase) + " to " + AltText(fzltop) + ".";
    return text;
}

std::string describeObscuration(const std::string& dueTo) {
    // The prefix is removed and the remaining pieces are read as weather codes: "MTNS OBSC BY CLDS
    // BR" gives clouds and mist.
    const std::vector<std::string> words = weatherWords(Strings::ReplaceAll(Strings::ToUpper(dueTo), "MTNS OBSC BY", ""));
    if (words.empty()) return "Mountains obscured.";
    return "Mountains obscured by " + Strings::JoinWords(words) + ".";
}

// Wind texts come in the service's shorthand; the first letter of "sustained"
// is sometimes missing from it.
std::string describeWind(const std::string& hazard, const std::string& dueTo) {
    std::string text = Strings::ToLower(dueTo);
    if (text.starts_with("ustained")) text = "s" + text;
    // Applied in order: " kts" is replaced before "kts", so "30 kts" and "30kts" both end up as
    // "30 kt".
    const std::pair<const char*, const char*> replacements[] = {
        {"sfc", "surface"},      {" kts", " kt"}, {"kts", " kt"},
        {" 2000 ft", " 2,000 ft"}, {"agl", "AGL"}, {"air speed", "airspeed"},
    };
    for (const auto& [from, to] : replacements) text = Strings::ReplaceAll(text, from, to);
    // A text with no words left falls back to the hazard code.
    if (text.empty()) return Strings::FirstUpper(hazard);
    return Strings::FirstUpper(text) + ".";
}

std::string describeFreezingLevel(const std::string& level) {
    if (Strings::EqualsNoCase(level, "SFC")) return "Freezing level at the surface (below freezing at ground level).";
    return "Freezing level at " + AltText(level) + ".";
}

}  // namespace

std::string DescribeAdvisory(const std::string& hazard, const std::string& severity, const std::string& base,
                             const std::string& top, const std::string& level, const std::string& fzlbase,
                             const std::string& fzltop, const std::string& dueTo) {
    // Chooses the wording by hazard code, ignoring case; an unknown hazard is shown as its code,
    // followed by its raw text when there is any.
    auto is = [&](const char* code) { return Strings::EqualsNoCase(hazard, code); };
    if (is("ICE")) return describeIcing(severity, base, top, fzlbase, fzltop);
    if (is("TURB-HI") || is("TURB-LO"))
        return Strings::FirstUpper(intensityWord(severity) + "turbulence") + fromTo(base, top) + ".";
    if (is("IFR")) return DescribeIFR(dueTo);
    if (is("MT_OBSC")) return describeObscuration(dueTo);
    if (is("LLWS") || is("SFC_WND")) return describeWind(hazard, dueTo);
    if (is("FZLVL")) return describeFreezingLevel(level);
    // As with icing, a missing base is read as the surface.
    if (is("M_FZLVL"))
        return "Multiple freezing levels from " + AltText(base.empty() ? "SFC" : base) + " to " + AltText(top) + ".";
    return dueTo.empty() ? hazard : hazard + ": " + dueTo;
}

// The ceiling and visibility are matched first and removed, so their numbers are not later read as
// weather codes. For example, "CIG BLW 010 VIS BLW 3SM BR" gives "Ceiling below 1,000 ft and/or
// visibility below 3 SM, with mist."
std::string DescribeIFR(const std::string& dueTo) {
    static const Regex ceiling(R"(CIG BLW (\d+))");
    static const Regex visibility(R"(VIS BLW (\d+)\s?SM)");
    std::string text = Strings::ToUpper(dueTo);
    std::vector<std::string> limits;
    RegexMatch found;
    if (ceiling.Search(text, found)) {
        limits.push_back("ceiling below " + AltText(found.Group(1)));
        text = Strings::ReplaceAll(text, found.Group(0), "");
    }
    if (visibility.Search(text, found)) {
        limits.push_back("visibility below " + found.Group(1) + " SM");
        text = Strings::ReplaceAll(text, found.Group(0), "");
    }
    const std::vector<std::string> words = weatherWords(text);
    if (limits.empty() && words.empty()) return "IFR conditions.";
    std::string result = limits.empty() ? "IFR conditions" : Strings::FirstUpper(Strings::Join(limits, " and/or "));
    if (!words.empty()) result += ", with " + Strings::JoinWords(words);
    return result + ".";
}

// Codes are hundreds of feet. Altitudes below 18,000 ft are written in feet, the rest as flight
// levels: "050" gives "5,000 ft", "180" gives "FL180" and "000" gives "the surface". Letter codes
// other than SFC and FZL are returned upper-cased.
std::string AltText(const std::string& code) {
    const std::string text = Strings::ToUpper(Strings::Trim(code));
    if (text.empty()) return "";
    if (text == "SFC") return "the surface";
    if (text == "FZL") return "the freezing level";
    std::int64_t hundreds = 0;
    // Codes too long to be an altitude are shown as they came.
    if (!isDigits(text) || !readWhole(text, hundreds) || hundreds > 1000000) return text;
    const std::int64_t feet = hundreds * 100;
    if (feet == 0) return "the surface";
    if (feet < 18000) return TextUtil::WithCommas(std::to_string(feet)) + " ft";
    std::string level = std::to_string(feet / 100);
    if (level.size() < 3) level.insert(0, 3 - level.size(), '0');
    return "FL" + level;
}

// Returns 0 for any text that is not all digits or does not fit, so a bad code cannot be told
// apart from "000".
std::int64_t AltNumber(const std::string& code) {
    std::int64_t hundreds = 0;
    if (!isDigits(code) || !readWhole(code, hundreds)) return 0;
    return hundreds;
}

// Codes not in the table are only lower-cased, so "VA" becomes "va".
std::string WordFor(const std::string& code) {
    static const std::pair<const char*, const char*> words[] = {
        {"PCPN", "precipitation"}, {"BR", "mist"},  {"FG", "fog"},         {"HZ", "haze"},
        {"FU", "smoke"},           {"DU", "dust"},  {"SN", "snow"},        {"BLSN", "blowing snow"},
        {"RA", "rain"},            {"DZ", "drizzle"}, {"TS", "thunderstorms"}, {"CLDS", "clouds"},
    };
    for (const auto& [abbreviation, word] : words)
        if (Strings::EqualsNoCase(code, abbreviation)) return word;
    return Strings::ToLower(code);
}

// Takes characters 5 to 9 and 11 to 15 of a "YYYY-MM-DDTHH:MM…" time, giving "MM-DD HH:MMZ";
// shorter texts are returned unchanged.
std::string ValidText(const std::string& validTime) {
    if (validTime.size() < 16) return validTime;
    return validTime.substr(5, 5) + " " + validTime.substr(11, 5) + "Z";
}

}  // namespace gairmetCommand
