/*
 * Runs the convert command through the parser and checks the exact console text it prints for
 * length, speed and temperature conversions, for refusals, and for coloured temperature output. A
 * file-local helper parses a line, requires no parse errors, captures console output around
 * InterpretConvertCommand and returns it either with colour sequences kept or stripped. Each test
 * creates a PrefsHome before running, and one test writes color=off into it.
 */
#include "wxdecode/convertCommand.h"
#include "wxdecode/convertCommandParts.h"

#include <gtest/gtest.h>

#include "command/CommandParser.h"
#include "console/ConsoleOut.h"
#include "prefs/PrefsHome.h"

namespace {

// Plain capture drops the colour sequences, which is why temperature lines in the first test
// compare as bare text. Raw capture keeps them for the colour checks.
std::string printed(const std::string& line, bool raw = false) {
    ParsedCommand command = CommandParser::Parse(line);
    EXPECT_TRUE(command.Errors.empty()) << line;
    ConsoleOut::BeginCapture(true);
    convertCommand::InterpretConvertCommand(command);
    return raw ? ConsoleOut::EndCaptureRaw() : ConsoleOut::EndCapture();
}

// Wraps text in the escape prefix the command uses for green output and in the closing sequence.
// The blue helper differs only in its prefix.
std::string green(const std::string& text) { return "\x1b[32;40;22;24m" + text + "\x1b[0m"; }
std::string blue(const std::string& text) { return "\x1b[94;40;22;24m" + text + "\x1b[0m"; }

}  // namespace

TEST(convertCommand, LengthAndSpeedConversions) {
    struct Case { const char* line; const char* output; };
    // The input is echoed as typed, but with its integer part grouped in threes, so 12345.5
    // becomes 12,345.5. Length and speed results have two decimals. A repeated flag converts once,
    // a double dash works like a single one, and extra values after the first are ignored.
    const Case cases[] = {
        {"convert -km 100", "100 statute miles = 160.93 kilometers\n100 nautical miles = 185.20 kilometers\n"},
        {"convert -kt 120", "120 miles per hour = 104.28 knots\n120 meters per second = 233.26 knots\n"},
        {"convert -sm -km 50",
         "50 nautical miles = 57.54 statute miles\n50 kilometers = 31.07 statute miles\n"
         "50 statute miles = 80.47 kilometers\n50 nautical miles = 92.60 kilometers\n"},
        {"convert -mi 10", "10 kilometers = 6.21 statute miles\n10 kilometers = 5.40 nautical miles\n"},
        {"convert -m 12345", "12,345 feet = 3,762.76 meters\n"},
        {"convert -mps 0", "0 knots = 0.00 meters per second\n0 miles per hour = 0.00 meters per second\n"},
        {"convert -mph 100", "100 knots = 115.08 miles per hour\n100 meters per second = 223.69 miles per hour\n"},
        {"convert -nm 100", "100 statute miles = 86.90 nautical miles\n100 kilometers = 54.00 nautical miles\n"},
        {"convert -ft 1000000000000",
         "1,000,000,000,000 meters = 3,280,839,900,000.00 feet\n"
         "1,000,000,000,000 statute miles = 5,280,000,000,000,000.00 feet\n"
         "1,000,000,000,000 nautical miles = 6,076,115,490,000,000.00 feet\n"},
        {"convert -km -km 5", "5 statute miles = 8.05 kilometers\n5 nautical miles = 9.26 kilometers\n"},
        {"convert --km 1", "1 statute miles = 1.61 kilometers\n1 nautical miles = 1.85 kilometers\n"},
        {"convert -m -1234.5", "-1,234.5 feet = -376.28 meters\n"},
        {"convert -m +5", "+5 feet = 1.52 meters\n"},
        {"convert -m .5", ".5 feet = 0.15 meters\n"},
        {"convert -m 5.", "5. feet = 1.52 meters\n"},
        {"convert -m 1.5E-3", "1.5E-3 feet = 0.00 meters\n"},
        {"convert -m -0.01", "-0.01 feet = 0.00 meters\n"},
        {"convert -f 20 30", "20 celsius = 68.0 fahrenheit\n"},
        {"convert -m 12345.5", "12,345.5 feet = 3,762.91 meters\n"},
        {"convert -m 1e3", "1e3 feet = 304.80 meters\n"},
        {"convert -m -1E+3", "-1E+3 feet = -304.80 meters\n"},
    };
    PrefsHome home;
    for (const auto& c : cases) EXPECT_EQ(printed(c.line), c.output) << c.line;
}

