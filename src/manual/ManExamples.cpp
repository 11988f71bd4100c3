#include "manual/ManExamples.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "command/CommandParser.h"
#include "command/CommandRegistry.h"
#include "command/NestedRun.h"
#include "common/AppDatabase.h"
#include "common/Errors.h"
#include "common/Strings.h"
#include "console/CaptureScope.h"
#include "console/ConsoleOut.h"
#include "console/ScopedValue.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "manual/samples/ManualSamples.h"
#include "platform/Folders.h"

namespace ManExamples {
namespace {

// Options that download, open or write files: a live example must not leave
// files behind or open windows on the reader's desktop.
const std::vector<std::string> fileOptions = {
    "-o", "--output", "--export", "--pdf", "--plates", "--departures", "--arrivals", "--minimums", "--all",
    "--sectional", "-s", "--geotiff", "--open", "--openlast", "--folder"};

// The option word of a token: "--output=x" is "--output"; case does not matter.
std::string optionWord(const std::string& token) {
    return Strings::ToLower(token.substr(0, token.find('=')));
}

bool hasAnyOption(const std::vector<std::string>& tokens, const std::vector<std::string>& options,
                  const std::string& word) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        std::string option = optionWord(tokens[i]);
        for (const std::string& wanted : options) {
            // -s is --sectional only for chart; elsewhere it is a state or speed.
            if (wanted == "-s" && word != "chart") continue;
            if (option == wanted) return true;
        }
    }
    return false;
}

bool isBlank(const std::string& line) { return Strings::IsBlank(ConsoleOut::StripColors(line)); }

// The lines of captured text, empty lines at either end dropped, cut at the limit.
std::vector<std::string> keptLines(const std::string& captured) {
    std::vector<std::string> lines = Strings::Lines(captured);
    while (!lines.empty() && isBlank(lines.back())) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && isBlank(lines[first])) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    if (lines.size() > MaxLiveLines) {
        std::size_t more = lines.size() - MaxLiveLines;
        lines.resize(MaxLiveLines);
        lines.push_back("... (" + std::to_string(more) + " more lines)");
    }
    return lines;
}

std::vector<std::string> runLive(const std::string& example) {
    ConsoleOut::CaptureScope capture(true);
    NestedRun::Interpret(example);
    return keptLines(capture.TakeRaw());
}

// Examples such as "route add --replace home ..." or "aircraft edit n172sp ..."
// change saved data and files; run live they work on copies, so the user's
// own database and Documents folder are as they were afterwards.
class ScratchData {
public:
    ScratchData() {
        folder = makeFolder();
        Sqlite::Database& database = AppDatabase::Connection();
        if (database.IsOpen()) {
            const char* file = sqlite3_db_filename(database.Handle(), "main");
            userDatabase = file != nullptr ? file : "";
        }
        if (!userDatabase.empty()) {
            std::string copy = Folders::Join(folder, "QWG_Data.sqlite");
            // A consistent copy even while the user's file is in write-ahead mode.
            Sqlite::Statement(database, "VACUUM INTO ?").Bind(1, copy).Step();
            database.Close();
            bool created = false;
            if (!AppDatabase::Open(copy, created)) reopenUserDatabase();
        }
        if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR")) previousDocuments = documents;
        std::string documents = Folders::Join(folder, "Documents");
        std::filesystem::create_directories(documents);
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    }
    ~ScratchData() {
        if (previousDocuments) setenv("XDG_DOCUMENTS_DIR", previousDocuments->c_str(), 1);
        else unsetenv("XDG_DOCUMENTS_DIR");
        reopenUserDatabase();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

private:
    static std::string makeFolder() {
        std::string pattern = Folders::Join(Folders::Temporary(), "quillwing-examples-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            throw RuntimeException("IOException", "Could not make a scratch folder for the live examples.");
        // Whole, even under a relative TMPDIR: a relative Documents folder would be passed over for the user's own.
        return std::filesystem::absolute(pattern.c_str()).string();
    }
    void reopenUserDatabase() {
        if (userDatabase.empty()) return;
        AppDatabase::Connection().Close();
        bool created = false;
        AppDatabase::Open(userDatabase, created);
        userDatabase.clear();
    }

    std::string folder;
    std::string userDatabase;  // "" when no database was open or it is open again
    std::optional<std::string> previousDocuments;
};

bool insideScratch = false;

}  // namespace

void WithScratchData(const std::function<void()>& body) {
    if (!RunFlags::LiveExamples || insideScratch) {
        body();
        return;
    }
    ScratchData scratch;
    ScopedValue inside(insideScratch, true);
    body();
}

std::string NotRunReason(const std::string& example) {
    std::string trimmed = Strings::Trim(example);
    if (!trimmed.empty() && trimmed[0] == '!') return "it repeats a command from the history";
    std::vector<std::string> tokens = CommandParser::Tokenize(trimmed);
    if (tokens.empty()) return "";
    std::string word = CommandRegistry::Canonical(tokens[0]);
    if (word == "export") return "it writes a file";
    if (word == "exit") return "it quits the program";
    if (word == "clear") return "it clears the screen";
    if (word == "man" || (word == "help" && tokens.size() >= 2)) return "it shows another manual page";
    if (word == "prefs" && tokens.size() >= 2) return "it changes your preferences";
    if (word == "route" && tokens.size() >= 2 && Strings::EqualsNoCase(tokens[1], "list"))
        return "it lists your own saved routes";
    if (word == "airportdata" &&
        hasAnyOption(tokens, {"-d", "--download", "-l", "--load", "-a", "--loadall", "-r", "--remove", "--removeall"}, word))
        return "it downloads or changes the station database";
    if (hasAnyOption(tokens, fileOptions, word)) return "it downloads, opens or writes files";
    return "";
}

std::vector<std::string> OutputOf(const std::string& example, std::string& shownLine) {
    shownLine = example;
    if (RunFlags::LiveExamples) {
        if (!NotRunReason(example).empty()) return {};
        return runLive(example);
    }
    // A stored output is plain text and running nothing, so it is shown even
    // for an example that would not be run live.
    bool known = false;
    std::vector<std::string> lines = ManualSamples::Find(example, known);
    std::string shown = ManualSamples::ShownAs(example);
    if (known && !shown.empty()) shownLine = shown;
    return lines;
}

std::vector<std::string> RenderLines(const std::string& shownLine, const std::vector<std::string>& output) {
    std::vector<std::string> lines = {shownLine};
    // An empty output line stays empty, so no rendered line ends in blanks.
    for (const std::string& line : output) lines.push_back(line.empty() ? line : "    " + line);
    lines.push_back("");
    return lines;
}

std::string Render(const std::string& example) {
    std::string shownLine;
    std::vector<std::string> output = OutputOf(example, shownLine);
    std::string text;
    for (const std::string& line : RenderLines(shownLine, output)) text += line + ConsoleOut::LineEnd;
    return text;
}

void ReportProgress(const std::string& word) {
    if (!RunFlags::ShowProgress) return;
    ConsoleOut::WriteLine("  running the examples of " + word + "...");
}

void ResetLineState() { insideScratch = false; }

}  // namespace ManExamples
