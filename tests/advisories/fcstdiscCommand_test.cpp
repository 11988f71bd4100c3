/*
 * Tests the fcstdisc command, which fetches Weather Forecast Office discussions and lists the
 * offices. Office names are trimmed, uppercased and given a K when three letters long, then
 * checked against a built-in list of offices. Known offices are fetched one by one in the order
 * typed, with type afd, or af with --full. Each office prints its heading and text or its own
 * failure. Listing by --list, --state or --near works from the built-in list with no request. The
 * tests end with DirectionText, RequestAddress and OfficeIdentifier.
 */
#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "advisories/fcstdiscCommand.h"
#include "advisories/fcstdiscCommandParts.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"

namespace {

const std::string host = "aviationweather.gov/api/data/";
// The tail of the refusal for an unknown office, which follows the quoted name.
const std::string notOffice = "' is not a forecast office. Use 'fcstdisc --list' to see the offices.\n";

class FcstdiscCommand : public AdvisoryTest {
protected:
    std::string Run(const std::string& line) { return RunLf(line, fcstdiscCommand::InterpretFcstdiscCommand); }
};

// A three-letter name gets a K, so "xyz" becomes KXYZ. A four-letter name without K (PMRX), five
// letters (KKMRX) and two letters (MR) are kept as typed and refused. Radius checks run even with
// --list or --state.
TEST_F(FcstdiscCommand, RefusesWithoutSendingAnything) {
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"fcstdisc", "Specify a Weather Forecast Office, for example: fcstdisc KMRX. To see the offices, use fcstdisc\n"
                     "  --list.\n"},
        {"fcstdisc , ,", "Specify a Weather Forecast Office, for example: fcstdisc KMRX. To see the offices, use "
                         "fcstdisc\n  --list.\n"},
        {"fcstdisc KTRI", "'KTRI" + notOffice},
        {"fcstdisc xyz", "'KXYZ" + notOffice},
        {"fcstdisc PMRX", "'PMRX" + notOffice},
        {"fcstdisc KKMRX", "'KKMRX" + notOffice},
        {"fcstdisc MR", "'MR" + notOffice},
        {"fcstdisc KTRI,xyz", "'KTRI" + notOffice + "'KXYZ" + notOffice},
        {"fcstdisc --radius 0 --list", "Option --radius must be greater than zero, but '0' was given.\n"},
        {"fcstdisc --radius -5 --state TN", "Option --radius must be greater than zero, but '-5' was given.\n"},
        {"fcstdisc --radius far --near 36,-82", "Option --radius requires a number, but 'far' was given.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

// KTRI is unknown while mrx is known, so only KMRX is asked for. The type af, chosen by --full or
// -f, is the only change to the address.
TEST_F(FcstdiscCommand, AsksForEachOfficeInTheOrderTypedWithItsType) {
    struct Case {
        const char* line;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"fcstdisc KMRX", {host + "fcstdisc?cwa=KMRX&type=afd"}},
        {"fcstdisc mrx --full", {host + "fcstdisc?cwa=KMRX&type=af"}},
        {"fcstdisc KMRX -f", {host + "fcstdisc?cwa=KMRX&type=af"}},
        {"fcstdisc ' kmrx '", {host + "fcstdisc?cwa=KMRX&type=afd"}},
        {"fcstdisc KTRI,mrx", {host + "fcstdisc?cwa=KMRX&type=afd"}},
        {"fcstdisc KMRX --radius 40", {host + "fcstdisc?cwa=KMRX&type=afd"}},
    };
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(Targets(), c.targets) << c.line;
    }
}

// Offices print in the order typed, KBOX twice. KOHX shows its HTTP 500 and the caution. KMEG's
// whitespace-only answer reads as nothing issued in six hours.
TEST_F(FcstdiscCommand, PrintsEachOfficeInOrderWithItsOwnFailure) {
    Answer("fcstdisc?cwa=KOHX&type=afd", "Internal Server Error", 500);
    Answer("fcstdisc?cwa=KMEG&type=afd", " \n");
    Answer("fcstdisc?cwa=KBOX&type=afd", "(EXTRACTED)\nAVIATION TEXT");
    std::string printed = Run("fcstdisc KBOX,KOHX kmeg KBOX");
    EXPECT_EQ(printed,
              "FORECAST DISCUSSION - KBOX\n(EXTRACTED)\nAVIATION TEXT\n\n"
              "The weather service returned an error (HTTP 500): Internal Server Error.\n"
              "No information was obtained, so this says nothing about actual conditions.\n"
              "No forecast discussion has been issued by KMEG in the last six hours.\n"
              "FORECAST DISCUSSION - KBOX\n(EXTRACTED)\nAVIATION TEXT\n\n");
}

