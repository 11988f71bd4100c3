// Text on narrow windows: the banner, help, terms, every manual page (by man
// and by --help), warnings that quote runs of blanks and the sentences of
// every command are laid out to the window, so the terminal never has to
// break a word at its edge; tables keep their columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "command/CommandRegistry.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ProgramRun.h"

namespace {

constexpr std::size_t tabStop = 8;

// The columns a line takes on the screen: tabs to the next stop, colour
// sequences none, UTF-8 characters one each.
std::size_t screenColumns(const std::string& line) {
    const std::string plain = ConsoleOut::StripColors(line);
    std::size_t column = 0;
    for (char c : plain) {
        if (c == '\t') column = (column / tabStop + 1) * tabStop;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// What the lines print, each piece starting where the prompt or a question
// left the cursor (with piped input the typed line is not echoed, so output
// follows the prompt), and a progress line as it is left.
std::vector<std::string> screenLines(const std::string& output) {
    static const Regex prompt(R"(\d\d-\d\d \d\d:\d\dZ \([^)]*\) > |\(y/n\): |[^\n]*\r(?!\n))");
    const std::string text = ProgramRun::WithoutBusyNotices(output);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (const RegexMatch& match : prompt.FindAll(text)) {
        for (std::string& line : Strings::Split(text.substr(start, match.Start() - start), '\n'))
            lines.push_back(std::move(line));
        start = match.End();
    }
    for (std::string& line : Strings::Split(text.substr(start), '\n')) lines.push_back(std::move(line));
    return lines;
}

std::string commandLines() {
    // prefs and clear, which no whole-program case runs, with the program's own texts.
    std::string input = "help\nterms\nabout\nprefs\nclear\n";
    for (const std::string& word : CommandRegistry::CommandNames()) input += "man " + word + "\n" + word + " --help\n";
    // Warnings that quote runs of blanks: a usage line and a name typed with two blanks.
    input += "dataset add\n";
    input += "dataset show \"my  morning briefing for the first flight of the day\"\n";
    input += "route show \"my  route to the coast and back again by way of the mountains\"\n";
    return input + "exit\n";
}

// A home where the terms were agreed to, colour is off and the pager too.
class WindowWidth : public ::testing::Test {
protected:
    WindowWidth() {
        home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
        home.WriteFile(".local/share/Quillwing/prefs.txt", "color=off\nunits=us\n");
        home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
    }
    // What the lines print in a window 40 rows high and the columns wide; to a file for 0 columns.
    std::string outputAt(const std::string& input, int columns) const {
        ProgramRun::TerminalSize terminal;
        if (columns > 0) terminal = {40, columns};
        return ProgramRun::Run(home, input, {}, terminal).output;
    }

    ProgramRun::TempHome home;
};

}  // namespace

TEST_F(WindowWidth, NoLineIsWiderThanANarrowWindow) {
    const std::string input = commandLines();
    for (int columns : {80, 60}) {
        ProgramRun::Result result = ProgramRun::Run(home, input, {}, {40, columns});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        std::size_t checked = 0;
        for (const std::string& line : screenLines(result.output)) {
            ++checked;
            // An address wider than the whole window cannot be kept whole by any layout.
            const std::string text = Strings::Trim(line);
            if (text.find(' ') == std::string::npos && screenColumns(text) > static_cast<std::size_t>(columns)) continue;
            EXPECT_LE(screenColumns(line), static_cast<std::size_t>(columns)) << columns << " columns: " << line;
        }
        // Every manual page was printed twice, so the run cannot have stopped early.
        EXPECT_NE(result.output.find("NAME"), std::string::npos);
        EXPECT_NE(result.output.find("QUILLWING - TERMS OF USE"), std::string::npos);
        EXPECT_GT(checked, 39u * 2u * 10u) << columns << " columns";
    }
}

TEST_F(WindowWidth, WideWindowsAndFilesKeepTheFullLayout) {
    const std::string input = "about\nexit\n";
    const std::string logoRow = "     ██  █  ██   ██   ██ ██  ██   ██   ███                       ";
    struct Case { int columns; bool logoShown; };
    const Case cases[] = {{0, true}, {120, true}, {67, true}, {66, false}, {60, false}};
    for (const Case& c : cases) {
        const std::string output = outputAt(input, c.columns);
        // Shown at start-up and by about, or not at all.
        const std::vector<RegexMatch> rows = Regex(Regex::Escape(logoRow)).FindAll(output);
        EXPECT_EQ(rows.size(), c.logoShown ? 2u : 0u) << c.columns << " columns\n" << output;
        EXPECT_NE(output.find("Aviation info at the command line."), std::string::npos) << c.columns << " columns";
    }
}

TEST_F(WindowWidth, HelpDescriptionsGoOnUnderTheirColumn) {
    struct Case { int columns; const char* shown; };
    const Case cases[] = {
        {60, "  cwa\t\tGet Center Weather Advisories issued by\n"
             "                NWS Center Weather Service Units (CWSUs).\n"},
        {80, "  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather\n"
             "                Service Units (CWSUs).\n"},
        // A file keeps the lines as they are written, tabs and all.
        {0, "  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather Service Units (CWSUs). \n"},
    };
    for (const Case& c : cases) {
        const std::string output = outputAt("help\nexit\n", c.columns);
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.columns << " columns\n" << output;
    }
}

TEST_F(WindowWidth, AboutFitsTheNarrowestWindow) {
    for (int columns : {50, 51}) {
        const std::string output = outputAt("about\nexit\n", columns);
        for (const std::string& line : screenLines(output))
            EXPECT_LE(screenColumns(line), static_cast<std::size_t>(columns)) << columns << " columns: " << line;
        // The data sources stand under their names, each word whole.
        EXPECT_NE(output.find("\n  OurAirports\n    More airport frequencies,"), std::string::npos)
            << columns << " columns\n" << output;
        EXPECT_NE(output.find(" (davidmegginson.github.io)\n"), std::string::npos) << columns << " columns\n" << output;
    }
}

TEST_F(WindowWidth, RawReportsBreakAtTheirBlanks) {
    // A long METAR, and a TAF with from-groups and a TEMPO group, as the service sends them.
    const std::string metar = "KLNG 091453Z AUTO 27015G25KT 240V300 3/4SM R09/4000VP6000FT -TSRA BR FEW008 "
                              "BKN015CB OVC040 11/09 A2990 RMK AO2 PK WND 28032/1428 TSB22 P0012 T01110094 $";
    const std::string taf = "TAF KLNG 091123Z 0912/1012 27012G22KT 3SM -TSRA BR BKN015CB OVC040 TEMPO 0912/0916 "
                            "1SM +TSRA OVC008CB FM091800 30010KT P6SM SCT040 BKN080 PROB30 0920/0924 4SM -SHRA "
                            "FM100200 31005KT P6SM FEW250";
    FakeServices::Server services;
    services.Route("https://aviationweather.gov/api/data/metar?ids=KLNG&format=xml&taf=true&hours=0",
                   {FakeServices::Reply(200, "<response><data><METAR><raw_text>" + metar +
                                                 "</raw_text><station_id>KLNG</station_id></METAR></data></response>")});
    services.Route("https://aviationweather.gov/api/data/taf?ids=KLNG&format=xml",
                   {FakeServices::Reply(200, "<response><data><TAF><raw_text>" + taf +
                                                 "</raw_text><station_id>KLNG</station_id></TAF></data></response>")});
    const std::map<std::string, std::string> environment = {{"QUILLWING_SERVICE_ROOT", services.Root()},
                                                            {"QUILLWING_NOW", "2026-11-09T15:40:00Z"}};
    for (int columns : {60, 100}) {
        const std::string output =
            ProgramRun::Run(home, "metar KLNG\ntaf KLNG\nexit\n", environment, {40, columns}).output;
        std::vector<std::string> shown;
        for (const std::string& line : screenLines(output)) {
            EXPECT_LE(screenColumns(line), static_cast<std::size_t>(columns)) << columns << " columns: " << line;
            for (const std::string& word : Strings::Split(line, ' '))
                if (!word.empty()) shown.push_back(word);
        }
        // Every group stands whole on a line: none is cut at the window's edge.
        for (const std::string& group : Strings::Split(metar + " " + taf, ' '))
            EXPECT_NE(std::find(shown.begin(), shown.end(), group), shown.end()) << columns << " columns: " << group;
        EXPECT_NE(output.find("\n  Observed 47 min ago."), std::string::npos) << output;
    }
    // Piped, each report (and each from-group) stays one line.
    const std::string piped = ProgramRun::Run(home, "metar KLNG\ntaf KLNG\nexit\n", environment).output;
    EXPECT_NE(piped.find("> " + metar + "\n"), std::string::npos) << piped;
    EXPECT_NE(piped.find("> TAF KLNG 091123Z 0912/1012 27012G22KT 3SM -TSRA BR BKN015CB OVC040 TEMPO 0912/0916 1SM "
                         "+TSRA OVC008CB\n     FM091800 30010KT P6SM SCT040 BKN080 PROB30 0920/0924 4SM -SHRA\n"
                         "     FM100200 31005KT P6SM FEW250\n"),
              std::string::npos)
        << piped;
}

TEST_F(WindowWidth, RemarksLeftAsTheyAreBreakAtTheirBlanks) {
    // Real reports whose remarks are all groups no remark is read from, or
    // leave some after a peak wind: either way the row goes on under its value.
    const std::string reports[] = {
        "LTAI 272150Z 36004KT CAVOK 10/09 Q1022 NOSIG RMK RWY18C 34005KT RWY36R 35003KT RWY18L 34003KT",
        "KELP 181951Z 28023G36KT 8SM SCT050 SCT080 BKN250 17/02 A2995 RMK AO2 PK WND 25045/1856 SLP099 BLDU NE AND "
        "NW-N OCNL BLDU ALQDS T01720022",
    };
    FakeServices::Server services;
    for (const std::string& metar : reports) {
        const std::string station = metar.substr(0, 4);
        services.Route("https://aviationweather.gov/api/data/metar?ids=" + station + "&format=xml&taf=true&hours=0",
                       {FakeServices::Reply(200, "<response><data><METAR><raw_text>" + metar + "</raw_text><station_id>" +
                                                     station + "</station_id></METAR></data></response>")});
    }
    const std::map<std::string, std::string> environment = {{"QUILLWING_SERVICE_ROOT", services.Root()},
                                                            {"QUILLWING_NOW", "2026-11-09T15:40:00Z"}};
    struct Case { const char* station; int columns; const char* shown; };
    const Case cases[] = {
        {"LTAI", 52, "\n  Remarks:   Other: RWY18C 34005KT RWY36R 35003KT\n               RWY18L 34003KT\n"},
        {"LTAI", 60, "\n  Remarks:   Other: RWY18C 34005KT RWY36R 35003KT RWY18L\n               34003KT\n"},
        {"LTAI", 100, "\n  Remarks:   Other: RWY18C 34005KT RWY36R 35003KT RWY18L 34003KT\n"},
        {"LTAI", 0, "\n  Remarks:   Other: RWY18C 34005KT RWY36R 35003KT RWY18L 34003KT\n"},
        {"KELP", 52,
         "\n  Remarks:   Peak wind 250 deg at 45 kt at 18:56Z\n             Other: BLDU NE AND NW-N OCNL BLDU\n"
         "               ALQDS\n"},
    };
    // One run at each width shows both reports.
    std::map<int, std::string> outputs;
    for (const Case& c : cases) {
        if (outputs.count(c.columns) == 0) {
            ProgramRun::TerminalSize terminal;
            if (c.columns > 0) terminal = {40, c.columns};
            outputs[c.columns] = ProgramRun::Run(home, "metar -d LTAI\nmetar -d KELP\nexit\n", environment, terminal).output;
        }
        const std::string& output = outputs[c.columns];
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.station << " at " << c.columns << " columns\n" << output;
    }
}

namespace {

// The lines from the first that holds from on.
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& from) {
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.find(from) != std::string::npos; });
    return {first, lines.end()};
}

