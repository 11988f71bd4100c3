/*
 * Tests the areafcst command, which fetches Alaska area forecasts region by region. Every region
 * named is checked against seven known names before anything is sent, so one bad name refuses the
 * whole line. With no regions named, all seven are asked for in a fixed order; otherwise regions
 * are asked for in the order typed, duplicates included. Each forecast prints under its own
 * heading, and an empty or failed answer prints a notice before the next region goes on.
 */
#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "advisories/areafcstCommand.h"
#include "advisories/areafcstCommandParts.h"

namespace {

// Targets() records requests as host and path with no scheme, so expected targets are built from
// this prefix.
const std::string host = "aviationweather.gov/api/data/";
// The tail of each refusal message. It also gives the order in which regions are fetched when none
// is named.
const std::string choices =
    "Valid values: aknorth, akcentral, akaleutian, aksouth, aksouthwest, aksoutheast, akpanhandle.\n";

// Expected target for one region, for example target("aksouth") ends in
// "areafcst?format=raw&region=aksouth".
std::string target(const std::string& region) { return host + "areafcst?format=raw&region=" + region; }

class AreafcstCommand : public AdvisoryTest {
protected:
    std::string Run(const std::string& line) {
        return RunLf(line, areafcstCommand::InterpretAreafcstCommand);
    }
};

// The region from --region is lowercased in the message ("Nowhere" becomes "nowhere"). A comma
// does not split regions, so "aksouth,akpanhandle" is one unknown value.
TEST_F(AreafcstCommand, RefusesAnyUnknownRegionBeforeFetching) {
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"areafcst akwest", "Invalid value 'akwest' for --region. " + choices},
        {"areafcst aksouth akwest", "Invalid value 'akwest' for --region. " + choices},
        {"areafcst --region Nowhere aksouth", "Invalid value 'nowhere' for --region. " + choices},
        {"areafcst aksouth,akpanhandle", "Invalid value 'aksouth,akpanhandle' for --region. " + choices},
    };
    for (const Case& c : cases) {
        // Long refusals wrap at the console width; compare them unwrapped.
        EXPECT_EQ(Strings::ReplaceAll(Run(c.line), "\n  ", " "), c.printed) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

// Names are lowercased and trimmed ("' aksouth '", "AKNorth"). The --region value comes before the
// positional names, as "-r akpanhandle AKSOUTH" shows.
TEST_F(AreafcstCommand, AsksForTheRegionsInOrder) {
    struct Case {
        const char* line;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"areafcst",
         {target("aknorth"), target("akcentral"), target("akaleutian"), target("aksouth"), target("aksouthwest"),
          target("aksoutheast"), target("akpanhandle")}},
        {"areafcst aksouth akpanhandle", {target("aksouth"), target("akpanhandle")}},
        {"areafcst --region AKNorth", {target("aknorth")}},
        {"areafcst -r akpanhandle AKSOUTH", {target("akpanhandle"), target("aksouth")}},
        {"areafcst ' aksouth '", {target("aksouth")}},
    };
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(Targets(), c.targets) << c.line;
    }
}

TEST_F(AreafcstCommand, PrintsEachForecastUnderItsHeading) {
    // Three answers set up three outcomes: text to print, a line break only (nothing issued), and
    // an HTTP 404.
    Answer("areafcst?format=raw&region=aksouth", "FA8H\nANCH FA 091315");
    Answer("areafcst?format=raw&region=akpanhandle", "\r\n");
    Answer("areafcst?format=raw&region=aknorth", "Not found", 404);
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"areafcst aksouth aksouth", "AREA FORECAST - AKSOUTH\nFA8H\nANCH FA 091315\n\n"
                                     "AREA FORECAST - AKSOUTH\nFA8H\nANCH FA 091315\n\n"},
        {"areafcst akpanhandle aksouth", "No area forecast is available for akpanhandle.\n"
                                         "AREA FORECAST - AKSOUTH\nFA8H\nANCH FA 091315\n\n"},
        {"areafcst aknorth aksouth", "The weather service returned an error (HTTP 404): Not found.\n"
                                     "No information was obtained, so this says nothing about actual conditions.\n"
                                     "AREA FORECAST - AKSOUTH\nFA8H\nANCH FA 091315\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

// RegionsOf puts the --region value first, then each argument whole and lowercased; with nothing
// named it gives all seven regions.
TEST(AreafcstRegions, RegionOptionFirstThenArgumentsWhole) {
    EXPECT_EQ(areafcstCommand::RegionsOf(CommandParser::Parse("areafcst -r AKSouth a,b akNorth")),
              (std::vector<std::string>{"aksouth", "a,b", "aknorth"}));
    EXPECT_EQ(areafcstCommand::RegionsOf(CommandParser::Parse("areafcst")).size(), 7u);
    EXPECT_EQ(areafcstCommand::RequestPath("aknorth"), "areafcst?format=raw&region=aknorth");
}

}  // namespace
