// The station import typed at in a real terminal: Ctrl+C while the rows are
// written puts the table back as it was and says so.

#include <gtest/gtest.h>

#include <string>

#include "e2e/ProgramInTerminal.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace {

// A list long enough that writing its rows takes a while: one Canadian station
// and many in the United States.
std::string longList() {
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.0\"><data>\n"
                       "<Station><station_id>CWAR</station_id><latitude>47.294</latitude><longitude>-53.993"
                       "</longitude><elevation_m>6.0</elevation_m><site>Argentia/Bristol Fld</site><state>NL</state>"
                       "<country>CA</country><site_type><METAR/></site_type></Station>\n";
    for (int i = 0; i < 40000; ++i)
        list += "<Station><station_id>K" + std::to_string(10000 + i) +
                "</station_id><latitude>36.5</latitude><longitude>-82.4</longitude><elevation_m>456.0</elevation_m>"
                "<site>Station " + std::to_string(i) + "</site><state>TN</state><country>US</country>"
                "<site_type><METAR/></site_type></Station>\n";
    return list + "</data></response>\n";
}

}  // namespace

TEST(StationsTerminal, CtrlCWhileRowsAreWrittenLeavesTheTableAsItWas) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\nunits.source=detected\nregion=US\n");
    home.WriteFile(".local/share/Quillwing/stationList.xml", longList());
    TmuxSession::Session session({QUILLWING_BINARY}, ProgramInTerminal::Environment(home), 30, 100);
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    session.Type("airportdata --load CA");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("1 / 1 (100%)", 60000)) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt, 60000)) << session.LastScreen();

    session.Type("airportdata --loadall --yes");
    session.Keys({"Enter"});
    // The progress of this import, not the line the first one left on the screen.
    ASSERT_TRUE(session.WaitFor(" / 40,001 (", 60000)) << session.LastScreen();
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor("Cancelled. The station database was left as it was.", 60000))
        << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt, 60000)) << session.LastScreen();
    EXPECT_EQ(session.LastScreen().find("40,001 / 40,001"), std::string::npos) << session.LastScreen();

    session.Type("airportdata -c");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("1 countries.", 60000)) << session.LastScreen();
    EXPECT_NE(session.LastScreen().find("CA Canada"), std::string::npos) << session.LastScreen();

    session.Type("exit");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit(60000)) << session.Screen();
}
