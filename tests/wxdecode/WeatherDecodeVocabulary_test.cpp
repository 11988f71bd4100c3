/*
 * Checks the small lookups the remark decoder is built on: cover words, compass names, dashed
 * direction ranges, sky layer names, remark times, and ReadLocation, which advances a
 * ReportGroups::Cursor. Each lookup folds case. CoverWord, DirectionName and RemarkTime return an
 * unknown code as written. DirectionGroupWords and SkyLayerName return empty text instead.
 */
#include <gtest/gtest.h>

#include "wxdecode/WeatherDecode.h"

TEST(RemarkVocabulary, CoverWords) {
    struct Case { const char* code; const char* word; };
    // Only the first three letters are matched, so OVC014 and BKNX still read. V, CLR and the
    // two-letter FE come back as given.
    const Case cases[] = {{"FEW", "Few"}, {"SCT", "Scattered"}, {"BKN", "Broken"}, {"OVC", "Overcast"},
                          {"OVC014", "Overcast"}, {"BKNX", "Broken"}, {"bkn", "Broken"}, {"V", "V"},
                          {"CLR", "CLR"}, {"", ""}, {"FE", "FE"}};
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::CoverWord(c.code), c.word) << c.code;
}

TEST(RemarkVocabulary, DirectionNames) {
    struct Case { const char* code; const char* word; };
    const Case cases[] = {{"N", "north"}, {"NE", "northeast"}, {"E", "east"}, {"SE", "southeast"},
                          {"S", "south"}, {"SW", "southwest"}, {"W", "west"}, {"NW", "northwest"},
                          {"ne", "northeast"}, {"NNE", "NNE"}, {"N-NE", "N-NE"}, {"AND", "AND"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::DirectionName(c.code), c.word) << c.code;
}

TEST(RemarkVocabulary, DirectionGroups) {
    struct Case { const char* group; const char* words; };
    // Each part of a dashed group must be one of the eight compass names, or the whole group gives
    // empty text. A trailing dash counts as an empty part.
    const Case cases[] = {{"N", "north"}, {"NE-SE", "northeast to southeast"}, {"n-ne-e", "north to northeast to east"},
                          {"N-", ""}, {"-", ""}, {"", ""}, {"NNE", ""}, {"N-NNE", ""}, {"AND", ""}};
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::DirectionGroupWords(c.group), c.words) << c.group;
}

TEST(RemarkVocabulary, SkyLayerNames) {
    struct Case { const char* code; const char* name; };
    const Case cases[] = {
        {"AC", "altocumulus"},   {"ACC", "altocumulus castellanus"}, {"AS", "altostratus"}, {"CB", "cumulonimbus"},
        {"CC", "cirrocumulus"},  {"CI", "cirrus"},    {"CS", "cirrostratus"},  {"CU", "cumulus"},
        {"NS", "nimbostratus"},  {"SC", "stratocumulus"}, {"ST", "stratus"},   {"SF", "stratus fractus"},
        {"CF", "cumulus fractus"}, {"TCU", "towering cumulus"}, {"SN", "snow"}, {"FG", "fog"},
        {"BR", "mist"},          {"FU", "smoke"},     {"HZ", "haze"},          {"DU", "dust"},
        {"SCU", ""},             {"", ""},            {"RA", ""},              {"sc", "stratocumulus"},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::SkyLayerName(c.code), c.name) << c.code;
}

TEST(RemarkVocabulary, RemarkTimes) {
    struct Case { const char* time; const char* text; };
    // Four characters read as hh:mmZ, and two as :mm, letters included ("AB" gives "at :AB").
    // Other lengths come back unchanged.
    const Case cases[] = {{"1955", "at 19:55Z"}, {"15", "at :15"}, {"159", "159"}, {"", ""},
                          {"FROPA", "FROPA"}, {"AB", "at :AB"}, {"12345", "12345"}};
    for (const auto& c : cases) EXPECT_EQ(WeatherDecode::RemarkTime(c.time), c.text) << c.time;
}

TEST(RemarkVocabulary, LocationReader) {
    struct Case { const char* groups; std::size_t start; const char* words; std::size_t end; };
    // start is how many groups to skip before reading; end is the group count the cursor should
    // reach, compared by Place. Reading stops before the first group it cannot use, so "DSNT W AND
    // NE" ends after W, and a MOV it cannot finish is not consumed. Compass groups in a row are
    // joined with "and".
    const Case cases[] = {
        {"OHD MOV E", 0, "overhead moving east", 3},
        {"DSNT NE-SE", 0, "distant northeast to southeast", 2},
        {"N NE", 0, "north and northeast", 2},
        {"N NE E", 0, "north and northeast and east", 3},
        {"N DSNT NE", 0, "north distant northeast", 3},
        {"VC N MOV NE", 0, "in the vicinity north moving northeast", 4},
        {"DSNT W AND NE", 0, "distant west", 2},
        {"MOV NE-E", 0, "", 0},
        {"MOV", 0, "", 0},
        {"ALQDS", 0, "in all quadrants", 1},
        {"NNE", 0, "", 0},
        {"TS OHD", 1, "overhead", 2},
        {"TS OHD", 2, "", 2},
        {"N-", 0, "", 0},
        {"DSNT MOV", 0, "distant", 1},
        {"dsnt n-ne mov se", 0, "distant north to northeast moving southeast", 4},
    };
    for (const auto& c : cases) {
        ReportGroups::Cursor groups(c.groups);
        groups.Skip(c.start);
        EXPECT_EQ(WeatherDecode::ReadLocation(groups), c.words) << c.groups;
        ReportGroups::Cursor end(c.groups);
        end.Skip(c.end);
        EXPECT_EQ(groups.Place(), end.Place()) << c.groups;
    }
    // Doubled blanks part two groups as one blank does.
    ReportGroups::Cursor doubled("DSNT  N  MOV   E TS");
    EXPECT_EQ(WeatherDecode::ReadLocation(doubled), "distant north moving east");
    EXPECT_EQ(doubled.Peek(), "TS");
}
