/*
 * Tests the cwa command, which fetches Center Weather Advisories. Hazard, limit, radius and place
 * options are checked before any request. Only the hazard goes into the query, and --limit or
 * --json changes the format. Units typed as arguments never reach the service: the raw answer is
 * split into blocks at the separator, and only blocks whose text names a typed unit are printed.
 * Service errors and a retried first failure are checked too.
 */
#include "advisories/cwaCommand.h"

#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "common/Strings.h"

namespace {

// The fixture sends each line to the cwa entry, the same way the airsigmet tests do.
class Cwa : public AdvisoryTest {
protected:
    std::string Run(const std::string& line) { return AdvisoryTest::Run(line, cwaCommand::InterpretCwaCommand); }
};

const std::string separator = "----------------------";
// Each block ends with "=", and the unit appears in its header lines, which the unit filter
// matches on.
const std::string zfw = "Hazard: IFR\nFAUS22 KZFW 061637\nZFW2 CWA 061637\nZFW CWA 203 VALID UNTIL 061830\n\n=";
const std::string zab = "Hazard: TS\nFAUS21 KZAB 061813\nZAB1 CWA 061813\nZAB CWA 102 VALID UNTIL 061905\n\n=";
// A block of another unit that names ZAB in its text.
const std::string zlaNamingZab = "Hazard: TURB\nFAUS21 KZLA 061800\nZLA1 CWA 061800\nSEE ALSO ZAB CWA 102\n=";

// Shape of one printed block, for example block(zab) is the ZAB text, a line end, the separator
// and a line end.
std::string block(const std::string& text) { return text + "\n" + separator + "\n"; }

// Unlike unit names, the hazard is not trimmed, so " ifr " with spaces is refused. A limit of -1
// fails as not greater than zero.
TEST_F(Cwa, RefusalsComeBeforeAnyRequest) {
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"cwa -z wind", "Invalid value 'wind' for --hazard. Valid values: ts, turb, ice, ifr, pcpn, unk.\n"},
        {"cwa -z tstorm ZAB --near 36,-82", "Invalid value 'tstorm' for --hazard. Valid values: ts, turb, ice, ifr, pcpn, unk.\n"},
        {"cwa -z \" ifr \"", "Invalid value ' ifr ' for --hazard. Valid values: ts, turb, ice, ifr, pcpn, unk.\n"},
        {"cwa --limit -1", "Option --limit must be greater than zero, but '-1' was given.\n"},
        {"cwa --limit few", "Option --limit requires a number, but 'few' was given.\n"},
        {"cwa -r 50 ZAB", "--radius is used together with --near or --route. See 'man cwa'.\n"},
        {"cwa --route home --state CO", "Use only one of --near, --route and --state. See 'man cwa'.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.message) << c.line;
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

// Units such as ZJX or ZAB never appear in the query. The hazard is lowercased ("TS" becomes
// "ts").
TEST_F(Cwa, RequestsCarryOnlyTheHazard) {
    struct Case { const char* line; const char* query; };
    const Case cases[] = {
        {"cwa", "format=raw"},
        {"cwa ZJX ZAB", "format=raw"},
        {"cwa -z ts", "format=raw&hazard=ts"},
        {"cwa -z TS ZAB", "format=raw&hazard=ts"},
        {"cwa --json ZJX", "format=json"},
        {"cwa --limit 3 -z pcpn", "format=json&hazard=pcpn"},
    };
    for (const Case& c : cases) {
        Run(c.line);
        const std::vector<std::string> targets = Targets();
        ASSERT_FALSE(targets.empty()) << c.line;
        EXPECT_EQ(targets.front(), std::string("aviationweather.gov/api/data/cwa?") + c.query) << c.line;
    }
}

TEST_F(Cwa, RawRoadKeepsTheBlocksThatMentionAUnit) {
    // The answer starts with a title line that is not followed by a separator, so it stays joined
    // to the first block, the ZFW block.
    Answer("cwa?format=raw", "CWA - Center Weather Advisories\n" + zfw + "\n" + separator + "\n" + zab + "\n" +
                                 separator + "\n" + zlaNamingZab + "\n" + separator + "\n");
    // ZJX matches nothing, but ZAB matches both its own block and the ZLA block that names ZAB in
    // its text. Units may be separated by spaces or commas.
    EXPECT_EQ(Run("cwa ZJX ZAB"), block(zab) + block(zlaNamingZab));
    EXPECT_EQ(Run("cwa zjx,zab"), block(zab) + block(zlaNamingZab));
    EXPECT_EQ(Run("cwa ZFW"), block("CWA - Center Weather Advisories\n" + zfw));
    // When no block matches, the message names what was typed. An empty answer gets the "none in
    // effect" message instead of a no-match message.
    EXPECT_EQ(Run("cwa ZXX"), "No Center Weather Advisories match 'ZXX'.\n");
    EXPECT_EQ(Run("cwa"), block("CWA - Center Weather Advisories\n" + zfw) + block(zab) + block(zlaNamingZab));
    Answer("cwa?format=raw", "");
    EXPECT_EQ(Run("cwa ZAB"), "No Center Weather Advisories are currently in effect.\n");
}

TEST_F(Cwa, FailuresOfTheService) {
    // The route includes the hazard, since the request path for -z turb is the path with
    // hazard=turb.
    Answer("cwa?format=raw&hazard=turb", "Not Found", 404);
    EXPECT_EQ(Run("cwa -z turb"),
              "The weather service returned an error (HTTP 404): Not Found.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
    // A 502 and then a 200 print only the block from the second reply.
    services.Route(Address("cwa?format=raw"), {FakeServices::Reply(502, "bad gateway"), FakeServices::Reply(200, zab)});
    EXPECT_EQ(Run("cwa"), block(zab));
}

}  // namespace
