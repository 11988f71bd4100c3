// The program typed at in a real terminal: line editing, the history and its
// recalls, the pager, the prefs pager settings, the busy notice and Ctrl+C.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/HistoryManager.h"
#include "e2e/ProgramInTerminal.h"
#include "e2e/StationReports.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ProgramRun.h"
#include "support/TmuxSession.h"

namespace fs = std::filesystem;

namespace {

const std::string morePrompt = "-- More --  Space: next page   Enter: next line   A: all the rest   Q: quit";

using ProgramInTerminal::AtPrompt;
using ProgramInTerminal::Rows;

std::string lastRow(const std::string& screen) {
    std::vector<std::string> rows = Rows(screen);
    return rows.empty() ? "" : rows.back();
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "    N  text": one line of the history listing.
std::string entry(int number, const std::string& text) {
    std::string digits = std::to_string(number);
    if (number >= 1000) digits.insert(digits.size() - 3, ",");
    return std::string(5 - digits.size(), ' ') + digits + "  " + text;
}

// A home where the program runs in tmux: one that has agreed to the terms, or
// with agreed false, one where it runs for the first time.
class Terminal {
public:
    explicit Terminal(bool agreed = true) {
        if (agreed) home.WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
    }

    // Starts the program in a window of the given size and waits for its prompt.
    void Start(int rows, int columns) { startCommand({QUILLWING_BINARY}, rows, columns); }

    // Starts the program in a window of the given size without waiting for anything.
    void StartUnwatched(int rows, int columns) {
        startCommand({QUILLWING_BINARY}, rows, columns, [](const std::string&) { return true; });
    }

    // Starts the program under sh -c with the script, "$0" being the program.
    void StartUnderShell(const std::string& script) { startCommand({"/bin/sh", "-c", script, QUILLWING_BINARY}, 30, 120); }

    // Starts the script under sh -c, "$0" being the program, and waits until the screen shows the text.
    void StartUnderShellUntil(const std::string& script, const std::string& shown, int rows = 30, int columns = 120) {
        startCommand({"/bin/sh", "-c", script, QUILLWING_BINARY}, rows, columns,
                     [shown](const std::string& screen) { return screen.find(shown) != std::string::npos; });
    }
    // Sets a variable of the program's environment for the next start.
    void SetEnvironment(const std::string& name, const std::string& value) { extraEnvironment[name] = value; }

    // Sends a signal to the program running under the shell.
    void KillProgram(int signalNumber) {
        const int program = ProgramInTerminal::ProgramUnder(session->PanePid());
        ASSERT_GT(program, 0) << "no program under the shell";
        kill(program, signalNumber);
    }

    // Starts in a roomy window, so the start-up text is not paged, then
    // shrinks the window to the given size.
    void StartSmall(int rows, int columns) {
        Start(30, 100);
        session->Resize(rows, columns);
        ASSERT_TRUE(session->WaitUntil([&](const std::string& screen) {
            return static_cast<int>(Strings::Split(screen, '\n').size()) <= rows + 1;
        })) << session->LastScreen();
    }

    // Types a line, waits until the program has echoed it, presses Enter and
    // waits for the next prompt; the screen then.
    std::string Run(const std::string& line) {
        session->Type(line);
        Echoed(line);
        return Enter();
    }
    // Waits until the line being edited reads as the text, however its rows wrap.
    void Echoed(const std::string& text) {
        bool shown = session->WaitUntil([&](const std::string& screen) {
            return endsWith(Strings::ReplaceAll(screen, "\n", ""), "> " + text) ||
                   endsWith(lastRow(screen), "> " + text);
        });
        if (!shown) ADD_FAILURE() << "the line \"" << text << "\" was not echoed:\n" << session->LastScreen();
    }
    // Presses Enter and waits for a new, empty prompt row below the output: the
    // screen before the key ends with the line being edited, so an unchanged
    // screen or the old prompt never passes for the new one.
    std::string Enter() {
        std::string before = session->Screen();
        session->Keys({"Enter"});
        bool back = session->WaitUntil([&](const std::string& screen) { return screen != before && AtPrompt(screen); });
        if (!back) ADD_FAILURE() << "no prompt came back:\n" << session->LastScreen();
        return session->LastScreen();
    }
    // Types the line, presses Enter and waits for the More prompt; the screen then.
    std::string UntilMore(const std::string& line) {
        session->Type(line);
        session->Keys({"Enter"});
        if (!session->WaitFor("-- More --")) ADD_FAILURE() << "no More prompt:\n" << session->LastScreen();
        return session->Settled();
    }
    // Ends the program with exit and waits for it to end.
    void Exit() {
        session->Type("exit");
        session->Keys({"Enter"});
        ASSERT_TRUE(session->WaitForExit()) << session->Screen();
    }

    // The history table's entries, oldest first, as the program left them.
    std::vector<std::string> History() {
        Sqlite::Database database;
        std::string error;
        std::vector<std::string> lines;
        if (!database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) return lines;
        Sqlite::Statement statement(database, "SELECT command FROM CommandHistory ORDER BY rowid");
        while (statement.Step()) lines.push_back(statement.Text(0));
        return lines;
    }

    // Fills the history table before the program starts, as earlier runs would have.
    void SeedHistory(const std::vector<std::string>& lines) {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        database.Exec(HistoryManager::CommandHistoryTable);
        Sqlite::Transaction transaction(database);
        for (const auto& line : lines)
            Sqlite::Statement(database, "INSERT INTO CommandHistory(command, SQLDateTime) VALUES (?, ?)")
                .BindAll(line, std::string("2025-11-09 14:00:00"))
                .Run();
        transaction.Commit();
    }

    const ProgramRun::TempHome& Home() const { return home; }
    TmuxSession::Session& Session() { return *session; }

private:
    void startCommand(const std::vector<std::string>& command, int rows, int columns,
                      const std::function<bool(const std::string&)>& ready = AtPrompt) {
        std::map<std::string, std::string> environment = ProgramInTerminal::Environment(home);
        environment["ASAN_OPTIONS"] = "detect_leaks=1";
        for (const auto& [name, value] : extraEnvironment) environment[name] = value;
        session.reset();
        session = std::make_unique<TmuxSession::Session>(command, environment, rows, columns);
        ASSERT_TRUE(session->WaitUntil(ready)) << session->LastScreen();
    }

    ProgramRun::TempHome home;
    std::map<std::string, std::string> extraEnvironment;
    std::unique_ptr<TmuxSession::Session> session;
};

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

bool contains(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// Whether the screen ends with the program's prompt, however many rows a
// narrow window breaks it into.
bool atPromptInAnyWindow(const std::string& screen) {
    return endsWith(Strings::Join(Rows(screen), ""), "UTC) >");
}

// Answers every pause with Space once it shows, until the screen is done
// without a pause; the rows of every screen shown on the way.
std::vector<std::string> rowsSeenUntil(TmuxSession::Session& session, const std::string& more,
                                       const std::function<bool(const std::string&)>& done) {
    std::vector<std::string> seen;
    while (true) {
        if (!session.WaitUntil([&](const std::string& screen) { return lastRow(screen) == more || done(screen); })) {
            ADD_FAILURE() << "neither a pause nor the end:\n" << session.LastScreen();
            return seen;
        }
        std::vector<std::string> rows = Rows(session.LastScreen());
        seen.insert(seen.end(), rows.begin(), rows.end());
        if (lastRow(session.LastScreen()) != more) return seen;
        std::string before = session.Screen();
        session.Keys({"Space"});
        if (!session.WaitUntil([&](const std::string& screen) { return screen != before; })) {
            ADD_FAILURE() << "the pause did not end:\n" << session.LastScreen();
            return seen;
        }
    }
}

// The rows of the scrollback that are not on the list of rows seen; empty rows are not looked at.
const std::string question = "Do you agree? [y/n]";
const std::string refusal = "You must agree to the terms of use to use Quillwing. Press return to quit.";

// What a first start must show before its question: the limits of use, the
// hint and the question itself.
const std::vector<std::string> beforeTheQuestion = {
    "The information shown here is for general information and situational awareness only.",
    "It is not for flight planning or navigation.",
    "It can be late, incomplete or wrong.",
    "The pilot in command must check official sources before every flight.",
    "The authors accept no liability for any use of this information.",
    "(Type 'terms' to read them in full first.)",
    "Do you agree? [y/n]",
};

// The rows of the scrollback from the first that begins with the text on,
// without the empty rows at the end.
std::vector<std::string> rowsFrom(TmuxSession::Session& session, const std::string& first) {
    std::vector<std::string> all = Rows(session.Scrollback());
    auto start = std::find_if(all.begin(), all.end(), [&](const std::string& row) { return row.rfind(first, 0) == 0; });
    return std::vector<std::string>(start, all.end());
}

// The words of the rows, as the blanks part them.
std::vector<std::string> wordsOf(const std::vector<std::string>& rows) {
    std::vector<std::string> words;
    for (const std::string& row : rows)
        for (const std::string& word : Strings::Split(row, ' '))
            if (!word.empty()) words.push_back(word);
    return words;
}

// Answers a first start's first pause with the key: the question comes, and
// every notice before it was written, even those scrolled up past the window.
void answerTheFirstPause(TmuxSession::Session& session, const std::string& key) {
    session.Keys({key});
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return lastRow(screen) == question; }))
        << key << "\n" << session.LastScreen();
    const std::string shown = Strings::Join(wordsOf(rowsFrom(session, "ALPHA:")), " ");
    for (const std::string& text : beforeTheQuestion)
        EXPECT_TRUE(contains(shown, text)) << key << ": " << text << "\n" << session.Scrollback();
}

