#include "console/ShellFormat.h"

#include "console/ConsoleOut.h"
#include "console/TextUtil.h"

namespace ShellFormat {
namespace {

int foregroundCode(ShellColor colour) {
    static const int codes[] = {30, 94, 36, 90, 32, 35, 31, 37, 33};
    int index = static_cast<int>(colour);
    return index >= 0 && index <= 8 ? codes[index] : 39;
}

int backgroundCode(ShellColor colour) {
    static const int codes[] = {40, 44, 46, 100, 42, 45, 41, 47, 43};
    int index = static_cast<int>(colour);
    return index >= 0 && index <= 8 ? codes[index] : 49;
}

// A warning is one sentence of prose even where it quotes blanks (a usage
// line's "   or   ", a name typed with two blanks): on a window runs of blanks
// do not keep a long one from wrapping, so the window never cuts its words.
void printWrapped(const std::string& text, ShellColor foreground, bool isWarning = false) {
    const std::int64_t width = TextUtil::ConsoleWidth();
    const bool asMessage = isWarning && TextUtil::WindowWidth() != 0;
    const std::string wrapped = asMessage ? TextUtil::WrapMessage(text, width) : TextUtil::WrapProse(text, width);
    ConsoleOut::Write(Colourise(wrapped, foreground, ShellColor::Black));
}

void print(const std::string& text, ShellColor foreground, bool bold = false) {
    ConsoleOut::Write(Formatted(text, bold, false, foreground, ShellColor::Black));
}

}  // namespace

bool ScreenIsColoured() { return !ColorModeSource || ColorModeSource() != "off"; }

std::string Formatted(const std::string& text, bool bold, bool underline, ShellColor foreground,
                      ShellColor background) {
    // Captured text keeps its exact colours whatever the preference: the PDF
    // writer turns them into cell colours and text export strips them.
    std::string mode = ConsoleOut::IsCapturing() || !ColorModeSource ? "on" : ColorModeSource();
    return FormattedInMode(mode, text, bold, underline, foreground, background);
}

std::string FormattedInMode(const std::string& colorMode, const std::string& text, bool bold, bool underline,
                            ShellColor foreground, ShellColor background) {
    if (colorMode == "off") return text;
    if (colorMode == "safe") {
        // Red and green are the pair that colour-blind readers confuse.
        if (foreground == ShellColor::Green) foreground = ShellColor::Cyan;
        else if (foreground == ShellColor::Red) {
            foreground = ShellColor::White;
            bold = true;
        }
    }
    return "\x1b[" + std::to_string(foregroundCode(foreground)) + ";" + std::to_string(backgroundCode(background)) +
           ";" + (bold ? "1" : "22") + ";" + (underline ? "4" : "24") + "m" + text + "\x1b[0m";
}

std::string Colourise(const std::string& text, ShellColor foreground, ShellColor background) {
    return Formatted(text, false, false, foreground, background);
}

void PrintYellow(const std::string& text) {
    ++NoticeCount;
    if (LogNotices) NoticeLog += text;
    printWrapped(text, ShellColor::Yellow, true);
}

void Warn(const std::string& text) { PrintYellow(text + ConsoleOut::LineEnd); }

void WarnThenLineEnd(const std::string& text) {
    PrintYellow(text);
    ConsoleOut::WriteLine();
}

void PrintGray(const std::string& text) { printWrapped(text, ShellColor::Gray); }
void PrintRed(const std::string& text) { printWrapped(text, ShellColor::Red); }
void PrintCyan(const std::string& text) { print(text, ShellColor::Cyan); }
void PrintCyanBold(const std::string& text) { print(text, ShellColor::Cyan, true); }
void PrintGreen(const std::string& text) { print(text, ShellColor::Green); }
void PrintMagenta(const std::string& text) { print(text, ShellColor::Magenta); }
void PrintWhite(const std::string& text) { print(text, ShellColor::White); }

}  // namespace ShellFormat
