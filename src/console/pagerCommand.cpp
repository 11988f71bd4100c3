/*
 * Carries out the words after "pager": with none it shows the settings, "on" and "off" switch the
 * pager, and "lines N", "lines auto" or a bare number set the page length. Every change goes
 * through ConsoleOut, whose result tells whether it was saved, and ends by showing the settings
 * again. StatusText and the two warnings are also used by the other preferences.
 */
#include "console/pagerCommand.h"

#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/LineEditor.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"

namespace pagerCommand {
namespace {

// The page length that setLines takes, counted in lines and inclusive at both ends.
constexpr std::int64_t shortestPage = 5;
constexpr std::int64_t longestPage = 500;

// Prints the settings as a sentence; ones that stand in for an unread file say so.
void showStatus() {
    ConsoleOut::WriteLine("The pager is " + StatusText() + ".");
    // The settings are still shown when typing does not come from a console, followed by the gray
    // note that they are not used there.
    if (!LineEditor::StdinIsConsole())
        ShellFormat::PrintGray("It is not used here, because the program is not being typed at in a console." +
                               std::string(ConsoleOut::LineEnd));
    // Says nothing when ConsoleOut::PagerUnreadFile is empty.
    WarnNotRead("pager settings", ConsoleOut::PagerUnreadFile());
}

// Shows the settings after a change; a failed save is said first, as for the other preferences.
void showChange(bool saved) {
    if (!saved) WarnNotSaved(ConsoleOut::PagerRefusal());
    showStatus();
}

// Sets the page length from a number of lines (5 to 500) or "auto".
void setLines(const std::string& value) {
    // Stays 0 for "auto" in any letter case; SetPageLength gets that 0, which StatusText shows as
    // "the height of the window".
    std::int64_t lines = 0;
    if (Strings::ToLower(value) != "auto") {
        lines = NumberText::IsNumber(value) ? NumberText::ToInteger(value) : 0;
        // A text that is not a number becomes 0 and fails here too, so "4", "501" and "ten" get
        // the same warning, while "500" passes.
        if (lines < shortestPage || lines > longestPage) {
            ShellFormat::Warn("A page is 5 to 500 lines, or auto for the height of the window. See 'man prefs'.");
            return;
        }
    }
    showChange(ConsoleOut::SetPageLength(lines));
}

}  // namespace

void Run(const std::vector<std::string>& words) {
    if (words.empty()) {
        showStatus();
        return;
    }
    std::string first = Strings::ToLower(words[0]);
    if (first == "on") showChange(ConsoleOut::SwitchPager(true));
    else if (first == "off") showChange(ConsoleOut::SwitchPager(false));
    else if (first == "lines" && words.size() >= 2) setLines(words[1]);
    else if (first == "lines") ShellFormat::Warn("Give the number of lines in a page, or auto: prefs pager lines 30. See 'man prefs'.");
    else if (NumberText::IsNumber(words[0])) setLines(words[0]);
    else if (first == "test" || first == "canceltest") return;
    else ShellFormat::Warn("Use prefs pager on, prefs pager off, prefs pager lines N or prefs pager lines auto. See 'man prefs'.");
}

std::string StatusText() {
    // PagerOn and PagerLines are read only after ResetPager, so the text shows what that call
    // leaves in them.
    ConsoleOut::ResetPager();
    std::string text = ConsoleOut::PagerOn ? "on" : "off";
    text += "; a page is ";
    if (ConsoleOut::PagerLines > 0) text += std::to_string(ConsoleOut::PagerLines) + " lines";
    else text += "the height of the window";
    return text;
}

void WarnNotRead(const std::string& settings, const std::string& file) {
    if (file.empty()) return;
    ShellFormat::Warn("The " + settings + " in '" + file + "' could not be read, so the defaults stand in for them.");
}

void WarnNotSaved(const TextFiles::SaveRefusal& refusal) {
    ShellFormat::Warn("The preference could not be saved to '" + refusal.file + "': " + refusal.reason +
                      ", so it lasts only until you quit.");
}

}  // namespace pagerCommand
