#include "net/websiteCommand.h"

#include <exception>
#include <string>

#include "app/ParsedCommand.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "net/Services.h"
#include "platform/Desktop.h"

namespace websiteCommand {

void InterpretWebsiteCommand(const ParsedCommand& command) {
    const std::string site = Services::Site;
    // While output is captured (an export, a dataset run) nobody sees a browser.
    if (command.Has("print") || ConsoleOut::Capturing) {
        ConsoleOut::WriteLine(site);
        return;
    }
    ConsoleOut::WriteLine("Opening " + site + " in your web browser:");
    try {
        // Without a launcher the address stands alone on a line, to copy.
        if (!Desktop::OpenWebPage(site)) ConsoleOut::WriteLine(site);
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("The web browser could not be opened: " + std::string(error.what()) +
                                 " Copy the address above instead." + ConsoleOut::LineEnd);
    }
}

}  // namespace websiteCommand