std::vector<std::string> unseenRows(const std::vector<std::string>& rows, const std::vector<std::string>& seen) {
    std::vector<std::string> unseen;
    for (const std::string& row : rows)
        if (!row.empty() && std::find(seen.begin(), seen.end(), row) == seen.end()) unseen.push_back(row);
    return unseen;
}

// The answers of a whole-program case on the services and its home, database
// and environment in the terminal's home; the prompt keeps showing UTC.
void useCase(Terminal& terminal, FakeServices::Server& services, const std::string& name) {
    std::map<std::string, std::string> environment;
    std::string error;
    ASSERT_TRUE(CaseFolder::SetUp(CaseFolder::Of(name), terminal.Home(), services, environment, error)) << error;
    for (const auto& [variable, value] : environment)
        if (variable != "TZ") terminal.SetEnvironment(variable, value);
}

// KTRI's charts of the airport examples (answers/dtpp_KTRI.html), each served
// as a small PDF; their addresses and kinds.
std::vector<std::pair<std::string, std::string>> serveKtriCharts(FakeServices::Server& services) {
    const std::string listing =
        ProgramRun::ReadFile((CaseFolder::Of("airport_examples") / "answers/dtpp_KTRI.html").string());
    std::vector<std::pair<std::string, std::string>> charts;
    for (std::size_t at = listing.find("<td>"); at != std::string::npos; at = listing.find("<tr><td>", at)) {
        const std::size_t kind = listing.find("<td>", at) + 4, address = listing.find("href=\"", at) + 6;
        charts.emplace_back(listing.substr(address, listing.find('"', address) - address),
                            listing.substr(kind, listing.find('<', kind) - kind));
        at = address;
    }
    for (const auto& chart : charts)
        services.Route(chart.first,
                       {FakeServices::Reply(200, "%PDF-1.4\n" + std::string(200, 'x') + chart.first + "\n%%EOF\n")});
    return charts;
}

// How many of the charts were asked for.
int chartsAskedFor(const FakeServices::Server& services, const std::vector<std::pair<std::string, std::string>>& charts) {
    int count = 0;
    for (const auto& chart : charts) count += services.CountOf(chart.first);
    return count;
}

// The folder KTRI's charts are saved in, under a Documents folder made for them.
std::string ktriChartFolder(const Terminal& terminal) {
    fs::create_directories(terminal.Home().Path() + "/Documents");
    return terminal.Home().Path() + "/Documents/KTRI";
}

// The files in the folder; none when it is missing.
int filesIn(const std::string& folder) {
    std::error_code missing;
    int count = 0;
    for (fs::directory_iterator file(folder, missing); !missing && file != fs::directory_iterator(); ++file) ++count;
    return count;
}

// What the chart downloads of a command said, as the scrollback keeps it:
// the rows from the chart cycle's up to the prompt, the home's path written
// as "~", without the busy notice (written straight whenever it falls due).
std::vector<std::string> chartDownloadRows(TmuxSession::Session& session, const Terminal& terminal) {
    std::vector<std::string> rows;
    for (const std::string& row : rowsFrom(session, "FAA chart cycle")) {
        if (AtPrompt(row)) break;
        if (!endsWith(row, "(Ctrl+C cancels)")) rows.push_back(Strings::ReplaceAll(row, terminal.Home().Path(), "~"));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

}  // namespace

TEST(Terminal, EditsTheLineWithTheCursorKeys) {
    Terminal terminal;
    terminal.Start(30, 100);
    auto& session = terminal.Session();
    session.Type("tf kjfk");
    session.Keys({"Home", "Right"});
    session.Type("a");
    session.Keys({"End"});
    terminal.Echoed("taf kjfk");
    terminal.Enter();
    session.Type("xmetar ktrii");
    session.Keys({"Home", "DC", "End", "BSpace"});
    terminal.Echoed("metar ktri");
    terminal.Enter();
    session.Type("wx kjfk");
    session.Keys({"Left", "Left", "Left", "Left", "DC"});
    session.Type("k");
    terminal.Enter();
    session.Type("garbage");
    session.Keys({"C-c"});
    session.Type("more");
    terminal.Echoed("more");
    session.Keys({"Escape"});
    // Typed at once after Esc, a letter would make Alt with that letter.
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    session.Type("also");
    session.Keys({"C-u"});
    std::string screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, entry(1, "taf kjfk") + "\n" + entry(2, "metar ktri") + "\n" + entry(3, "wx kjfk") +
                                     "\n" + entry(4, "history") + "\n"))
        << screen;
    EXPECT_FALSE(contains(screen, "Cancelled.")) << "Ctrl+C at the prompt only empties the line";
    EXPECT_FALSE(contains(screen, "Working...")) << "quick commands show no busy notice";
}

TEST(Terminal, LinesTypedBeforeTheFirstPromptRunAsTyped) {
    Terminal terminal;
    // The program starts only once the lines are typed: the terminal takes
    // them in its own line mode, as it does while a program starts.
    terminal.StartUnderShellUntil(
        "echo waiting; while [ ! -e \"$HOME/go\" ]; do sleep 0.05; done; \"$0\"; echo ended; sleep 30", "waiting");
    auto& session = terminal.Session();
    for (const char* line : {"abb ovc", "about -v", "history", "exit"}) {
        session.Type(line);
        session.Keys({"Enter"});
    }
    ASSERT_TRUE(session.WaitFor("\nexit\n")) << session.LastScreen();
    terminal.Home().WriteFile("go", "");
    ASSERT_TRUE(session.WaitFor("ended")) << session.LastScreen();
    std::string screen = session.Screen();
    EXPECT_TRUE(contains(screen, "> abb ovc\n")) << screen;
    EXPECT_TRUE(contains(screen, "> about -v\nQuillwing ")) << screen;
    EXPECT_TRUE(contains(screen, "> history\n" + entry(1, "abb ovc") + "\n" + entry(2, "about -v") + "\n" +
                                     entry(3, "history") + "\n"))
        << "each line ran on its own\n" << screen;
    EXPECT_TRUE(contains(screen, "> exit\n")) << screen;
}

TEST(Terminal, EditsALineLongerThanTheWindow) {
    Terminal terminal;
    terminal.StartSmall(30, 60);
    auto& session = terminal.Session();
    const std::string before = session.Settled();
    const std::vector<std::string> rowsBefore = Rows(before);
    ASSERT_GE(rowsBefore.size(), 2u);
    const std::string promptRow = rowsBefore.back();
    const std::string rowAbove = rowsBefore[rowsBefore.size() - 2];
    // The trailing blank of the prompt is not captured.
    const std::size_t promptWidth = promptRow.size() + 1;
    ASSERT_LT(promptWidth, 60u);
    const std::size_t firstRow = 60 - promptWidth;

    // The screen ends with the row that was above the prompt, then exactly the
    // prompt and the text, wrapped, and nothing stale below (the top may scroll away).
    auto showsLine = [&](const std::string& text) {
        return [&, text](const std::string& screen) {
            std::vector<std::string> rows = Rows(screen);
            std::size_t wrapped = (promptWidth + text.size() + 59) / 60;
            if (rows.size() < wrapped + 1 || rows[rows.size() - wrapped - 1] != rowAbove) return false;
            std::string shown;
            for (std::size_t i = rows.size() - wrapped; i < rows.size(); ++i) shown += rows[i];
            return shown == promptRow + " " + text || (text.empty() && shown == promptRow);
        };
    };
    const std::string line = "history --search wrapped" + std::string(30, 'z');
    session.Type(line);
    ASSERT_TRUE(session.WaitUntil(showsLine(line))) << session.LastScreen();
    ASSERT_GT(line.size(), firstRow);
    session.Keys({"Home"});
    session.Type("x");
    ASSERT_TRUE(session.WaitUntil(showsLine("x" + line))) << "typing after Home\n" << session.LastScreen();
    session.Keys({"End", "BSpace", "BSpace"});
    std::string shorter = "x" + line.substr(0, line.size() - 2);
    ASSERT_TRUE(session.WaitUntil(showsLine(shorter))) << "End and Backspace\n" << session.LastScreen();
    session.Keys({"Home", "Right", "Right", "Right"});
    session.Type("y");
    shorter.insert(3, "y");
    ASSERT_TRUE(session.WaitUntil(showsLine(shorter))) << "typing on the first row\n" << session.LastScreen();
    session.Keys({"C-u"});
    ASSERT_TRUE(session.WaitUntil(showsLine(""))) << "Ctrl+U leaves no row behind\n" << session.LastScreen();

    session.Type(line);
    ASSERT_TRUE(session.WaitUntil(showsLine(line))) << session.LastScreen();
    session.Keys({"Home"});
    std::string screen = terminal.Enter();
    EXPECT_TRUE(contains(screen, "> " + line.substr(0, firstRow) + "\n" + line.substr(firstRow) + "\n"))
        << "Enter on the first row keeps the second\n" << screen;
    screen = terminal.Run("history");
    EXPECT_TRUE(contains(Strings::ReplaceAll(screen, "\n", ""), entry(1, line) + entry(2, "history"))) << screen;
}

