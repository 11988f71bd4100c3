// The application object's fixed texts: the banner, the start-up notices, the
// prompt, and handing an address or file to the system's default program.

#include "app/Quillwing.h"
#include "console/Launcher.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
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

}  // namespace

void Quillwing::PrintLogo(bool throughOutput) {
    showLogoLine("", throughOutput);
    for (const char* row : logoRows) showLogoLine(row != nullptr ? row : "", throughOutput);
    showLogoLine("     Aviation info at the command line.     v. " + CurrentAppVersion(), throughOutput);
    showLogoLine("", throughOutput);
    showLogoLine("     Weather, airports, charts and routes for pilots, at the prompt.", throughOutput);
    showLogoLine("", throughOutput);
}

void Quillwing::showLogoLine(const std::string& text, bool throughOutput) {
    if (throughOutput) ConsoleOut::WriteLine(text);
    else writeDirectLine(text);
}

bool Quillwing::ShowStartupText() {
    if (splashWanted()) {
        ShellFormat::PrintYellow(
            "ALPHA: Quillwing is in alpha development. Features may change or break, and some output may be wrong.");
        ConsoleOut::WriteLine();
        writeDirectLine("");
        writeDirectLine("The data supplied by this software is obtained from the U.S. National Oceanic and "
                        "Atmospheric Administration ");
        writeDirectLine("and the U.S. Federal Aviation Administration.");
        writeDirectLine("");
        writeDirectLine("The information shown here is for flight planning and situational awareness only.");
        writeDirectLine("It is not for navigation.");
        writeDirectLine("It can be late, incomplete or wrong.");
        writeDirectLine("The pilot in command must check official sources before every flight.");
        writeDirectLine("The authors accept no liability for any use of this information.");
        writeDirectLine("");
    }
    if (!Confirmation::AskToAgree()) return false;
    if (splashWanted()) {
        writeDirectLine("");
        writeDirectLine("Type 'help' to see a list of available commands. To export a PDF commands manual, use "
                        "'export --man --pdf'.");
        writeDirectLine("");
    }
    return true;
}

void Quillwing::ShowReadyPrompt() {
    ConsoleOut::ResetPager();
    std::string utcText;
    std::string localText;
    timeCommand::PromptTimes(utcText, localText);
    ShellFormat::PrintCyan(utcText);
    ConsoleOut::WriteDirect(" ");
    ShellFormat::PrintGray(localText);
    ConsoleOut::WriteDirect(" > ");
    ConsoleOut::Flush();
}

void Quillwing::OpenWebPage(const std::string& target) { Launcher::OpenWebPage(target); }