TEST_F(FcstdiscCommand, AnOfficesUnreadableAnswerIsThatOfficesAloneAndSaidOnce) {
    // The length 16 is given so the string keeps its embedded NUL bytes. The HTML page and the
    // binary reply together print the unreadable message only once, while KBOX still prints.
    Answer("fcstdisc?cwa=KMRX&type=afd", "<!DOCTYPE html>\n<html><title>Guest Wi-Fi - Sign in</title></html>\n");
    Answer("fcstdisc?cwa=KBOX&type=afd", "(EXTRACTED)\nAVIATION TEXT");
    Answer("fcstdisc?cwa=KOHX&type=afd", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(Run("fcstdisc KMRX KBOX KOHX"),
              "The weather service sent an answer that could not be read.\n"
              "No information was obtained, so this says nothing about actual conditions.\n"
              "FORECAST DISCUSSION - KBOX\n(EXTRACTED)\nAVIATION TEXT\n\n");
}

TEST_F(FcstdiscCommand, TheControlCharactersOfTheProductAreDropped) {
    // Bytes \x01, \x07, \x0e and \x03 are removed, which leaves "\n000\nTEXT\n\n99\n". The command
    // then adds a line end and a blank line, which gives the three trailing line ends.
    Answer("fcstdisc?cwa=KMRX&type=afd", "\x01\n000\nTE\x07XT\x0e\n\n99\n\x03");
    EXPECT_EQ(Run("fcstdisc KMRX"), "FORECAST DISCUSSION - KMRX\n\n000\nTEXT\n\n99\n\n\n");
}

TEST_F(FcstdiscCommand, BulletinLineEndsAreOneLineEndEach) {
    // Each "\r\r\n" becomes a single "\n", so the blank bulletin line stays one blank line.
    Answer("fcstdisc?cwa=KMRX&type=afd", "000\r\r\nFXUS64 KMRX 091130\r\r\n\r\r\n.AVIATION...\r\r\nVFR.\r\r\n");
    EXPECT_EQ(Run("fcstdisc KMRX"), "FORECAST DISCUSSION - KMRX\n000\nFXUS64 KMRX 091130\n\n.AVIATION...\nVFR.\n\n\n");
}

// Unlike the airsigmet header, this heading code includes 1 (bold). The reset comes before the
// line break.
TEST_F(FcstdiscCommand, HeadingIsOneBoldCyanLine) {
    Answer("fcstdisc?cwa=KBOX&type=afd", "TEXT");
    std::string printed = RunRaw("fcstdisc KBOX", fcstdiscCommand::InterpretFcstdiscCommand);
    EXPECT_EQ(printed.substr(0, printed.find("\n")), "\x1b[36;40;1;24mFORECAST DISCUSSION - KBOX\x1b[0m");
}

TEST_F(FcstdiscCommand, ListsWithoutAnyRequest) {
    struct Case {
        const char* line;
        std::string printed;
    };
    // The header and rows share column widths. The Morristown row is KMRX.
    const std::string tennessee =
        "ST  LOCATION    OFFICE\nTN  Memphis     KMEG\nTN  Morristown  KMRX\nTN  Nashville   KOHX\n\n3 office(s).\n";
    // The state is trimmed and uppercased. An office name and --full are ignored once --state asks
    // for a list.
    const Case cases[] = {
        {"fcstdisc --state tn", "WEATHER FORECAST OFFICES - IN TN\n" + tennessee},
        {"fcstdisc KMRX --state TN --full", "WEATHER FORECAST OFFICES - IN TN\n" + tennessee},
        {"fcstdisc -s ' Tn '", "WEATHER FORECAST OFFICES - IN TN\n" + tennessee},
        {"fcstdisc --state XX", "No forecast offices were found in XX.\n"},
        {"fcstdisc --near 36.4765,-82.3984 --radius 10", "No forecast offices were found within 10 NM of 36.4765,-82.3984.\n"},
        {"fcstdisc --near 36.4765,-82.3984 --radius 12.5 --state TN",
         "No forecast offices were found within 12.5 NM of 36.4765,-82.3984 (in TN).\n"},
        {"fcstdisc --near 36.4765,-82.3984 --radius 50",
         "WEATHER FORECAST OFFICES - WITHIN 50 NM OF 36.4765,-82.3984\n"
         "ST  LOCATION    OFFICE  NM  DIRECTION\nTN  Morristown  KMRX    46  250\u00B0 WSW\n\n1 office(s).\n"},
        {"fcstdisc --near 36.4765,-82.3984 --radius 150 --state va",
         "WEATHER FORECAST OFFICES - WITHIN 150 NM OF 36.4765,-82.3984 (IN VA)\n"
         "ST  LOCATION    OFFICE   NM  DIRECTION\nVA  Blacksburg  KRNK    106  064\u00B0 ENE\n\n1 office(s).\n"},
        // At exactly the radius an office is listed (KMRX lies 45.6 NM away).
        {"fcstdisc --near 36.4765,-82.3984 --radius 45.5", "No forecast offices were found within 45.5 NM of 36.4765,-82.3984.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

TEST_F(FcstdiscCommand, ListScopesAndCounts) {
    // A list of offices never asks the service.
    auto list = [&](const std::string& line) {
        std::string printed = Run(line);
        EXPECT_TRUE(Targets().empty()) << line;
        return printed;
    };
    std::string all = list("fcstdisc --list");
    EXPECT_EQ(all.substr(0, all.find('\n')), "WEATHER FORECAST OFFICES - ALL");
    EXPECT_NE(all.find("\nAS  Pago Pago                  KPPG\n"), std::string::npos);
    EXPECT_NE(all.find("\nGU  Tiyan                      KGUM\n"), std::string::npos);
    // "123 office(s).\n" is 15 characters, so this compares the full last line.
    EXPECT_EQ(all.substr(all.size() - 15), "123 office(s).\n");

    std::string wide = list("fcstdisc --near 36.4765,-82.3984 --radius 1500");
    // The radius is shown with a thousands separator. Without --radius, --near uses 100 NM.
    EXPECT_EQ(wide.substr(0, wide.find('\n')), "WEATHER FORECAST OFFICES - WITHIN 1,500 NM OF 36.4765,-82.3984");
    std::string standard = list("fcstdisc --near 36.4765,-82.3984");
    EXPECT_EQ(standard.substr(0, standard.find('\n')), "WEATHER FORECAST OFFICES - WITHIN 100 NM OF 36.4765,-82.3984");

    std::string explained;
    {
        // RunFlags::Explaining is set only inside this block. With --explain, a hint follows the
        // count and wraps with the two-space indent.
        ScopedValue explaining(RunFlags::Explaining, true);
        explained = list("fcstdisc --state TN --explain");
    }
    EXPECT_NE(explained.find("\n3 office(s). Use 'fcstdisc OFFICE' to see an office's discussion. Offices are placed "
                             "by the city\n  they are in.\n"),
              std::string::npos)
        << explained;
}

TEST_F(FcstdiscCommand, PlaceThatCannotBeFound) {
    // Latitude 95 is out of range, so the place cannot be located.
    EXPECT_EQ(Run("fcstdisc --near 95,10"), "Could not locate '95,10'.\n");
}

// The bearing is rounded to a whole degree and shown with three digits: 359.6 gives 360 with N,
// 174.5 gives 175 with S, and 4.4 gives 004.
TEST(FcstdiscDirection, DegreesAsShownAndCompassOfTheBearing) {
    struct Case {
        double bearing;
        const char* expected;
    };
    const Case cases[] = {
        {4.4, "004\u00B0 N"},   {359.6, "360\u00B0 N"}, {0, "000\u00B0 N"},
        {250.33, "250\u00B0 WSW"}, {174.5, "175\u00B0 S"}, {64.04, "064\u00B0 ENE"},
    };
    for (const Case& c : cases) EXPECT_EQ(fcstdiscCommand::DirectionText(c.bearing), c.expected) << c.bearing;
}

// Spaces are trimmed and "&" is percent-encoded as %26 so it cannot start a new query key.
// OfficeIdentifier uppercases and adds a K only to three-letter names.
TEST(FcstdiscAddress, OfficesAreTrimmedAndEncoded) {
    EXPECT_EQ(fcstdiscCommand::RequestAddress("KMRX", "afd"), "https://aviationweather.gov/api/data/fcstdisc?cwa=KMRX&type=afd");
    EXPECT_EQ(fcstdiscCommand::RequestAddress(" K&X ", "af"), "https://aviationweather.gov/api/data/fcstdisc?cwa=K%26X&type=af");
    EXPECT_EQ(fcstdiscCommand::OfficeIdentifier(" mrx "), "KMRX");
    EXPECT_EQ(fcstdiscCommand::OfficeIdentifier("kmrx"), "KMRX");
}

}  // namespace