TEST(Terminal, WalksTheHistoryAndBringsBackTheTypedText) {
    Terminal terminal;
    terminal.Start(30, 100);
    auto& session = terminal.Session();
    terminal.Run("taf kjfk");
    terminal.Run("metar ktri");
    session.Type("abc");
    session.Keys({"Up", "Up"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& s) { return endsWith(lastRow(s), "> taf kjfk"); }))
        << session.LastScreen();
    session.Keys({"Down", "Down"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& s) { return endsWith(lastRow(s), "> abc"); }))
        << session.LastScreen();
    session.Keys({"C-u", "Up"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& s) { return endsWith(lastRow(s), "> metar ktri"); }))
        << session.LastScreen();
    terminal.Enter();
    std::string screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, entry(1, "taf kjfk") + "\n" + entry(2, "metar ktri") + "\n" + entry(3, "history") +
                                     "\n"))
        << screen;
}

TEST(Terminal, RecallsLinesWithExclamationMarks) {
    Terminal terminal;
    terminal.SeedHistory({"taf kjfk", "metar ktri", "wx katl"});
    terminal.Start(40, 100);
    EXPECT_TRUE(contains(terminal.Run("!!"), "> !!\nwx katl\n"));
    EXPECT_TRUE(contains(terminal.Run("!1"), "> !1\ntaf kjfk\n"));
    EXPECT_TRUE(contains(terminal.Run("!MET"), "> !MET\nmetar ktri\n"));
    for (const char* refused : {"!0", "!-2", "!99999999999999999999", "!nothing"}) {
        std::string screen = terminal.Run(refused);
        EXPECT_TRUE(contains(screen, std::string("> ") + refused + "\nNo matching command in the history.\n"))
            << refused << "\n" << screen;
    }
    std::string screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, entry(1, "taf kjfk") + "\n" + entry(2, "metar ktri") + "\n" + entry(3, "wx katl") +
                                     "\n" + entry(4, "taf kjfk") + "\n" + entry(5, "metar ktri") + "\n" +
                                     entry(6, "history") + "\n"))
        << screen;
}

TEST(Terminal, KeepsTheHistoryAcrossARestart) {
    Terminal terminal;
    terminal.Start(30, 100);
    terminal.Run("taf kjfk");
    terminal.Exit();
    terminal.Start(30, 100);
    terminal.Session().Keys({"Up", "Up"});
    ASSERT_TRUE(terminal.Session().WaitUntil([](const std::string& s) { return endsWith(lastRow(s), "> taf kjfk"); }))
        << terminal.Session().LastScreen();
    terminal.Session().Keys({"C-u"});
    std::string screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, entry(1, "taf kjfk") + "\n" + entry(2, "exit") + "\n" + entry(3, "history") + "\n"))
        << screen;
}

TEST(Terminal, SearchesAndClearsTheHistory) {
    Terminal terminal;
    terminal.SeedHistory({"taf kjfk", "metar ktri"});
    terminal.Start(30, 100);
    std::string screen = terminal.Run("history --search TAF");
    EXPECT_TRUE(contains(screen, "TAF\n" + entry(1, "taf kjfk") + "\n" + entry(3, "history --search TAF") + "\n"))
        << screen;
    screen = terminal.Run("history --clear");
    EXPECT_TRUE(contains(screen, "> history --clear\nCommand history cleared.\n")) << screen;
    screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, "> history\n" + entry(1, "history") + "\n")) << screen;
    terminal.Exit();
    terminal.Start(30, 100);
    screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, "> history\n" + entry(1, "history") + "\n" + entry(2, "exit") + "\n" +
                                     entry(3, "history") + "\n"))
        << screen;
}

TEST(Terminal, KeepsTheNewestThousandEntries) {
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 1000));
    terminal.Start(30, 100);
    std::string screen = terminal.Run("history 2");
    EXPECT_TRUE(contains(screen, entry(999, "entry 1000") + "\n" + entry(1000, "history 2") +
                                     "\nShowing the last 2 of 1,000. Use 'history N' to show more.\n"))
        << screen;
    screen = terminal.Run("!1");
    EXPECT_TRUE(contains(screen, "> !1\nentry 2\n")) << "entry 1 is gone and every number moved down\n" << screen;
}

TEST(Terminal, PagerKeysAtTheMorePrompt) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int lastListed;  // the newest entry on the screen afterwards
        bool atPrompt;
    };
    // A window of 12 rows gives pages of 11; "history 60" lists entries 2 to 61.
    const Case cases[] = {
        {"no key yet", {}, 12, false},
        {"Space shows the next page", {"Space"}, 23, false},
        {"Enter shows one more line", {"Space", "Enter"}, 24, false},
        {"Down is Enter", {"Down"}, 13, false},
        {"A shows all the rest", {"a"}, 61, true},
        {"Q quits the listing", {"q"}, 12, true},
        {"Ctrl+C ends the listing with the command", {"C-c"}, 12, true},
    };
    for (const auto& c : cases) {
        Terminal terminal;
        terminal.SeedHistory(numbered("entry ", 1, 60));
        terminal.StartSmall(12, 80);
        auto& session = terminal.Session();
        session.Type("history 60");
        session.Keys({"Enter"});
        ASSERT_TRUE(session.WaitFor(morePrompt)) << c.name << "\n" << session.LastScreen();
        for (const auto& key : c.keys) {
            std::string before = session.Screen();
            session.Keys({key});
            session.WaitUntil([&](const std::string& s) { return s != before && (AtPrompt(s) || lastRow(s) == morePrompt); });
        }
        std::string screen = session.Settled();
        std::string newest = c.lastListed == 61 ? entry(61, "history 60") : entry(c.lastListed, "entry " + std::to_string(c.lastListed));
        std::vector<std::string> rows = Rows(screen);
        if (c.atPrompt) {
            EXPECT_TRUE(AtPrompt(screen)) << c.name << "\n" << screen;
            EXPECT_TRUE(contains(screen, newest + "\n")) << c.name << "\n" << screen;
            EXPECT_FALSE(contains(screen, entry(c.lastListed + 1, "entry " + std::to_string(c.lastListed + 1))))
                << c.name << "\n" << screen;
            EXPECT_FALSE(contains(screen, morePrompt)) << c.name << ": the prompt is erased\n" << screen;
        } else {
            ASSERT_GE(rows.size(), 2u) << c.name;
            EXPECT_EQ(rows.back(), morePrompt) << c.name << "\n" << screen;
            EXPECT_EQ(rows[rows.size() - 2], newest) << c.name << "\n" << screen;
        }
    }
}

TEST(Terminal, QuittingAListingSilencesOnlyThatCommand) {
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 60));
    terminal.StartSmall(12, 80);
    auto& session = terminal.Session();
    session.Type("history 60");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor(morePrompt)) << session.LastScreen();
    session.Keys({"q"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    std::string screen = terminal.Run("history 1");
    EXPECT_TRUE(contains(screen, "> history 1\n" + entry(62, "history 1") + "\n")) << screen;
}

TEST(Terminal, PagerCountsWrappedRows) {
    Terminal terminal;
    // Each listed entry takes 7 + 73 = 80 characters (2 rows of 40) or 81 (3 rows).
    std::vector<std::string> lines;
    for (int i = 1; i <= 9; ++i) lines.push_back(i <= 3 ? std::to_string(i) + std::string(72, 'a') : std::to_string(i) + std::string(73, 'b'));
    terminal.SeedHistory(lines);
    terminal.StartSmall(12, 40);
    std::string screen = terminal.UntilMore("history 9");
    // Pages of 11 rows: entries 2 and 3 take 2 rows each, 4 and 5 take 3: 10 rows; entry 6 would make 13.
    EXPECT_TRUE(contains(screen, "    5  5bbb")) << screen;
    EXPECT_FALSE(contains(screen, "    6  6bbb")) << screen;
}

TEST(Terminal, EveryRowOfAListingIsSeenInAWindowOfTwoOrThreeRows) {
    for (int rows : {2, 3}) {
        Terminal terminal;
        terminal.SeedHistory(numbered("entry ", 1, 20));
        terminal.StartSmall(rows, 80);
        auto& session = terminal.Session();
        session.Type("history 20");
        session.Keys({"Enter"});
        // Each screen seen, from pause to pause, each pause answered with Space once it shows.
        std::vector<std::string> seen;
        while (true) {
            ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
                return lastRow(screen) == morePrompt || (AtPrompt(screen) && contains(screen, "Showing the last 20"));
            })) << rows << " rows\n" << session.LastScreen();
            std::vector<std::string> shown = Rows(session.LastScreen());
            seen.insert(seen.end(), shown.begin(), shown.end());
            if (lastRow(session.LastScreen()) != morePrompt) break;
            std::string before = session.Screen();
            session.Keys({"Space"});
            ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen != before; }))
                << session.LastScreen();
        }
        for (int i = 2; i <= 20; ++i)
            EXPECT_NE(std::find(seen.begin(), seen.end(), entry(i, "entry " + std::to_string(i))), seen.end())
                << rows << " rows: entry " << i << " was never on the screen";
    }
}

