#include "aircraft/aircraftCommand.h"

#include <functional>
#include <optional>

#include "aircraft/aircraftCommandParts.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"

namespace aircraftCommand {
namespace {

struct Subcommand {
    std::vector<const char*> words;
    std::function<void(ParsedCommand&)> handler;
    // It changes the stored aircraft (rather than only showing them): what
    // it says of that reaches the screen after a quit at a pause too.
    bool changes;
};

// Compared in this order; the first word that matches decides.
const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> table = {
        {{"add", "save", "create", "new"}, AddAircraft, true},
        {{"edit", "set", "modify", "update"}, EditAircraft, true},
        {{"show", "display", "view"}, ShowAircraft, false},
        {{"list", "ls"}, [](ParsedCommand&) { ListAircraft(); }, false},
        {{"delete", "remove", "rm"}, DeleteAircraft, true},
        {{"rename", "mv"}, RenameAircraft, true},
        {{"copy", "cp"}, CopyAircraft, true},
        {{"default"}, DefaultAircraftCommand, true},
    };
    return table;
}

}  // namespace

void InterpretAircraftCommand(ParsedCommand& command) {
    if (command.Args.empty()) {
        ShellFormat::PrintYellow(std::string("Usage: aircraft add|edit|show|list|delete|rename|copy|default. See 'man "
                                             "aircraft'.") +
                                 ConsoleOut::LineEnd);
        return;
    }
    const std::string word = Strings::ToLower(command.Args[0]);
    for (const Subcommand& subcommand : subcommands())
        for (const char* candidate : subcommand.words)
            if (word == candidate) {
                std::optional<ConsoleOut::ResultLines> said;
                if (subcommand.changes) said.emplace();
                subcommand.handler(command);
                return;
            }
    ShellFormat::PrintYellow("Unknown aircraft command '" + command.Args[0] +
                             "'. Use add, edit, show, list, delete, rename, copy or default." + ConsoleOut::LineEnd);
}

}  // namespace aircraftCommand
