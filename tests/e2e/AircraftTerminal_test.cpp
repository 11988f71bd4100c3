// Deleting an aircraft typed at in a real terminal: the typed answer stands on
// the question's line, as the pilot sees it.

#include <gtest/gtest.h>

#include <string>

#include "e2e/ProgramInTerminal.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

TEST(AircraftTerminal, DeleteAsksAndTheAnswerStandsOnTheQuestionLine) {
    ProgramRun::TempHome home;
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\nunits.source=detected\nregion=US\n");
    // Units set to US are what make the deleted aircraft read back in kt, gal/hr and ft below.
    TmuxSession::Session session({QUILLWING_BINARY}, ProgramInTerminal::Environment(home), 40, 100);
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    // These flags come back in the "It had" line: -f 53 as "53.0 gal usable", -l 8000 as "cruise
    // 8,000 ft", --climb 700 as "700 ft/min climb".
    session.Type("aircraft add skyhawk -y \"Cessna 172S\" -s 120 -b 8.5 -f 53 -r 45 -l 8000 --climb 700");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Aircraft SKYHAWK (Cessna 172S) saved.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    session.Type("aircraft delete skyhawk");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Delete aircraft SKYHAWK (Cessna 172S)? (y/n):")) << session.LastScreen();
    session.Type("n");
    session.Keys({"Enter"});
    // Waiting for the question with " n" after it proves the typed answer stayed on the question's
    // own line.
    ASSERT_TRUE(session.WaitFor("Delete aircraft SKYHAWK (Cessna 172S)? (y/n): n")) << session.LastScreen();
    ASSERT_TRUE(session.WaitFor("Nothing was deleted.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();
    // A clean screen, so the second question is not the first one still showing.
    session.Type("clear");
    session.Keys({"Enter"});
    // The prompt alone is not enough: "Nothing was deleted." must be gone too, or the screen may
    // still be the one from before the clear.
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
        return ProgramInTerminal::AtPrompt(screen) && screen.find("Nothing was deleted.") == std::string::npos;
    })) << session.LastScreen();

    session.Type("aircraft delete skyhawk");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Delete aircraft SKYHAWK (Cessna 172S)? (y/n):")) << session.LastScreen();
    session.Type("y");
    session.Keys({"Enter"});
    // This line is 96 characters, so the 100-column session keeps it on one screen line where
    // WaitFor can find it.
    ASSERT_TRUE(session.WaitFor("  It had: 120 kt, 8.5 gal/hr, 53.0 gal usable, 45 min reserve, cruise 8,000 ft, "
                                "700 ft/min climb"))
        << session.LastScreen();
    // The newline right after "y" shows the answer ended the question's line and the result
    // started the next one.
    EXPECT_NE(session.LastScreen().find("Delete aircraft SKYHAWK (Cessna 172S)? (y/n): y\n"
                                        "Aircraft SKYHAWK (Cessna 172S) deleted.\n"),
              std::string::npos)
        << session.LastScreen();

    session.Type("exit");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit(60000)) << session.Screen();
}
