// The application object's fixed texts: the banner, the start-up notices, the
// prompt, and handing an address or file to the system's default program.

#include "app/Quillwing.h"
#include "common/Strings.h"
#include "console/Launcher.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "platform/Desktop.h"
#include "geo/timeCommand.h"

namespace {

const char* const logoRows[] = {
    "      █████    ██   ██   ██   ██        ██               ",
    "     ██   ██   ██   ██   ██   ██        ██               ",
    "     ██   ██   ██   ██   ██   ██        ██               ",
    "     ██  ██    ██   ██   ██   ██        ██               ",
    "      ███ ██    █████    ██   ███████   ███████          ",
    nullptr,
    "     ██     ██   ██   ███    ██    ██████                        ",
    "     ██     ██   ██   ████   ██   ██                             ",
    "     ██  █  ██   ██   ██ ██  ██   ██   ███                       ",
    "     ██ ███ ██   ██   ██  ██ ██   ██    ██                       ",
    "      ███ ███    ██   ██   ████    ██████                        ",
};

void writeDirectLine(const std::string& text) { ConsoleOut::WriteDirect(text + ConsoleOut::LineEnd); }

// Our own prose, broken at blanks for the window, never inside a word; it
// passes the pager as the notice before it does.
void writeWrappedLine(const std::string& text) {
    ConsoleOut::WriteLineToScreen(TextUtil::WrapProse(text, TextUtil::ConsoleWidth()));
}

// The block letters are drawn whole or not at all: rows cut by a narrow window
// would scatter them over twice as many lines.
bool logoFitsWindow() {
    const std::int64_t window = TextUtil::WindowWidth();
    if (window == 0) return true;
    for (const char* row : logoRows)
        if (row != nullptr && TextUtil::VisibleLength(row) > window) return false;
    return true;
}

// One row of the prompt's words: those of the UTC time cyan, the rest gray;
// word counts on from the words of the rows before.
std::string colouredRow(const std::string& row, std::size_t utcWords, std::size_t& word) {
    std::vector<std::string> utcPart;
    std::vector<std::string> localPart;
    for (const std::string& piece : Strings::Split(row, ' ')) (word++ < utcWords ? utcPart : localPart).push_back(piece);
    std::vector<std::string> parts;
    if (!utcPart.empty())
        parts.push_back(ShellFormat::Colourise(Strings::Join(utcPart, " "), ShellColor::Cyan, ShellColor::Black));
    if (!localPart.empty())
        parts.push_back(ShellFormat::Colourise(Strings::Join(localPart, " "), ShellColor::Gray, ShellColor::Black));
    return Strings::Join(parts, " ");
}

// The prompt's clock texts and its marker, broken at their blanks where the
// window's row ends, so that a narrow window never splits a date or a time.
// Without a window, one row.
std::string promptText(const std::string& utcText, const std::string& localText) {
    const std::string plain = utcText + " " + localText;
    const std::int64_t width = TextUtil::WindowWidth();
    std::vector<std::string> rows = width > 0 ? TextUtil::WrapWords(plain, width) : std::vector{plain};
    // The marker stays on the row with the last word, within the width, so
    // the typed text begins on that row too.
    const std::size_t lastBlank = rows.back().rfind(' ');
    if (width > 0 && TextUtil::VisibleLength(rows.back()) + 2 > width && lastBlank != std::string::npos) {
        std::string lastWord = rows.back().substr(lastBlank + 1);
        rows.back().erase(lastBlank);
        rows.push_back(lastWord);
    }
    const std::size_t utcWords = Strings::Split(utcText, ' ').size();
    std::string text;
    std::size_t word = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += colouredRow(rows[i], utcWords, word) + (i + 1 < rows.size() ? ConsoleOut::LineEnd : " > ");
    return text;
}

}  // namespace

void Quillwing::PrintLogo(bool throughOutput) {
    showLogoLine("", throughOutput);
    if (logoFitsWindow())
        for (const char* row : logoRows) showLogoLine(row != nullptr ? row : "", throughOutput);
    showLogoLine("     Aviation info at the command line.     v. " + CurrentAppVersion(), throughOutput);
    showLogoLine("", throughOutput);
    showLogoLine("     Weather, airports, charts and routes for pilots, at the prompt.", throughOutput);
    showLogoLine("", throughOutput);
}

void Quillwing::showLogoLine(const std::string& text, bool throughOutput) {
    if (throughOutput) TextUtil::WriteLineFitted(text);
    else
        for (const std::string& line : TextUtil::FitToWindow(text)) writeDirectLine(line);
}

bool Quillwing::ShowStartupText() {
    // Asked for the first time, the user reads the notices before answering:
    // a window lower than them shows them a page at a time, and a key that
    // quits at a pause only ends the pauses, so the limits, the hint and the
    // question all reach the screen. Once agreed, nobody waits to read them:
    // the start-up text up to the prompt comes at once, and a line typed
    // meanwhile meets no pause that would take its first key.
    if (Confirmation::TermsAccepted()) ConsoleOut::WriteRestWithoutPauses();
    else ConsoleOut::KeepRestWhenQuit();
    if (splashWanted()) {
        ShellFormat::WarnThenLineEnd(
            "ALPHA: Quillwing is in alpha development. Features may change or break, and some output may be wrong.");
        ConsoleOut::WriteLineToScreen("");
        writeWrappedLine("The data supplied by this software is obtained from the U.S. National Oceanic and "
                         "Atmospheric Administration and the U.S. Federal Aviation Administration.");
        ConsoleOut::WriteLineToScreen("");
        // The same limits as the terms the user is asked to agree to.
        writeWrappedLine("The information shown here is for general information and situational awareness only.");
        writeWrappedLine("It is not for flight planning or navigation.");
        writeWrappedLine("It can be late, incomplete or wrong.");
        writeWrappedLine("The pilot in command must check official sources before every flight.");
        writeWrappedLine("The authors accept no liability for any use of this information.");
        ConsoleOut::WriteLineToScreen("");
    }
    if (!Confirmation::AskToAgree()) return false;
    // Agreed just now, as at an agreed start (the question started a new page).
    ConsoleOut::WriteRestWithoutPauses();
    if (splashWanted()) {
        ConsoleOut::WriteLineToScreen("");
        writeWrappedLine("Type 'help' to see a list of available commands. To export a PDF commands manual, use "
                         "'export --man --pdf'.");
        ConsoleOut::WriteLineToScreen("");
    }
    return true;
}

void Quillwing::ShowReadyPrompt() {
    std::string utcText;
    std::string localText;
    timeCommand::PromptTimes(utcText, localText);
    // Written past the pager, which never pauses inside the prompt, however
    // many rows a narrow window breaks it into.
    const std::string prompt = promptText(utcText, localText);
    ConsoleOut::PauseBeforePrompt(prompt);
    ConsoleOut::ResetPager();
    ConsoleOut::WriteDirect(prompt);
    ConsoleOut::Flush();
}

void Quillwing::OpenWebPage(const std::string& target) { Launcher::OpenWebPage(target); }
