#include "console/LineEditor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/DisplayWidth.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "console/LineLayout.h"
#include "platform/ConsoleInput.h"
#include "platform/Terminal.h"

namespace LineEditor {
namespace {

bool interactive = false;
bool interactiveChecked = false;

// The screen as the editor keeps it. Rows are counted from the first row of
// the prompt; a cell is a place on that run of rows (LineLayout), the
// prompt's columns coming first.
struct Screen {
    // The prompt the line follows, as written, and its length in characters.
    std::string prompt;
    std::int64_t promptLength = 0;
    // The first row still on the screen: a line taller than the window has
    // lost its first rows over the top.
    std::int64_t topRow = 0;
    // The last row of the line written: the rows beyond the bottom of the
    // window are written only when the cursor goes there.
    std::int64_t drawnRow = 0;
    // The line as it stands on the screen, where the cursor's place before an
    // edit is found, and where its characters stand.
    std::string line;
    LineLayout::Layout layout{"", 0, 80};
};
Screen screen;

// The window's width, or a usual one when it cannot be measured.
std::int64_t windowColumns() {
    int width = Terminal::WindowWidth();
    return width > 0 ? width : 80;
}

// The window's height; a window that cannot be measured never cuts a line.
std::int64_t windowRows() {
    int height = Terminal::WindowHeight();
    return height > 0 ? height : INT32_MAX;
}

std::int64_t rowOf(std::int64_t cell) { return cell / windowColumns(); }
LineLayout::Layout layoutOf(const std::string& line) { return {line, screen.promptLength, windowColumns()}; }
// Where the characters of the shown line stand, laid out again only when the window's width changed.
const LineLayout::Layout& shownLayout() {
    if (screen.layout.Columns() != windowColumns()) screen.layout = layoutOf(screen.line);
    return screen.layout;
}
void setShown(const std::string& line, LineLayout::Layout layout) {
    screen.line = line;
    screen.layout = std::move(layout);
}
// The cell of a character of the line as the screen shows it.
std::int64_t shownCellOf(std::int64_t character) { return shownLayout().CellOf(character); }

std::string cursorDown(std::int64_t rows) { return rows > 0 ? "\x1b[" + std::to_string(rows) + "B" : ""; }
std::string cursorUp(std::int64_t rows) { return rows > 0 ? "\x1b[" + std::to_string(rows) + "A" : ""; }
std::string toColumn(std::int64_t column) { return "\r" + (column > 0 ? "\x1b[" + std::to_string(column) + "C" : ""); }
// The line is written over what the screen shows, and only what is left
// after its end is erased. The terminal then keeps the rows joined that it
// reflows for a new width, a row pushed into the scrollback by a narrower
// window among them, and it never sees an erase from the window's top left
// corner, which tmux takes to keep the whole screen in its scrollback first:
// either way a wider window would later bring an old copy of the line back.
const char* const eraseBelow = "\x1b[J";
// A character written in the window's last column leaves the cursor waiting
// there; a blank takes it to the next row as the next character would, so
// the terminal keeps the rows joined when it reflows them for a new width.
const char* const nextRowStart = " \r";

// The characters of the line from one to another (character indexes), as
// written from the end of the prompt or from a row's start: a blank goes in
// the last column that a wide character did not fit in, over whatever an
// earlier drawing left there.
std::string piece(const std::string& line, const LineLayout::Layout& layout, std::int64_t from, std::int64_t to) {
    std::vector<std::string_view> characters = Strings::Characters(line);
    std::string text;
    for (std::int64_t character = from; character < to; ++character) {
        if (layout.Pushed(character) && (character > from || from == 0)) text += ' ';
        text += characters[static_cast<std::size_t>(character)];
    }
    return text;
}

// The prompt's characters on the row where the line starts, without colours.
std::string promptTail() {
    std::string plain = ConsoleOut::StripColors(screen.prompt);
    std::int64_t shown = screen.promptLength % windowColumns();
    return Strings::CharMid(plain, static_cast<std::size_t>(screen.promptLength - shown));
}

// Writes the line from the row the cursor stands on (its first row, or the
// top of the window) down to as far as the cursor's row lets the window
// show, erases what is left after its end, then puts the cursor at its
// place; fromRow is where the writing starts, with the prompt's part of it
// written.
void drawFrom(std::int64_t fromRow, const std::string& line, std::int64_t cursor) {
    std::int64_t columns = windowColumns();
    LineLayout::Layout layout = layoutOf(line);
    std::int64_t length = layout.Length();
    std::int64_t endRow = rowOf(layout.CellOf(length));
    std::int64_t cursorRow = rowOf(layout.CellOf(cursor));
    std::int64_t lastRow = std::min(endRow, cursorRow + windowRows() - 1);
    std::int64_t first = fromRow * columns <= screen.promptLength ? 0 : layout.CharacterFrom(fromRow * columns);
    std::string text;
    if (lastRow == endRow) {
        text = piece(line, layout, first, length);
        if (length > 0 && layout.CellOf(length) % columns == 0) text += nextRowStart;
        text += eraseBelow;
    } else {
        // Written up to the window's last column: nothing is left below it.
        text = piece(line, layout, first, layout.CharacterFrom((lastRow + 1) * columns));
    }
    text += cursorUp(lastRow - cursorRow) + toColumn(layout.CellOf(cursor) % columns);
    ConsoleOut::WriteDirect(text);
    ConsoleOut::Flush();
    setShown(line, std::move(layout));
    screen.drawnRow = lastRow;
    screen.topRow = std::max(screen.topRow, lastRow - windowRows() + 1);
}

// The window's row the cursor stands on, as the terminal tells it; one that
// does not tell is taken to have the cursor on its bottom row.
std::int64_t cursorWindowRow() {
    ConsoleOut::Flush();
    int row = 0;
    return ConsoleInput::AskCursorRow(row) ? row : windowRows() - 1;
}

// Writes the prompt and the line again from the prompt's first row: after a
// new window size, which the terminal has laid out again, or a stop.
void drawAll(std::int64_t cursorBefore, const std::string& line, std::int64_t cursorAfter) {
    if (!Terminal::ScreenControlAllowed()) return;
    std::int64_t cursorRow = rowOf(shownCellOf(cursorBefore));
    // A terminal that lays its rows out again for a narrower window may keep
    // the rows below the cursor and let the top go (tmux does): from the
    // window's top row even a short line loses its first rows over the top.
    std::int64_t windowRow = cursorWindowRow();
    if (cursorRow > windowRow) {
        // The line's first rows went over the top of the window, where the
        // terminal has laid them out for the new width itself: it is written
        // again from the cursor's row only, so that those rows stay joined to
        // the rest of it and no copy of its start lands on the window's top row.
        ConsoleOut::WriteDirect("\r" + (cursorRow == rowOf(screen.promptLength) ? promptTail() : ""));
        screen.topRow = cursorRow - windowRow;
        drawFrom(cursorRow, line, cursorAfter);
        return;
    }
    ConsoleOut::WriteDirect(cursorUp(cursorRow) + "\r" + screen.prompt);
    screen.topRow = 0;
    drawFrom(rowOf(screen.promptLength), line, cursorAfter);
}

// A dumb terminal shows cursor movements and erasures as text: there the
// cursor stays at the end of the line, and what changes at that end is
// erased with backspace, blank, backspace and written anew.
bool dumbTerminal() { return Terminal::StdoutIsTerminal() && !Terminal::ScreenControlAllowed(); }

// The columns the characters take, as a dumb terminal lays them out.
std::int64_t columnsOf(const std::vector<std::string_view>& characters, std::size_t from) {
    std::int64_t columns = 0;
    for (std::size_t i = from; i < characters.size(); ++i) columns += DisplayWidth::Of(characters[i]);
    return columns;
}

// Changes the shown line into the new one at its end: what the two do not
// share (from a whole character, its combining marks with it) is erased and
// the rest of the new line written.
void redrawAtEnd(const std::string& line) {
    std::vector<std::string_view> shown = Strings::Characters(screen.line);
    std::vector<std::string_view> wanted = Strings::Characters(line);
    std::size_t shared = 0;
    while (shared < shown.size() && shared < wanted.size() && shown[shared] == wanted[shared]) ++shared;
    auto joinsBefore = [](const std::vector<std::string_view>& characters, std::size_t at) {
        return at < characters.size() && DisplayWidth::Of(characters[at]) == 0;
    };
    while (shared > 0 && (joinsBefore(shown, shared) || joinsBefore(wanted, shared))) --shared;
    std::string text;
    for (std::int64_t column = columnsOf(shown, shared); column > 0; --column) text += "\b \b";
    for (std::size_t i = shared; i < wanted.size(); ++i) text += wanted[i];
    ConsoleOut::WriteDirect(text);
    ConsoleOut::Flush();
    setShown(line, layoutOf(line));
}

// One edit: the line, the cursor in characters (never between a character and
// its combining marks), and the walk through the history. The screen shows
// the line after every change (Redraw keeps it so), so its layout is the line's.
struct Edit {
    std::string line;
    std::int64_t cursor = 0;
    std::int64_t walk = HistoryManager::Count();
    std::string saved;

