#include "command/ParsedCommand.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

// Builds a command holding exactly one option, set through SetFlag.
ParsedCommand withOption(const std::string& shortName, const std::string& longName, const std::string& value) {
    ParsedCommand command;
    command.SetFlag(shortName, longName, value);
    return command;
}

// The int64 limits that ToInteger clamps to when a value is out of range.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(NumberTest, DecidesWhatIsANumber) {
    struct Case { const char* text; bool number; };
    // Accepted: an optional sign, digits with an optional fraction, an optional exponent, and
    // surrounding whitespace including tab, CR and LF. Commas must split the integer part into
    // groups of exactly three after a first group of one to three digits not starting with 0, and
    // they rule out an exponent; hex, inf, nan and non-ASCII digits are refused.
    const Case cases[] = {
        {"3", true}, {"-3", true}, {"+7", true}, {"2.5", true}, {"-12.5", true}, {".5", true}, {"-.25", true},
        {"5.", true}, {"1e3", true}, {"1E+3", true}, {"2.5e-2", true}, {" 42 ", true}, {"\t-1\r\n", true},
        {"007", true}, {"1e-300", true},
        // Commas only between groups of three, after a first group of one to three digits.
        {"1,000", true}, {"-1,000", true}, {"+1,000", true}, {"12,345.5", true}, {"1,000.", true},
        {"999,999,999", true}, {"1,234,567.25", true}, {" 10,000 ", true}, {"0", true}, {"0.5", true},
        {"1,5", false}, {"1,00", false}, {"1,0000", false}, {",100", false}, {",5", false}, {"1,", false},
        {"10,00,000", false}, {"1,000e3", false}, {"1,000E-3", false}, {"1234,567", false}, {"0,100", false},
        {"01,000", false}, {"1,,000", false}, {"1,000,00", false}, {"-1,5", false}, {"1,000.5,0", false},
        {"", false}, {" ", false}, {"-", false}, {"+", false}, {".", false}, {"-.", false}, {",", false},
        {",,", false}, {",.", false}, {"e5", false}, {"-,e3", false}, {".e3", false}, {"1e", false}, {"1e+", false}, {"1.5.2", false},
        {".5,0", false}, {"1.000,5", false}, {"inf", false}, {"-infinity", false}, {"nan", false},
        {"0x1A", false}, {"0x1p3", false}, {"12ft", false}, {"1 000", false}, {"--5", false}, {"+-5", false},
        {"KTRI", false}, {"1e5x", false}, {"٣", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsedCommand::IsNumber(c.text), c.number) << "'" << c.text << "'";
    // A NUL right after a digit is refused, so the whole string length is checked rather than
    // stopping at the C terminator.
    EXPECT_FALSE(ParsedCommand::IsNumber(std::string("5\0", 2)));
}

TEST(NumberTest, ReadsTheNumberATextStandsFor) {
    struct Case { const char* text; double value; std::int64_t whole; };
    // ToInteger truncates toward zero (2.9 gives 2, -2.9 gives -2, -0.5 gives 0), and text failing
    // IsNumber yields 0 from both. Out-of-range values clamp to the int64 limits, 1e999 gives
    // DBL_MAX rather than infinity, and 1e-999 underflows to 0. -9223372036854775807.5 must give
    // -largest although its double rounds to exactly smallest, so the whole part is not taken from
    // the rounded double.
    const Case cases[] = {
        {"3", 3, 3}, {"-3", -3, -3}, {"+7", 7, 7}, {"2.5", 2.5, 2}, {"-2.5", -2.5, -2}, {"2.49", 2.49, 2},
        {"2.9", 2.9, 2}, {"-2.9", -2.9, -2}, {"2.9e0", 2.9, 2}, {"-2.9e0", -2.9, -2},
        {"0.5", 0.5, 0}, {".4", 0.4, 0}, {"-0.5", -0.5, 0}, {"1,000", 1000, 1000}, {"1,000.75", 1000.75, 1000},
        {"-1,000", -1000, -1000}, {"12,345.5", 12345.5, 12345}, {"1,234,567", 1234567, 1234567},
        {"1,5", 0, 0}, {"10,00,000", 0, 0}, {"1,000e3", 0, 0}, {" 42 ", 42, 42}, {"1e3", 1000, 1000}, {"2.5e-1", 0.25, 0}, {"-1.5E1", -15, -15},
        {"5.", 5, 5}, {"007", 7, 7}, {"abc", 0, 0}, {"", 0, 0},
        {"9223372036854775807", 9223372036854775807.0, largest},
        {"9223372036854775808", 9223372036854775808.0, largest},
        {"-9223372036854775808", -9223372036854775808.0, smallest},
        {"-9223372036854775809", -9223372036854775809.0, smallest},
        {"9223372036854775807.5", 9223372036854775807.5, largest},
        {"-9223372036854775807.5", -9223372036854775807.5, -largest},
        {"99999999999999999999999999", 1e26, largest},
        {"-99999999999999999999999999", -1e26, smallest},
        {"1e30", 1e30, largest},
        {"-1e30", -1e30, smallest},
        {"1e999", DBL_MAX, largest},
        {"-1e999", -DBL_MAX, smallest},
        {"1e-999", 0, 0},
        {"1e99999999999999999999", DBL_MAX, largest},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ParsedCommand::ToDouble(c.text), c.value) << "'" << c.text << "'";
        EXPECT_EQ(ParsedCommand::ToInteger(c.text), c.whole) << "'" << c.text << "'";
    }
}