TEST(Terminal, NoWindowPausesInsideThePromptOrLosesARow) {
    struct Size {
        int rows;
        int columns;
        std::string more;
    };
    for (const Size& size : {Size{2, 20, "-- More --"}, Size{3, 20, "-- More --"}, Size{3, 10, "--More--"},
                             Size{2, 80, morePrompt}}) {
        const std::string name = std::to_string(size.columns) + "x" + std::to_string(size.rows);
        Terminal terminal;
        terminal.SeedHistory(numbered("entry ", 1, 6));
        terminal.StartSmall(size.rows, size.columns);
        auto& session = terminal.Session();
        session.Type("clear");
        terminal.Echoed("clear");
        session.Keys({"Enter"});
        ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
            return !contains(screen, "clear") && (atPromptInAnyWindow(screen) || lastRow(screen) == size.more);
        })) << name << "\n" << session.LastScreen();
        std::string screen = session.Settled();
        EXPECT_TRUE(atPromptInAnyWindow(screen)) << name << ": no pause inside the prompt\n" << screen;

        // Entries 2 to 8 and the line that says so, broken over more rows in a narrow window.
        session.Type("history 7");
        terminal.Echoed("history 7");
        session.Keys({"Enter"});
        std::vector<std::string> seen = rowsSeenUntil(session, size.more, atPromptInAnyWindow);
        std::vector<std::string> all = Strings::Split(session.Scrollback(), '\n');
        auto first = std::find_if(all.rbegin(), all.rend(), [](const std::string& row) { return row.rfind("    2  en", 0) == 0; });
        auto prompt = std::find_if(all.rbegin(), all.rend(),
                                   [](const std::string& row) { return row.rfind("11-09", 0) == 0; });
        ASSERT_TRUE(first != all.rend() && prompt < first) << name << "\n" << session.Scrollback();
        std::vector<std::string> output(first.base() - 1, prompt.base() - 1);
        EXPECT_TRUE(contains(Strings::Join(output, ""), "to show more.")) << name << "\n" << session.Scrollback();
        EXPECT_EQ(unseenRows(output, seen), std::vector<std::string>{}) << name << ": rows never on the screen";
    }
}

TEST(Terminal, AtAFirstStartTheNoticesAreSeenWholeInAWindowLowerThanThem) {
    Terminal terminal(false);
    terminal.StartUnwatched(3, 20);
    auto& session = terminal.Session();
    std::vector<std::string> seen = rowsSeenUntil(session, "-- More --", [](const std::string& screen) {
        return lastRow(screen) == question;
    });
    session.Type("y");
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return lastRow(screen) == "y"; }))
        << session.LastScreen();
    std::vector<std::string> answered = Rows(session.LastScreen());
    seen.insert(seen.end(), answered.begin(), answered.end());
    session.Keys({"Enter"});
    // Agreed, nobody waits to read the rest: it comes at once, as at an agreed start.
    ASSERT_TRUE(session.WaitUntil(atPromptInAnyWindow)) << session.LastScreen();
    // The notices, the question and the answer: the rows from the first notice to the answer.
    std::vector<std::string> all = Strings::Split(session.Scrollback(), '\n');
    auto notices = std::find_if(all.begin(), all.end(), [](const std::string& row) { return row.rfind("ALPHA:", 0) == 0; });
    auto answer = std::find(notices, all.end(), "y");
    auto prompt = std::find_if(answer, all.end(), [](const std::string& row) { return row.rfind("11-09 15:0", 0) == 0; });
    ASSERT_NE(prompt, all.end()) << session.Scrollback();
    std::vector<std::string> text(notices, answer + 1);
    const std::vector<std::string> rest(answer, prompt);
    EXPECT_TRUE(contains(Strings::Join(text, ""), "liability")) << session.Scrollback();
    EXPECT_TRUE(contains(Strings::Join(rest, ""), "'help'")) << session.Scrollback();
    EXPECT_EQ(unseenRows(text, seen), std::vector<std::string>{}) << "rows never on the screen";
}

TEST(Terminal, AQuitAtAFirstStartsPauseLosesNoNoticeAndLaterStartsNeverPause) {
    Terminal terminal(false);
    // Two starts in one window; the second waits for the go, so that a line
    // can be typed ahead for it.
    terminal.StartUnderShellUntil(
        "\"$0\"; echo waiting; while [ ! -e \"$HOME/go\" ]; do sleep 0.05; done; \"$0\"; sleep 30", morePrompt, 8, 80);
    auto& session = terminal.Session();
    answerTheFirstPause(session, "q");
    session.Type("y");
    session.Keys({"Enter"});
    rowsSeenUntil(session, morePrompt, atPromptInAnyWindow);

    session.Resize(12, 80);
    session.Type("exit");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("waiting")) << session.LastScreen();
    session.Type("abb bkn");
    session.Keys({"Enter"});
    terminal.Home().WriteFile("go", "");
    // Agreed, the start-up text is longer than the window yet comes without a
    // pause, and the line typed meanwhile runs whole.
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
        return contains(screen, "BKN = broken") && AtPrompt(screen);
    })) << session.LastScreen();
    EXPECT_TRUE(contains(session.LastScreen(), "> abb bkn\nBKN = broken\n")) << session.LastScreen();

    // A window narrower than the prompt breaks it at its blanks, never inside a date or a time.
    session.Resize(12, 16);
    const std::string before = session.Settled();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
        return screen != before && endsWith(Strings::Join(Rows(screen), ""), "UTC) >");
    })) << session.LastScreen();
    std::vector<std::string> rows = Rows(session.LastScreen());
    ASSERT_GE(rows.size(), 3u);
    const std::vector<std::string> prompt(rows.end() - 3, rows.end());
    const std::string time = prompt[0].substr(6, 5);
    EXPECT_EQ(prompt, (std::vector<std::string>{"11-09 " + time + "Z", "(11-09 " + time, "UTC) >"}))
        << session.LastScreen();
}

TEST(Terminal, CtrlCAtAFirstStartsPauseLosesNoNoticeAndTheRefusalBreaksAtBlanks) {
    Terminal terminal(false);
    terminal.StartUnderShellUntil("\"$0\"; sleep 30", "-- More --", 8, 60);
    auto& session = terminal.Session();
    // As at the question itself, Ctrl+C here cancels nothing: it only ends the pauses.
    answerTheFirstPause(session, "C-c");
    session.Type("n");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("quit.")) << session.LastScreen();
    // Broken at blanks for the window, as the notices are: every word stands whole on a row.
    EXPECT_EQ(wordsOf(rowsFrom(session, "You must agree")), wordsOf({refusal})) << session.Scrollback();
}

TEST(Terminal, AtAFirstStartALineTypedRightAfterTheAnswerRunsWholeAndCtrlDAtTheQuestionEndsItsRow) {
    Terminal terminal(false);
    terminal.StartUnderShellUntil("\"$0\"; echo ended; sleep 30", morePrompt, 8, 80);
    auto& session = terminal.Session();
    rowsSeenUntil(session, morePrompt, [](const std::string& screen) { return lastRow(screen) == question; });
    // Ctrl+D is an empty answer that writes no line end, as Enter does.
    session.Keys({"C-d"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
        return contains(screen, "Please answer y or n.") && lastRow(screen) == question;
    })) << session.LastScreen();
    const std::vector<std::string> asked{"(Type 'terms' to read them in full first.)", question,
                                         "Please answer y or n.", question};
    EXPECT_EQ(rowsFrom(session, "(Type 'terms'"), asked) << session.Scrollback();

    // The answer and a line typed at once after it, while the rest of the start-up text is written.
    session.Type("y");
    session.Keys({"Enter"});
    session.Type("abb bkn");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
        return contains(screen, "BKN = broken") && AtPrompt(screen);
    })) << session.LastScreen();
    EXPECT_TRUE(contains(session.LastScreen(), "> abb bkn\nBKN = broken\n")) << session.LastScreen();
    const std::string rest = Strings::Join(rowsFrom(session, question + " y"), "\n");
    for (const char* text : {"Type 'help'", "Preferences set from this computer's region (US)", "Database ready.",
                             "No stations are loaded"})
        EXPECT_TRUE(contains(rest, text)) << text << "\n" << session.Scrollback();

    // The Ctrl+D answered the question only: an empty line at the prompt does not end the program.
    std::string before = session.Screen();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen != before && AtPrompt(screen); }))
        << session.LastScreen();
    terminal.Run("abb ovc");
    EXPECT_FALSE(contains(session.Screen(), "ended")) << session.Screen();
}

TEST(Terminal, ALateCursorPositionAnswerAtAPauseTurnsNoPage) {
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 60));
    terminal.StartSmall(12, 80);
    auto& session = terminal.Session();
    ASSERT_TRUE(contains(terminal.UntilMore("history 60"), entry(12, "entry 12")));
    // What a terminal answers to a query of the cursor's place, come after
    // its wait was over; then Enter, which shows one more line.
    session.Type("\x1b[5;1R");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
        return lastRow(screen) == morePrompt && contains(screen, "entry 13\n");
    })) << session.LastScreen();
    std::string screen = session.Settled();
    EXPECT_FALSE(contains(screen, "entry 14\n")) << "the answer turned a page\n" << screen;
    EXPECT_EQ(lastRow(screen), morePrompt) << screen;
}

