#include "console/Confirmation.h"

#include <filesystem>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "common/Version.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/termsCommand.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace Confirmation {
namespace {

// What the one line of the consent file begins with.
constexpr const char* agreementStart = "Agreed to the terms of use on ";

std::string readAnswer() {
    std::string answer = LineEditor::ReadLine();
    // Ctrl+D ends the answer without the line end that Enter writes: what
    // follows starts a row of its own, not the question's.
    if (LineEditor::InputEnded && LineEditor::IsInteractive()) ConsoleOut::WriteLine();
    return Strings::ToLower(Strings::Trim(answer));
}

}  // namespace

bool Ask(const std::string& prompt, bool assumeYes) {
    if (assumeYes) return true;
    // A listing the user quit at the More prompt must not swallow the question.
    ConsoleOut::ResetPager();
    ConsoleOut::Write(prompt + " (y/n): ");
    ConsoleOut::Flush();
    if (RunFlags::LiveExamples) {
        ConsoleOut::WriteLine("n (script run: add --yes to confirm)");
        return false;
    }
    std::string answer = readAnswer();
    return answer == "y" || answer == "yes";
}

bool AskToAgree() {
    if (TermsAccepted()) return true;
    ConsoleOut::WriteLine("");
    ShellFormat::PrintGray("(Type 'terms' to read them in full first.)");
    ConsoleOut::WriteLine();
    int wrongAnswers = 0;
    while (wrongAnswers < 3) {
        // Quitting the terms at the More prompt ends their text, not the question.
        ConsoleOut::ResetPager();
        ConsoleOut::Write("Do you agree? [y/n] ");
        ConsoleOut::Flush();
        std::string answer = readAnswer();
        if (answer == "y" || answer == "yes") {
            if (!SaveAcceptance()) {
                ShellFormat::PrintGray(
                    "Your agreement could not be recorded, so you will be asked again at the next start.");
                ConsoleOut::WriteLine();
            }
            return true;
        }
        if (answer == "n" || answer == "no") return false;
        if (answer == "terms" || answer == "t") {
            ConsoleOut::WriteLine();
            termsCommand::Terms();
            continue;
        }
        ConsoleOut::WriteLine("Please answer y or n.");
        ++wrongAnswers;
    }
    return false;
}

bool TermsAccepted() {
    std::optional<std::string> file = AgreementFile();
    if (!file) return false;
    std::error_code error;
    if (std::filesystem::is_directory(*file, error)) return true;
    // A save cut short (a full disk) can leave the file without its line: that
    // is no agreement, and the question comes again. The line is at the file's
    // start, so however large the file has grown only its head is read.
    std::string text;
    return TextFiles::ReadHead(*file, TextFiles::SettingsReach, text) && text.find(agreementStart) != std::string::npos;
}

bool SaveAcceptance() {
    std::optional<std::string> file = AgreementFile();
    if (!file) return false;
    const std::string line = std::string(agreementStart) + Clock::LocalDateTimeText() + " (local time), Quillwing " +
                             Version::CurrentAppVersion() + "\n";
    std::string ignored;
    return TextFiles::ReplaceWhole(*file, line, ignored);
}

std::optional<std::string> AgreementFile() {
    std::string folder = Folders::QuillwingFolder();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    return Folders::Join(folder, "terms_accepted.txt");
}

}  // namespace Confirmation
