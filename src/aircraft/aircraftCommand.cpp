/*
 * Routes one `aircraft` line to its subcommand. The first argument, lower-cased, is matched
 * against the word groups of a table built once on first use, and the first group holding it gets
 * the whole command, subcommand word included. A line with no arguments gets the usage line, and
 * an unmatched word gets a refusal quoting it as typed; both are yellow and change nothing.
 */
#include "aircraft/aircraftCommand.h"

#include <functional>

#include "aircraft/aircraftCommandParts.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"

namespace aircraftCommand {
namespace {

// One table entry: the spellings that select a handler; list needs no command, so a lambda wraps
// it to fit the handler type.
struct Subcommand {
    std::vector<const char*> words;
    std::function<void(ParsedCommand&)> handler;
};

// Compared in this order; the first word that matches decides.
const std::vector<Subcommand>& subcommands() {
    static const std::vector<Subcommand> table = {
        {{"add", "save", "create", "new"}, AddAircraft},
        {{"edit", "set", "modify", "update"}, EditAircraft},
        {{"show", "display", "view"}, ShowAircraft},
        {{"list", "ls"}, [](ParsedCommand&) { ListAircraft(); }},
        {{"delete", "remove", "rm"}, DeleteAircraft},
        {{"rename", "mv"}, RenameAircraft},
        {{"copy", "cp"}, CopyAircraft},
        {{"default"}, DefaultAircraftCommand},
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
                subcommand.handler(command);
                return;
            }
    ShellFormat::PrintYellow("Unknown aircraft command '" + command.Args[0] +
                             "'. Use add, edit, show, list, delete, rename, copy or default." + ConsoleOut::LineEnd);
}

}  // namespace aircraftCommand
