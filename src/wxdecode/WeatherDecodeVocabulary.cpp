// The words of remarks: sky cover, compass directions, okta layers, times and locations.
#include "common/Strings.h"
#include "prefs/ReportText.h"
#include "wxdecode/WeatherDecode.h"

namespace WeatherDecode {
namespace {

using ReportText::CodeWord;

// CoverWord looks up only the first three characters, so "BKN014" gives "Broken".
constexpr CodeWord covers[] = {{"FEW", "Few"}, {"SCT", "Scattered"}, {"BKN", "Broken"}, {"OVC", "Overcast"}};

constexpr CodeWord directions[] = {{"N", "north"}, {"NE", "northeast"}, {"E", "east"}, {"SE", "southeast"},
                                   {"S", "south"}, {"SW", "southwest"}, {"W", "west"}, {"NW", "northwest"}};

// SkyLayerName returns an empty string for a code missing here, which the okta-layer remark reader
// takes as a reason to reject the whole group.
constexpr CodeWord layers[] = {
    {"AC", "altocumulus"},   {"ACC", "altocumulus castellanus"}, {"AS", "altostratus"},
    {"CB", "cumulonimbus"},  {"CC", "cirrocumulus"},             {"CI", "cirrus"},
    {"CS", "cirrostratus"},  {"CU", "cumulus"},                  {"NS", "nimbostratus"},
    {"SC", "stratocumulus"}, {"ST", "stratus"},                  {"SF", "stratus fractus"},
    {"CF", "cumulus fractus"}, {"TCU", "towering cumulus"},      {"SN", "snow"},
    {"FG", "fog"},           {"BR", "mist"},                     {"FU", "smoke"},
    {"HZ", "haze"},          {"DU", "dust"},
};

constexpr CodeWord places[] = {
    {"DSNT", "distant"}, {"OHD", "overhead"}, {"VC", "in the vicinity"}, {"ALQDS", "in all quadrants"}};

}  // namespace

std::string CoverWord(const std::string& code) {
    const char* word = ReportText::WordOf(covers, std::string_view(code).substr(0, 3));
    // An unknown code comes back as given rather than empty.
    return word != nullptr ? word : code;
}

std::string DirectionName(const std::string& code) {
    const char* word = ReportText::WordOf(directions, code);
    return word != nullptr ? word : code;
}

std::string DirectionGroupWords(const std::string& group) {
    std::string words;
    // "NE-SE" gives "northeast to southeast". Any piece that is not a compass point empties the
    // whole result, and callers read that as "not a direction".
    for (const std::string& piece : Strings::Split(group, '-')) {
        const char* word = ReportText::WordOf(directions, piece);
        if (word == nullptr) return "";
        if (!words.empty()) words += " to ";
        words += word;
    }
    return words;
}

std::string SkyLayerName(const std::string& code) {
    const char* word = ReportText::WordOf(layers, code);
    return word != nullptr ? word : "";
}

// "1955" gives "at 19:55Z" and "30" gives "at :30". A time of any other length is returned as
// written.
std::string RemarkTime(const std::string& time) {
    std::size_t length = Strings::CharLength(time);
    if (length == 4) return "at " + Strings::CharLeft(time, 2) + ":" + Strings::CharMid(time, 2) + "Z";
    if (length == 2) return "at :" + time;
    return time;
}

std::string ReadLocation(ReportGroups::Cursor& groups) {
    std::vector<std::string> words;
    bool afterDirection = false;
    // Groups are consumed while they are places, MOV followed by a direction, or direction groups,
    // and reading stops at the first other group without consuming it. Directions that follow each
    // other are joined with "and", so "DSNT NE SW MOV E" gives "distant northeast and southwest
    // moving east".
    while (groups.Has()) {
        const std::string group = groups.Peek();
        if (const char* place = ReportText::WordOf(places, group)) {
            words.emplace_back(place);
            afterDirection = false;
            groups.Skip();
        } else if (Strings::EqualsNoCase(group, "MOV")) {
            const char* towards = groups.Has(2) ? ReportText::WordOf(directions, groups.Peek(1)) : nullptr;
            // A MOV group with no known direction after it ends the location and is left unread.
            if (towards == nullptr) break;
            words.push_back(std::string("moving ") + towards);
            afterDirection = false;
            groups.Skip(2);
        } else {
            std::string direction = DirectionGroupWords(group);
            if (direction.empty()) break;
            words.push_back(afterDirection ? "and " + direction : direction);
            afterDirection = true;
            groups.Skip();
        }
    }
    return Strings::Join(words, " ");
}

}  // namespace WeatherDecode
