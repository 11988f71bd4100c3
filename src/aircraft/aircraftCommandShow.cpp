// aircraftCommand: the display of one saved aircraft.

#include "aircraft/aircraftCommandParts.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "aircraft/AircraftStore.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace aircraftCommand {
namespace {

// The reserve the range keeps when none is recorded.
constexpr double usualReserveMinutes = 45;

// A long value is a sentence: it breaks at a blank.
void line(const std::string& label, const std::string& value) { TextUtil::WriteLineFitted(label + value); }

// Unrecorded values (0 or below) read "not set"; the unit follows the number directly, so it
// carries its own leading blank.
std::string valueOrNotSet(double value, const std::string& mask, const std::string& unit) {
    return value > 0 ? TextUtil::Masked(value, mask) + unit : "not set";
}

void printValues(const AircraftRecord& r) {
    line("  Type:                ", r.TypeName.empty() ? "not set" : r.TypeName);
    line("  Cruise speed (TAS):  ", valueOrNotSet(r.Speed, "###,###,##0", " kt"));
    line("  Cruise altitude:     ", valueOrNotSet(r.Altitude, "###,###,##0", " ft"));
    line("  Rate of climb:       ", valueOrNotSet(r.Climb, "###,###,##0", " ft/min"));
    line("  Service ceiling:     ", valueOrNotSet(r.Ceiling, "###,###,##0", " ft"));
    line("  Fuel burn:           ", valueOrNotSet(r.Burn, "###,###,##0.0", " gal/hr"));
    line("  Usable fuel:         ", valueOrNotSet(r.Fuel, "###,###,##0.0", " gal"));
    // The fallback text names the same 45 minutes as usualReserveMinutes, so the two must change
    // together.
    line("  Reserve:             ", r.Reserve > 0 ? TextUtil::Masked(r.Reserve, "###,###,##0") + " min at cruise burn"
                                                  : "not set (45 min is used)");
    line("  Taxi / start fuel:   ", valueOrNotSet(r.Taxi, "###,###,##0.0", " gal"));
}

// Endurance, range with reserve and time to climb, each only when its values are recorded.
void printDerived(const AircraftRecord& r) {
    // Endurance in minutes is usable fuel less taxi fuel, never below 0, over the burn: 40 gal
    // with 2 taxi at 10 gal/hr gives 38 / 10 * 60 = 228 min, shown 3:48.
    if (r.Burn > 0 && r.Fuel > 0) {
        const double fuelAfterTaxi = std::max(r.Fuel - r.Taxi, 0.0);
        const double endurance = fuelAfterTaxi / r.Burn * 60;
        line("  Endurance:           ",
             HoursMinutes(endurance) + " at cruise burn, with full tanks and after taxi fuel");
        if (r.Speed > 0) {
            // Range flies the endurance less the reserve at cruise speed: 228 min less a 45 min
            // reserve leaves 183 min, which at 120 kt gives 366 nm.
            const double reserve = r.Reserve > 0 ? r.Reserve : usualReserveMinutes;
            const double flying = std::max(endurance - reserve, 0.0);
            line("  Range with reserve:  ", TextUtil::Masked(r.Speed * flying / 60, "###,###,##0") +
                                                " nm in still air (full tanks, " + TextUtil::Masked(reserve, "0") +
                                                " min reserve)");
        }
    }
    // Climb time in minutes is altitude over rate: 8000 ft at 500 ft/min gives 16 min, shown 0:16.
    if (r.Climb > 0 && r.Altitude > 0)
        line("  Time to climb:       ",
             HoursMinutes(r.Altitude / r.Climb) + " to the cruise altitude, at a constant rate");
}

}  // namespace

// A missing, extra or unknown name ends after NamedAircraft's refusal, and nothing is shown then.
void ShowAircraft(ParsedCommand& command) {
    if (auto record = NamedAircraft(command, 2, "Usage: aircraft show NAME")) ShowOne(*record);
}

void ShowOne(const AircraftRecord& r) {
    TextUtil::Heading("AIRCRAFT " + Strings::ToUpper(r.Name) + (r.IsDefault ? "  (default)" : ""));
    printValues(r);
    printDerived(r);
    if (!r.Notes.empty()) TextUtil::WriteLineFitted("  Notes:              " + r.Notes);
    // Both values must be recorded before they are compared, since 0 means not recorded.
    if (r.Altitude > 0 && r.Ceiling > 0 && r.Altitude > r.Ceiling)
        ShellFormat::PrintYellow(std::string("  Note: the cruise altitude is above the service ceiling.") +
                                 ConsoleOut::LineEnd);
    // Only the first 16 characters of each stored time are shown.
    TextUtil::WriteLineFitted("  Saved " + Strings::CharLeft(r.Created, 16) + ", last changed " +
                              Strings::CharLeft(r.Modified, 16) + " (local time).");
    // The usage hints and the caution about entered numbers appear only in explaining mode.
    if (RunFlags::Explaining) {
        TextUtil::WriteLineFitted("  Use it with: fuel --aircraft " + r.Name + " ...   route show NAME --aircraft " +
                                  r.Name);
        TextUtil::PrintWrapped(
            "  These are numbers you entered. Check them against the aircraft's flight manual; results are estimates "
            "only.");
    }
    ConsoleOut::WriteLine();
}

// A count that WholeNumber::Rounded cannot hold gives no value and reads "unknown". Otherwise
// 228.4 rounds to 228, giving 3 hours and 48 minutes, and prints 3:48, the minutes padded to two
// digits by the 00 mask.
std::string HoursMinutes(double minutes) {
    // Rounding comes first, so the minutes part is never 60.
    const std::optional<std::int64_t> whole = WholeNumber::Rounded(minutes);
    if (!whole) return "unknown";
    return std::to_string(*whole / 60) + ":" + TextUtil::Masked(static_cast<double>(*whole % 60), "00");
}

}  // namespace aircraftCommand
