/*
 * Handles the website command. It prints the site address when --print is given or when no browser
 * would be seen; otherwise it announces the site and opens it in the browser.
 */
#include "net/websiteCommand.h"

#include <exception>
#include <string>

#include "command/ParsedCommand.h"
#include "console/Launcher.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "console/RunFlags.h"
#include "net/Services.h"

namespace websiteCommand {

void InterpretWebsiteCommand(const ParsedCommand& command) {
    const std::string site = Services::Site;
    // Nobody would see a browser during an export, a dataset run or a script.
    if (command.Has("print") || ConsoleOut::Capturing || Confirmation::ScriptMode || RunFlags::RunningDataset) {
        ConsoleOut::WriteLine(site);
        return;
    }
    TextUtil::WriteLineFitted("Opening " + site + " in your web browser:");
    try {
        // If the launcher throws, a yellow note is printed and the command ends normally; the
        // address printed above still serves.
        Launcher::OpenWebPage(site);
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("The web browser could not be opened: " + std::string(error.what()) +
                                 " Copy the address above instead." + ConsoleOut::LineEnd);
    }
}

}  // namespace websiteCommand
