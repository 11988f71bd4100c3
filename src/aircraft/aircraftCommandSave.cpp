// aircraftCommand: adding, editing and copying aircraft. What a change says
// of itself reaches the screen after a quit at a pause too; the card of the
// aircraft shown after it does not.

#include "aircraft/aircraftCommandParts.h"

#include <optional>

#include "aircraft/AircraftStore.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace aircraftCommand {
namespace {

// The row as stored after a save, so its times and flag are shown; the record
// in hand when it cannot be read back.
AircraftRecord reloaded(const AircraftRecord& record) {
    auto stored = AircraftStore::Load(record.Name);
    return stored ? *stored : record;
}

}  // namespace

void AddAircraft(ParsedCommand& command) {
    std::optional<ConsoleOut::ResultLines> said(std::in_place);
    if (command.Args.size() < 2) {
        Refuse("Usage: aircraft add NAME [--type TEXT] [--speed KT] [--burn GPH] [--fuel GAL] ... See 'man aircraft'.");
        return;
    }
    if (!NoExtraText(command, 2)) return;
    if (!UsableName(command.Args[1])) return;
    const std::string name = AircraftStore::Normalize(command.Args[1]);
    if (AircraftStore::Load(name)) {
        Refuse("Aircraft '" + Strings::ToUpper(name) + "' already exists. To change it use: aircraft edit " + name +
               " --speed KT ... See 'man aircraft'.");
        return;
    }
    if (AircraftStore::LastReadFailed) return;
    AircraftRecord record;
    record.Name = name;
    int changed = 0;
    if (!ReadFields(command, record, changed)) return;
    // Only the first aircraft ever saved becomes the default by itself.
    record.IsDefault = AircraftStore::All().empty();
    if (AircraftStore::LastReadFailed || !AircraftStore::Insert(record)) return;
    record = reloaded(record);

    ConsoleOut::WriteLine("Aircraft " + AircraftStore::Describe(record) + " saved.");
    if (record.IsDefault)
        TextUtil::PrintWrapped(std::string("It is your default aircraft.") +
                               (RunFlags::Explaining ? " fuel and route show use it when you do not give a speed or "
                                                       "fuel burn. Change that with 'aircraft default NAME'."
                                                     : ""));
    said.reset();
    ShowOne(record);
    if (record.Speed <= 0 || record.Burn <= 0)
        Refuse("Note: the cruise speed and fuel burn are what the other commands use most. Add what is missing with: "
               "aircraft edit " + name + " --speed KT --burn GPH");
}

void EditAircraft(ParsedCommand& command) {
    std::optional<ConsoleOut::ResultLines> said(std::in_place);
    auto record = NamedAircraft(command, 2,
                                "Usage: aircraft edit NAME [--type TEXT] [--speed KT] [--burn GPH] [--fuel GAL] ... "
                                "[--clear FIELD,FIELD]. See 'man aircraft'.");
    if (!record) return;
    int changed = 0;
    if (!ReadFields(command, *record, changed)) return;
    if (changed == 0) {
        Refuse("Nothing to change: give at least one of --type, --speed, --burn, --fuel, --reserve, --taxi, "
               "--ceiling, --altitude, --climb, --notes or --clear. See 'man aircraft'.");
        return;
    }
    if (!AircraftStore::Update(*record)) return;
    const AircraftRecord saved = reloaded(*record);
    ConsoleOut::WriteLine("Aircraft " + AircraftStore::Describe(saved) + " updated.");
    said.reset();
    ShowOne(saved);
}

void CopyAircraft(ParsedCommand& command) {
    ConsoleOut::ResultLines said;
    auto source = NamedAircraft(command, 3, "Usage: aircraft copy NAME NEWNAME");
    if (!source) return;
    const std::string& newName = command.Args[2];
    if (!UsableName(newName)) return;
    if (AircraftStore::Load(newName)) {
        Refuse("Aircraft '" + Strings::ToUpper(newName) + "' already exists. Nothing was copied.");
        return;
    }
    if (AircraftStore::LastReadFailed) return;
    // A new record: the copy gets its own times and is never the default.
    AircraftRecord copy = *source;
    copy.Name = AircraftStore::Normalize(newName);
    copy.IsDefault = false;
    copy.Created.clear();
    copy.Modified.clear();
    if (!AircraftStore::Insert(copy)) return;
    TextUtil::PrintWrapped("Aircraft " + Strings::ToUpper(source->Name) + " copied to " + Strings::ToUpper(copy.Name) +
                           ". Change the copy with 'aircraft edit " + copy.Name + " ...'.");
}

}  // namespace aircraftCommand