    std::int64_t length() const { return shownLayout().Length(); }
    std::string before() const { return Strings::CharLeft(line, static_cast<std::size_t>(cursor)); }
    std::string from(std::int64_t position) const { return Strings::CharMid(line, static_cast<std::size_t>(position)); }
    // The cursor's place one step right or left: over a character and its combining marks.
    std::int64_t next() const { return shownLayout().Next(cursor); }
    std::int64_t previous() const { return shownLayout().Previous(cursor); }

    // Shows a new line with the cursor at the given place; on a dumb
    // terminal only with the cursor at its end.
    void show(const std::string& newLine, std::int64_t newCursor) {
        if (dumbTerminal() && newCursor != static_cast<std::int64_t>(Strings::CharLength(newLine))) return;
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

// The C1 control codes (U+0080 to U+009F) are control codes as well: a
// terminal may act on them as it acts on ESC.
bool isPrintable(int code) {
    return code >= 32 && code != 127 && !(code >= 0x80 && code <= 0x9f) && !(code >= 0xd800 && code <= 0xdfff);
}

// The printable characters that already wait to be read after the first
// one typed, added to it: a paste is then one insertion, laid out and drawn
// once. The key that ends them, when one was read, is handed back.
std::optional<ConsoleInput::Key> gatherTyped(std::string& typed) {
    while (ConsoleInput::KeyWaiting()) {
        ConsoleInput::Key key = ConsoleInput::ReadKey();
        if (key.extended || key.redraw || key.endOfInput || !isPrintable(key.code)) return key;
        typed += utf8Of(key.code);
    }
    return std::nullopt;
}

// Writes characters typed at the end of the line: only they are laid out and
// written, so a long line costs no more per character than a short one.
void append(Edit& edit, const std::string& typed) {
    std::int64_t columns = shownLayout().Columns();
    bool screenControl = Terminal::ScreenControlAllowed();
    std::string text;
    // A character that fills a row's last column leaves the cursor waiting
    // there; it goes to the next row once the combining marks that follow
    // the character are written with it.
    bool rowFilled = false;
    for (std::string_view character : Strings::Characters(typed)) {
        screen.layout.Append(character);
        std::int64_t cell = screen.layout.CellOf(screen.layout.Length());
        if (rowFilled && cell != screen.layout.CellOf(screen.layout.Length() - 1)) text += nextRowStart;
        text += character;
        rowFilled = screenControl && cell % columns == 0;
    }
    if (rowFilled) text += nextRowStart;
    edit.line += typed;
    screen.line += typed;
    edit.cursor = screen.layout.Length();
    if (Terminal::StdoutIsTerminal()) ConsoleOut::WriteDirect(text);
    ConsoleOut::Flush();
    screen.drawnRow = rowOf(screen.layout.CellOf(edit.cursor));
    screen.topRow = std::max(screen.topRow, screen.drawnRow - windowRows() + 1);
}

void insert(Edit& edit, const std::string& typed) {
    // A combining mark is drawn again with its letter, which may stand on the row above.
    std::string_view first(typed.data(), Strings::CharacterEnd(typed, 0));
    if (edit.cursor == edit.length() && DisplayWidth::Of(first) > 0) {
        append(edit, typed);
        return;
    }
    edit.show(edit.before() + typed + edit.from(edit.cursor),
              edit.cursor + static_cast<std::int64_t>(Strings::CharLength(typed)));
}

void historyBack(Edit& edit) {
    if (edit.walk <= 0) return;
    if (edit.walk == HistoryManager::Count()) edit.saved = edit.line;
    --edit.walk;
    // An entry kept by an older run may hold control characters the screen must not get.
    edit.showAtEnd(TypedText::Shown(HistoryManager::Entry(edit.walk)));
}

void historyForward(Edit& edit) {
    if (edit.walk >= HistoryManager::Count()) return;
    ++edit.walk;
    edit.showAtEnd(edit.walk == HistoryManager::Count() ? edit.saved
                                                        : TypedText::Shown(HistoryManager::Entry(edit.walk)));
}

void extendedKey(Edit& edit, int scanCode) {
    switch (scanCode) {
        case ConsoleInput::Home: edit.show(edit.line, 0); break;
        case ConsoleInput::End: edit.show(edit.line, edit.length()); break;
        case ConsoleInput::Left:
            if (edit.cursor > 0) edit.show(edit.line, edit.previous());
            break;
        case ConsoleInput::Right:
            if (edit.cursor < edit.length()) edit.show(edit.line, edit.next());
            break;
        case ConsoleInput::Delete:
            if (edit.cursor < edit.length()) edit.show(edit.before() + edit.from(edit.next()), edit.cursor);
            break;
        case ConsoleInput::Up: historyBack(edit); break;
        case ConsoleInput::Down: historyForward(edit); break;
        default: break;
    }
}

}  // namespace

std::string ReadLine() {
    if (IsInteractive()) {
        // At a terminal, Ctrl+D ends only the line it was pressed on: one
        // that answered a question must not end the session at the next
        // empty line.
        InputEnded = false;
        return ReadLineWindows();
    }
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

// Below the last row of a wrapped line, so the output that follows spares
// it; a line cut at the bottom of the window is written whole first.
void leaveLine(Edit& edit) {
    if (Terminal::ScreenControlAllowed()) {
        const LineLayout::Layout& layout = shownLayout();
        std::int64_t endRow = rowOf(layout.CellOf(edit.length()));
        if (screen.drawnRow < endRow) edit.show(edit.line, edit.length());
        ConsoleOut::WriteDirect(cursorDown(endRow - rowOf(layout.CellOf(edit.cursor))));
    }
    ConsoleOut::WriteDirect(ConsoleOut::LineEnd);
    ConsoleOut::Flush();
}

std::string ReadLineWindowsKeys() {
    screen = Screen{ConsoleOut::CurrentRow(), ConsoleOut::CursorColumn(), 0, rowOf(ConsoleOut::CursorColumn()), ""};
    screen.layout = layoutOf("");
    // The prompt was just written at the window's size.
    ConsoleInput::DropRedraw();
    Edit edit;
    // A key read after typed characters, when it ended them.
    std::optional<ConsoleInput::Key> waiting;
    while (true) {
        ConsoleInput::Key key = waiting ? *waiting : ConsoleInput::ReadKey();
        waiting.reset();
        if (key.endOfInput) {
            InputEnded = true;
            return "";
        }
        if (key.redraw) {
            drawAll(edit.cursor, edit.line, edit.cursor);
            continue;
        }
        if (key.extended) {
            extendedKey(edit, key.code);
            continue;
        }
        switch (key.code) {
            // Lines typed before the editor took the terminal end in a line
            // feed, as does Ctrl+J: each is a line of its own.
            case ConsoleInput::Enter: case ConsoleInput::LineFeed:
                leaveLine(edit);
                return edit.line;
            case ConsoleInput::Backspace:
                if (edit.cursor > 0) {
                    std::int64_t previous = edit.previous();
                    edit.show(Strings::CharLeft(edit.line, static_cast<std::size_t>(previous)) + edit.from(edit.cursor),
                              previous);
                }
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
                if (isPrintable(key.code)) {
                    std::string typed = utf8Of(key.code);
                    waiting = gatherTyped(typed);
                    insert(edit, typed);
                }
                break;
        }
    }
}

void Redraw(std::int64_t cursorBefore, const std::string& line, std::int64_t cursorAfter) {
    // Cursor sequences mean nothing in a file or a pipe.
    if (!Terminal::StdoutIsTerminal()) {
        setShown(line, layoutOf(line));
        return;
    }
    if (!Terminal::ScreenControlAllowed()) {
        redrawAtEnd(line);
        return;
    }
    // The line may wrap over several rows: go to its first row still on the
    // screen, write it over what is there, erase what is left after it, and
    // put the cursor back. A cursor going above the top of the window brings its row back
    // there, and the rows below it follow.
    std::int64_t lineRow = rowOf(screen.promptLength);
    std::int64_t fromRow = std::max(lineRow, std::min(screen.topRow, rowOf(layoutOf(line).CellOf(cursorAfter))));
    std::int64_t standRow = std::max(fromRow, screen.topRow);
    std::string text = cursorUp(rowOf(shownCellOf(cursorBefore)) - standRow);
    if (fromRow == lineRow && standRow == lineRow) {
        text += toColumn(screen.promptLength % windowColumns());
    } else {
        text += "\r" + (fromRow == lineRow ? promptTail() : "");
        screen.topRow = fromRow;
    }
    ConsoleOut::WriteDirect(text);
    drawFrom(fromRow, line, cursorAfter);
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
