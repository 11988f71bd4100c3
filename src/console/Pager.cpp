#include "console/Pager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/NumberText.h"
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
// The prompt's characters and two more, so nothing of it is left on the row.
constexpr int promptErase = 77;
// No page is shorter than this, however small the window or the setting.
constexpr std::int64_t smallestPage = 3;

bool pagerLoaded = false;
std::int64_t linesOnPage = 0;
bool pagerAll = false;
bool pagerSuppressed = false;
int windowColumns = 0;

std::string settingsFolder() { return Folders::Join(Folders::ApplicationData(), "Quillwing"); }

std::string settingsFile() { return Folders::Join(settingsFolder(), "pager.txt"); }

std::int64_t pageSize(int windowHeight) {
    std::int64_t size = PagerLines >= 1 ? PagerLines : windowHeight - 1;
    return std::max(size, smallestPage);
}

// Screen rows the text takes at the window's width; an unfinished last line adds none.
std::int64_t rowsOf(const std::string& text, bool endsLine) {
    std::vector<std::string> pieces = Strings::Split(Strings::ReplaceAll(StripColors(text), "\r\n", "\n"), '\n');
    if (!endsLine) pieces.pop_back();
    std::int64_t columns = std::max(1, windowColumns);
    std::int64_t rows = 0;
    for (const std::string& piece : pieces) {
        auto length = static_cast<std::int64_t>(Strings::CharLength(piece));
        rows += std::max<std::int64_t>(1, (length + columns - 1) / columns);
    }
    return rows;
}

enum class PageKey { NextPage, NextLine, All, Quit };

PageKey readPageKey() {
    ConsoleInput::Key key = ConsoleInput::ReadKey();
    // Nobody is left to read the rest once the terminal is gone.
    if (key.endOfInput) return PageKey::Quit;
    if (key.extended) return key.code == ConsoleInput::Down ? PageKey::NextLine : PageKey::NextPage;
    switch (key.code) {
        case ConsoleInput::Enter: case ConsoleInput::LineFeed: return PageKey::NextLine;
        case 'A': case 'a': return PageKey::All;
        case 'Q': case 'q': case ConsoleInput::Esc: case ConsoleInput::CtrlC: return PageKey::Quit;
        default: return PageKey::NextPage;
    }
}

}  // namespace

bool PageAllows(const std::string& piece, bool endsLine) {
    if (Cancel::Requested) return false;
    LoadPagerSettings();
    if (!PagerOn || pagerAll || RunFlags::ShowProgress) return !pagerSuppressed;
    if (pagerSuppressed) return false;
    if (!LineEditor::StdinIsConsole()) return true;
    int height = PagerWindowHeight();
    if (height <= 0) return true;
    std::int64_t size = pageSize(height);
    std::int64_t rows = rowsOf(piece, endsLine);
    if (rows == 0) return true;
    if (linesOnPage + rows > size) {
        PausePage(size);
        if (pagerSuppressed) return false;
    }
    linesOnPage += rows;
    return true;
}

void PausePage(std::int64_t size) {
    WriteDirect(ShellFormat::Formatted(morePrompt, true, false, ShellColor::White, ShellColor::Cyan));
    Flush();
    PageKey key = readPageKey();
    WriteDirect("\r" + StringOfSpaces(promptErase) + "\r");
    Flush();
    switch (key) {
        case PageKey::NextLine: linesOnPage = size - 1; break;
        case PageKey::All: pagerAll = true; break;
        case PageKey::Quit: pagerSuppressed = true; break;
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
    pagerSuppressed = false;
    pagerAll = false;
}

void LoadPagerSettings() {
    if (pagerLoaded) return;
    // Marked first, so a file that cannot be read is not tried again this run.
    pagerLoaded = true;
    std::string text;
    if (!TextFiles::ReadWhole(settingsFile(), text)) return;
    std::vector<std::string> lines = Strings::Lines(Strings::Trim(text));
    if (!lines.empty()) PagerOn = Strings::ToLower(Strings::Trim(lines[0])) != "off";
    if (lines.size() >= 2) {
        std::string length = Strings::Trim(lines[1]);
        if (NumberText::IsNumber(length)) PagerLines = NumberText::ToInteger(length);
    }
}

void SavePagerSettings() {
    std::error_code error;
    if (!fs::is_directory(settingsFolder(), error)) return;
    std::string text = std::string(PagerOn ? "on" : "off") + LineEnd + std::to_string(PagerLines) + LineEnd;
    std::string failure;
    TextFiles::ReplaceWhole(settingsFile(), text, failure);
}

#ifdef QUILLWING_TEST_HOOKS
void ForgetPagerSettings() {
    PagerOn = true;
    PagerLines = 0;
    pagerLoaded = false;
    linesOnPage = 0;
    pagerSuppressed = false;
    pagerAll = false;
}
#endif

}  // namespace ConsoleOut