TEST(Terminal, CtrlCQOrEscAtAPauseStopsTheLookUpsOfWhatNobodyWillSee) {
    const std::string zoneAnswer =
        ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/timezone/timeapi_America-Sao_Paulo_2023-01-23.json");
    for (const char* key : {"C-c", "q", "Escape"}) {
        // 96 stations whose time zones are not stored yet; each look-up is
        // answered after a delay, so looking up all of them takes half a minute.
        std::vector<std::string> names;
        std::vector<std::string> places;
        const std::string reports = StationReports::Of(96, names, places);
        const std::string ids = Strings::Join(names, ",");
        FakeServices::Server services;
        services.Route("https://aviationweather.gov/api/data/metar?ids=" + ids + "&format=xml&taf=true&hours=0",
                       {FakeServices::Reply(200, reports)});
        services.Route("https://aviationweather.gov/api/data/taf?ids=" + ids + "&format=xml", {FakeServices::Reply(204, "")});
        for (const std::string& place : places)
            services.Route("https://timeapi.io/api/TimeZone/coordinate?" + place, {FakeServices::Reply(200, zoneAnswer, 300)});
        const auto lookUps = [&] {
            int count = 0;
            for (const FakeServices::Received& request : services.Requests()) count += request.Target.rfind("timeapi.io/", 0) == 0;
            return count;
        };

        Terminal terminal;
        terminal.SetEnvironment("QUILLWING_SERVICE_ROOT", services.Root());
        terminal.Start(30, 100);
        auto& session = terminal.Session();
        session.Type("metar -d " + ids);
        session.Keys({"Enter"});
        ASSERT_TRUE(session.WaitFor(morePrompt, 60000)) << key << "\n" << session.LastScreen();
        const int atPause = lookUps();
        session.Keys({key});
        ASSERT_TRUE(session.WaitUntil(AtPrompt, 60000)) << key << "\n" << session.LastScreen();
        EXPECT_LE(lookUps(), atPause + 1) << key << ": the command looked up the zones of stations nobody saw";
        EXPECT_LT(lookUps(), 96 / 4) << key;
        EXPECT_EQ(contains(session.Screen(), "Cancelled."), std::string(key) == "C-c") << key << "\n" << session.Screen();
    }
}

TEST(Terminal, QOrEscAtAPauseOfAnAirportsSectionsLeavesItsChartDownloadsToRunAndSayTheirResult) {
    const std::string line = "airport KTRI --runways --all";
    std::vector<std::string> unpaused;
    int unpausedFiles = 0;
    {
        // In a window tall enough for all of it, nothing pauses; wide enough
        // for the folder's path on one row.
        Terminal terminal;
        FakeServices::Server services;
        useCase(terminal, services, "airport_examples");
        const auto charts = serveKtriCharts(services);
        const std::string saved = ktriChartFolder(terminal);
        terminal.Start(60, 200);
        const std::string screen = terminal.Run(line);
        EXPECT_FALSE(contains(screen, "-- More --")) << screen;
        unpausedFiles = filesIn(saved);
        EXPECT_EQ(unpausedFiles, static_cast<int>(charts.size())) << screen;
        unpaused = chartDownloadRows(terminal.Session(), terminal);
        const std::string count = std::to_string(charts.size());
        for (const std::string& said : {"Downloading " + count + " FAA chart(s) for KTRI ...",
                                        count + " of " + count + " chart(s) saved in ~/Documents/KTRI"})
            EXPECT_NE(std::find(unpaused.begin(), unpaused.end(), said), unpaused.end())
                << said << "\n" << terminal.Session().Scrollback();
    }
    for (const char* key : {"q", "Escape"}) {
        Terminal terminal;
        FakeServices::Server services;
        useCase(terminal, services, "airport_examples");
        const auto charts = serveKtriCharts(services);
        const std::string saved = ktriChartFolder(terminal);
        terminal.StartSmall(4, 200);
        terminal.UntilMore(line);
        auto& session = terminal.Session();
        EXPECT_FALSE(contains(session.Scrollback(), "Downloading")) << key << ": the pause comes before the downloads";
        session.Keys({key});
        ASSERT_TRUE(session.WaitUntil(AtPrompt, 60000)) << key << "\n" << session.LastScreen();
        EXPECT_EQ(chartsAskedFor(services, charts), static_cast<int>(charts.size())) << key;
        EXPECT_EQ(filesIn(saved), unpausedFiles) << key;
        // The quit ended the airport's sections; the downloads say all they say without it.
        EXPECT_EQ(chartDownloadRows(session, terminal), unpaused) << key << "\n" << session.Scrollback();
        EXPECT_FALSE(contains(session.Scrollback(), "09/27")) << key << ": the sections went on\n" << session.Scrollback();
        EXPECT_FALSE(contains(session.Screen(), "Cancelled.")) << key << "\n" << session.Screen();
    }
}

TEST(Terminal, CtrlCAfterAQuitAtAPauseCancelsTheChartDownloadsAndSaysWhatWasRemoved) {
    Terminal terminal;
    FakeServices::Server services;
    useCase(terminal, services, "airport_examples");
    const auto charts = serveKtriCharts(services);
    ASSERT_GT(charts.size(), 4u);
    // The fourth chart is answered late: time to press Ctrl+C while three are saved.
    const std::string fourth = charts[3].first;
    services.Route(fourth, {FakeServices::Reply(200, "%PDF-1.4\n" + std::string(200, 'x') + "\n%%EOF\n", 2000)});
    const std::string saved = ktriChartFolder(terminal);
    terminal.StartSmall(4, 100);
    terminal.UntilMore("airport KTRI --runways --all");
    auto& session = terminal.Session();
    session.Keys({"q"});
    // Charts are fetched one after another: once the fourth is asked for, three are saved.
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return services.CountOf(fourth) == 1; }))
        << session.LastScreen();
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt, 60000)) << session.LastScreen();
    const std::string shown = session.Scrollback();
    EXPECT_TRUE(contains(shown, "\nDownloading " + std::to_string(charts.size()) + " FAA chart(s) for KTRI ...\n"))
        << shown;
    EXPECT_TRUE(contains(shown, "\nCancelled. The 4 files and folders made by it were removed.\n")) << shown;
    EXPECT_FALSE(contains(shown, "chart(s) saved in")) << shown;
    EXPECT_FALSE(fs::exists(saved)) << "the folder and the three charts saved in it are gone";
    EXPECT_EQ(chartsAskedFor(services, charts), 4) << "no chart after the fourth was asked for";
}

TEST(Terminal, AfterAQuitInADatasetRunTheStepsThatSaveOrLoadStillSayWhatTheyDid) {
    struct Step {
        const char* line;
        std::vector<std::string> said;       // on the screen after the quit
        std::vector<std::string> shownOnly;  // dropped by it
    };
    const std::vector<Step> steps = {
        {"history 30", {}, {entry(40, "entry 40")}},
        {"route add quitted 39,-100 43,-100", {"Route 'quitted' saved: 39,-100 > 43,-100"}, {}},
        {"aircraft add n172sp --speed 120",
         {"Aircraft N172SP saved.", "It is your default aircraft."},
         {"AIRCRAFT N172SP  (default)"}},
        {"export -o bkn.txt abb bkn", {"Saved to ~/Documents/bkn.txt"}, {}},
        {"airportdata --load US", {"Could not locate station data file."}, {}},
        {"abb few", {}, {"FEW = few clouds"}},
    };
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 40));
    fs::create_directories(terminal.Home().Path() + "/Documents");
    // Wide enough for the long line, and the file's path, on one row.
    terminal.Start(30, 200);
    std::string add = "dataset add saves";
    for (const Step& step : steps) add += " \"" + std::string(step.line) + "\"";
    terminal.Run(add);
    auto& session = terminal.Session();
    session.Resize(4, 200);
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return Rows(screen).size() <= 5; }))
        << session.LastScreen();
    terminal.UntilMore("dataset run saves");
    session.Keys({"q"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt, 60000)) << session.LastScreen();
    const std::vector<std::string> rows = rowsFrom(session, "DATASET SAVES");
    std::vector<std::string> shown;
    for (const std::string& row : rows) shown.push_back(Strings::ReplaceAll(row, terminal.Home().Path(), "~"));
    for (const Step& step : steps) {
        for (const std::string& line : step.said)
            EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end())
                << step.line << ": " << line << "\n" << session.Scrollback();
        for (const std::string& line : step.shownOnly)
            EXPECT_EQ(std::find(shown.begin(), shown.end(), line), shown.end())
                << step.line << ": " << line << "\n" << session.Scrollback();
    }
    // The run's own summary is what it says of itself: how many steps ran.
    const std::string summary = "Dataset SAVES: 6 of 6 steps run; reported a problem or warning (yellow text): step 3.";
    EXPECT_NE(std::find(shown.begin(), shown.end(), summary), shown.end()) << session.Scrollback();
}