// The words of the lines, in order, up to the prompt at the fixtures' time
// that follows a view (whole, or broken at its blanks by a narrow window).
std::vector<std::string> wordsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines)
        for (const std::string& word : Strings::Split(line, ' '))
            if (!word.empty()) words.push_back(word);
    const std::vector<std::string> prompt = {"11-09", "15:40Z", "(11-09", "15:40", "UTC)", ">"};
    if (words.size() >= prompt.size() && std::equal(prompt.begin(), prompt.end(), words.end() - prompt.size()))
        words.resize(words.size() - prompt.size());
    return words;
}

// The blanks a line begins with.
std::size_t indentOf(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? 0 : first;
}

// A row of a decoded view: a labelled one ("  Winds:", "      Clouds:") or
// any line set deeper than a sentence's two blanks. Headings, the prompt and
// sentences (the notes, the forecast's age) are wrapped as every sentence is,
// to no fewer than 50 columns.
bool isRow(const std::string& line) {
    static const Regex labelled(R"(^ +[0-9A-Za-z][0-9A-Za-z -]{0,9}:( |$))");
    return indentOf(line) > 2 || labelled.IsMatch(line);
}

}  // namespace

TEST_F(WindowWidth, DecodedRowsKeepWholeWordsInNarrowWindows) {
    FakeServices::Server services;
    std::map<std::string, std::string> environment;
    std::string error;
    ASSERT_TRUE(CaseFolder::SetUp(CaseFolder::Of("metar_examples_decoded"), home, services, environment, error))
        << error;
    // The METAR view, its runway rows among them, and the forecast view, from their first row on.
    struct View { const char* input; const char* from; bool labelledRows; };
    const View views[] = {{"metar -d KTRI KATL --runway\nexit\n", "Observed:", true},
                          {"taf -d KTRI KATL\nexit\n", "Issued", false}};
    // Rows without a label stand under the values and rows go on two blanks
    // further in where the window has room; else both two blanks in from the labels.
    struct Case { int columns; std::size_t unlabelled, continued; };
    const Case cases[] = {{20, 4, 4}, {24, 4, 4}, {30, 13, 15}};
    for (const View& view : views) {
        // Written to a file, no row is broken: the words as they must appear.
        const std::vector<std::string> whole =
            wordsOf(linesFrom(screenLines(ProgramRun::Run(home, view.input, environment).output), view.from));
        ASSERT_GT(whole.size(), 50u) << view.input;
        for (const Case& c : cases) {
            const ProgramRun::Result result = ProgramRun::Run(home, view.input, environment, {40, c.columns});
            const std::vector<std::string> lines = linesFrom(screenLines(result.output), view.from);
            // A word cut by the terminal at the window's edge, or anywhere but at a blank, changes the words.
            EXPECT_EQ(wordsOf(lines), whole) << view.input << c.columns << " columns\n" << result.output;
            std::size_t continuedRows = 0;
            for (const std::string& line : lines) {
                if (!isRow(line)) continue;
                EXPECT_LE(screenColumns(line), static_cast<std::size_t>(c.columns))
                    << view.input << c.columns << " columns: " << line;
                if (!view.labelledRows) continue;
                const std::size_t indent = indentOf(line);
                EXPECT_TRUE(indent == 2 || indent == c.unlabelled || indent == c.continued)
                    << c.columns << " columns: " << line;
                if (indent == c.continued) ++continuedRows;
            }
            EXPECT_TRUE(!view.labelledRows || continuedRows > 0) << c.columns << " columns: no row went on";
        }
    }
}