TEST(ParsedCommand, ReadsOptionValuesWithDefaults) {
    // Value returns the stored text untouched, spaces included; the numeric getters accept a
    // padded ' 4 ' but fall back to the default for inf, hex and badly grouped commas. DoubleValue
    // is asked by the short name h.
    struct Case { const char* value; const char* text; std::int64_t whole; double number; };
    // Default text "dflt", whole number 7, number 1.5.
    const Case cases[] = {
        {"3", "3", 3, 3.0},       {"-3", "-3", -3, -3.0},  {"2.5", "2.5", 2, 2.5},
        {"abc", "abc", 7, 1.5},   {"", "", 7, 1.5},        {"1,000", "1,000", 1000, 1000.0},
        {" 4 ", " 4 ", 4, 4.0},   {"inf", "inf", 7, 1.5},  {"0x10", "0x10", 7, 1.5},
        {"1,5", "1,5", 7, 1.5},   {"1,00", "1,00", 7, 1.5}, {"1,000e3", "1,000e3", 7, 1.5},
    };
    for (const auto& c : cases) {
        ParsedCommand command = withOption("h", "hours", c.value);
        EXPECT_TRUE(command.Has("hours")) << c.value;
        EXPECT_EQ(command.Value("hours", "dflt"), c.text) << c.value;
        EXPECT_EQ(command.IntegerValue("hours", 7), c.whole) << c.value;
        EXPECT_DOUBLE_EQ(command.DoubleValue("h", 1.5), c.number) << c.value;
    }
}

TEST(ParsedCommand, AbsentOptionGivesTheDefaultUnchanged) {
    // An option present with an empty value differs from an absent one: Value gives the empty
    // text, while IntegerValue still falls back because an empty string is not a number.
    ParsedCommand command = withOption("d", "decode", "");
    EXPECT_FALSE(command.Has("hours"));
    EXPECT_EQ(command.Value("hours", " Mixed Case "), " Mixed Case ");
    EXPECT_EQ(command.IntegerValue("hours", -4), -4);
    EXPECT_DOUBLE_EQ(command.DoubleValue("hours", 2.25), 2.25);
    EXPECT_EQ(command.Value("decode", "dflt"), "");
    EXPECT_EQ(command.IntegerValue("decode", 9), 9);
}

TEST(ParsedCommand, MatchesNamesWithoutRegardToCase) {
    struct Case { const char* shortName; const char* longName; const char* asked; bool found; };
    // Has ignores case but nothing else: a prefix or a leading space misses, and an empty short
    // name is never registered, so asking for an empty name finds nothing.
    const Case cases[] = {
        {"a", "all", "ALL", true}, {"a", "all", "A", true}, {"A", "ALL", "all", true}, {"a", "all", "al", false},
        {"a", "all", " all", false}, {"", "all", "a", false}, {"c", "", "c", true}, {"c", "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withOption(c.shortName, c.longName, "v").Has(c.asked), c.found)
            << c.shortName << "|" << c.longName << " asked " << c.asked;
}

TEST(ParsedCommand, SetFlagRecordsEachNameAndTheOrder) {
    struct Case { const char* shortName; const char* longName; std::vector<std::string> keys; const char* order; };
    // Keys are stored lowercased and come out short name first; FlagOrder gets the long name when
    // there is one and the short name otherwise.
    const Case cases[] = {
        {"a", "all", {"a", "all"}, "all"},
        {"", "aircraftname", {"aircraftname"}, "aircraftname"},
        {"c", "", {"c"}, "c"},
        {"H", "Hours", {"h", "hours"}, "hours"},
    };
    for (const auto& c : cases) {
        ParsedCommand command = withOption(c.shortName, c.longName, "x");
        std::vector<std::string> keys;
        for (const auto& [key, value] : command.Flags) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.shortName << "|" << c.longName;
        EXPECT_EQ(command.FlagOrder, std::vector<std::string>{c.order}) << c.shortName << "|" << c.longName;
    }
    // Setting the same option again overwrites its value, so the last one wins, but FlagOrder
    // keeps an entry for each call.
    ParsedCommand twice = withOption("h", "hours", "2");
    twice.SetFlag("h", "hours", "5");
    EXPECT_EQ(twice.Value("h", ""), "5");
    EXPECT_EQ(twice.FlagOrder, (std::vector<std::string>{"hours", "hours"}));
}

TEST(ParsedCommand, ListsStationsAndJoinsArguments) {
    struct Case { std::vector<std::string> args; std::vector<std::string> stations; const char* text; };
    // StationList splits every argument on commas, trims, drops empty pieces and uppercases,
    // keeping order and duplicates; ArgText joins the raw arguments with single spaces, so empty
    // ones still leave their separator, as in ',, '.
    const Case cases[] = {
        {{"ktri,kjfk", "KATL"}, {"KTRI", "KJFK", "KATL"}, "ktri,kjfk KATL"},
        {{" ktri , ,kjfk ", "katl"}, {"KTRI", "KJFK", "KATL"}, " ktri , ,kjfk  katl"},
        {{"ktri", "ktri"}, {"KTRI", "KTRI"}, "ktri ktri"},
        {{",,", ""}, {}, ",, "},
        {{"new", "york"}, {"NEW", "YORK"}, "new york"},
        {{}, {}, ""},
    };
    for (const auto& c : cases) {
        ParsedCommand command;
        command.Args = c.args;
        EXPECT_EQ(command.StationList(), c.stations) << c.text;
        EXPECT_EQ(command.ArgText(), c.text);
        // Neither call may alter Args.
        EXPECT_EQ(command.Args, c.args);
    }
}
