/*
 * Tests ConsoleInput's key decoding on a pseudo-terminal and its plain line reading on piped
 * input. Bytes are typed after processed input is switched off, then read back with one ReadKey
 * per expected key. Each Key is a character code, an extended key code or end of input. The table
 * pins down how escape sequences from several terminal families map to the same extended keys, and
 * how a lone Esc, or Esc followed by another key, is told apart. It also shows how UTF-8 is
 * decoded, with malformed sequences giving code 0.
 */
#include "platform/ConsoleInput.h"

#include <gtest/gtest.h>

#include "support/PseudoTerminal.h"

namespace {

// Raw key input, as the Ctrl+C watch sets it while a command runs.
bool processedInputOff() {
    ConsoleInput::Mode mode;
    // Reads the mode, requires processed input to be on, then writes the mode back without it; the
    // && chain stops at the first failing step and returns false.
    return ConsoleInput::ReadMode(mode) && ConsoleInput::ProcessedInput(mode) &&
           ConsoleInput::WriteMode(ConsoleInput::WithoutProcessedInput(mode));
}

// Turns a key into text so a whole sequence compares as a vector of strings: "end", a code, or
// "extended" and a code.
std::string describe(const ConsoleInput::Key& key) {
    if (key.endOfInput) return "end";
    return (key.extended ? "extended " : "") + std::to_string(key.code);
}

std::string character(int code) { return std::to_string(code); }
std::string extended(int code) { return "extended " + std::to_string(code); }

}  // namespace

TEST(ConsoleInput, DecodesTheTerminalsKeys) {
    using namespace ConsoleInput;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;
    };
    // From the cases: DEL and Ctrl+H both give 8, and modifiers on an arrow are dropped. An
    // unknown sequence, and Alt with any character, give OtherExtended and swallow that character.
    // Esc followed by Enter or by another escape sequence reads as the Esc key and then that key.
    // UTF-8 decodes to the code point, so c3 a9 gives 0xe9; stray, cut-short or overlong forms
    // give 0.
    const Case cases[] = {
        {"letters", "aZ", {character('a'), character('Z')}},
        {"Enter", "\r", {character(13)}},
        {"Backspace as DEL", "\x7f", {character(8)}},
        {"Backspace as Ctrl+H", "\x08", {character(8)}},
        {"Ctrl+C, Ctrl+U, Ctrl+A, Ctrl+E", "\x03\x15\x01\x05", {character(3), character(21), character(1), character(5)}},
        {"Tab", "\t", {character(9)}},
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {extended(Up), extended(Down), extended(Right), extended(Left)}},
        {"arrows in application mode", "\x1bOA\x1bOD", {extended(Up), extended(Left)}},
        {"Home and End, xterm", "\x1b[H\x1b[F", {extended(Home), extended(End)}},
        {"Home and End, vt", "\x1b[1~\x1b[4~", {extended(Home), extended(End)}},
        {"Home and End, rxvt", "\x1b[7~\x1b[8~", {extended(Home), extended(End)}},
        {"Home and End, application mode", "\x1bOH\x1bOF", {extended(Home), extended(End)}},
        {"Delete and Insert", "\x1b[3~\x1b[2~", {extended(Delete), extended(Insert)}},
        {"Page Up and Page Down", "\x1b[5~\x1b[6~", {extended(PageUp), extended(PageDown)}},
        {"function keys", "\x1bOP\x1b[15~\x1b[24~", {extended(F1), extended(F5), extended(F12)}},
        {"Ctrl+Left counts as Left", "\x1b[1;5D", {extended(Left)}},
        {"an unknown sequence", "\x1b[200~x", {extended(OtherExtended), character('x')}},
        {"Alt with a letter (Esc then the letter)", "\x1bx", {extended(OtherExtended)}},
        {"Alt with a character beyond ASCII", "\x1b\xc3\xa9" "a", {extended(OtherExtended), character('a')}},
        {"Esc then Enter", "\x1b\r", {character(27), character(13)}},
        {"Esc then an arrow", "\x1b\x1b[A", {character(27), extended(Up)}},
        {"two-byte character", "\xc3\xa9", {character(0xe9)}},
        {"a with grave is a character, not a prefix", "\xc3\xa0" "b", {character(0xe0), character('b')}},
        {"three-byte character", "\xe2\x82\xac", {character(0x20ac)}},
        {"four-byte character", "\xf0\x9f\x9b\xa9", {character(0x1f6e9)}},
        {"stray continuation byte", "\x80" "a", {character(0), character('a')}},
        {"cut-short character", "\xc3" "a", {character(0), character('a')}},
        {"overlong form", "\xe0\x80\xaf", {character(0)}},
    };
    PseudoTerminal::Console console(24, 80, false);
    ASSERT_TRUE(processedInputOff());
    for (const auto& c : cases) {
        console.Type(c.bytes);
        std::vector<std::string> keys;
        // Exactly as many keys as expected are read; a PendingBytes of 0 then shows that decoding
        // consumed every typed byte.
        for (std::size_t i = 0; i < c.keys.size(); ++i) keys.push_back(describe(ReadKey()));
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(console.PendingBytes(), 0) << c.name;
        // Clears whatever is left so one case cannot spill into the next.
        DiscardPending();
    }
}

TEST(ConsoleInput, ALoneEscIsTheEscKey) {
    PseudoTerminal::Console console(24, 80, false);
    ASSERT_TRUE(processedInputOff());
    // With nothing after it, a single Esc cannot start a sequence and is read as key 27.
    console.Type("\x1b");
    EXPECT_EQ(describe(ConsoleInput::ReadKey()), "27");
}

TEST(ConsoleInput, PlainLinesComeBackWithoutTheirEnds) {
    // LF and CRLF both end a line, an empty line is kept, and the last line comes back without a
    // newline; the next call returns false and ends the loop.
    PseudoTerminal::PipedInput input("metar ktri\ntaf kjfk\r\n\nlast");
    std::vector<std::string> lines;
    std::string line;
    while (ConsoleInput::ReadPlainLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"metar ktri", "taf kjfk", "", "last"}));
}
