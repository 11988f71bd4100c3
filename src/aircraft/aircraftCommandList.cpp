// aircraftCommand: the list of saved aircraft and one-line summaries.

#include "aircraft/aircraftCommandParts.h"

#include <vector>

#include "aircraft/AircraftStore.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/TextUtil.h"

namespace aircraftCommand {

// Reads every aircraft once. After a failed read the store has already printed its line, so
// nothing more is said; only an empty successful read gets the hint on saving one.
void ListAircraft() {
    const std::vector<AircraftRecord> aircraft = AircraftStore::All();
    if (AircraftStore::LastReadFailed) return;
    if (aircraft.empty()) {
        TextUtil::WriteLineFitted(
            "No aircraft saved. Save one with: aircraft add NAME --type TEXT --speed KT --burn GPH --fuel GAL");
        return;
    }
    std::vector<std::string> rows;
    bool anyDefault = false;
    // A default row is marked by a star after its upper-case name, and the footnote about the star
    // is printed only when some row carries it.
    for (const AircraftRecord& r : aircraft) {
        anyDefault = anyDefault || r.IsDefault;
        rows.push_back(TextUtil::Row(Strings::ToUpper(r.Name) + (r.IsDefault ? " *" : ""), r.TypeName,
                                     NumberText(r.Speed, "###,###,##0"), NumberText(r.Burn, "###,###,##0.0"),
                                     NumberText(r.Fuel, "###,###,##0.0"), NumberText(r.Reserve, "###,###,##0"),
                                     NumberText(r.Altitude, "###,###,##0")));
    }
    // The alignment string gives one letter per column: name and type left, the five numbers
    // right.
    TextUtil::PrintTable(TextUtil::Row("NAME", "TYPE", "TAS KT", "BURN GPH", "FUEL GAL", "RES MIN", "ALT FT"), rows,
                         "LLRRRRR");
    if (anyDefault)
        TextUtil::WriteLineFitted(
            std::string("* = default aircraft") +
            (RunFlags::Explaining ? " (used by fuel and route show when you give no speed or fuel burn)" : ""));
}

std::string NumberText(double value, const std::string& mask) {
    return value > 0 ? TextUtil::Masked(value, mask) : "-";
}

// Each recorded value becomes one piece with its unit, and unrecorded ones (0 or below) are left
// out, so a record with only speed 120 and burn 8.5 reads "120 kt, 8.5 gal/hr".
std::string Summary(const AircraftRecord& r) {
    std::vector<std::string> parts;
    auto add = [&](double value, const char* before, const char* mask, const char* after) {
        if (value > 0) parts.push_back(before + TextUtil::Masked(value, mask) + after);
    };
    add(r.Speed, "", "###,###,##0", " kt");
    add(r.Burn, "", "###,###,##0.0", " gal/hr");
    add(r.Fuel, "", "###,###,##0.0", " gal usable");
    add(r.Reserve, "", "###,###,##0", " min reserve");
    add(r.Taxi, "", "###,###,##0.0", " gal taxi");
    add(r.Altitude, "cruise ", "###,###,##0", " ft");
    add(r.Climb, "", "###,###,##0", " ft/min climb");
    add(r.Ceiling, "ceiling ", "###,###,##0", " ft");
    return parts.empty() ? "no values recorded" : Strings::Join(parts, ", ");
}

}  // namespace aircraftCommand
