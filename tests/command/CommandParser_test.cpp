/*
 * Tests CommandParser's stages. A line is first cut into words by Tokenize. Parse then matches the
 * words against the command's option list, filling a ParsedCommand with its name, arguments,
 * flags, flag order and error texts. The tests also cover the pieces Parse is built from: reading
 * an option entry, finding an option in a list, and recognising runway designators. The value
 * checks print a message and return false on a bad value. runCheck captures that printout so each
 * check's result and its exact message can be compared together.
 */
#include "command/CommandParser.h"

#include "console/ConsoleOut.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using Options = std::vector<std::pair<std::string, std::string>>;

// Brackets make word boundaries and empty words visible, e.g. {"x", "", "y"} shows as [x][][y].
std::string shown(const Texts& texts) {
    std::string result;
    for (const auto& text : texts) result += "[" + text + "]";
    return result;
}

}  // namespace

TEST(Tokenizer, CutsLinesIntoWords) {
    struct Case { std::string line; Texts tokens; bool unclosed; };
    // Spaces and tabs separate words, while \r and \n do not. A quote opens a quoted run only at
    // the start of a word; mid-word, quotes and apostrophes are kept as is (ab"cd", O'Hare,
    // --location='New). Text right after a closing quote joins the same word, so "ab"cd gives
    // abcd. A pair of empty quotes gives one empty word. An unclosed quote takes the rest of the
    // line as one word and sets UnclosedQuote. Backslash escapes nothing.
    const Case cases[] = {
        {"", {}, false},
        {" \t  \t", {}, false},
        {"metar   KTRI", {"metar", "KTRI"}, false},
        {"metar\tKTRI", {"metar", "KTRI"}, false},
        {"find --location \"New York\"", {"find", "--location", "New York"}, false},
        {"find --location='New York'", {"find", "--location='New", "York'"}, false},
        {"find --location O'Hare", {"find", "--location", "O'Hare"}, false},
        {"'say \"hi\" now'", {"say \"hi\" now"}, false},
        {"don't stop", {"don't", "stop"}, false},
        {"\"ab\"cd", {"abcd"}, false},
        {"ab\"cd\"", {"ab\"cd\""}, false},
        {"\"a b\"'c d'", {"a b'c", "d'"}, false},
        {"x \"\" y", {"x", "", "y"}, false},
        {"\"\"", {""}, false},
        {"metar \"KTRI KATL", {"metar", "KTRI KATL"}, true},
        {"\"", {""}, true},
        {"a\\ b", {"a\\", "b"}, false},
        {"metar \"-d\"", {"metar", "-d"}, false},
        {"a\rb\nc d", {"a\rb\nc", "d"}, false},
        {"  Zürich  \"Genève\" ", {"Zürich", "Genève"}, false},
    };
    for (const auto& c : cases) {
        // Preset to the opposite of the expected value, so the test proves that Tokenize sets the
        // flag each time rather than leaving it.
        CommandParser::UnclosedQuote = !c.unclosed;
        EXPECT_EQ(shown(CommandParser::Tokenize(c.line)), shown(c.tokens)) << c.line;
        EXPECT_EQ(CommandParser::UnclosedQuote, c.unclosed) << c.line;
    }
}

