/*
 * Checks the abbreviation lookup and the abb command through their visible results. The fixture
 * rebuilds the shared dictionary before each test, so a test that clears or rebuilds it cannot
 * leave a changed table for the next one. Direct calls cover the table's counts, case-insensitive
 * lookup and the decoding of weather groups. Every command test goes through abbOutput, which
 * parses a typed line, captures what InterpretAbbCommand prints and returns it as lines. Those
 * tests compare exact text, so any change to wording, column widths or wrapping shows up here.
 */
#include "stations/abbCommand.h"
#include "stations/abbCommandParts.h"

#include <gtest/gtest.h>

#include <set>

#include "command/CommandParser.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"

namespace {

using Lines = std::vector<std::string>;

// The lines the abb command prints for a typed command line (captured width 100).
Lines abbOutput(const std::string& line) {
    ParsedCommand command = CommandParser::Parse(line);
    EXPECT_TRUE(command.Errors.empty()) << line;
    ConsoleOut::BeginCapture(true);
    abbCommand::InterpretAbbCommand(command);
    std::string text = ConsoleOut::EndCapture();
    // Windows line ends become plain newlines before the split, so the same expected lines hold on
    // every platform.
    Lines lines = Strings::Split(Strings::ReplaceAll(text, "\r\n", "\n"), '\n');
    // The final newline leaves one empty piece after the split; dropping it makes the output of N
    // printed lines compare equal to N expected lines.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

class AbbCommandTest : public ::testing::Test {
protected:
    // Every test starts from a freshly built table, which undoes the clear in
    // AnEmptyDictionaryKnowsNothing.
    void SetUp() override { abbCommand::BuildAbbreviationsDictionary(); }
};

}  // namespace

TEST_F(AbbCommandTest, TheTableHoldsEveryKeyWithItsMeanings) {
    std::size_t keys = abbCommand::Dictionary().size();
    std::size_t meanings = 0, single = 0, longest = 0;
    for (const auto& [upper, entry] : abbCommand::Dictionary()) {
        meanings += entry.Meanings.size();
        if (entry.Meanings.size() == 1) ++single;
        longest = std::max(longest, entry.Key.size());
    }
    // The map holds 275 keys and 289 meanings in all. 264 keys have a single meaning, so the other
    // 11 keys share 289 - 264 = 25 meanings.
    EXPECT_EQ(keys, 275u);
    EXPECT_EQ(meanings, 289u);
    EXPECT_EQ(single, 264u);
    // The longest key has nine characters, as "MTN OBSCN" does with its space. The --all listing
    // below sizes its key column from this.
    EXPECT_EQ(longest, 9u);
}

TEST_F(AbbCommandTest, MeaningsAreFoundWithoutRegardToLetterCase) {
    struct Case { const char* key; Lines meanings; };
    const Case cases[] = {
        {"ovc", {"overcast"}},
        {"Ovc", {"overcast"}},
        {"OVC", {"overcast"}},
        {"hpa", {"hectopascal (a unit of pressure; the same as a millibar)"}},
        {"INHG", {"inches of mercury (a unit of pressure; the altimeter setting in the U.S.)"}},
        {"ic", {"ice crystals", "in-cloud lightning", "icing (pilot report: the intensity and type follow)"}},
        {"e", {"east", "ended", "estimated ceiling (SAO)"}},
        {"map", {"missed approach point (where a missed approach must begin)",
                 "manifold absolute pressure (an engine instrument reading in piston aircraft)"}},
        {"/", {"indicator that visual range data follows; separator between temperature and dew point data."}},
        {"kt", {"KNOTS"}},
        {"pk wnd", {"peak wind"}},
        {" ovc", {}},
        {"pk", {}},
        {"-tsra", {}},
        {"", {}},
    };
    // The lookup matches the whole key in any letter case, and the meanings come back in stored
    // order with their stored case ("KNOTS"). A leading space, a first word of a two-word key
    // ("pk"), a weather group or an empty string matches no key.
    for (const auto& c : cases) EXPECT_EQ(abbCommand::Meanings(c.key), c.meanings) << "'" << c.key << "'";
}

TEST_F(AbbCommandTest, TheStoredKeyKeepsItsLetterCase) {
    // The map is indexed by the upper-cased key, and the entry keeps the spelling as written, such
    // as "hPa" under "HPA".
    EXPECT_EQ(abbCommand::Dictionary().at("HPA").Key, "hPa");
    EXPECT_EQ(abbCommand::Dictionary().at("INHG").Key, "inHg");
    EXPECT_EQ(abbCommand::Dictionary().at("MTN OBSCN").Key, "MTN OBSCN");
}

TEST_F(AbbCommandTest, AnEmptyDictionaryKnowsNothing) {
    // Clearing the shared map directly shows that Meanings reads only this table and has no other
    // source.
    abbCommand::Dictionary().clear();
    EXPECT_TRUE(abbCommand::Meanings("OVC").empty());
    abbCommand::BuildAbbreviationsDictionary();
    abbCommand::BuildAbbreviationsDictionary();
    // Building twice must leave TA with exactly its three meanings, so each build starts from an
    // empty table.
    EXPECT_EQ(abbCommand::Meanings("TA").size(), 3u) << "a second build replaces the first, it does not add to it";
}

TEST_F(AbbCommandTest, WeatherGroupsAreSpelledOut) {
    struct Case { const char* group; const char* phrase; };
    const Case cases[] = {
        {"-TSRA", "light thunderstorm with rain"},
        {"-tsra", "light thunderstorm with rain"},
        {"+SHRA", "heavy showers of rain"},
        {"RASN", "rain snow (moderate, or no intensity given)"},
        {"-RASN", "light rain snow"},
        {"VCBLSN", "blowing snow in the vicinity (near the airport, but not at it)"},
        {"-VCSHRA", "light showers of rain in the vicinity (near the airport, but not at it)"},
        {"+TS", "heavy thunderstorm with"},
        {"-SH", "light showers of"},
        {"FZ", "freezing"},
        {"BR", "mist (moderate, or no intensity given)"},
        {"GS", "small hail or snow pellets (moderate, or no intensity given)"},
        {"PO", "dust or sand whirls (moderate, or no intensity given)"},
        {"+FC", "heavy funnel cloud"},
        {"VCFG", "fog in the vicinity (near the airport, but not at it)"},
        {"+VC", ""},
        {"-", ""},
        {"VC", ""},
        {"", ""},
        {"   ", ""},
        {"RERA", ""},
        {"SHTS", ""},
        {"RAVC", ""},
        {"TSRAX", ""},
        {"R", ""},
        {" -RA", ""},
        {"+-RA", ""},
    };
    // A group is an optional sign (- light, + heavy), an optional VC that must come straight after
    // it, then known two-letter codes with nothing left over. In these cases the note "(moderate,
    // or no intensity given)" appears only when there is no sign and no VC and a phenomenon
    // follows ("FZ" alone gets none). An empty result means the group was refused, as for a lone
    // prefix, a leading space, two signs, VC after a code, or a stray letter ("TSRAX", "R").
    for (const auto& c : cases) EXPECT_EQ(abbCommand::DecodeWeatherGroup(c.group), c.phrase) << "'" << c.group << "'";
}

TEST_F(AbbCommandTest, LongRunsOfCodesAreDecodedOrRefusedWithoutLimit) {
    // Thousands of two-letter codes: once beyond what a backtracking search could take.
    const std::string sandstorms(4000, 'S');
    std::string words;
    for (int i = 0; i < 2000; ++i) words += "sandstorm ";
    // The 4000 S's on each side are 2000 sandstorm codes. The expected phrase is 2000 "sandstorm"
    // words, then "rain", then 2000 more, with the trailing space of the second run cut off before
    // the moderate note.
    const std::string phrase = words + "rain " + words.substr(0, words.size() - 1) + " (moderate, or no intensity given)";
    EXPECT_EQ(abbCommand::DecodeWeatherGroup(sandstorms + "RA" + sandstorms), phrase);
    // One extra S leaves a lone letter after the last pair, so the whole group is refused.
    EXPECT_EQ(abbCommand::DecodeWeatherGroup(sandstorms + "RA" + sandstorms + "S"), "");
    const std::string oddRun = sandstorms + "RA" + sandstorms + "S";
    // When decoding refuses the group, the command quotes the text exactly as it was typed in its
    // not-found message.
    EXPECT_EQ(abbOutput("abb " + oddRun), Lines{"Abbreviation '" + oddRun + "' not found."});
}

TEST_F(AbbCommandTest, TheCommandAnswersOneAbbreviation) {
    struct Case { const char* line; Lines output; };
    const Case cases[] = {
        {"abb ovc", {"OVC = overcast"}},
        {"abb OVC", {"OVC = overcast"}},
        {"abb hpa", {"HPA = hectopascal (a unit of pressure; the same as a millibar)"}},
        {"abb ta",
         {"TA can mean:", "  1. outside air temperature (pilot report: degrees Celsius)",
          "  2. traffic advisory (a collision-avoidance alert from TCAS)",
          "  3. transition altitude (at or below it, altitude is given as feet above sea level)"}},
        {"abb ic",
         {"IC can mean:", "  1. ice crystals", "  2. in-cloud lightning",
          "  3. icing (pilot report: the intensity and type follow)"}},
        {"abb tempo",
         {"TEMPO = temporarily (TAF: conditions that come and go for less than an hour at a time, in under half "
          "of the period given)"}},
        {"abb mtn obscn", {"MTN OBSCN = mountain obscuration (mountains hidden by cloud, precipitation or haze)"}},
        {"abb mtn    obscn", {"MTN OBSCN = mountain obscuration (mountains hidden by cloud, precipitation or haze)"}},
        {"abb pk wnd", {"PK WND = peak wind"}},
        {"abb pk", {"Abbreviation 'pk' not found."}},
        {"abb tsra", {"TSRA = thunderstorm with rain"}},
        {"abb -- -tsra", {"-TSRA = light thunderstorm with rain"}},
        {"abb +SHRA", {"+SHRA = heavy showers of rain"}},
        {"abb -- +vc", {"Abbreviation '+vc' not found."}},
        {"abb xyzzy", {"Abbreviation 'xyzzy' not found."}},
        {"abb \"  \"", {"Abbreviation '' not found."}},
        {"abb", {"No abbreviation supplied."}},
    };
    // One meaning prints as "KEY = meaning" and several print as a numbered list, each in the
    // key's upper case (HPA, not hPa). The single answer is not wrapped: the TEMPO line is 121
    // characters long. Several words are joined with one space, and a lead "--" lets "-tsra" and
    // "+vc" reach the command as arguments rather than options. Text that is only blank is trimmed
    // to '' before it is reported.
    for (const auto& c : cases) EXPECT_EQ(abbOutput(c.line), c.output) << c.line;
}

TEST_F(AbbCommandTest, ContainsListsTheKeysWhoseNameOrMeaningHoldsTheText) {
    Lines lines = abbOutput("abb -c TS");
    Lines expectedStart = {
        "  CAVOK    ceiling and visibility OK (visibility 10 km or more, no significant weather, and no cloud",
        "           below 5,000 feet or cumulonimbus; used outside the U.S.)",
    };
    // 25 lines are 23 key lines plus one continuation line each for CAVOK and the last entry,
    // whose meanings wrap within the 100 columns.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), expectedStart);
    EXPECT_EQ(lines[24], "           hundreds of feet; also used in pilot reports)");
    EXPECT_EQ(lines[5], "  KT       KNOTS");

    Lines keys;
    for (const std::string& line : lines) {
        ASSERT_LE(line.size(), 100u) << line;
        // The first nine columns hold two spaces and a seven-wide key field. A continuation line
        // leaves the first 11 columns blank, so its text starts under the meanings.
        std::string key = Strings::Trim(line.substr(0, 9));
        if (!key.empty()) keys.push_back(key);
        else EXPECT_EQ(line.substr(0, 11), std::string(11, ' ')) << line;
    }
    Lines expectedKeys = {"CAVOK", "DS", "FMH-1", "GS", "KT", "NOSPECI", "NSC", "PE", "PL", "SFC WND", "SHGS", "SP",
                          "TA", "TA", "TA", "TS", "TSGR", "TSNO", "TSRA", "TSSN", "UNICOM", "VCTS", "WS"};
    // TA shows three times because each meaning gets its own line under its key.
    EXPECT_EQ(keys, expectedKeys);
    // Exactly the entries whose key or a meaning spells "ts", in any case, even inside a word.
    std::set<std::string> mentioning;
    for (const auto& [upper, entry] : abbCommand::Dictionary()) {
        bool mentions = Strings::ToLower(entry.Key).find("ts") != std::string::npos;
        for (const std::string& meaning : entry.Meanings)
            mentions = mentions || Strings::ToLower(meaning).find("ts") != std::string::npos;
        if (mentions) mentioning.insert(entry.Key);
    }
    // The listed keys must be exactly those whose key or any meaning contains "ts" as a substring,
    // in any letter case, as computed here independently of the command.
    EXPECT_EQ(mentioning, std::set<std::string>(keys.begin(), keys.end()));
}

TEST_F(AbbCommandTest, ListModeFindsKeysAndMeaningsAndSortsByCharacterCode) {
    // The key column is the longest listed key plus two spaces: ZULU has four letters, so the
    // meanings start six columns after the indent. With "-c TS" the seven-letter NOSPECI gives
    // nine.
    EXPECT_EQ(abbOutput("abb -c zulu"),
              (Lines{"  Z     zulu, i.e., Coordinated Universal Time", "  ZULU  Coordinated Universal Time (UTC)"}));
    EXPECT_EQ(abbOutput("abb --contains=ZuLu"), abbOutput("abb -c zulu"));
    EXPECT_EQ(abbOutput("abb -c Nothing-Like-This"), (Lines{"No abbreviation contains 'Nothing-Like-This'."}));
    EXPECT_EQ(abbOutput("abb -c zulu ovc"), abbOutput("abb -c zulu")) << "arguments are ignored in list mode";

    Lines all = abbOutput("abb --all");
    Lines keys;
    for (const std::string& line : all) {
        // Every --all line is at least 13 characters: a two-space indent, an eleven-wide key
        // column (the nine-letter longest key plus two) and some meaning.
        ASSERT_GE(line.size(), 13u) << line;
        EXPECT_EQ(line.substr(0, 2), "  ");
        std::string key = Strings::Trim(line.substr(2, 9));
        if (!key.empty()) keys.push_back(key);
    }
    // The count of 289 matches the total of meanings, because the listing writes each meaning on
    // its own line with its key.
    EXPECT_EQ(keys.size(), 289u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.front(), "$");
    auto position = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    // The order compares character codes, so "$" comes first, digits come before letters (AO1,
    // AO2, AOK), a space comes before letters (SFC WND before SHGS), and a key comes before a
    // longer key it begins (TS before TSGR).
    EXPECT_LT(position("AO1"), position("AO2"));
    EXPECT_LT(position("AO2"), position("AOK"));
    EXPECT_LT(position("SFC WND"), position("SHGS"));
    EXPECT_LT(position("FMH-1"), position("FMH-2"));
    EXPECT_LT(position("TS"), position("TSGR"));
    // With both options the --all output comes back unchanged, with no filtering by the text.
    EXPECT_EQ(abbOutput("abb --all -c zulu"), all) << "--all wins over --contains";
}
