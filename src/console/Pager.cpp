#include "console/Pager.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/DisplayWidth.h"
#include "common/NumberText.h"
#include "common/SettingChanges.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "console/ShellFormat.h"
#include "console/RunFlags.h"
#include "platform/ConsoleInput.h"
#include "platform/Folders.h"
#include "platform/Terminal.h"

namespace ConsoleOut {
namespace {

namespace fs = std::filesystem;

const std::string morePrompt =
    "-- More --  Space: next page   Enter: next line   A: all the rest   Q: quit";
// Shorter forms for narrow windows, longest first: a prompt that wrapped
// would leave its tail on the screen after the erase. The last one, cut to
// the width, still shows in the narrowest window.
const char* const shorterPrompts[] = {"-- More --  Space: page   Enter: line   A: all   Q: quit",
                                      "-- More --  Space Enter A Q", "-- More --"};
const std::string narrowestPrompt = "--More--";
// The full prompt's characters and two more, so nothing of it is left on the row.
constexpr int promptErase = 77;
// No page is shorter than this, however small the setting, unless the
// window cannot hold it beside the More prompt's row.
constexpr std::int64_t smallestPage = 3;
// Terminals stop a tab at every eighth column.
constexpr std::int64_t tabStop = 8;

bool pagerLoaded = false;
// What the last reading of pager.txt found: a file not read whole is not replaced.
TextFiles::SettingsRead settingsRead = TextFiles::SettingsRead::Missing;
// The two settings as pager.txt gave them when last read or written, as text under these keys.
constexpr const char* switchKey = "switch";
constexpr const char* linesKey = "lines";
const SettingChanges::Values startSettings{{switchKey, "on"}, {linesKey, "0"}};
SettingChanges::File fileSettings{startSettings, {}};
// What this run changed: its choices last until quit, over what another instance saves.
SettingChanges pagerChanges;
// Why the last save failed.
TextFiles::SaveRefusal pagerRefusal;
std::int64_t linesOnPage = 0;
bool pagerAll = false;
bool pagerSuppressed = false;
// Quitting at a pause ends the pauses only: the rest is still written.
bool restKeptWhenQuit = false;
// Open ResultLines scopes: their text is written after a quit too.
int resultLinesOpen = 0;
int windowColumns = 0;
// The line being written: the cells it takes so far and the screen rows they
// take (already in linesOnPage), so a line written in pieces counts the rows it shows.
std::int64_t openColumns = 0;
std::int64_t openRows = 0;

std::string settingsFolder() { return Folders::Join(Folders::ApplicationData(), "Quillwing"); }

std::string settingsFile() { return Folders::Join(settingsFolder(), "pager.txt"); }

// Another running instance may have saved its settings since this run read
// them: a change starts from the file as it is now, so that they survive.
void rereadSettings() {
    pagerLoaded = false;
    LoadPagerSettings();
}

// The settings in pager.txt's text, the start values where it gives none.
SettingChanges::Values settingsOf(const std::string& text) {
    SettingChanges::Values settings = startSettings;
    std::vector<std::string> lines = Strings::Lines(Strings::Trim(text));
    if (!lines.empty() && Strings::ToLower(Strings::Trim(lines[0])) == "off") settings[switchKey] = "off";
    if (lines.size() >= 2) {
        std::string length = Strings::Trim(lines[1]);
        if (NumberText::IsNumber(length)) settings[linesKey] = std::to_string(NumberText::ToInteger(length));
    }
    return settings;
}

// Why the two settings could not be written ("" when they were); nothing is
// written when the file could not be read whole.
std::string writeRefusal(bool on, std::int64_t lines) {
    const std::string unheld = TextFiles::UnheldReason(settingsRead);
    if (!unheld.empty()) return unheld;
    std::error_code error;
    if (!fs::is_directory(settingsFolder(), error)) return "there is no folder '" + settingsFolder() + "'";
    std::string text = std::string(on ? "on" : "off") + LineEnd + std::to_string(lines) + LineEnd;
    std::string failure;
    return TextFiles::ReplaceWhole(settingsFile(), text, failure) ? "" : failure;
}

// Writes the two settings; false with the file and the reason in pagerRefusal.
bool writeSettings(bool on, std::int64_t lines) {
    const std::string reason = writeRefusal(on, lines);
    if (!reason.empty()) pagerRefusal = {settingsFile(), reason};
    return reason.empty();
}

bool isOn(const SettingChanges::Values& settings) { return settings.at(switchKey) != "off"; }

std::int64_t pageLength(const SettingChanges::Values& settings) { return NumberText::ToInteger(settings.at(linesKey)); }

// The settings this run uses: the file's with this run's changes over them.
void useSeenSettings() {
    const SettingChanges::Values seen = pagerChanges.Seen(fileSettings);
    PagerOn = isOn(seen);
    PagerLines = pageLength(seen);
}

// Saves one setting over pager.txt as it is now, the user's choice for the rest of the run.
bool changeSetting(const char* key, const std::string& value) {
    rereadSettings();
    const bool saved = pagerChanges.Save(fileSettings, {{key, value}}, true, [](const SettingChanges::Values& settings) {
        return writeSettings(isOn(settings), pageLength(settings));
    });
    useSeenSettings();
    return saved;
}

std::int64_t pageSize(int windowHeight) {
    std::int64_t size = PagerLines >= 1 ? PagerLines : windowHeight - 1;
    // A longer page in a window of two or three rows would scroll its first
    // rows away before the prompt shows.
    std::int64_t fitting = std::max<std::int64_t>(1, windowHeight - 1);
    return std::max(size, std::min(smallestPage, fitting));
}

// Rows a line of so many cells takes; an unfinished one takes only the rows it has reached.
std::int64_t rowsOfLength(std::int64_t length, bool endsLine) {
    std::int64_t columns = std::max(1, windowColumns);
    std::int64_t rows = (length + columns - 1) / columns;
    return endsLine ? std::max<std::int64_t>(1, rows) : rows;
}

// The rows the text adds to the screen after what the open line already took,
// and the state of the open line afterwards.
struct RowCount {
    std::int64_t added = 0;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

// The cell after a character that starts at the given cell of its line, as
// the terminal draws it: a character takes its display width (a wide one that
// would start in a row's last column starts the next row), and a tab the room
// up to the next stop of its row (never past the row's last column, never
// onto the next row).
std::int64_t cellAfter(std::string_view character, std::int64_t at) {
    std::int64_t width = std::max(1, windowColumns);
    if (character != "\t") {
        int cells = DisplayWidth::Of(character);
        return DisplayWidth::StartCell(at, cells, width) + cells;
    }
    if (at != 0 && at % width == 0) return at;
    std::int64_t column = at % width;
    return at + std::max<std::int64_t>(0, std::min((column / tabStop + 1) * tabStop, width - 1) - column);
}

// The cells a piece takes when it starts after the given cells of its line.
std::int64_t cellsOf(const std::string& piece, std::int64_t start) {
    std::int64_t at = start;
    for (std::string_view character : Strings::Characters(piece)) at = cellAfter(character, at);
    return at - start;
}

// The bytes of a piece of one line, started at the given cell of that line,
// whose characters end within the limit (cells counted as cellsOf counts
// them, after a carriage return from the row's start again, as rowsOf
// does); the whole piece when all of it does. A combining mark stays with
// its character, a colour sequence goes with the character after it.
std::size_t bytesWithin(const std::string& piece, std::int64_t start, std::int64_t limit) {
    std::int64_t at = start;
    std::size_t fitting = 0;
    for (std::size_t byte = 0; byte < piece.size();) {
        if (std::size_t sequence = ColourSequenceLength(piece, byte)) {
            byte += sequence;
            continue;
        }
        std::size_t end = Strings::CharacterEnd(piece, byte);
        std::string_view character(piece.data() + byte, end - byte);
        at = character == "\r" ? 0 : cellAfter(character, at);
        if (at > limit) return fitting;
        byte = end;
        fitting = byte;
    }
    return piece.size();
}

RowCount rowsOf(const std::string& text, bool endsLine, std::int64_t columns, std::int64_t rows) {
    std::vector<std::string> pieces = Strings::Split(Strings::ReplaceAll(StripColors(text), "\r\n", "\n"), '\n');
    RowCount count{0, columns, rows};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        bool ends = i + 1 < pieces.size() || endsLine;
        std::string piece = pieces[i];
        // A carriage return writes over the row (progress lines): the rows stay counted.
        std::size_t rowStart = piece.rfind('\r');
        if (rowStart != std::string::npos) {
            piece.erase(0, rowStart + 1);
            count.columns = 0;
        }
        std::int64_t length = count.columns + cellsOf(piece, count.columns);
        std::int64_t taken = rowsOfLength(length, ends);
        count.added += std::max<std::int64_t>(0, taken - count.rows);
        count.columns = ends ? 0 : length;
        count.rows = ends ? 0 : std::max(taken, count.rows);
    }
    return count;
}

std::string promptForWidth() {
    if (windowColumns <= 0 || windowColumns > static_cast<int>(morePrompt.size())) return morePrompt;
    for (const char* shorter : shorterPrompts)
        if (static_cast<int>(std::string(shorter).size()) < windowColumns) return shorter;
    return narrowestPrompt.substr(0, static_cast<std::size_t>(windowColumns));
}

// Erases the prompt from the screen and leaves the cursor at the start of its
// first row. A window narrowed meanwhile has wrapped it over more rows.
std::string eraseOf(const std::string& prompt) {
    std::int64_t width = std::max(1, windowColumns);
    std::int64_t length = static_cast<std::int64_t>(prompt.size());
    std::int64_t rows = std::max<std::int64_t>(1, (length + width - 1) / width);
    if (rows > 1) return "\x1b[" + std::to_string(rows - 1) + "A\r\x1b[J";
    std::int64_t blanks = prompt == morePrompt ? promptErase : length;
    return "\r" + StringOfSpaces(static_cast<int>(std::min(blanks, width))) + "\r";
}

// Writes the prompt that fits the window and hands it back.
std::string showPrompt() {
    std::string prompt = promptForWidth();
    WriteDirect(ShellFormat::Formatted(prompt, true, false, ShellColor::White, ShellColor::Cyan));
    Flush();
    return prompt;
}

enum class PageKey { NextPage, NextLine, All, Quit, Interrupt };

PageKey pageKeyOf(const ConsoleInput::Key& key) {
    // Nobody is left to read the rest once the terminal is gone.
    if (key.endOfInput) return PageKey::Quit;
    if (key.extended) return key.code == ConsoleInput::Down ? PageKey::NextLine : PageKey::NextPage;
    switch (key.code) {
        case ConsoleInput::Enter: case ConsoleInput::LineFeed: return PageKey::NextLine;
        case 'A': case 'a': return PageKey::All;
        case 'Q': case 'q': case ConsoleInput::Esc: return PageKey::Quit;
        case ConsoleInput::CtrlC: return PageKey::Interrupt;
        default: return PageKey::NextPage;
    }
}

// The page size when the pager may pause for what comes next, measuring the
// window; 0 when it will not pause.
std::int64_t pausingPageSize() {
    if (!PagerOn || pagerAll || RunFlags::ShowProgress || pagerSuppressed) return 0;
    if (!LineEditor::StdinIsConsole()) return 0;
    int height = PagerWindowHeight();
    return height > 0 ? pageSize(height) : 0;
}

// Q or Esc at a pause (Ctrl+C outside a command): the rest of the page's
// text is dropped, unless it must be seen whole.
void quitPaging() {
    if (restKeptWhenQuit) pagerAll = true;
    else pagerSuppressed = true;
}

}  // namespace

bool ScreenDropped() { return pagerSuppressed && !IsCapturing(); }

std::size_t PageRoom(const std::string& piece) {
    if (Cancel::Requested) return piece.size();
    LoadPagerSettings();
    std::int64_t size = pausingPageSize();
    if (size == 0) return piece.size();
    std::int64_t columns = std::max(1, windowColumns);
    // The piece goes on along the rows its line already took, down to the page's
    // last row; after a pause it starts a page of its own on a fresh row.
    std::int64_t lineRows = openRows + size - linesOnPage;
    std::size_t onThisPage = lineRows > openRows ? bytesWithin(piece, openColumns, lineRows * columns) : 0;
    std::size_t onNewPage = bytesWithin(piece, 0, size * columns);
    // A piece that fits here, or after the pause, is written whole.
    if (onThisPage == piece.size() || onNewPage == piece.size()) return piece.size();
    // A taller one fills this page, then a page after each pause (its first
    // character always fits on one).
    return onThisPage > 0 ? onThisPage : onNewPage;
}

bool PageAllows(const std::string& piece, bool endsLine) {
    if (Cancel::Requested) return false;
    LoadPagerSettings();
    if (pagerSuppressed) return resultLinesOpen > 0;
    std::int64_t size = pausingPageSize();
    if (size == 0) return true;
    RowCount count = rowsOf(piece, endsLine, openColumns, openRows);
    if (count.added == 0 && count.columns == openColumns) return true;
    if (count.added > 0 && linesOnPage + count.added > size) {
        // A Ctrl+C typed before the pause, or at it, ends the command there
        // rather than wait behind the prompt, or let the command run on unseen.
        Cancel::Check();
        PausePage(size);
        Cancel::Check();
        if (pagerSuppressed) return resultLinesOpen > 0;
        // The rest of the line starts on the prompt's cleared row, in a window
        // that may have changed its width during the pause.
        count = rowsOf(piece, endsLine, 0, 0);
    }
    linesOnPage += count.added;
    openColumns = count.columns;
    openRows = count.rows;
    return true;
}

// Shows the prompt until a key answers it, then erases it.
PageKey askPageKey() {
    // Keys typed before the prompt shows belong to lines typed ahead, not to the prompt.
    ConsoleInput::TypeAheadKept typedAhead;
    std::string prompt = showPrompt();
    ConsoleInput::Key key = ConsoleInput::ReadKey();
    // A new window size (or a return from a stop): the prompt again, fitting the window now.
    while (key.redraw) {
        PagerWindowHeight();
        WriteDirect(eraseOf(prompt));
        prompt = showPrompt();
        key = ConsoleInput::ReadKey();
    }
    PagerWindowHeight();
    WriteDirect(eraseOf(prompt));
    Flush();
    return pageKeyOf(key);
}

void PauseBeforePrompt(const std::string& prompt) {
    LoadPagerSettings();
    std::int64_t size = pausingPageSize();
    if (size == 0 || linesOnPage == 0) return;
    // A prompt of one row takes the More prompt's row; a taller one pushes
    // rows of the page up, out of a window too low for both.
    std::int64_t rows = rowsOf(prompt, true, openColumns, openRows).added;
    if (rows > 1 && linesOnPage + rows > PagerWindowHeight()) PausePage(size);
}

void PausePage(std::int64_t size) {
    // The prompt gets a row of its own, so erasing it never erases output.
    if (openColumns > 0) WriteDirect(LineEnd);
    openColumns = 0;
    openRows = 0;
    ConsoleInput::DropRedraw();
    switch (askPageKey()) {
        case PageKey::NextLine: linesOnPage = size - 1; break;
        case PageKey::All: pagerAll = true; break;
        case PageKey::Quit: quitPaging(); break;
        case PageKey::Interrupt:
            // The keys typed ahead, given back by now, go with the command.
            // Its page was seen: "Cancelled." follows without a pause.
            Cancel::Interrupt();
            if (Cancel::Requested) linesOnPage = 0;
            // Outside a command the key only quits.
            else quitPaging();
            break;
        case PageKey::NextPage: linesOnPage = 0; break;
    }
}

int PagerWindowHeight() {
    int height = Terminal::WindowHeight();
    if (height <= 0) return 0;
    windowColumns = Terminal::WindowWidth();
    return height;
}

void ResetPager() {
    LoadPagerSettings();
    linesOnPage = 0;
    openColumns = 0;
    openRows = 0;
    pagerSuppressed = false;
    pagerAll = false;
    restKeptWhenQuit = false;
}

ResultLines::ResultLines() { ++resultLinesOpen; }

ResultLines::~ResultLines() { --resultLinesOpen; }

void WriteRestWithoutPauses() { pagerAll = true; }

void KeepRestWhenQuit() { restKeptWhenQuit = true; }

void LoadPagerSettings() {
    if (pagerLoaded) return;
    // Marked first, so a file that cannot be read is not tried again this run.
    pagerLoaded = true;
    std::string text;
    // A file not read whole keeps what a save would lose.
    settingsRead = TextFiles::ReadSettings(settingsFile(), text, fileSettings.stamp);
    // One that cannot be read at all leaves the settings as they were.
    if (settingsRead == TextFiles::SettingsRead::Unusable) return;
    fileSettings.values = settingsOf(text);
    useSeenSettings();
}

bool SwitchPager(bool on) { return changeSetting(switchKey, on ? "on" : "off"); }

bool SetPageLength(std::int64_t lines) { return changeSetting(linesKey, std::to_string(lines)); }

bool SavePagerSettings() { return writeSettings(PagerOn, PagerLines); }

TextFiles::SaveRefusal PagerRefusal() { return pagerRefusal; }

std::string PagerUnreadFile() {
    LoadPagerSettings();
    return settingsRead == TextFiles::SettingsRead::Unusable ? settingsFile() : "";
}

#ifdef QUILLWING_TEST_HOOKS
void ForgetPagerSettings() {
    PagerOn = true;
    PagerLines = 0;
    pagerLoaded = false;
    settingsRead = TextFiles::SettingsRead::Missing;
    fileSettings = {startSettings, {}};
    pagerChanges = SettingChanges();
    pagerRefusal = TextFiles::SaveRefusal();
    linesOnPage = 0;
    openColumns = 0;
    openRows = 0;
    pagerSuppressed = false;
    pagerAll = false;
    restKeptWhenQuit = false;
}
#endif

}  // namespace ConsoleOut
