#pragma once
// ShellFormat: console colours as ANSI SGR sequences, the colour preference,
// the coloured print routines, and the count of warnings that export and
// dataset runs read.

#include <cstdint>
#include <string>

// The nine console colours; any other value is the terminal's default colour.
enum class ShellColor { Black = 0, Blue, Cyan, Gray, Green, Magenta, Red, White, Yellow };

namespace ShellFormat {

// Calls of PrintYellow since the program started; never reset.
inline std::int64_t NoticeCount = 0;
// While true, PrintYellow also appends its text, as passed, to NoticeLog.
inline bool LogNotices = false;
inline std::string NoticeLog;
// The notices of an export are logged for that export only; the count runs on.
inline void ResetLineState() {
    LogNotices = false;
    NoticeLog.clear();
}
// Where Formatted reads the colour preference ("on", "off" or "safe"): start-up
// installs the preferences' reader; "on" without one.
inline std::string (*ColorModeSource)() = nullptr;

// Whether text on the screen is coloured (the colour preference is not "off").
bool ScreenIsColoured();

// The text inside one colour sequence (or plain when the preference is "off"
// and no capture is open).
std::string Formatted(const std::string& text, bool bold, bool underline, ShellColor foreground,
                      ShellColor background);

// Formatted as outside a capture under the given colour preference ("on", "off"
// or "safe"); Formatted passes the stored preference, or "on" while capturing.
std::string FormattedInMode(const std::string& colorMode, const std::string& text, bool bold, bool underline,
                            ShellColor foreground, ShellColor background);

// Formatted without bold or underline.
std::string Colourise(const std::string& text, ShellColor foreground, ShellColor background);

// Warnings, refusals and errors: wrapped to the console width, yellow; counted.
void PrintYellow(const std::string& text);
// One warning line: PrintYellow of the text with the line end inside the colour.
void Warn(const std::string& text);
// One warning line: PrintYellow of the text, then the line end uncoloured.
void WarnThenLineEnd(const std::string& text);
// Secondary notes and hints: wrapped, gray.
void PrintGray(const std::string& text);
// The IFR category and shortfalls: wrapped, red.
void PrintRed(const std::string& text);
// The rest colour the text as passed, without wrapping.
void PrintCyan(const std::string& text);
void PrintCyanBold(const std::string& text);
void PrintGreen(const std::string& text);
void PrintMagenta(const std::string& text);
void PrintWhite(const std::string& text);

}  // namespace ShellFormat
