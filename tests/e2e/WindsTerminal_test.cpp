// The windtemp command typed at in a real terminal: the manual's table in a
// window where its footnote breaks as the manual shows it, and Ctrl+C while
// the forecast is on its way.

#include <gtest/gtest.h>

#include <string>

#include "e2e/ProgramInTerminal.h"
#include "fakes/FakeServices.h"
#include "support/GfsAnswers.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace {

// The answers of the whole-program case with the manual's table examples.
const std::string tableCase = std::string(QUILLWING_TESTS_DIR) + "/e2e/cases/windtemp_examples_table/services.txt";

// Builds the program's environment from the terminal's one for the home, plus a fixed clock, which
// the expected header's "valid 11-09 15:41Z" matches, and the fake services' root, so that no real
// service is reached.
std::map<std::string, std::string> environment(const ProgramRun::TempHome& home, const FakeServices::Server& services) {
    std::map<std::string, std::string> values = ProgramInTerminal::Environment(home);
    values["QUILLWING_NOW"] = "2026-11-09T15:41:00Z";
    values["QUILLWING_SERVICE_ROOT"] = services.Root();
    return values;
}

// Both tests start from the same home: the agreement is already accepted, and the prefs fix
// colour, units and region so that the screen text can be compared as plain text.
void prepare(const ProgramRun::TempHome& home) {
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\nunits.source=detected\nregion=US\n");
}

}  // namespace

TEST(WindsTerminal, TheTableReadsAsTheManualShowsIt) {
    ProgramRun::TempHome home;
    prepare(home);
    FakeServices::Server services;
    std::string error;
    ASSERT_TRUE(services.LoadRoutes(tableCase, error)) << error;
    // 96 columns give a console width of 94, where the footnote breaks before "issued".
    TmuxSession::Session session({QUILLWING_BINARY}, environment(home, services), 30, 96);
    // Nothing is typed until the prompt shows; on failure the last screen seen is printed.
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    session.Type("windtemp KTRI");
    session.Keys({"Enter"});
    // The footnote's second line comes last, so waiting for it means the whole answer is drawn.
    // The screen must then hold the command, header, table and footnote as one block, with the
    // footnote's continuation indented by two spaces.
    ASSERT_TRUE(session.WaitFor("  issued for the United States.")) << session.LastScreen();
    EXPECT_NE(session.Screen().find("> windtemp KTRI\n"
                                    "Winds and temperatures aloft: GFS forecast valid 11-09 15:41Z\n"
                                    "FT        3000    6000    9000   12000   18000   24000   30000   34000   39000\n"
                                    "KTRI      2609 3121+07 3231+05 3235+01 3136-11 3136-25  323040  302850  295456\n"
                                    "Model forecast (NOAA GFS, via Open-Meteo), not an official FD bulletin; those are "
                                    "no longer\n"
                                    "  issued for the United States.\n"),
              std::string::npos)
        << session.Screen();

    // Exiting shows that the program still reads commands after the answer and ends on its own.
    session.Type("exit");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit()) << session.Screen();
}

TEST(WindsTerminal, CtrlCWhileTheForecastIsOnItsWayCancelsQuietly) {
    ProgramRun::TempHome home;
    prepare(home);
    FakeServices::Server services;
    // The only route for this point answers an empty list; the Ctrl+C below is sent while the
    // request is still waiting for it.
    services.Route(GfsAnswers::RequestURL({{36.4, -82.4}}), {FakeServices::Reply(200, "[]", 15000)});
    TmuxSession::Session session({QUILLWING_BINARY}, environment(home, services), 30, 100);
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    session.Type("windtemp 36.4,-82.4");
    session.Keys({"Enter"});
    // Ctrl+C goes only after the progress line shows, so it lands during the request and not at
    // the prompt.
    ASSERT_TRUE(session.WaitFor("Retrieving the GFS forecast")) << session.LastScreen();
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor("Cancelled.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();
    // Once the prompt is back, the screen may hold neither a forecast-service message nor a table:
    // cancelling is not reported as a failure.
    const std::string screen = session.Screen();
    EXPECT_EQ(screen.find("forecast service"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Winds and temperatures aloft"), std::string::npos) << screen;

    session.Type("exit");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit()) << session.Screen();
}