TEST(OptionParser, ReadsLinesAgainstTheirWordsOptions) {
    struct Case { std::string line; Texts args; Options options; Texts errors; };
    const std::string wordsTakeTwoDashes = " Options that are words take two dashes (--";
    const std::string oneDash = "); one dash is for single letters (-r, -dx).";
    // Each case is {line, args, {long name, value} in given order, errors}. Short options combine
    // and ignore case. A value-taking letter inside a cluster takes the rest of the cluster (-hx
    // gives hours x). A letter that is not an option rejects the whole cluster (-h3, -QZ). A
    // value-taking option takes the next word even if it starts with a dash. An optional runway
    // value is taken only from a word that looks like a runway, otherwise that word stays an
    // argument. Negative numbers and a lone dash are arguments. A first -- ends option parsing.
    // Errors pile up in order while parsing goes on. For export, everything from the first plain
    // word onward is an argument.
    const Case cases[] = {
        {"metar KTRI", {"KTRI"}, {}, {}},
        {"metar -d KTRI", {"KTRI"}, {{"decode", ""}}, {}},
        {"metar KTRI -d KATL", {"KTRI", "KATL"}, {{"decode", ""}}, {}},
        {"metar KTRI -dx", {"KTRI"}, {{"decode", ""}, {"xml", ""}}, {}},
        {"metar KTRI -DX", {"KTRI"}, {{"decode", ""}, {"xml", ""}}, {}},
        {"metar KTRI --hours=3", {"KTRI"}, {{"hours", "3"}}, {}},
        {"metar KTRI --hours 3", {"KTRI"}, {{"hours", "3"}}, {}},
        {"metar KTRI -h 3", {"KTRI"}, {{"hours", "3"}}, {}},
        {"metar KTRI --HOURS=3", {"KTRI"}, {{"hours", "3"}}, {}},
        {"metar KTRI -xh 3", {"KTRI"}, {{"xml", ""}, {"hours", "3"}}, {}},
        {"metar KTRI -hx", {"KTRI"}, {{"hours", "x"}}, {}},
        {"metar KTRI -hX", {"KTRI"}, {{"hours", "X"}}, {}},
        {"metar KTRI -r 27", {"KTRI"}, {{"runway", "27"}}, {}},
        {"metar KTRI -dr 09L", {"KTRI"}, {{"decode", ""}, {"runway", "09L"}}, {}},
        {"metar -r KTRI", {"KTRI"}, {{"runway", ""}}, {}},
        {"metar KTRI -rd", {"KTRI"}, {{"runway", ""}, {"decode", ""}}, {}},
        {"metar KTRI -rd 27", {"KTRI", "27"}, {{"runway", ""}, {"decode", ""}}, {}},
        {"metar KTRI --runway 36R", {"KTRI"}, {{"runway", "36R"}}, {}},
        {"metar KTRI --runway 270", {"KTRI", "270"}, {{"runway", ""}}, {}},
        {"metar KTRI --runway=abc", {"KTRI"}, {{"runway", "abc"}}, {}},
        {"metar KTRI --runway", {"KTRI"}, {{"runway", ""}}, {}},
        {"metar KTRI -near KATL", {"KTRI"}, {{"near", "KATL"}}, {}},
        {"metar KTRI --near=", {"KTRI"}, {{"near", ""}}, {}},
        {"metar KTRI --near=A=B", {"KTRI"}, {{"near", "A=B"}}, {}},
        {"metar KTRI --radius -5", {"KTRI"}, {{"radius", "-5"}}, {}},
        {"metar KTRI --hours --decode", {"KTRI"}, {{"hours", "--decode"}}, {}},
        {"metar KTRI -h -d", {"KTRI"}, {{"hours", "-d"}}, {}},
        {"metar KTRI -h 2 --hours 5", {"KTRI"}, {{"hours", "5"}, {"hours", "5"}}, {}},
        {"metar KTRI --help", {"KTRI"}, {{"help", ""}}, {}},
        {"metar KTRI --HELP", {"KTRI"}, {{"help", ""}}, {}},
        {"metar KTRI --explain=yes", {"KTRI"}, {{"explain", ""}}, {}},
        {"metar -5", {"-5"}, {}, {}},
        {"metar -12.5 -.25 -1e3 -1,000", {"-12.5", "-.25", "-1e3", "-1,000"}, {}, {}},
        {"metar KTRI -", {"KTRI", "-"}, {}, {}},
        {"metar KTRI -- -d", {"KTRI", "-d"}, {}, {}},
        {"metar KTRI -- --hours 3 --", {"KTRI", "--hours", "3", "--"}, {}, {}},
        {"metar KTRI \"\"", {"KTRI", ""}, {}, {}},
        {"metar \"-d\"", {}, {{"decode", ""}}, {}},
        {"metar \"KTRI KATL", {"KTRI KATL"}, {}, {}},
        {"metar KTRI --hour 3", {"KTRI", "3"}, {}, {"Unknown option '--hour'."}},
        {"metar KTRI --dec", {"KTRI"}, {}, {"Unknown option '--dec'."}},
        {"metar KTRI --=3", {"KTRI"}, {}, {"Unknown option '--'."}},
        {"metar KTRI -q", {"KTRI"}, {}, {"Unknown option '-q'."}},
        {"metar KTRI -Q", {"KTRI"}, {}, {"Unknown option '-q'."}},
        {"metar KTRI -QZ", {"KTRI"}, {}, {"Unknown option '-QZ'."}},
        {"metar KTRI -h3", {"KTRI"}, {}, {"Unknown option '-h3'."}},
        {"metar KTRI -r27", {"KTRI"}, {}, {"Unknown option '-r27'." + wordsTakeTwoDashes + "r27" + oneDash}},
        {"metar KTRI -help", {"KTRI"}, {}, {"Unknown option '-help'." + wordsTakeTwoDashes + "help" + oneDash}},
        {"metar KTRI -near=KATL",
         {"KTRI"},
         {},
         {"Unknown option '-near=KATL'." + wordsTakeTwoDashes + "near=katl" + oneDash}},
        {"metar KTRI --decode=yes", {"KTRI"}, {}, {"Option '--decode' does not take a value."}},
        {"metar KTRI --decode=", {"KTRI"}, {}, {"Option '--decode' does not take a value."}},
        {"metar KTRI --hours", {"KTRI"}, {}, {"Option '--hours' requires a value."}},
        {"metar KTRI -near", {"KTRI"}, {}, {"Option '--near' requires a value."}},
        {"metar KTRI -dh", {"KTRI"}, {{"decode", ""}}, {"Option '-h' requires a value."}},
        {"metar -q KTRI --dec -dh", {"KTRI"}, {{"decode", ""}},
         {"Unknown option '-q'.", "Unknown option '--dec'.", "Option '-h' requires a value."}},
        {"export --pdf metar -d KTRI", {"metar", "-d", "KTRI"}, {{"pdf", ""}}, {}},
        {"export --pdf metar -d KTRI KATL", {"metar", "-d", "KTRI", "KATL"}, {{"pdf", ""}}, {}},
        {"export metar --pdf", {"metar", "--pdf"}, {}, {}},
        {"export -o out.txt metar --help", {"metar", "--help"}, {{"output", "out.txt"}}, {}},
        {"convert 10 -km --mi", {"10"}, {{"km", ""}, {"mi", ""}}, {}},
        {"convert 10 -cf", {"10"}, {{"c", ""}, {"f", ""}}, {}},
        {"convert 10 --c", {"10"}, {}, {"Unknown option '--c'."}},
        {"convert 10 -k", {"10"}, {}, {"Unknown option '-k'."}},
        {"airport KTRI -r 10 --runway 27", {"KTRI"}, {{"radius", "10"}, {"runway", "27"}}, {}},
        {"pirep -e --decode", {}, {{"decoded", ""}, {"decode", ""}}, {}},
        {"chart -s 27", {}, {{"sectional", "27"}}, {}},
        {"clear --help --explain", {}, {{"help", ""}, {"explain", ""}}, {}},
        {"clear -x --all", {}, {}, {"Unknown option '-x'.", "Unknown option '--all'."}},
        {"nosuchword -d KTRI", {"KTRI"}, {}, {"Unknown option '-d'."}},
        {"", {}, {}, {}},
        {"metar KTRI -é", {"KTRI"}, {}, {"Unknown option '-é'."}},
        {"metar KTRI -dé", {"KTRI"}, {}, {"Unknown option '-dé'."}},
    };
    for (const auto& c : cases) {
        // RawInput must hold the line exactly as given.
        ParsedCommand command = CommandParser::Parse(c.line);
        EXPECT_EQ(command.RawInput, c.line);
        EXPECT_EQ(shown(command.Args), shown(c.args)) << c.line;
        Texts order;
        for (const auto& [name, value] : c.options) {
            order.push_back(name);
            EXPECT_TRUE(command.Has(name)) << c.line << " --" << name;
            // The default "absent" is never an expected value, so getting it back means the option
            // was not stored.
            EXPECT_EQ(command.Value(name, "absent"), value) << c.line << " --" << name;
        }
        // FlagOrder holds long names in the order given, one per occurrence, so a repeated option
        // appears twice even though its last value wins.
        EXPECT_EQ(shown(command.FlagOrder), shown(order)) << c.line;
        EXPECT_EQ(shown(command.Errors), shown(c.errors)) << c.line;
    }
}