TEST(Terminal, WhereAQuitFallsInARoutesPlanDoesNotDecideWhichStepsOfADatasetRunWithStopRun) {
    // The plan always warns that it is an estimate, so with --stop the run
    // ends after it, and the plates of the next step are never saved: a quit
    // before the warning (4 rows) or after it (8 rows) changes nothing of that,
    // nor does it keep the run from saying why the next step did not run.
    const std::string summary = "Dataset AFTER: 1 of 2 steps run; reported a problem or warning (yellow text): step 1. "
                                "Stopped early because of --stop.";
    struct Case {
        int rows;
        const char* key;
        bool warningShownAtThePause;
    };
    const Case cases[] = {{30, "", false}, {4, "q", false}, {8, "q", true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.rows) + " rows";
        Terminal terminal;
        FakeServices::Server services;
        useCase(terminal, services, "route_show_winds");
        std::string error;
        ASSERT_TRUE(services.LoadRoutes((CaseFolder::Of("airport_examples") / "services.txt").string(), error)) << error;
        CaseFolder::CopyHome(CaseFolder::Of("airport_examples"), terminal.Home());
        const auto charts = serveKtriCharts(services);
        const std::string saved = ktriChartFolder(terminal);
        terminal.Start(30, 100);
        terminal.Run("dataset add after \"route show home -l 8000 -s 120\" \"airport KTRI --plates\"");
        auto& session = terminal.Session();
        if (std::string(c.key).empty()) {
            const std::string screen = terminal.Run("dataset run after --stop");
            EXPECT_FALSE(contains(screen, "-- More --")) << name << "\n" << screen;
            EXPECT_TRUE(contains(screen, "step 1. Stopped")) << name << "\n" << screen;
        } else {
            session.Resize(c.rows, 100);
            ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
                return static_cast<int>(Rows(screen).size()) <= c.rows + 1;
            })) << name << "\n" << session.LastScreen();
            terminal.UntilMore("dataset run after --stop");
            const std::string atPause = session.Scrollback();
            EXPECT_EQ(contains(atPause.substr(atPause.rfind("dataset run after")), "WARNING"), c.warningShownAtThePause)
                << name << "\n" << atPause;
            session.Keys({c.key});
            ASSERT_TRUE(session.WaitUntil(AtPrompt, 60000)) << name << "\n" << session.LastScreen();
        }
        EXPECT_GT(services.CountOf("https://timeapi.io/api/TimeZone/coordinate?latitude=36.472&longitude=-82.404"), 0)
            << name << ": the plan was made";
        EXPECT_EQ(filesIn(saved), 0) << name << ": the step after the plan ran";
        EXPECT_EQ(chartsAskedFor(services, charts), 0) << name;
        EXPECT_FALSE(contains(session.Screen(), "Cancelled.")) << name << "\n" << session.Screen();
        // Fitted to the window, the summary may take two rows.
        EXPECT_TRUE(contains(Strings::Join(wordsOf(Rows(session.Screen())), " "), summary))
            << name << "\n" << session.Scrollback();
    }
}

TEST(Terminal, PrefsPagerShowsSetsAndKeepsTheSettings) {
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 30));
    terminal.Start(30, 100);
    std::string screen = terminal.Run("prefs pager");
    EXPECT_TRUE(contains(screen, "> prefs pager\nThe pager is on; a page is the height of the window.\n")) << screen;
    screen = terminal.Run("prefs pager lines 5");
    EXPECT_TRUE(contains(screen, "\nThe pager is on; a page is 5 lines.\n")) << screen;
    auto& session = terminal.Session();
    session.Type("history 20");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor(morePrompt)) << session.LastScreen();
    screen = session.Settled();
    std::vector<std::string> rows = Rows(screen);
    ASSERT_GE(rows.size(), 7u);
    EXPECT_TRUE(endsWith(rows[rows.size() - 7], "> history 20")) << screen;
    // 33 entries with the three lines typed here: the listing starts at 14.
    EXPECT_EQ(rows[rows.size() - 2], entry(18, "entry 18")) << "pages of 5 lines\n" << screen;
    session.Keys({"q"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    terminal.Exit();
    EXPECT_EQ(terminal.Home().ReadFile(".local/share/Quillwing/pager.txt"), "on\n5\n");

    // Agreed, the start-up text comes without a pause, however short the
    // page; the pages of 5 lines hold for the commands after it.
    terminal.Start(30, 100);
    screen = terminal.Run("prefs pager");
    EXPECT_TRUE(contains(screen, "> prefs pager\nThe pager is on; a page is 5 lines.\n")) << screen;
    screen = terminal.Run("prefs pager off");
    EXPECT_TRUE(contains(screen, "\nThe pager is off; a page is 5 lines.\n")) << screen;
    screen = terminal.Run("history 20");
    EXPECT_FALSE(contains(screen, "-- More --")) << screen;
    EXPECT_EQ(terminal.Home().ReadFile(".local/share/Quillwing/pager.txt"), "off\n5\n");
}

TEST(Terminal, CtrlCCancelsALongCommandAndRemovesOnlyWhatItMade) {
    Terminal terminal;
    std::string made = terminal.Home().Path() + "/made";
    std::string charts = terminal.Home().Path() + "/charts";
    terminal.Home().WriteFile("charts/old.pdf", "old");
    terminal.Start(30, 120);
    auto& session = terminal.Session();

    session.Type("drill " + made);
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Drilling...  (Ctrl+C cancels)")) << session.LastScreen();
    EXPECT_TRUE(fs::exists(made + "/drill-2.txt"));
    EXPECT_TRUE(contains(session.ColouredScreen(), "\x1b[90m\x1b[40mDrilling...  (Ctrl+C cancels)"))
        << "the notice is gray on black";
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor("Cancelled. The 3 files and folders made by it were removed.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    EXPECT_FALSE(fs::exists(made));

    session.Type("drill " + charts);
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("(Ctrl+C cancels)\n")) << session.LastScreen();
    session.Type("typed ahead");
    session.Keys({"C-c"});
    ASSERT_TRUE(session.WaitFor("Cancelled. The 2 files and folders made by it were removed.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    EXPECT_TRUE(fs::exists(charts + "/old.pdf"));
    EXPECT_FALSE(fs::exists(charts + "/drill-1.txt"));

    std::string screen = terminal.Run("history");
    EXPECT_TRUE(contains(screen, entry(1, "drill " + made) + "\n" + entry(2, "drill " + charts) + "\n" +
                                     entry(3, "history") + "\n"))
        << "the prompt works again and the keys typed before Ctrl+C were dropped\n" << screen;
}

// The program runs under a shell that shows the terminal's settings once it has ended.
// Whether stty -a on the screen shows the terminal as the shell keeps it.
void expectSaneSettings(const std::string& screen, const std::string& name) {
    EXPECT_FALSE(contains(screen, "-isig")) << name << "\n" << screen;
    EXPECT_FALSE(contains(screen, "-icanon")) << name << "\n" << screen;
    EXPECT_FALSE(contains(screen, "-echo ")) << name << "\n" << screen;
    EXPECT_FALSE(contains(screen, "-icrnl")) << name << "\n" << screen;
}

TEST(Terminal, TheTerminalSettingsComeBackWhenTheProgramEnds) {
    struct Case {
        const char* name;
        int signalNumber;  // 0: the program is left with exit
    };
    const Case cases[] = {
        {"after exit", 0},          {"after a crash", SIGSEGV}, {"terminated", SIGTERM},
        {"hung up", SIGHUP},        {"user signal", SIGUSR1},   {"alarm", SIGALRM},
        {"broken pipe", SIGPIPE},   {"quit", SIGQUIT},
    };
    for (const auto& c : cases) {
        Terminal terminal;
        terminal.StartUnderShell("\"$0\"; echo ended; stty -a; sleep 30");
        auto& session = terminal.Session();
        terminal.Run("drill " + terminal.Home().Path() + "/made 0");
        if (c.signalNumber != 0) {
            session.Type("drill " + terminal.Home().Path() + "/other");
            session.Keys({"Enter"});
            ASSERT_TRUE(session.WaitFor("Drilling")) << c.name << "\n" << session.LastScreen();
            terminal.KillProgram(c.signalNumber);
        } else {
            session.Type("exit");
            session.Keys({"Enter"});
        }
        ASSERT_TRUE(session.WaitFor("ended")) << c.name << "\n" << session.LastScreen();
        ASSERT_TRUE(session.WaitFor("isig icanon iexten echo ")) << c.name << "\n" << session.LastScreen();
        expectSaneSettings(session.Screen(), c.name);
    }
}

TEST(Terminal, AClosedOutputEndsTheProgramQuietlyWithTheTerminalBack) {
    Terminal terminal;
    // The reader takes the first line and leaves; the program waits at its prompt.
    terminal.StartUnderShellUntil("\"$0\" | (head -1; echo reader gone); echo ended; stty -a; sleep 30", "reader gone");
    auto& session = terminal.Session();
    // The next output meets the closed pipe; the reader may take a moment to go.
    bool ended = false;
    for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
        session.Type("help");
        session.Keys({"Enter"});
        ended = session.WaitFor("ended", 5000);
    }
    ASSERT_TRUE(ended) << session.LastScreen();
    ASSERT_TRUE(session.WaitFor("isig icanon iexten echo ")) << session.LastScreen();
    std::string screen = session.Screen();
    expectSaneSettings(screen, "closed output");
    std::string between = screen.substr(screen.find("reader gone"), screen.find("ended") - screen.find("reader gone"));
    EXPECT_FALSE(contains(between, "rror")) << "no message\n" << screen;
}

TEST(Terminal, SuspendedFromOutsideAndBroughtBackTheLineGoesOn) {
    Terminal terminal;
    terminal.StartUnderShellUntil("exec /bin/bash --norc --noprofile -i", "bash-");
    auto& session = terminal.Session();
    session.Type(QUILLWING_BINARY);
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    session.Type("ab");
    terminal.Echoed("ab");
    terminal.KillProgram(SIGTSTP);
    ASSERT_TRUE(session.WaitFor("Stopped")) << session.LastScreen();
    session.Type("fg");
    session.Keys({"Enter"});
    // Back in front: the prompt and the line so far are drawn again.
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return endsWith(lastRow(screen), "> ab"); }))
        << session.LastScreen();
    session.Type("out -v");
    terminal.Echoed("about -v");
    std::string screen = terminal.Enter();
    EXPECT_TRUE(contains(screen, "> about -v\nQuillwing ")) << "echoed once, and Enter ran the line\n" << screen;
}

