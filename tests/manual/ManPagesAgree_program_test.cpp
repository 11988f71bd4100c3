// The manual against the commands: for each numeric option the page's unit,
// default and range, and for each option with a fixed set of values the
// page's list, are what the command itself prints in its refusals, headings
// and notes, so a change to either shows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "manual/ManPages.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;

struct Case {
    const char* page;
    const char* option;         // as the page lists it, for example "-d, --distance=VALUE"
    std::vector<const char*> pageSays;
    const char* line;           // a command line whose output shows the same fact
    const char* commandSays;
};

const Case cases[] = {
    // pirep: the distance around stations is statute miles, the radius nautical.
    {"pirep", "-d, --distance=VALUE", {"statute miles", "default 100"}, "pirep KTRI",
     "PILOT REPORTS WITHIN 100 SM OF KTRI"},
    {"pirep", "-d, --distance=VALUE", {"more than 0"}, "pirep -d 0 KTRI",
     "Option --distance must be greater than zero, but '0' was given."},
    {"pirep", "-h, --hours=VALUE", {"default 6"}, "pirep KTRI", "TRI UA /OV TRI/TM 1450/FL080/TP C172/TB NEG"},
    {"pirep", "-h, --hours=VALUE", {"0 or more"}, "pirep -h -1 KTRI", "Option --hours cannot be negative"},
    {"pirep", "-r, --radius=VALUE", {"nautical miles", "more than 0"}, "pirep --near KTRI -r 0",
     "Option --radius must be greater than zero"},
    // metar
    {"metar", "-h, --hours=VALUE", {"0 to 96"}, "metar -h 200 KTRI",
     "The weather service keeps 96 hours of reports; showing the last 96 hours."},
    {"metar", "-h, --hours=VALUE", {"default 0, the latest report only"}, "metar -h -3 KTRI",
     "showing the latest observation only"},
    {"metar", "--limit=VALUE", {"crosswind limit in knots", "more than 0"}, "metar --limit 0 --runway KTRI",
     "--limit needs a crosswind in knots greater than zero"},
    {"metar", "--radius=VALUE", {"nautical miles", "default 25 for --near"}, "metar --near KTRI",
     "Within 25 NM of KTRI, nearest first"},
    {"metar", "--radius=VALUE", {"30 for --route"}, "metar --route far", "No station within 30 NM of"},
    {"metar", "--count=VALUE", {"more than 0"}, "metar --near KTRI --count 0",
     "Option --count must be greater than zero"},
    {"taf", "--limit=VALUE", {"crosswind limit in knots", "more than 0"}, "taf --limit 0 --runway KTRI",
     "--limit needs a crosswind in knots greater than zero"},
    // windtemp, dataset, prefs
    {"windtemp", "-f, --fcst=VALUE", {"0 to 72"}, "windtemp KTRI --fcst 99", "0 to 72"},
    {"dataset", "--last=VALUE", {"1 to 50"}, "dataset add x --last 99", "--last needs a number from 1 to 50"},
    // aircraft: each figure's unit and range are in its refusal.
    {"aircraft", "-s, --speed=VALUE", {"knots", "1 to 1999"}, "aircraft add t1 --speed 0",
     "The speed (knots) must be between 1 and 1999"},
    {"aircraft", "-b, --burn=VALUE", {"gallons per hour", "0.1 to 1000"}, "aircraft add t1 --burn 0",
     "The fuel burn (gallons per hour) must be between 0.1 and 1000"},
    {"aircraft", "-f, --fuel=VALUE", {"gallons", "0.1 to 100000"}, "aircraft add t1 --fuel 0",
     "The usable fuel (gallons) must be between 0.1 and 100000"},
    {"aircraft", "-r, --reserve=VALUE", {"minutes", "1 to 600"}, "aircraft add t1 --reserve 0",
     "The reserve (minutes) must be between 1 and 600"},
    {"aircraft", "-t, --taxi=VALUE", {"gallons", "0.1 to 1000"}, "aircraft add t1 --taxi 0",
     "The taxi fuel (gallons) must be between 0.1 and 1000"},
    {"aircraft", "--climb=VALUE", {"feet per minute", "50 to 20000"}, "aircraft add t1 --climb 10",
     "The rate of climb (feet per minute) must be between 50 and 20000"},
    // fuel and route show
    {"fuel", "-r, --reserve=VALUE", {"minutes", "default 45"}, "fuel -d 100 -s 100 -b 10",
     "Reserve:        7.5 gal (45 min at cruise burn)"},
    {"fuel", "-d, --distance=VALUE", {"nautical miles", "0 or more"}, "fuel -d -5 -s 100 -b 10",
     "Option --distance cannot be negative"},
    {"route", "-l, --altitude=VALUE", {"0 to 60,000 ft"}, "route show far -l 70000 -s 100",
     "--altitude '70000' is not an altitude"},
    {"route", "-s, --speed=VALUE", {"more than 0, under 2000"}, "route show far -l 8000 -s 2000",
     "--speed '2000' is not a speed"},
};

