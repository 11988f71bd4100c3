// AircraftStore::ApplyTo: planning options taken from a saved aircraft.

#include "aircraft/AircraftStore.h"

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace AircraftStore {
namespace {

// What the summary line says about one filled option; "" for one it fills silently.
std::string pieceOf(const std::string& name, double value) {
    // The masks of the planning lines, so the summary and the plan round a value alike.
    const char* const whole = "###,###,##0";
    const char* const tenths = "###,###,##0.0";
    if (name == "speed") return "speed " + TextUtil::Masked(value, whole) + " kt";
    if (name == "altitude") return "altitude " + TextUtil::Masked(value, whole) + " ft";
    if (name == "burn") return "fuel burn " + TextUtil::Masked(value, tenths) + " gal/hr";
    if (name == "reserve") return "reserve " + TextUtil::Masked(value, whole) + " min";
    if (name == "taxi") return "taxi fuel " + TextUtil::Masked(value, tenths) + " gal";
    if (name == "capacity") return "usable fuel " + TextUtil::Masked(value, tenths) + " gal";
    return "";
}

// The aircraft the line asks for: the one named by --aircraft, else the default
// when a trigger option is missing (asDefault then true). False when --aircraft
// names none or the default could not be read.
bool chooseAircraft(const ParsedCommand& command, const std::vector<std::string>& triggerNames,
                    std::optional<AircraftRecord>& chosen, bool& asDefault) {
    asDefault = false;
    if (command.Has("aircraft")) {
        // An empty name is looked up as any other and names no saved aircraft.
        const std::string name = Normalize(command.Value("aircraft", ""));
        chosen = Load(name);
        if (!chosen) {
            PrintNotFound(name);
            return false;
        }
        return true;
    }
    bool missing = false;
    for (const std::string& trigger : triggerNames)
        if (!command.Has(trigger)) missing = true;
    if (missing) chosen = DefaultAircraft();
    asDefault = chosen.has_value();
    // A plan without the default aircraft, which could not be read, is not the plan asked for.
    return !(missing && LastReadFailed);
}

}  // namespace

bool ApplyTo(ParsedCommand& command, const std::vector<std::string>& fillNames,
             const std::vector<std::string>& triggerNames, std::optional<AircraftRecord>& aircraft) {
    aircraft.reset();
    std::optional<AircraftRecord> chosen;
    bool asDefault = false;
    if (!chooseAircraft(command, triggerNames, chosen, asDefault)) return false;
    if (!chosen) return true;

    std::vector<std::string> pieces;
    for (const std::string& name : fillNames) {
        if (command.Has(name)) continue;  // what the user typed wins
        const double value = ValueOf(*chosen, name);
        if (value <= 0) continue;
        command.SetFlag(name, "", Strings::PlainNumber(value));
        const std::string piece = pieceOf(name, value);
        if (!piece.empty()) pieces.push_back(piece);
    }
    command.SetFlag("aircraftname", "", Describe(*chosen));

    std::string line = "Aircraft " + Describe(*chosen);
    if (asDefault) line += " (your default aircraft)";
    line += pieces.empty() ? ": it has no values recorded that apply here."
                           : ": using " + Strings::Join(pieces, ", ") + ".";
    aircraft = std::move(chosen);
    TextUtil::PrintWrapped(line);
    return true;
}

}  // namespace AircraftStore