TEST(convertCommand, RefusalsArePlainLines) {
    struct Case { const char* line; const char* output; };
    const char* usage = "Usage: convert -UNIT VALUE, for example: convert -f 20. See 'man convert'.\n";
    // Input with no unit or no value gives the usage line, while --explain with a value prints
    // nothing. Values up to 1,000,000,000,000 in size convert, but 1000000000000.5, 2e12 and -1e13
    // are refused as too large.
    const Case cases[] = {
        {"convert 20", usage},
        {"convert -f", usage},
        {"convert --explain", usage},
        {"convert --explain 20", ""},
        {"convert -m ,", "',' is not a number.\n"},
        {"convert -m 12abc", "'12abc' is not a number.\n"},
        {"convert -m 0x10", "'0x10' is not a number.\n"},
        {"convert -m 1e", "'1e' is not a number.\n"},
        {"convert -m \"\"", "'' is not a number.\n"},
        {"convert -m \" 5\"", "' 5' is not a number.\n"},
        // The command's own pattern has no thousands separator, so no comma
        // form passes, grouped in threes or not.
        {"convert -m 1,000", "'1,000' is not a number.\n"},
        {"convert 1,000 -kt", "'1,000' is not a number.\n"},
        {"convert 1,5 -kt", "'1,5' is not a number.\n"},
        {"convert -m 12,345.5", "'12,345.5' is not a number.\n"},
        {"convert -f 1,00", "'1,00' is not a number.\n"},
        {"convert -f ,100", "',100' is not a number.\n"},
        {"convert -f 10,00,000", "'10,00,000' is not a number.\n"},
        {"convert -f 1,000e3", "'1,000e3' is not a number.\n"},
        {"convert -ft 1000000000000.5", "'1000000000000.5' is too large to convert.\n"},
        {"convert -ft 2e12", "'2e12' is too large to convert.\n"},
        {"convert -m -1e13", "'-1e13' is too large to convert.\n"},
    };
    PrefsHome home;
    for (const auto& c : cases) EXPECT_EQ(printed(c.line, true), c.output) << c.line;
    // Six thousand digits followed by x must still be reported as not a number and echoed in full.
    const std::string digits = std::string(6000, '1') + "x";
    EXPECT_EQ(printed("convert -m " + digits, true), "'" + digits + "' is not a number.\n") << "a long run of digits";
}

TEST(convertCommand, TemperaturesTakeTheColourOfTheirCelsiusValue) {
    struct Case { const char* line; std::string output; };
    // Colour follows the unrounded celsius value: zero or below is blue and above zero is green.
    // So 32.01 fahrenheit is green even though it prints 0.0 celsius, and -0.01 celsius is blue.
    // Worked value: 14 fahrenheit gives (14 - 32) x 5 / 9 = -10.0 celsius.
    const Case cases[] = {
        {"convert -f 20", green("20 celsius") + " = " + green("68.0 fahrenheit") + "\n"},
        {"convert -c 14", blue("14 fahrenheit") + " = " + blue("-10.0 celsius") + "\n"},
        {"convert -c 32", blue("32 fahrenheit") + " = " + blue("0.0 celsius") + "\n"},
        {"convert -c 32.01", green("32.01 fahrenheit") + " = " + green("0.0 celsius") + "\n"},
        {"convert -c -40", blue("-40 fahrenheit") + " = " + blue("-40.0 celsius") + "\n"},
        {"convert -f 1000", green("1000 celsius") + " = " + green("1,832.0 fahrenheit") + "\n"},
        {"convert -f -0.01", blue("-0.01 celsius") + " = " + blue("32.0 fahrenheit") + "\n"},
        {"convert -f -c 0", blue("0 celsius") + " = " + blue("32.0 fahrenheit") + "\n" + blue("0 fahrenheit") +
                                " = " + blue("-17.8 celsius") + "\n"},
    };
    PrefsHome home;
    for (const auto& c : cases) EXPECT_EQ(printed(c.line, true), c.output) << c.line;
}

TEST(convertCommand, ColoursOffGivesPlainTemperatures) {
    PrefsHome home;
    home.WritePrefs("color=off\n");
    ParsedCommand command = CommandParser::Parse("convert -f 20");
    // Captures the real stdout instead of the console capture, so the check sees what reaches the
    // stream. The fflush before reading makes any buffered text part of the capture.
    testing::internal::CaptureStdout();
    convertCommand::InterpretConvertCommand(command);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "20 celsius = 68.0 fahrenheit\n");
}

TEST(convertCommand, AnUnknownTargetIsNamed) {
    PrefsHome home;
    ConsoleOut::BeginCapture(true);
    // An unknown flag prints a not-recognized line without stopping later calls, and -KM is
    // matched like -km.
    convertCommand::ConvertTo("-x", "5");
    convertCommand::ConvertTo("-KM", "5");
    EXPECT_EQ(ConsoleOut::EndCapture(),
              "Conversion '-x' not recognized.\n5 statute miles = 8.05 kilometers\n5 nautical miles = 9.26 kilometers\n");
}
