#include "console/LineEditor.h"

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "platform/ConsoleInput.h"
#include "platform/Terminal.h"

namespace LineEditor {
namespace {

bool interactive = false;
bool interactiveChecked = false;
// Where the line being edited starts on its first row: the prompt's width.
std::int64_t promptColumns = 0;

// The window's width, or a usual one when it cannot be measured.
std::int64_t windowColumns() {
    int width = Terminal::WindowWidth();
    return width > 0 ? width : 80;
}

// Rows and columns are counted from the start of the edited text's first row.
std::string cursorDown(std::int64_t rows) { return rows > 0 ? "\x1b[" + std::to_string(rows) + "B" : ""; }
std::string cursorUp(std::int64_t rows) { return rows > 0 ? "\x1b[" + std::to_string(rows) + "A" : ""; }
std::string toColumn(std::int64_t column) { return "\r" + (column > 0 ? "\x1b[" + std::to_string(column) + "C" : ""); }

// One edit: the line, the cursor in characters, and the walk through the history.
struct Edit {
    std::string line;
    std::int64_t cursor = 0;
    std::int64_t walk = HistoryManager::Count();
    std::string saved;

    std::int64_t length() const { return static_cast<std::int64_t>(Strings::CharLength(line)); }
    std::string before() const { return Strings::CharLeft(line, static_cast<std::size_t>(cursor)); }
    std::string from(std::int64_t position) const { return Strings::CharMid(line, static_cast<std::size_t>(position)); }

    // Shows a new line with the cursor at the given place.
    void show(const std::string& newLine, std::int64_t newCursor) {
        Redraw(cursor, newLine, newCursor);
        line = newLine;
        cursor = newCursor;
    }
    void showAtEnd(const std::string& newLine) {
        show(newLine, static_cast<std::int64_t>(Strings::CharLength(newLine)));
    }
};

std::string utf8Of(int code) {
    std::string text;
    auto byte = [&](int value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xc0 | (code >> 6));
        byte(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        byte(0xe0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3f));
        byte(0x80 | (code & 0x3f));
    } else {
        byte(0xf0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3f));
        byte(0x80 | ((code >> 6) & 0x3f));
        byte(0x80 | (code & 0x3f));
    }
    return text;
}

bool isPrintable(int code) { return code >= 32 && code != 127 && !(code >= 0xd800 && code <= 0xdfff); }

void insert(Edit& edit, int code) {
    std::string character = utf8Of(code);
    if (edit.cursor == edit.length()) {
        edit.line += character;
        ++edit.cursor;
        // A character in the window's last column leaves the cursor waiting
        // there; the line end puts it where the next character goes.
        if ((promptColumns + edit.cursor) % windowColumns() == 0) character += ConsoleOut::LineEnd;
        if (Terminal::StdoutIsTerminal()) ConsoleOut::WriteDirect(character);
        ConsoleOut::Flush();
        return;
    }
    edit.show(edit.before() + character + edit.from(edit.cursor), edit.cursor + 1);
}

void historyBack(Edit& edit) {
    if (edit.walk <= 0) return;
    if (edit.walk == HistoryManager::Count()) edit.saved = edit.line;
    --edit.walk;
    edit.showAtEnd(HistoryManager::Entry(edit.walk));
}

void historyForward(Edit& edit) {
    if (edit.walk >= HistoryManager::Count()) return;
    ++edit.walk;
    edit.showAtEnd(edit.walk == HistoryManager::Count() ? edit.saved : HistoryManager::Entry(edit.walk));
}

void extendedKey(Edit& edit, int scanCode) {
    switch (scanCode) {
        case ConsoleInput::Home: edit.show(edit.line, 0); break;
        case ConsoleInput::End: edit.show(edit.line, edit.length()); break;
        case ConsoleInput::Left:
            if (edit.cursor > 0) edit.show(edit.line, edit.cursor - 1);
            break;
        case ConsoleInput::Right:
            if (edit.cursor < edit.length()) edit.show(edit.line, edit.cursor + 1);
            break;
        case ConsoleInput::Delete:
            if (edit.cursor < edit.length()) edit.show(edit.before() + edit.from(edit.cursor + 1), edit.cursor);
            break;
        case ConsoleInput::Up: historyBack(edit); break;
        case ConsoleInput::Down: historyForward(edit); break;
        default: break;
    }
}

}  // namespace

