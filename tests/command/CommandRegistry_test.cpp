/*
 * Checks the fixed command table through its static queries: the sorted word list, alias mapping,
 * known-word lookup, character edit distance, nearest-word suggestion and each word's option
 * specification. Every table-driven case streams its input into the failure message, so a failing
 * expectation names its own case.
 */
#include "command/CommandRegistry.h"

#include "command/CommandParser.h"
#include "common/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(CommandRegistry, ListsTheCommandWordsInOrder) {
    auto names = CommandRegistry::CommandNames();
    ASSERT_EQ(names.size(), 39u);
    EXPECT_EQ(names.front(), "abb");
    EXPECT_EQ(names.back(), "wx");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Growing the returned list must not affect the next call, which still reports 39 words, so
    // each call hands back its own copy.
    names.push_back("extra");
    EXPECT_EQ(CommandRegistry::CommandNames().size(), 39u);
}

TEST(CommandRegistry, CanonicalFormReplacesAliases) {
    struct Case { const char* word; const char* canonical; };
    // Canonical trims spaces and tabs and folds case before the alias lookup; words that are not
    // aliases, such as metar, come back lowercased, and several different aliases collapse onto
    // time.
    const Case cases[] = {
        {"  CLS ", "clear"}, {"clr", "clear"}, {"quit", "exit"}, {"Z", "time"}, {"now", "time"},
        {"date", "time"}, {"zulu", "time"}, {"UTC", "time"}, {"data", "airportdata"},
        {"stationinfo", "info"}, {"?", "help"}, {"METAR", "metar"}, {"\tWeather ", "weather"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandRegistry::Canonical(c.word), c.canonical) << c.word;
}

TEST(CommandRegistry, KnowsCommandWordsByTheirCanonicalForm) {
    struct Case { const char* word; bool known; };
    // IsKnown applies the same trimming and case folding, so an alias like Stationinfo counts,
    // while a plural, an inner space or a near miss does not.
    const Case cases[] = {
        {"quit", true}, {"?", true}, {"Stationinfo", true}, {" metar ", true}, {"WX", true}, {"time", true},
        {"z2", false}, {"", false}, {"metars", false}, {"me tar", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandRegistry::IsKnown(c.word), c.known) << c.word;
}

TEST(CommandRegistry, EditDistanceCountsCharacterEdits) {
    struct Case { const char* first; const char* second; std::int64_t distance; };
    // Distance counts characters, not bytes: ü is two bytes in UTF-8 yet only one edit from u.
    // There is no transposition step, so histroy to history costs two substitutions; kitten to
    // sitting is three (k to s, e to i, insert g).
    const Case cases[] = {
        {"metr", "metar", 1}, {"histroy", "history", 2}, {"", "wx", 2}, {"wx", "", 2}, {"", "", 0},
        {"taf", "taf", 0}, {"kitten", "sitting", 3}, {"Zürich", "Zurich", 1}, {"ü", "u", 1}, {"üü", "", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandRegistry::EditDistance(c.first, c.second), c.distance) << c.first << " / " << c.second;
}

TEST(CommandRegistry, SuggestsTheNearestWord) {
    struct Case { const char* typed; const char* suggestion; };
    // Suggestions come back as spelled in the list, aliases included: quitt gives quit, and cl
    // gives clr rather than clear at three edits. Input is trimmed and case-folded first; blank or
    // too distant input gives an empty string. dat is one edit from both data and date, and this
    // table pins date.
    const Case cases[] = {
        {"metr", "metar"}, {"histroy", "history"}, {"fule", ""}, {"weather", ""}, {"dat", "date"},
        {"cl", "clr"}, {"clera", "clear"}, {"x", "wx"}, {"", ""}, {"   ", ""}, {"METR", "metar"},
        {" metr ", "metar"}, {"tafs", "taf"}, {"quitt", "quit"}, {"zz", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandRegistry::Suggest(c.typed), c.suggestion) << "'" << c.typed << "'";
}

TEST(CommandRegistry, GivesEachWordItsOptionSpecification) {
    struct Case { const char* word; const char* options; };
    // Entries are comma-separated, a one-letter short name may precede the long name after a bar,
    // and some end in = or ?; unknown and empty words give an empty specification.
    const Case cases[] = {
        {"metar", "d|decode,h|hours=,x|xml,r|runway?,limit=,notaf,summary,route=,n|near=,radius=,count="},
        {"export", "!o|output=,a|append,m|man,p|pdf,live,open,openlast,folder,yes"},
        {"convert", "c,f,m,km,mi,mph,kt,ft,sm,nm,mps"},
        {"abb", "a|all,c|contains="},
        {"wx", "j|json,n|near=,r|radius=,limit=,ident,position,sun,forecast,airspace,nearby,nearest,variation,"
               "from=,metar,reports,wx,brief"},
        {"clear", ""}, {"time", ""}, {"help", ""}, {"quit", ""}, {"nosuch", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandRegistry::OptionSpec(c.word), c.options) << c.word;
    int withOptions = 0;
    for (const auto& word : CommandRegistry::CommandNames())
        if (!CommandRegistry::OptionSpec(word).empty()) ++withOptions;
    // Thirty of the 39 words carry options, so the other nine have empty specifications.
    EXPECT_EQ(withOptions, 30);
}

TEST(CommandRegistry, SpecificationsNameEachOptionOnce) {
    for (const auto& word : CommandRegistry::CommandNames()) {
        std::string options = CommandRegistry::OptionSpec(word);
        // A leading ! belongs to no entry, so it is removed before splitting.
        if (!options.empty() && options[0] == '!') options.erase(0, 1);
        if (options.empty()) continue;
        std::set<std::string> shortNames, longNames;
        for (const auto& entry : Strings::Split(options, ',')) {
            std::string shortName, longName;
            CommandParser::SplitEntry(entry, shortName, longName);
            EXPECT_FALSE(shortName.empty() && longName.empty()) << word << ": " << entry;
            EXPECT_LE(shortName.size(), 1u) << word << ": " << entry;
            EXPECT_NE(longName, "help") << word;
            EXPECT_NE(longName, "explain") << word;
            if (!shortName.empty()) {
                // The name sets are rebuilt for each word, so a name may repeat across commands
                // but not within one.
                EXPECT_TRUE(shortNames.insert(shortName).second) << word << ": -" << shortName;
            }
            if (!longName.empty()) {
                EXPECT_TRUE(longNames.insert(longName).second) << word << ": --" << longName;
            }
        }
    }
}
