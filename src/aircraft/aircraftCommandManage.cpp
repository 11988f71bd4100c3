// aircraftCommand: renaming, deleting and the default aircraft. What a change
// says of itself reaches the screen after a quit at a pause too.

#include "aircraft/aircraftCommandParts.h"

#include "aircraft/AircraftStore.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace aircraftCommand {
namespace {

void showDefault() {
    if (auto current = AircraftStore::DefaultAircraft())
        ConsoleOut::WriteLine("The default aircraft is " + AircraftStore::Describe(*current) + ".");
    else if (!AircraftStore::LastReadFailed)
        TextUtil::WriteLineFitted("There is no default aircraft. Choose one with: aircraft default NAME");
}

}  // namespace

void RenameAircraft(ParsedCommand& command) {
    ConsoleOut::ResultLines said;
    auto record = NamedAircraft(command, 3, "Usage: aircraft rename NAME NEWNAME");
    if (!record) return;
    const std::string& newName = command.Args[2];
    if (!UsableName(newName)) return;
    // The same name in other letters is no clash: the rename just goes ahead.
    if (AircraftStore::Normalize(newName) != record->Name && AircraftStore::Load(newName)) {
        Refuse("Aircraft '" + Strings::ToUpper(newName) + "' already exists. Nothing was renamed.");
        return;
    }
    if (AircraftStore::LastReadFailed) return;
    if (!AircraftStore::Rename(record->Name, newName)) return;
    ConsoleOut::WriteLine("Aircraft " + Strings::ToUpper(record->Name) + " is now called " +
                          Strings::ToUpper(Strings::Trim(newName)) + ".");
}

void DeleteAircraft(ParsedCommand& command) {
    ConsoleOut::ResultLines said;
    auto record = NamedAircraft(command, 2, "Usage: aircraft delete NAME");
    if (!record) return;
    if (!Confirmation::Ask("Delete aircraft " + AircraftStore::Describe(*record) + "?", command.Has("yes"))) {
        ConsoleOut::WriteLine("Nothing was deleted.");
        return;
    }
    if (!AircraftStore::Remove(record->Name)) return;
    ConsoleOut::WriteLine("Aircraft " + AircraftStore::Describe(*record) + " deleted.");
    TextUtil::WriteLineFitted("  It had: " + Summary(*record));
    // No other aircraft takes over: choosing the default stays the pilot's decision.
    if (record->IsDefault && !AircraftStore::All().empty())
        Refuse("It was your default aircraft, so there is none now. Choose one with: aircraft default NAME");
}

void DefaultAircraftCommand(ParsedCommand& command) {
    if (!command.Has("off") && command.Args.size() < 2) {
        showDefault();
        return;
    }
    ConsoleOut::ResultLines said;
    if (command.Has("off")) {
        // A failure has printed its own line; claiming success then would be wrong.
        if (!AircraftStore::ClearDefault()) return;
        TextUtil::PrintWrapped(std::string("There is no default aircraft now.") +
                               (RunFlags::Explaining ? " fuel and route show use only the values you type, or "
                                                       "--aircraft NAME."
                                                     : ""));
        return;
    }
    auto record = NamedAircraft(command, 2, "");  // a name is there, so no usage line is needed
    if (!record) return;
    if (!AircraftStore::SetDefault(record->Name)) return;
    TextUtil::PrintWrapped("The default aircraft is now " + AircraftStore::Describe(*record) + "." +
                           (RunFlags::Explaining ? " fuel and route show use it when you do not give a speed or fuel "
                                                   "burn."
                                                 : ""));
}

}  // namespace aircraftCommand