TEST(Terminal, AltWithALetterLeavesTheLine) {
    Terminal terminal;
    terminal.Start(30, 100);
    auto& session = terminal.Session();
    session.Type("metar");
    terminal.Echoed("metar");
    session.Keys({"M-b"});
    session.Type(" ktri");
    terminal.Echoed("metar ktri");
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << "Esc alone still empties the line\n" << session.LastScreen();
}

TEST(Terminal, NothingScrollsAwayBeforeThePauseWhenTabsLineUpTheText) {
    Terminal terminal;
    terminal.StartSmall(24, 45);
    std::string screen = terminal.UntilMore("help");
    EXPECT_TRUE(contains(screen, "WEATHER:")) << screen;
    EXPECT_TRUE(contains(screen, "airsigmet")) << screen;
}

TEST(Terminal, NarrowingTheWindowAtTheMorePromptLeavesNoPieceOfIt) {
    Terminal terminal;
    terminal.SeedHistory(numbered("entry ", 1, 60));
    terminal.StartSmall(12, 80);
    ASSERT_TRUE(contains(terminal.UntilMore("history 60"), morePrompt));
    auto& session = terminal.Session();
    session.Resize(12, 40);
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return lastRow(screen) == "-- More --  Space Enter A Q"; }))
        << session.LastScreen();
    std::string screen = session.Settled();
    EXPECT_FALSE(contains(screen, "next page")) << screen;
    EXPECT_FALSE(contains(screen, "all the rest")) << screen;
    session.Keys({"q"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    EXPECT_FALSE(contains(session.Screen(), "Q: quit")) << session.Screen();
}

TEST(Terminal, NarrowingTheWindowAtTheMorePromptLosesNoRowOfTheNextPage) {
    Terminal terminal;
    // Each listed entry takes one row of 80 columns and two of 40.
    const std::string tail(50, 'w');
    std::vector<std::string> lines = numbered("entry ", 1, 30);
    for (auto& line : lines) line += " " + tail;
    terminal.SeedHistory(lines);
    terminal.StartSmall(12, 80);
    // Pages of 11 rows: entries 1 to 11.
    ASSERT_TRUE(contains(terminal.UntilMore("history 40"), entry(11, lines[10])));
    auto& session = terminal.Session();
    session.Resize(12, 40);
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return lastRow(screen) == "-- More --  Space Enter A Q"; }))
        << session.LastScreen();
    session.Keys({"Space"});
    // Entries 12 to 16 take the 10 rows of the page; 17 waits.
    ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
        return lastRow(screen) == "-- More --  Space Enter A Q" && contains(screen, entry(16, lines[15]).substr(40));
    })) << session.LastScreen();
    std::string screen = session.Settled();
    EXPECT_TRUE(contains(screen, entry(12, lines[11]).substr(0, 40) + "\n")) << "the page's first row is seen\n" << screen;
    EXPECT_FALSE(contains(screen, entry(17, lines[16]).substr(0, 20))) << screen;
    session.Keys({"q"});
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
}

TEST(Terminal, EditsWideAndAccentedCharactersWhereTheyStand) {
    const std::string tokyoAirport = "\xe6\x9d\xb1\xe4\xba\xac\xe7\xa9\xba\xe6\xb8\xaf";
    const std::string eAcute = "e\xcc\x81";
    const std::string departure = "\xf0\x9f\x9b\xab";
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> keys;
        std::string inserted;
        std::string shown;  // after End and one more letter
    };
    const Case cases[] = {
        {"wide characters", "abb " + tokyoAirport, {"Left", "Left"}, "X",
         "abb \xe6\x9d\xb1\xe4\xba\xacX\xe7\xa9\xba\xe6\xb8\xaf"},
        {"a combining accent stays with its letter", "abb caf" + eAcute + " x", {"Left", "Left", "Left"}, "Y",
         "abb cafY" + eAcute + " x"},
        {"an emoji", "abb " + departure + " x", {"Left", "Left", "Left"}, "Y", "abb Y" + departure + " x"},
        {"Backspace takes a wide character whole", "abb " + tokyoAirport, {"BSpace", "Left", "BSpace"}, "Y",
         "abb \xe6\x9d\xb1Y\xe7\xa9\xba"},
    };
    Terminal terminal;
    terminal.Start(30, 100);
    auto& session = terminal.Session();
    for (const auto& c : cases) {
        session.Type(c.typed);
        terminal.Echoed(c.typed);
        session.Keys(c.keys);
        session.Type(c.inserted);
        // A cursor in the wrong column shows once the next letter is written at the end.
        session.Keys({"End"});
        session.Type("Z");
        bool shown = session.WaitUntil([&](const std::string& screen) { return endsWith(lastRow(screen), "> " + c.shown + "Z"); });
        EXPECT_TRUE(shown) << c.name << "\n" << session.LastScreen();
        session.Keys({"C-u"});
        ASSERT_TRUE(session.WaitUntil(AtPrompt)) << c.name << "\n" << session.LastScreen();
    }
}

TEST(Terminal, NarrowingAndWideningTheWindowWhileALineIsEditedLeavesOneCopyOfIt) {
    Terminal terminal;
    terminal.Start(30, 80);
    // At the top of the window, where a narrower window pushes the line's
    // first row into the scrollback and a wider one brings it back.
    terminal.Run("clear");
    auto& session = terminal.Session();
    // Two rows of 80 columns, three of 40.
    const std::string line = "abb " + std::string(60, 'x');
    session.Type(line);
    terminal.Echoed(line);
    session.Resize(30, 40);
    session.Type("y");
    // The line's first row may have gone into the scrollback, where the terminal keeps it joined to the rest.
    ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
        return endsWith(Strings::ReplaceAll(screen, "\n", ""), std::string(20, 'x') + "y");
    })) << session.LastScreen();
    session.Resize(30, 80);
    session.Type("z");
    terminal.Echoed(line + "yz");
    std::string screen = session.Settled();
    EXPECT_EQ(Rows(screen).size(), 2u) << "one copy of the prompt and the line\n" << screen;
    EXPECT_EQ(screen.find("UTC) >"), screen.rfind("UTC) >")) << screen;
    terminal.Enter();
}

TEST(Terminal, NarrowingAndWideningTheWindowRedrawsALineFromTheTopRowClean) {
    // The prompt and the line fill 79 columns of the row, then all 80 of it.
    for (std::size_t filled : {79u, 80u}) {
        Terminal terminal;
        terminal.Start(30, 80);
        terminal.Run("clear");
        auto& session = terminal.Session();
        const std::string cleared = session.Settled();
        ASSERT_EQ(Rows(cleared).size(), 1u) << "the prompt on the top row\n" << cleared;
        const std::string prompt = lastRow(cleared) + " ";
        const std::string line = "abb " + std::string(filled - prompt.size() - 4, 'x');
        session.Type(line);
        terminal.Echoed(line);
        session.Resize(30, 40);
        session.Settled();
        session.Resize(30, 80);
        std::string screen = session.Settled();
        std::vector<std::string> rows = Rows(screen);
        ASSERT_EQ(rows.size(), 1u) << filled << ": one copy of the prompt and the line\n" << screen;
        EXPECT_EQ(rows[0], prompt + line) << filled;
        session.Type("z");
        terminal.Echoed(line + "z");
        EXPECT_EQ(Strings::ReplaceAll(session.Settled(), "\n", ""), prompt + line + "z") << session.LastScreen();
    }
}

TEST(Terminal, ALongPastedLineIsTakenWholeAndCtrlCEmptiesIt) {
    Terminal terminal;
    terminal.Start(30, 80);
    auto& session = terminal.Session();
    // The editor has the terminal before the paste comes.
    session.Settled();
    std::string line = "abb";
    while (line.size() < 20000) line += " ovc" + std::to_string(line.size());
    session.Paste(line);
    // The line's end shows: every character of the paste was taken.
    ASSERT_TRUE(session.WaitUntil(
        [&](const std::string& screen) {
            return endsWith(Strings::ReplaceAll(screen, "\n", ""), line.substr(line.size() - 150));
        },
        60000))
        << session.LastScreen();
    session.Paste(" tail");
    session.Keys({"C-c"});
    // Ctrl+C empties the line: the prompt stands alone, nothing of the paste after it.
    ASSERT_TRUE(session.WaitUntil(AtPrompt)) << session.LastScreen();
    std::string screen = terminal.Run("abb bkn");
    EXPECT_TRUE(contains(screen, "BKN = broken")) << screen;
    EXPECT_EQ(terminal.History(), std::vector<std::string>{"abb bkn"}) << "the pasted line never ran";
}

