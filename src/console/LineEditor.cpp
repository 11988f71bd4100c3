#include "console/LineEditor.h"

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "platform/ConsoleInput.h"

namespace LineEditor {
namespace {

bool interactive = false;
bool interactiveChecked = false;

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
        ConsoleOut::WriteDirect(character);
        ConsoleOut::Flush();
        edit.line += character;
        ++edit.cursor;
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
                ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
                ConsoleOut::Flush();
                return edit.line;
            case ConsoleInput::Backspace:
                if (edit.cursor > 0) edit.show(Strings::CharLeft(edit.line, static_cast<std::size_t>(edit.cursor - 1)) +
                                                   edit.from(edit.cursor),
                                               edit.cursor - 1);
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
    std::string text;
    if (cursorBefore > 0) text += "\x1b[" + std::to_string(cursorBefore) + "D";
    text += line;
    text += "\x1b[K";
    std::int64_t back = static_cast<std::int64_t>(Strings::CharLength(line)) - cursorAfter;
    if (back > 0) text += "\x1b[" + std::to_string(back) + "D";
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