std::string ReadLine() {
    if (IsInteractive()) return ReadLineWindows();
    std::string line;
    if (!ConsoleInput::ReadPlainLine(line)) InputEnded = true;
    return line;
}

std::string ReadLineWindows() {
    bool switchedOff = Cancel::ProcessedInputOff();
    try {
        return ReadLineWindowsKeys();
    } catch (...) {
        if (switchedOff) Cancel::RestoreProcessedInput();
        throw;
    }
}

std::string ReadLineWindowsKeys() {
    promptColumns = ConsoleOut::CursorColumn() % windowColumns();
    Edit edit;
    while (true) {
        ConsoleInput::Key key = ConsoleInput::ReadKey();
        if (key.endOfInput) {
            InputEnded = true;
            return "";
        }
        if (key.extended) {
            extendedKey(edit, key.code);
            continue;
        }
        switch (key.code) {
            case ConsoleInput::Enter:
                // Below the last row of a wrapped line, so the output that follows spares it.
                if (Terminal::StdoutIsTerminal())
                    ConsoleOut::WriteDirect(cursorDown((promptColumns + edit.length()) / windowColumns() -
                                                       (promptColumns + edit.cursor) / windowColumns()));
                ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
                ConsoleOut::Flush();
                return edit.line;
            case ConsoleInput::Backspace:
                if (edit.cursor > 0) edit.show(Strings::CharLeft(edit.line, static_cast<std::size_t>(edit.cursor - 1)) +
                                                   edit.from(edit.cursor),
                                               edit.cursor - 1);
                break;
            case ConsoleInput::CtrlD:
                // Ctrl+D on an empty line ends the input, as at a shell.
                if (edit.line.empty()) {
                    InputEnded = true;
                    return "";
                }
                break;
            case ConsoleInput::Esc: case ConsoleInput::CtrlU: case ConsoleInput::CtrlC: edit.show("", 0); break;
            case ConsoleInput::CtrlA: edit.show(edit.line, 0); break;
            case ConsoleInput::CtrlE: edit.show(edit.line, edit.length()); break;
            default:
                if (isPrintable(key.code)) insert(edit, key.code);
                break;
        }
    }
}

void Redraw(std::int64_t cursorBefore, const std::string& line, std::int64_t cursorAfter) {
    // Cursor sequences mean nothing in a file or a pipe.
    if (!Terminal::StdoutIsTerminal()) return;
    // The text may wrap over several rows: go to its start on the first row,
    // erase to the end of the screen, write it, and put the cursor back.
    std::int64_t columns = windowColumns();
    std::int64_t length = static_cast<std::int64_t>(Strings::CharLength(line));
    std::string text = cursorUp((promptColumns + cursorBefore) / columns) + toColumn(promptColumns) + "\x1b[J" + line;
    if (length > 0 && (promptColumns + length) % columns == 0) text += ConsoleOut::LineEnd;
    std::int64_t endRow = (promptColumns + length) / columns;
    std::int64_t cursorRow = (promptColumns + cursorAfter) / columns;
    text += cursorUp(endRow - cursorRow) + toColumn((promptColumns + cursorAfter) % columns);
    ConsoleOut::WriteDirect(text);
    ConsoleOut::Flush();
}

bool IsInteractive() {
    if (interactiveChecked) return interactive;
    interactive = ConsoleInput::IsTerminal();
    interactiveChecked = true;
    return interactive;
}

bool StdinIsConsole() { return IsInteractive(); }

#ifdef QUILLWING_TEST_HOOKS
void ForgetConsoleTest() {
    interactive = false;
    interactiveChecked = false;
}
#endif

}  // namespace LineEditor