TEST(Terminal, WideningTheWindowWhileALineIsEditedLeavesOneCopyOfIt) {
    Terminal terminal;
    terminal.StartSmall(30, 40);
    auto& session = terminal.Session();
    const std::string line = "abb " + std::string(50, 'x');
    session.Type(line);
    terminal.Echoed(line);
    session.Resize(30, 120);
    ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) { return endsWith(lastRow(screen), "> " + line); }))
        << session.LastScreen();
    std::string screen = session.Settled();
    std::vector<std::string> rows = Rows(screen);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_FALSE(contains(rows[i], "xxxxx")) << "row " << i << " holds an old copy\n" << screen;
    terminal.Enter();
}

TEST(Terminal, HomeOnALineTallerThanTheWindowShowsItsStart) {
    Terminal terminal;
    terminal.StartSmall(6, 20);
    auto& session = terminal.Session();
    const std::string line = "abb " + std::string(150, 'x');
    session.Type(line);
    ASSERT_TRUE(session.WaitUntil([](const std::string& screen) { return endsWith(lastRow(screen), "xxxx"); }))
        << session.LastScreen();
    session.Settled();
    session.Keys({"Home"});
    // The top row holds the end of the prompt (13 of its characters) and the line's start.
    auto topRowIs = [](const std::string& start) {
        return [start](const std::string& screen) {
            std::vector<std::string> rows = Rows(screen);
            return !rows.empty() && rows[0].size() > 5 && rows[0].compare(5, start.size(), start) == 0;
        };
    };
    ASSERT_TRUE(session.WaitUntil(topRowIs(" UTC) > abb xxx"))) << session.LastScreen();
    session.Type("Z");
    ASSERT_TRUE(session.WaitUntil(topRowIs(" UTC) > Zabb xx"))) << session.LastScreen();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Did you m")) << session.LastScreen();
    // A taller window brings back the rows that scrolled away.
    session.Resize(30, 120);
    ASSERT_TRUE(session.WaitFor("Command 'zabb' not recognized")) << session.LastScreen();
}

TEST(Terminal, KeysTypedDuringACommandReachTheNextPrompt) {
    Terminal terminal;
    terminal.Start(30, 120);
    auto& session = terminal.Session();
    session.Type("drill " + terminal.Home().Path() + "/made 1");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("(Ctrl+C cancels)")) << session.LastScreen();
    session.Type("history");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("Drill finished.")) << session.LastScreen();
    ASSERT_TRUE(session.WaitFor(entry(2, "history"))) << session.LastScreen();
}

TEST(Terminal, LinesTypedBeforeAPauseRunAsTyped) {
    Terminal terminal(false);
    // In a window of 5 rows the text of a first start pauses for a key; the
    // answer and the lines are typed before the program starts, in the
    // terminal's own line mode.
    terminal.StartUnderShellUntil(
        "echo waiting; while [ ! -e \"$HOME/go\" ]; do sleep 0.05; done; \"$0\"; echo ended; sleep 30", "waiting", 5,
        20);
    auto& session = terminal.Session();
    for (const char* line : {"y", "abb ovc", "exit"}) {
        session.Type(line);
        session.Keys({"Enter"});
    }
    ASSERT_TRUE(session.WaitFor("exit")) << session.LastScreen();
    terminal.Home().WriteFile("go", "");
    // Each pause is answered, once it shows, until the program has ended.
    int pauses = 0;
    while (true) {
        ASSERT_TRUE(session.WaitUntil([](const std::string& screen) {
            return lastRow(screen) == "-- More --" || contains(screen, "ended");
        })) << session.LastScreen();
        if (contains(session.LastScreen(), "ended")) break;
        ++pauses;
        std::string before = session.Screen();
        session.Keys({"Space"});
        ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen != before; }))
            << session.LastScreen();
    }
    EXPECT_GT(pauses, 0) << "the start-up text paused";
    EXPECT_EQ(terminal.History(), (std::vector<std::string>{"abb ovc", "exit"}));
}

TEST(Terminal, ALineTallerThanTheWindowLosesNoRowBeforeThePause) {
    // 150 different wide characters, so every row of the line is different.
    std::string word;
    for (char32_t code = 0x4e00; code < 0x4e00 + 150; ++code) {
        word += static_cast<char>(0xe0 | (code >> 12));
        word += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        word += static_cast<char>(0x80 | (code & 0x3f));
    }
    const std::string message = "Abbreviation '" + word + "' not found.";
    for (int columns : {20, 80}) {
        // The message's rows as the window shows them: a wide character takes two columns.
        std::vector<std::string> expected(1);
        int used = 0;
        for (std::string_view character : Strings::Characters(message)) {
            int width = static_cast<unsigned char>(character[0]) >= 0xe0 ? 2 : 1;
            if (used + width > columns) {
                expected.emplace_back();
                used = 0;
            }
            expected.back() += character;
            used += width;
        }
        for (auto& row : expected) row.erase(row.find_last_not_of(' ') + 1);

        Terminal terminal;
        terminal.StartSmall(5, columns);
        auto& session = terminal.Session();
        session.Type("abb " + word);
        ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
            return endsWith(Strings::ReplaceAll(screen, "\n", ""), word.substr(word.size() - 15));
        })) << session.LastScreen();
        session.Keys({"Enter"});
        // Every page shown, each pause answered with Space once it shows.
        std::vector<std::string> seen;
        const std::string more = columns == 80 ? morePrompt : "-- More --";
        while (true) {
            ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
                return lastRow(screen) == more || (AtPrompt(screen) && contains(screen, "found."));
            })) << columns << "\n" << session.LastScreen();
            std::vector<std::string> rows = Rows(session.LastScreen());
            seen.insert(seen.end(), rows.begin(), rows.end());
            if (lastRow(session.LastScreen()) != more) break;
            std::string before = session.Screen();
            session.Keys({"Space"});
            ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) { return screen != before; }))
                << session.LastScreen();
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NE(std::find(seen.begin(), seen.end(), expected[i]), seen.end())
                << columns << " columns: row " << i << " of the message was never on the screen: " << expected[i];
    }
}

TEST(Terminal, ADumbTerminalGetsTheLineAsPlainText) {
    Terminal terminal;
    terminal.SetEnvironment("TERM", "dumb");
    terminal.Start(30, 100);
    auto& session = terminal.Session();
    const std::string written = terminal.Home().Path() + "/written";
    session.RecordOutput(written);
    session.Type("abb ovcc");
    // Keys that would need the cursor moved leave it at the end of the line.
    session.Keys({"BSpace", "Home", "Left", "C-a"});
    session.Type(" bkn");
    session.Keys({"C-u"});
    session.Type("abb bkn");
    std::string screen = terminal.Enter();
    EXPECT_TRUE(contains(screen, "> abb bkn\nBKN = broken\n")) << screen;
    std::string output;
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) {
        output = ProgramRun::ReadFile(written);
        return contains(output, "BKN = broken");
    })) << output;
    // Backspace erases one character, Ctrl+U all eleven of "abb ovc bkn".
    std::string erased;
    for (int i = 0; i < 11; ++i) erased += "\b \b";
    EXPECT_TRUE(contains(output, "abb ovcc\b \b bkn" + erased + "abb bkn")) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no control sequence reaches a dumb terminal\n" << output;
}

TEST(Terminal, NarrowingTheWindowBelowTheLinesHeightAndWideningItLeavesOneCleanCopy) {
    std::string line = "abb ";
    for (int number = 100; number < 140; ++number) line += std::to_string(number);
    for (int narrow : {5, 10}) {
        Terminal terminal;
        terminal.StartSmall(12, 80);
        auto& session = terminal.Session();
        const std::string prompt = lastRow(session.Settled()) + " ";
        session.Type(line);
        terminal.Echoed(line);
        // The prompt and the line take 16 rows of 10 columns, 32 of 5.
        session.Resize(12, narrow);
        session.Type("y");
        const std::string narrowed = prompt + line + "y";
        ASSERT_TRUE(session.WaitUntil([&](const std::string& screen) {
            return lastRow(screen) == narrowed.substr(narrowed.size() - narrowed.size() % narrow);
        })) << narrow << "\n" << session.LastScreen();
        session.Resize(12, 80);
        session.Type("z");
        terminal.Echoed(line + "yz");
        std::string screen = session.Settled();
        std::vector<std::string> rows = Rows(screen);
        std::size_t promptRow = 0;
        while (promptRow < rows.size() && rows[promptRow].rfind(prompt.substr(0, 12), 0) != 0) ++promptRow;
        ASSERT_LT(promptRow, rows.size()) << narrow << "\n" << screen;
        std::string shown;
        for (std::size_t i = promptRow; i < rows.size(); ++i) shown += rows[i];
        EXPECT_EQ(shown, prompt + line + "yz") << narrow << "\n" << screen;
        for (std::size_t i = 0; i < promptRow; ++i)
            EXPECT_FALSE(contains(rows[i], "100101")) << narrow << ": row " << i << " holds an old copy\n" << screen;
        terminal.Enter();
    }
}
