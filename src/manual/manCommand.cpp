#include "manual/manCommand.h"

#include "command/CommandRegistry.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "manual/ManPages.h"

namespace manCommand {

void InterpretManCommand(ParsedCommand& command) {
    if (command.Args.empty()) {
        ConsoleOut::WriteLine("What manual page do you want? Example: man find");
        ConsoleOut::WriteLine("");
        TextUtil::PrintWrapped("Manual pages are available for: " +
                               Strings::Join(CommandRegistry::CommandNames(), ", "));
        return;
    }
    ShowPage(command.Args[0]);
}

void ShowPage(const std::string& word) {
    std::string canonical = CommandRegistry::Canonical(word);
    if (!CommandRegistry::IsKnown(canonical) || !ManPages::Has(canonical)) {
        ShellFormat::WarnThenLineEnd("No manual entry for '" + word + "'. Use 'help' to see available commands.");
        return;
    }
    // The examples' outputs keep the layout of the commands that printed them;
    // on a narrower window they are broken at blanks rather than inside words.
    for (const std::string& line : Strings::Lines(ManPages::ManPageWithOutputs(canonical, TextUtil::ConsoleWidth())))
        TextUtil::WriteLineFitted(line);
}

}  // namespace manCommand