// The options whose values are words: a wrong one is refused with the list of the valid ones.
const Case choiceCases[] = {
    {"airsigmet", "-t, --type=VALUE", {"airmet or sigmet"}, "airsigmet -t x", "Valid values: sigmet, airmet."},
    {"airsigmet", "-z, --hazard=VALUE", {"(conv, turb, ice, ifr)"}, "airsigmet -z x",
     "Valid values: conv, turb, ice, ifr."},
    {"cwa", "-z, --hazard=VALUE", {"(ts, turb, ice, ifr, pcpn, unk)"}, "cwa -z x",
     "Valid values: ts, turb, ice, ifr, pcpn, unk."},
    {"isigmet", "-z, --hazard=VALUE", {"(ts, turb, mtw, ice, ds, ss, tc, va)"}, "isigmet -z x",
     "Valid values: ts, turb, mtw, ice, ds, ss, tc, va."},
    {"gairmet", "-p, --product=VALUE", {"(sierra, tango, zulu)"}, "gairmet -p x", "Valid values: sierra, tango, zulu."},
    {"gairmet", "-z, --hazard=VALUE", {"(turb-hi, turb-lo, llws, sfc_wind, ifr, mtn_obs, ice, fzlvl)"}, "gairmet -z x",
     "Valid values: turb-hi, turb-lo, llws, sfc_wind, ifr, mtn_obs, ice, fzlvl."},
    {"gairmet", "-f, --fore=VALUE", {"(0, 3, 6, 9 or 12)"}, "gairmet -f 1", "Valid values: 0, 3, 6, 9, 12."},
    {"areafcst", "-r, --region=VALUE",
     {"(aknorth, akcentral, akaleutian, aksouth, aksouthwest, aksoutheast, akpanhandle)"}, "areafcst -r x",
     "Valid values: aknorth, akcentral, akaleutian, aksouth, aksouthwest, aksoutheast, akpanhandle."},
    {"pirep", "-i, --intensity=VALUE", {"(lgt, mod, sev)"}, "pirep -i x KTRI", "Valid values: lgt, mod, sev."},
    {"pirep", "--type=VALUE", {"turb, ice, cloud, wx, wind, temp, shear, urgent"}, "pirep --type x KTRI",
     "Valid values: turb, ice, cloud, wx, wind, temp, shear, urgent."},
    {"windtemp", "-l, --level=VALUE", {"low or high"}, "windtemp KTRI -l x", "Valid values: low, high."},
    {"obstacle", "--sort=VALUE", {"name, type, position, msl, agl, agl/nm", "distance (with --near)", "route (with --route)"},
     "obstacle --near KTRI --sort x", "Use name, type, position, msl, agl, agl/nm (with --near or --route), distance"},
};

// The text the page gives the option, or "" when it lists no such option.
std::string optionText(const std::string& page, const std::string& option) {
    const ManPageEntry entry = ManPages::Entry(page, false);
    for (std::size_t i = 0; i < entry.OptionFlags.size(); ++i)
        if (entry.OptionFlags[i] == option) return entry.OptionTexts[i];
    return "";
}

// Runs the lines of the cases and checks each page's words and each line's output.
template <std::size_t count>
void expectPagesAgree(const Case (&table)[count]) {
    ProgramSession::Home home;
    {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        database.Exec("UPDATE Stations SET METAR = 1, TAF = 1");
    }
    FakeServices::Server services("");
    services.Route("aviationweather.gov/api/data/pirep?format=raw&age=6&id=KTRI&distance=100",
                   {Reply(200, "TRI UA /OV TRI/TM 1450/FL080/TP C172/TB NEG\n")});
    // A route whose end lies out at sea, far from any station.
    std::string input = "route add far KTRI 30,-70\n";
    for (const Case& c : table) input += std::string(c.line) + "\n";
    const std::vector<std::string> outputs = ProgramSession::RunLines(home, input, services).commands;
    ASSERT_EQ(outputs.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = table[i];
        const std::string text = optionText(c.page, c.option);
        ASSERT_FALSE(text.empty()) << "man " << c.page << " lists no " << c.option;
        for (const char* fact : c.pageSays) EXPECT_NE(text.find(fact), std::string::npos) << c.option << ": " << text;
        // Messages are wrapped at the console width: read them as one line.
        const std::string said = Strings::ReplaceAll(outputs[i + 1], "\n  ", " ");
        EXPECT_NE(said.find(c.commandSays), std::string::npos) << c.line << "\n" << outputs[i + 1];
    }
}

}  // namespace

TEST(ManPagesAgree, EveryNumericOptionReadsAsItsCommandActs) { expectPagesAgree(cases); }

TEST(ManPagesAgree, EveryOptionOfFixedWordsListsTheCommandsWords) { expectPagesAgree(choiceCases); }