namespace {

// Lines that keep their layout however narrow the window: an address or a
// JSON text has no blank to break at, a report or bulletin as issued has no
// lower-case letter, and a table row has two or more gaps of two blanks
// (the gaps around a "|" that separates the items of a sentence do not count).
bool keepsItsLayout(const std::string& line) {
    static const Regex lowerCase("[a-z]");
    static const Regex gap(R"([^\s|] {2,}(?=[^\s|]))");
    const std::string text = Strings::Trim(ConsoleOut::StripColors(line));
    if (text.find(' ') == std::string::npos || text.find('\t') != std::string::npos) return true;
    return !lowerCase.IsMatch(text) || gap.FindAll(text).size() >= 2;
}

// One run of each command: the lines of a whole-program case (or lines of
// its own where the case also runs reports of several facilities, which are
// gathered at the captured width), with the case's answers, stations and home.
struct CommandRun {
    const char* folder;
    const char* input;
};

void PrintTo(const CommandRun& run, std::ostream* out) { *out << run.folder; }

class EveryCommandInAWindow : public ::testing::TestWithParam<CommandRun> {};

TEST_P(EveryCommandInAWindow, NoSentenceIsWiderThanTheWindow) {
    const std::filesystem::path folder = CaseFolder::Of(GetParam().folder);
    const std::string input = *GetParam().input != '\0' ? GetParam().input
                                                         : ProgramRun::ReadFile((folder / "input.txt").string());
    for (int columns : {80, 60}) {
        ProgramRun::TempHome home;
        FakeServices::Server services;
        std::map<std::string, std::string> environment;
        std::string error;
        ASSERT_TRUE(CaseFolder::SetUp(folder, home, services, environment, error)) << error;
        // The pager would read its keys from the piped command lines.
        home.WriteFile(".local/share/Quillwing/pager.txt", "off\n");
        const ProgramRun::Result result = ProgramRun::Run(home, input, environment, {40, columns});
        for (const std::string& line : screenLines(result.output)) {
            if (screenColumns(line) > static_cast<std::size_t>(columns)) {
                EXPECT_TRUE(keepsItsLayout(line)) << columns << " columns: " << line;
            }
        }
    }
}

// help, man, terms, about, prefs and clear run in the test above.
INSTANTIATE_TEST_SUITE_P(
    Commands, EveryCommandInAWindow,
    ::testing::Values(CommandRun{"metar_examples_decoded", ""}, CommandRun{"taf_examples_runways", ""},
                      CommandRun{"taf_becoming_window", ""}, CommandRun{"pirep_examples_stations", ""},
                      CommandRun{"airsigmet_examples", ""}, CommandRun{"isigmet_examples", ""},
                      CommandRun{"gairmet_examples", ""}, CommandRun{"cwa_examples_units", ""},
                      CommandRun{"mis_examples", ""}, CommandRun{"areafcst_examples", ""},
                      CommandRun{"fcstdisc_examples", ""}, CommandRun{"windtemp_examples_decoded", ""},
                      CommandRun{"info_examples_position", ""}, CommandRun{"airport_faa_download", ""},
                      CommandRun{"wx_examples", "wx KTRI\nwx KTRI --sun\nwx 36.48,-82.40\nexit\n"},
                      CommandRun{"stations_find", ""}, CommandRun{"stations_abb", ""},
                      CommandRun{"stations_airportdata", ""}, CommandRun{"chart_examples", ""},
                      CommandRun{"feature_examples", ""}, CommandRun{"obstacle_examples", ""},
                      CommandRun{"distance_leg_tables", ""}, CommandRun{"route_show_weather", ""},
                      CommandRun{"route_manage", ""}, CommandRun{"fuel_examples", ""},
                      CommandRun{"aircraft_examples", ""}, CommandRun{"aircraft_manage", ""},
                      CommandRun{"time_examples", ""}, CommandRun{"manual_examples_misc", ""},
                      CommandRun{"refusals_before_answers", ""}, CommandRun{"dataset_examples", ""},
                      CommandRun{"history_examples", ""}, CommandRun{"update_not_found", ""},
                      CommandRun{"web_commands", ""}, CommandRun{"about_examples", ""}),
    [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
