// A forecast whose raw text is megabytes long (one group repeated up to the
// answer's size cap): taf shows it in bounded memory, and Ctrl+C ends the
// showing of it at once. A report of megabytes likewise: Ctrl+C typed after
// the answer was read ends its decoding and its writing.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <map>
#include <string>

#include "e2e/ProgramInTerminal.h"
#include "fakes/FakeServices.h"
#include "support/PeakMemory.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace {

const char* const tafAddress = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=xml";

// The TAF answer for KTRI with the groups after the wind and visibility.
std::string forecastAnswer(const std::string& groups) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.2\"><data num_results=\"1\"><TAF>"
           "<raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM" + groups + "</raw_text><station_id>KTRI</station_id>"
           "<issue_time>2026-11-09T11:23:00Z</issue_time><valid_time_from>2026-11-09T12:00:00Z</valid_time_from>"
           "<valid_time_to>2026-11-10T12:00:00Z</valid_time_to><forecast><fcst_time_from>2026-11-09T12:00:00Z"
           "</fcst_time_from><fcst_time_to>2026-11-10T12:00:00Z</fcst_time_to><wind_dir_degrees>270"
           "</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+</visibility_statute_mi>"
           "<sky_condition sky_cover=\"BKN\" cloud_base_ft_agl=\"2000\"/></forecast></TAF></data></response>\n";
}

// "BKN020 " 1.2 million times in the raw text: 8.4 MB, under the 10 MB an answer may have.
std::string longForecastAnswer() {
    std::string groups;
    groups.reserve(1200000 * 7);
    for (int i = 0; i < 1200000; ++i) groups += " BKN020";
    return forecastAnswer(groups);
}

const char* const metarAddress = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";

// The METAR answer for KTRI whose remarks go on with an unknown group 2
// million times: 8 MB of raw text, under the 10 MB an answer may have.
std::string longReportAnswer() {
    std::string raw = "KTRI 091453Z 00000KT 10SM CLR 11/04 A3020 RMK AO2";
    raw.reserve(raw.size() + 2000000 * 4);
    for (int i = 0; i < 2000000; ++i) raw += " XYZ";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.2\"><data num_results=\"1\"><METAR>"
           "<raw_text>" + raw + "</raw_text><station_id>KTRI</station_id>"
           "<observation_time>2025-11-09T14:53:00Z</observation_time><latitude>36.48</latitude>"
           "<longitude>-82.41</longitude><temp_c>11.1</temp_c><dewpoint_c>3.9</dewpoint_c>"
           "<wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt>"
           "<visibility_statute_mi>10+</visibility_statute_mi><altim_in_hg>30.20</altim_in_hg>"
           "<sky_condition sky_cover=\"CLR\"/><flight_category>VFR</flight_category><elevation_m>456.0</elevation_m>"
           "</METAR></data></response>\n";
}

void prepare(const ProgramRun::TempHome& home) {
    home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
    home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
}

// AddressSanitizer holds freed memory back for a while (its quarantine),
// which would count every freed copy as held; the program's own peak is
// measured with the quarantine off.
const std::map<std::string, std::string> measuredSanitizer = {{"ASAN_OPTIONS", "detect_leaks=1:quarantine_size_mb=0"}};

// The peak memory (KB) of taf KTRI answered with the forecast, run in a child
// of its own whose only child is the program; -1 when the forecast was not shown whole.
long peakOfTaf(const std::string& answer) {
    ProgramRun::TempHome home;
    prepare(home);
    FakeServices::Server services;
    services.Route(tafAddress, {FakeServices::Reply(200, answer)});
    std::map<std::string, std::string> environment = measuredSanitizer;
    environment["QUILLWING_SERVICE_ROOT"] = services.Root();
    environment["QUILLWING_NOW"] = "2026-11-09T15:40:00Z";
    const PeakMemory::Outcome run = PeakMemory::OfChild([&] {
        const ProgramRun::Result result = ProgramRun::Run(home, "taf KTRI\nexit\n", environment);
        const bool shown = result.output.find("BKN020\n  Issued 4 h 17 min ago") != std::string::npos;
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        return shown && result.exitCode == 0 ? children.ru_maxrss : -1L;
    });
    return run.result;
}

}  // namespace

