/*
 * Tests the option readers behind aircraft add and edit. Each case is parsed as a full command
 * line and handed to aircraftCommand::ReadFields with a starting record. It is judged by the
 * accepted flag, the field values, the change count and the captured console text. Output is
 * captured around every call, so a refusal can be compared as one joined line. Cases cover
 * accepted bounds and number forms, refusals and their wording, which single problem is reported
 * when several exist, text fields and --clear, ReadNumber on an absent option, and NoExtraText on
 * stray positional words.
 */
#include "aircraft/aircraftCommandParts.h"

#include <gtest/gtest.h>

#include <string>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "console/ConsoleOut.h"

namespace {

// Holds the results of one ReadFields call; changed starts at -1, so a count that ReadFields never
// wrote cannot pass for zero changes.
struct Read {
    bool accepted = false;
    int changed = -1;
    AircraftRecord record;
    std::string printed;  // wrapped lines joined again
};

// Joins console lines that were wrapped with a two-space continuation indent and drops one final
// newline, so "between\n  1 and 600\n" becomes "between 1 and 600". The search restarts from the
// front after each replacement and ends because each one removes the newline it matched.
std::string flat(const std::string& text) {
    std::string out = text;
    for (std::size_t at; (at = out.find("\n  ")) != std::string::npos;) out.replace(at, 3, " ");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Prefixes 'aircraft edit n1' so the options parse as they would on a real edit line. The parser
// must report no errors, so any refusal a test sees comes from ReadFields itself. The start record
// is copied in and edited in place while output is captured.
Read readFields(const std::string& options, AircraftRecord start = {}) {
    ParsedCommand command = CommandParser::Parse("aircraft edit n1 " + options);
    EXPECT_TRUE(command.Errors.empty()) << options;
    Read out;
    out.record = start;
    ConsoleOut::BeginCapture(true);
    out.accepted = aircraftCommand::ReadFields(command, out.record, out.changed);
    out.printed = flat(ConsoleOut::EndCapture());
    return out;
}

// Every number and text is set, so refusals can be checked for leaving earlier values in place and
// clears for zeroing them.
AircraftRecord recorded() {
    AircraftRecord r;
    r.TypeName = "Cessna 172S", r.Notes = "club";
    r.Speed = 120, r.Burn = 9, r.Fuel = 53, r.Reserve = 45, r.Taxi = 1.5, r.Climb = 700;
    r.Ceiling = 14000, r.Altitude = 8000;
    return r;
}

// Every refusal message ends with this sentence, joined to the reason by one space.
const std::string unchanged = " Nothing was changed.";

}  // namespace

TEST(AircraftProfileOptions, NumbersWithinTheirBounds) {
    // A pointer to member lets one table name the field each option should set. Cases sit on both
    // ends of each range and add accepted spellings: spaces inside quotes, exponents, thousands
    // commas, flight levels (FL080 is 80 hundreds of feet, 8000), a trailing 'ft' and a lower-case
    // 'fl'.
    struct Case { const char* options; double AircraftRecord::*field; double value; };
    const Case cases[] = {
        {"--speed 1", &AircraftRecord::Speed, 1},
        {"--speed 1999", &AircraftRecord::Speed, 1999},
        {"-s \" 120 \"", &AircraftRecord::Speed, 120},
        {"--speed 1.2e2", &AircraftRecord::Speed, 120},
        {"--speed 1,500", &AircraftRecord::Speed, 1500},
        {"--burn 0.1", &AircraftRecord::Burn, 0.1},
        {"-b .5", &AircraftRecord::Burn, 0.5},
        {"--burn 1000", &AircraftRecord::Burn, 1000},
        {"--fuel 0.1", &AircraftRecord::Fuel, 0.1},
        {"-f 100000", &AircraftRecord::Fuel, 100000},
        {"--reserve 1", &AircraftRecord::Reserve, 1},
        {"-r 600", &AircraftRecord::Reserve, 600},
        {"--taxi 0.1", &AircraftRecord::Taxi, 0.1},
        {"-t 1000", &AircraftRecord::Taxi, 1000},
        {"--climb 50", &AircraftRecord::Climb, 50},
        {"--climb 20000", &AircraftRecord::Climb, 20000},
        {"--altitude FL080", &AircraftRecord::Altitude, 8000},
        {"-l \"8,500 ft\"", &AircraftRecord::Altitude, 8500},
        {"--ceiling 60000", &AircraftRecord::Ceiling, 60000},
        {"-c fl140", &AircraftRecord::Ceiling, 14000},
    };
    for (const auto& c : cases) {
        Read r = readFields(c.options);
        EXPECT_TRUE(r.accepted) << c.options;
        EXPECT_EQ(r.record.*c.field, c.value) << c.options;
        // Each case sets exactly one field, so the count is 1, and an accepted value prints
        // nothing.
        EXPECT_EQ(r.changed, 1) << c.options;
        EXPECT_EQ(r.printed, "") << c.options;
    }
}

TEST(AircraftProfileOptions, RefusesNumbersThatAreNotNumbersOrOutOfBounds) {
    // Bounds refusals echo the text as typed, so 1e400, which overflows a double, is reported as
    // out of range rather than as a non-number. Altitudes have one message for every failure: out
    // of range, zero, not a number or trailing text.
    struct Case { const char* options; std::string printed; };
    const Case cases[] = {
        {"--speed 2000", "The speed (knots) must be between 1 and 1999, but 2000 was given."},
        {"--speed 0", "The speed (knots) must be between 1 and 1999, but 0 was given."},
        {"--speed -120", "The speed (knots) must be between 1 and 1999, but -120 was given."},
        {"--speed 1e400", "The speed (knots) must be between 1 and 1999, but 1e400 was given."},
        {"--speed fast", "Option --speed requires a number, but 'fast' was given."},
        {"--speed \"\"", "Option --speed requires a number, but '' was given."},
        {"--burn 0.05", "The fuel burn (gallons per hour) must be between 0.1 and 1000, but 0.05 was given."},
        {"--burn 0", "The fuel burn (gallons per hour) must be between 0.1 and 1000, but 0 was given."},
        {"--fuel 100001", "The usable fuel (gallons) must be between 0.1 and 100000, but 100001 was given."},
        {"--reserve 0.5", "The reserve (minutes) must be between 1 and 600, but 0.5 was given."},
        {"--reserve 601", "The reserve (minutes) must be between 1 and 600, but 601 was given."},
        {"--taxi 1001", "The taxi fuel (gallons) must be between 0.1 and 1000, but 1001 was given."},
        {"--climb 49", "The rate of climb (feet per minute) must be between 50 and 20000, but 49 was given."},
        {"--climb 20001", "The rate of climb (feet per minute) must be between 50 and 20000, but 20001 was given."},
        // The shared number test takes no special or hexadecimal forms, for any option.
        {"--speed nan", "Option --speed requires a number, but 'nan' was given."},
        {"--burn NaN", "Option --burn requires a number, but 'NaN' was given."},
        {"--fuel inf", "Option --fuel requires a number, but 'inf' was given."},
        {"--reserve -Infinity", "Option --reserve requires a number, but '-Infinity' was given."},
        {"--taxi 0x10", "Option --taxi requires a number, but '0x10' was given."},
        {"--climb 0x1p4", "Option --climb requires a number, but '0x1p4' was given."},
        {"--altitude nan", "'nan' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
        {"--ceiling inf", "'inf' is not an altitude for --ceiling. Use feet (8000) or a flight level (FL080)."},
        {"--altitude 0x1F40", "'0x1F40' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
        {"--ceiling FLnan", "'FLnan' is not an altitude for --ceiling. Use feet (8000) or a flight level (FL080)."},
        {"--altitude 0", "'0' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
        {"--altitude FL000", "'FL000' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
        {"--ceiling 70000", "'70000' is not an altitude for --ceiling. Use feet (8000) or a flight level (FL080)."},
        {"--ceiling -100", "'-100' is not an altitude for --ceiling. Use feet (8000) or a flight level (FL080)."},
        {"--altitude high", "'high' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
        {"--altitude \" 9000 x\"",
         "' 9000 x' is not an altitude for --altitude. Use feet (8000) or a flight level (FL080)."},
    };
    for (const auto& c : cases) {
        // Starting from recorded() makes it visible if a refused option had written into the
        // record.
        Read r = readFields(c.options, recorded());
        EXPECT_FALSE(r.accepted) << c.options;
        EXPECT_EQ(r.printed, c.printed + unchanged) << c.options;
        // No number was taken over.
        EXPECT_EQ(r.record.Speed, 120) << c.options;
        EXPECT_EQ(r.record.Burn, 9) << c.options;
        EXPECT_EQ(r.record.Altitude, 8000) << c.options;
    }
}

// The expected messages show a fixed field order rather than command-line order. Speed is reported
// before burn and before an out-of-range climb typed earlier, and reserve is reported before a
// non-numeric taxi.
TEST(AircraftProfileOptions, OnlyTheFirstProblemIsReported) {
    struct Case { const char* options; std::string printed; };
    const Case cases[] = {
        {"--climb 1 --speed 0 --burn 0",
         "The speed (knots) must be between 1 and 1999, but 0 was given."},
        {"--taxi x --reserve 0", "The reserve (minutes) must be between 1 and 600, but 0 was given."},
        // Altitudes only after every number, --clear only after the altitudes.
        {"--altitude 0 --speed 5000", "The speed (knots) must be between 1 and 1999, but 5000 was given."},
        {"--clear name --ceiling 0", "'0' is not an altitude for --ceiling. Use feet (8000) or a flight level (FL080)."},
        {"--clear name --altitude 9000",
         "'name' cannot be cleared. Use type, speed, burn, fuel, reserve, taxi, ceiling, altitude, climb or notes."},
        // A --clear that names no field is refused as one that names a wrong one.
        {"--clear \"\"",
         "'' cannot be cleared. Use type, speed, burn, fuel, reserve, taxi, ceiling, altitude, climb or notes."},
    };
    for (const auto& c : cases) {
        Read r = readFields(c.options);
        EXPECT_FALSE(r.accepted) << c.options;
        EXPECT_EQ(r.printed, c.printed + unchanged) << c.options;
    }
}

// changed counts each field touched, not distinct fields: 'speed,speed' counts 2, an empty -y
// still counts as one change, and the empty item in 'fuel,,type' is skipped. Clear words ignore
// case and spaces, and 'capacity' clears Fuel. A clear takes effect after a set on the same line,
// so '--speed 100 --clear speed' leaves 0 with two changes.
TEST(AircraftProfileOptions, TextsAndClearing) {
    struct Case { const char* options; int changed; const char* type; const char* notes; double speed; double fuel; };
    const Case cases[] = {
        {"--type \"  Piper Cub  \"", 1, "Piper Cub", "club", 120, 53},
        {"-y \"\"", 1, "", "club", 120, 53},
        {"--notes \" new notes \" -y Cub", 2, "Cub", "new notes", 120, 53},
        {"--clear \"speed, Burn\"", 2, "Cessna 172S", "club", 0, 53},
        {"--clear capacity", 1, "Cessna 172S", "club", 120, 0},
        {"--clear fuel,,type", 2, "", "club", 120, 0},
        {"--clear speed,speed", 2, "Cessna 172S", "club", 0, 53},
        {"--speed 100 --clear speed", 2, "Cessna 172S", "club", 0, 53},
        {"--clear NOTES", 1, "Cessna 172S", "", 120, 53},
        {"", 0, "Cessna 172S", "club", 120, 53},
    };
    for (const auto& c : cases) {
        Read r = readFields(c.options, recorded());
        EXPECT_TRUE(r.accepted) << c.options;
        EXPECT_EQ(r.changed, c.changed) << c.options;
        EXPECT_EQ(r.record.TypeName, c.type) << c.options;
        EXPECT_EQ(r.record.Notes, c.notes) << c.options;
        EXPECT_EQ(r.record.Speed, c.speed) << c.options;
        EXPECT_EQ(r.record.Fuel, c.fuel) << c.options;
        EXPECT_EQ(r.printed, "") << c.options;
    }
    // Every field word clears its own field.
    Read all = readFields("--clear type,notes,speed,burn,fuel,reserve,taxi,ceiling,altitude,climb", recorded());
    EXPECT_TRUE(all.accepted);
    EXPECT_EQ(all.changed, 10);
    // Text fields are compared with a default-constructed record, numbers with zero.
    AircraftRecord empty;
    EXPECT_EQ(all.record.TypeName, empty.TypeName);
    EXPECT_EQ(all.record.Notes, empty.Notes);
    for (double AircraftRecord::*field : {&AircraftRecord::Speed, &AircraftRecord::Burn, &AircraftRecord::Fuel,
                                          &AircraftRecord::Reserve, &AircraftRecord::Taxi, &AircraftRecord::Ceiling,
                                          &AircraftRecord::Altitude, &AircraftRecord::Climb})
        EXPECT_EQ(all.record.*field, 0);
    // One unknown word refuses the whole --clear, and the message shows that word trimmed of its
    // spaces.
    Read bad = readFields("--clear \"speed, Name \"", recorded());
    EXPECT_FALSE(bad.accepted);
    EXPECT_EQ(bad.printed, "'Name' cannot be cleared. Use type, speed, burn, fuel, reserve, taxi, ceiling, altitude, "
                           "climb or notes." + unchanged);
}

// When the option is missing, ReadNumber returns true and leaves the value and the running count
// alone. When it is present, it stores the value and adds one to the count, here 3 to 4.
TEST(AircraftProfileOptions, ReadNumberLeavesAnAbsentOptionAlone) {
    ParsedCommand command = CommandParser::Parse("aircraft edit n1 --burn 9");
    double value = 77;
    int changed = 3;
    EXPECT_TRUE(aircraftCommand::ReadNumber(command, "speed", "speed (knots)", {1, 1999}, value, changed));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(aircraftCommand::ReadNumber(command, "burn", "fuel burn", {0.1, 1000}, value, changed));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(changed, 4);
}

// allowed is how many positional words may follow 'aircraft': 2 covers a subcommand and a name,
// and 3 covers copy with both names. Words beyond that are reported joined by a space, so the two
// unquoted words after the name come back as one text. Fewer words than allowed are accepted, as
// bare 'aircraft' shows.
TEST(AircraftProfileOptions, StrayWords) {
    const std::string quotes = "'. A value with spaces needs quotes, for example --type \"Cessna 172S\".";
    struct Case { const char* line; int allowed; bool accepted; std::string printed; };
    const Case cases[] = {
        {"aircraft add n172sp Cessna 172S", 2, false, "Unexpected text 'Cessna 172S" + quotes + unchanged},
        {"aircraft add n172sp --type \"Cessna 172S\"", 2, true, ""},
        {"aircraft add n172sp", 2, true, ""},
        {"aircraft copy a b c", 3, false, "Unexpected text 'c" + quotes + unchanged},
        {"aircraft copy a b", 3, true, ""},
        {"aircraft", 2, true, ""},
    };
    for (const auto& c : cases) {
        ParsedCommand command = CommandParser::Parse(c.line);
        ConsoleOut::BeginCapture(true);
        // NoExtraText returns the verdict and prints only when it refuses.
        EXPECT_EQ(aircraftCommand::NoExtraText(command, c.allowed), c.accepted) << c.line;
        EXPECT_EQ(flat(ConsoleOut::EndCapture()), c.printed) << c.line;
    }
}