TEST(OptionParser, StoresAnOptionUnderBothItsNames) {
    struct Case { const char* line; const char* shortName; const char* longName; const char* value; };
    // Whether given by its short or its long name, one option is stored under both, which makes
    // exactly two entries in Flags.
    const Case cases[] = {
        {"metar KTRI -h 3", "h", "hours", "3"},
        {"metar KTRI --hours 3", "h", "hours", "3"},
        {"metar KTRI --decode", "d", "decode", ""},
        {"abb -c fog", "c", "contains", "fog"},
        {"taf KTRI -a 1800Z", "a", "at", "1800Z"},
    };
    for (const auto& c : cases) {
        ParsedCommand command = CommandParser::Parse(c.line);
        EXPECT_EQ(command.Value(c.shortName, "absent"), c.value) << c.line;
        EXPECT_EQ(command.Value(c.longName, "absent"), c.value) << c.line;
        EXPECT_EQ(command.Flags.size(), 2u) << c.line;
    }
}

TEST(OptionParser, NamesTheCanonicalCommandWord) {
    struct Case { const char* line; const char* name; };
    // The command word is lowercased and aliases map to one name: quit to exit, Z to time, cls to
    // clear, ? to help. A quoted word is trimmed before lookup, so " data " becomes airportdata.
    // Empty and blank lines give an empty name.
    const Case cases[] = {
        {"METAR KTRI", "metar"}, {"quit", "exit"}, {"Z", "time"}, {"cls", "clear"},
        {"\" data \" --yes", "airportdata"}, {"? metar", "help"}, {"weather KTRI", "weather"},
        {"\"\" KTRI", ""}, {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandParser::Parse(c.line).Name, c.name) << c.line;
}

TEST(OptionParser, PlaceSouthOfTheEquatorIsAnArgument) {
    struct Case { std::string line; Texts args; Texts errors; };
    const std::string twoDashes = " Options that are words take two dashes (--";
    const std::string oneDash = "); one dash is for single letters (-r, -dx).";
    // A dash word of two numbers joined by a comma is a coordinate argument, with either number
    // negative. In the error cases the hint repeats the word without its leading dash. "-33.9,"
    // cut at the comma is refused, while 151.2 after it is still taken as an argument.
    const Case cases[] = {
        {"distance -33.9,151.2 KTRI", {"-33.9,151.2", "KTRI"}, {}},
        {"distance \"-33.9, 151.2\"", {"-33.9, 151.2"}, {}},
        {"windtemp -33.95,-151.2 -l 10", {"-33.95,-151.2"}, {}},
        // Three numbers, a number and a word, or a number cut off at its comma are no place.
        {"route -12.5,-77.1,3", {}, {"Unknown option '-12.5,-77.1,3'." + twoDashes + "12.5,-77.1,3" + oneDash}},
        {"distance -33.9,abc", {}, {"Unknown option '-33.9,abc'." + twoDashes + "33.9,abc" + oneDash}},
        {"distance -33.9, 151.2", {"151.2"}, {"Unknown option '-33.9,'." + twoDashes + "33.9," + oneDash}},
    };
    for (const auto& c : cases) {
        ParsedCommand command = CommandParser::Parse(c.line);
        EXPECT_EQ(shown(command.Args), shown(c.args)) << c.line;
        EXPECT_EQ(shown(command.Errors), shown(c.errors)) << c.line;
    }
}

TEST(OptionParser, ReadsSpecificationEntries) {
    struct Case { const char* entry; const char* shortName; const char* longName; bool value; bool optional; };
    // Text before | is the short name and text after it the long name; a third part is dropped. A
    // trailing = means the option takes a value and ? means the value is optional. Without |, one
    // character is a short name and more is a long name. Surrounding spaces are trimmed from the
    // names.
    const Case cases[] = {
        {"d|decode", "d", "decode", false, false},
        {"h|hours=", "h", "hours", true, false},
        {"r|runway?", "r", "runway", false, true},
        {"runway?", "", "runway", false, true},
        {"c", "c", "", false, false},
        {"km", "", "km", false, false},
        {"notaf", "", "notaf", false, false},
        {" at= ", "", "at", false, false},
        {"a|b|c=", "a", "b", true, false},
        {"", "", "", false, false},
    };
    for (const auto& c : cases) {
        // Preset to x and y so the test proves SplitEntry overwrites both names, even when setting
        // one to empty.
        std::string shortName = "x", longName = "y";
        CommandParser::SplitEntry(c.entry, shortName, longName);
        EXPECT_EQ(shortName, c.shortName) << c.entry;
        EXPECT_EQ(longName, c.longName) << c.entry;
        EXPECT_EQ(CommandParser::EntryTakesValue(c.entry), c.value) << c.entry;
        EXPECT_EQ(CommandParser::EntryOptionalValue(c.entry), c.optional) << c.entry;
    }
}

TEST(OptionParser, FindsTheFirstEntryOfAName) {
    std::vector<CommandParser::OptionEntry> entries;
    // decode and d each appear twice, to show that the first match wins.
    for (const char* text : {"d|decode", "decode", "x", "r|runway?", "d|other"}) {
        CommandParser::OptionEntry entry;
        entry.Text = text;
        CommandParser::SplitEntry(text, entry.ShortName, entry.LongName);
        entries.push_back(entry);
    }
    struct Case { const char* name; bool longNames; std::int64_t index; };
    // Names match whole and ignore case, searching long names or short names as longNames says. -1
    // means no match: x has no long name, runway no short name, the empty name never matches, and
    // deco is no prefix match.
    const Case cases[] = {
        {"decode", true, 0}, {"DECODE", true, 0}, {"d", false, 0}, {"D", false, 0}, {"x", false, 2},
        {"x", true, -1}, {"runway", true, 3}, {"runway", false, -1}, {"other", true, 4}, {"", true, -1},
        {"", false, -1}, {"deco", true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandParser::FindOption(entries, c.name, c.longNames), c.index)
            << c.name << (c.longNames ? " long" : " short");
}

TEST(OptionParser, RecognisesRunwayDesignators) {
    struct Case { const char* text; bool runway; };
    // One or two ASCII digits, optionally followed by one L, R or C in either case. A third digit,
    // a leading letter or sign, two suffixes, a trailing space or a non-ASCII digit is refused.
    const Case cases[] = {
        {"9", true}, {"09", true}, {"27", true}, {"36R", true}, {"27l", true}, {"18C", true}, {"04c", true},
        {"270", false}, {"R27", false}, {"27LR", false}, {"", false}, {"27X", false}, {"L", false},
        {"27 ", false}, {"-9", false}, {"٣", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandParser::LooksLikeRunway(c.text), c.runway) << c.text;
}

namespace {

// What a check printed, without colours.
struct CheckResult {
    bool passed;
    std::string printed;
};

template <typename Check>
CheckResult runCheck(Check check) {
    // Capture starts just before the check and ends just after, so printed holds only what the
    // check wrote.
    ConsoleOut::BeginCapture(true);
    bool passed = check();
    return {passed, ConsoleOut::EndCapture()};
}

// A value given to a check of one option: whether it passes and what the check prints.
struct CheckCase { std::string value; bool passed; std::string printed; };

void expectChecks(const std::vector<CheckCase>& cases, const std::function<bool(const std::string&)>& check) {
    for (const auto& c : cases) {
        // Each value goes through the same check, so one list covers a check's passing values and
        // each kind of message.
        auto result = runCheck([&] { return check(c.value); });
        EXPECT_EQ(result.passed, c.passed) << "'" << c.value << "'";
        EXPECT_EQ(result.printed, c.printed) << "'" << c.value << "'";
    }
}

}  // namespace

TEST(OptionChecks, ChoiceMatchesOneOfTheListIgnoringCase) {
    struct Case { const char* value; const char* choices; bool passed; const char* printed; };
    // The choice list is split at commas with spaces trimmed, and matching ignores case. The value
    // itself is not trimmed, so " mod" fails, and a prefix such as mo fails. The message lists the
    // choices joined by ", ".
    const Case cases[] = {
        {"", "lgt,mod,sev", false, "Invalid value '' for --intensity. Valid values: lgt, mod, sev.\n"},
        {"MOD", "lgt,mod,sev", true, ""},
        {"sev", "lgt, mod ,sev", true, ""},
        {"x", "lgt,mod,sev", false, "Invalid value 'x' for --intensity. Valid values: lgt, mod, sev.\n"},
        {" mod", "lgt,mod,sev", false, "Invalid value ' mod' for --intensity. Valid values: lgt, mod, sev.\n"},
        {"mo", "lgt,mod,sev", false, "Invalid value 'mo' for --intensity. Valid values: lgt, mod, sev.\n"},
    };
    for (const auto& c : cases) {
        auto result = runCheck([&] { return CommandParser::CheckChoice(c.value, c.choices, "intensity"); });
        EXPECT_EQ(result.passed, c.passed) << "'" << c.value << "'";
        EXPECT_EQ(result.printed, c.printed) << "'" << c.value << "'";
    }
}

TEST(OptionChecks, NumberMustBeWithinTenMillion) {
    const std::string notNumber = "Option --level requires a number, but '";
    const std::string outOfRange = "Option --level is out of range: '";
    const std::string given = "' was given.\n";
    // Sign, decimals, exponent, spaces around the value and commas between three-digit groups are
    // accepted. The range is ±10,000,000, ends included. Values beyond it, even 1e999, get the
    // range message. Words, units, inf, nan and hex get the not-a-number message, which is decided
    // before the range.
    const std::vector<CheckCase> cases = {
        {"", false, notNumber + given},
        {"12.5", true, ""},
        {"-3", true, ""},
        {"+7", true, ""},
        {"10000000", true, ""},
        {"-10000000", true, ""},
        {"10,000,000", true, ""},
        {" 1e7 ", true, ""},
        {"20000000", false, outOfRange + "20000000" + given},
        {"10000000.5", false, outOfRange + "10000000.5" + given},
        {"-1e8", false, outOfRange + "-1e8" + given},
        {"1e999", false, outOfRange + "1e999" + given},
        {"abc", false, notNumber + "abc" + given},
        {"12ft", false, notNumber + "12ft" + given},
        {"inf", false, notNumber + "inf" + given},
        {"nan", false, notNumber + "nan" + given},
        {"0x10", false, notNumber + "0x10" + given},
        {",", false, notNumber + "," + given},
        {"1.2.3", false, notNumber + "1.2.3" + given},
        // A comma that is no thousands separator is refused, not read as 15 or 100.
        {"-1,000", true, ""},
        {"12,345.5", true, ""},
        {"1,5", false, notNumber + "1,5" + given},
        {"1,00", false, notNumber + "1,00" + given},
        {",100", false, notNumber + ",100" + given},
        {"10,00,000", false, notNumber + "10,00,000" + given},
        {"1,000e3", false, notNumber + "1,000e3" + given},
    };
    expectChecks(cases, [](const std::string& value) { return CommandParser::CheckNumber(value, "level"); });
}

TEST(OptionChecks, PositiveNumberIsAboveZero) {
    const std::string notPositive = "Option --radius must be greater than zero, but '";
    const std::string given = "' was given.\n";
    // The not-a-number and range messages match CheckNumber's, so those are decided first. Only
    // then is a value not above zero refused, which includes -0 and 0e5.
    const std::vector<CheckCase> cases = {
        {"", false, "Option --radius requires a number, but '' was given.\n"},
        {"0.5", true, ""},
        {"25", true, ""},
        {"0", false, notPositive + "0" + given},
        {"-5", false, notPositive + "-5" + given},
        {"-0", false, notPositive + "-0" + given},
        {"0e5", false, notPositive + "0e5" + given},
        {"abc", false, "Option --radius requires a number, but 'abc' was given.\n"},
        {"20000000", false, "Option --radius is out of range: '20000000' was given.\n"},
    };
    expectChecks(cases, [](const std::string& value) { return CommandParser::CheckPositive(value, "radius"); });
}

TEST(OptionChecks, CountHoldsOneWholeItem) {
    const std::string notPositive = "Option --limit must be greater than zero, but '";
    const std::string notWhole = "Option --limit needs a whole number of at least 1, but '";
    const std::string given = std::string("' was given.") + ConsoleOut::LineEnd;
    // The checks run in order: number, range, above zero, then at least 1. Fractions are allowed
    // once the value is 1 or more (1.5 passes), but 0.99 and 1e-300 are above zero and still below
    // 1. Messages end with ConsoleOut::LineEnd.
    const std::vector<CheckCase> cases = {
        {"", false, std::string("Option --limit requires a number, but '' was given.") + ConsoleOut::LineEnd},
        {"1", true, ""},
        {"1.5", true, ""},
        {"9999999.9", true, ""},
        {"0.99", false, notWhole + "0.99" + given},
        {"1e-300", false, notWhole + "1e-300" + given},
        {"0", false, notPositive + "0" + given},
        {"-0", false, notPositive + "-0" + given},
        {"-2", false, notPositive + "-2" + given},
        {"1e300", false, std::string("Option --limit is out of range: '1e300' was given.") + ConsoleOut::LineEnd},
        {"many", false, std::string("Option --limit requires a number, but 'many' was given.") + ConsoleOut::LineEnd},
    };
    expectChecks(cases, [](const std::string& value) { return CommandParser::CheckCount(value, "limit"); });
}

// An option given with the empty value ("" or --name=) is checked as any
// other word, so it never silently stands for the default; one not given
// passes every check.
TEST(OptionChecks, OfACommandCheckEveryGivenValueAndPassAnAbsentOption) {
    struct Case { const char* line; bool passed; const char* printed; };
    // On pirep, -i is intensity, -d distance, -r radius and -h hours; --limit has no short name
    // here.
    const Case cases[] = {
        {"pirep KTRI", true, ""},
        {"pirep KTRI -i mod -d 50 -h 2 --limit 3", true, ""},
        {"pirep KTRI -i \"\"", false, "Invalid value '' for --intensity. Valid values: lgt, mod, sev.\n"},
        {"pirep KTRI --intensity=", false, "Invalid value '' for --intensity. Valid values: lgt, mod, sev.\n"},
        {"pirep KTRI -d \"\"", false, "Option --distance requires a number, but '' was given.\n"},
        {"pirep KTRI -r \"\"", false, "Option --radius requires a number, but '' was given.\n"},
        {"pirep KTRI --limit=", false, "Option --limit requires a number, but '' was given.\n"},
        {"pirep KTRI -d abc", false, "Option --distance requires a number, but 'abc' was given.\n"},
    };
    for (const auto& c : cases) {
        const ParsedCommand command = CommandParser::Parse(c.line);
        // The line must parse without errors, so any failure comes from the checks and not from
        // the parser.
        ASSERT_TRUE(command.Errors.empty()) << c.line;
        auto result = runCheck([&] {
            // The && chain stops at the first failing check, so at most one message is printed per
            // line.
            return CommandParser::CheckChoice(command, "intensity", "lgt,mod,sev") &&
                   CommandParser::CheckNumber(command, "distance") && CommandParser::CheckPositive(command, "radius") &&
                   CommandParser::CheckCount(command, "limit");
        });
        EXPECT_EQ(result.passed, c.passed) << c.line;
        EXPECT_EQ(result.printed, c.printed) << c.line;
    }
}