TEST(LongReports, AForecastOfMegabytesIsShownInBoundedMemory) {
    // Beside the same command answered with a forecast of ordinary length,
    // which holds what the program itself takes (and a sanitizer's share).
    const long ordinary = peakOfTaf(forecastAnswer(" BKN020"));
    const long megabytes = peakOfTaf(longForecastAnswer());
    ASSERT_GT(ordinary, 0) << "the ordinary forecast was not shown whole";
    ASSERT_GT(megabytes, 0) << "the long forecast was not shown whole";
    EXPECT_LT(megabytes - ordinary, 100 * 1024) << "peak " << megabytes << " KB, " << ordinary << " KB for the ordinary one";
}

TEST(LongReports, CtrlCEndsTheShowingOfAForecastOfMegabytes) {
    ProgramRun::TempHome home;
    prepare(home);
    FakeServices::Server services;
    services.Route(tafAddress, {FakeServices::Reply(200, longForecastAnswer())});
    std::map<std::string, std::string> environment = ProgramInTerminal::Environment(home);
    environment["QUILLWING_SERVICE_ROOT"] = services.Root();
    TmuxSession::Session session({QUILLWING_BINARY}, environment, 30, 100);
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

    session.Type("taf KTRI");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("BKN020 BKN020 BKN020")) << session.LastScreen();
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor("Cancelled.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();
    EXPECT_EQ(session.Screen().find("Issued"), std::string::npos) << "the notes under it are not shown\n"
                                                                   << session.Screen();

    session.Type("exit");
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit()) << session.Screen();
}

TEST(LongReports, CtrlCAfterTheReadOfALongReportEndsTheCommand) {
    struct Case {
        const char* command;
        // Shown once the answer has been read, before the long work on it.
        const char* shown;
        // Shown only after the long work: never, once Ctrl+C ended it.
        const char* after;
        // pager.txt: on as a user has it, where the first page is not full before the long work.
        const char* pager;
    };
    const Case cases[] = {
        // The decoded view: the remarks are decoded after the altimeter is shown.
        {"metar -d KTRI", "Altimeter:", "Remarks:", "on\n"},
        // The raw view: the notes come after the line, which fills pages at once.
        {"metar KTRI", "XYZ XYZ XYZ", "Observed", "off\n"},
    };
    const std::string answer = longReportAnswer();
    for (const Case& c : cases) {
        ProgramRun::TempHome home;
        prepare(home);
        home.WriteFile(".local/share/Quillwing/pager.txt", c.pager);
        FakeServices::Server services;
        services.Route(metarAddress, {FakeServices::Reply(200, answer)});
        services.Route(tafAddress, {FakeServices::Reply(200, forecastAnswer(" BKN020"))});
        std::map<std::string, std::string> environment = ProgramInTerminal::Environment(home);
        environment["QUILLWING_SERVICE_ROOT"] = services.Root();
        TmuxSession::Session session({QUILLWING_BINARY}, environment, 30, 100);
        ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << session.LastScreen();

        session.Type(c.command);
        session.Keys({"Enter"});
        ASSERT_TRUE(session.WaitFor(c.shown, 60000)) << c.command << "\n" << session.LastScreen();
        session.Keys({"C-c"});
        ASSERT_TRUE(session.WaitFor("Cancelled.")) << c.command << "\n" << session.LastScreen();
        ASSERT_TRUE(session.WaitUntil(ProgramInTerminal::AtPrompt)) << c.command << "\n" << session.LastScreen();
        const std::string screen = session.Screen();
        EXPECT_EQ(screen.find(c.after), std::string::npos) << c.command << ": the rest is not shown\n" << screen;
        EXPECT_EQ(screen.find("-- More --"), std::string::npos) << c.command << "\n" << screen;

        session.Type("exit");
        session.Keys({"Enter"});
        EXPECT_TRUE(session.WaitForExit()) << c.command << "\n" << session.Screen();
    }
}
