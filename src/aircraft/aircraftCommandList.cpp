// aircraftCommand: the list of saved aircraft, one-line summaries and number masks.

#include "aircraft/aircraftCommand.h"

#include <algorithm>
#include <vector>

#include "aircraft/AircraftStore.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/TextUtil.h"

namespace aircraftCommand {

void ListAircraft() {
    const std::vector<AircraftRecord> aircraft = AircraftStore::All();
    if (aircraft.empty()) {
        ConsoleOut::WriteLine(
            "No aircraft saved. Save one with: aircraft add NAME --type TEXT --speed KT --burn GPH --fuel GAL");
        return;
    }
    std::vector<std::string> rows;
    bool anyDefault = false;
    for (const AircraftRecord& r : aircraft) {
        anyDefault = anyDefault || r.IsDefault;
        rows.push_back(TextUtil::Row(Strings::ToUpper(r.Name) + (r.IsDefault ? " *" : ""), r.TypeName,
                                     NumberText(r.Speed, "###,###,##0"), NumberText(r.Burn, "###,###,##0.0"),
                                     NumberText(r.Fuel, "###,###,##0.0"), NumberText(r.Reserve, "###,###,##0"),
                                     NumberText(r.Altitude, "###,###,##0")));
    }
    TextUtil::PrintTable(TextUtil::Row("NAME", "TYPE", "TAS KT", "BURN GPH", "FUEL GAL", "RES MIN", "ALT FT"), rows,
                         "LLRRRRR");
    if (anyDefault)
        ConsoleOut::WriteLine(
            std::string("* = default aircraft") +
            (RunFlags::Explaining ? " (used by fuel and route show when you give no speed or fuel burn)" : ""));
}

std::string NumberText(double value, const std::string& mask) { return value > 0 ? Masked(value, mask) : "-"; }

std::string Summary(const AircraftRecord& r) {
    std::vector<std::string> parts;
    auto add = [&](double value, const char* before, const char* mask, const char* after) {
        if (value > 0) parts.push_back(before + Masked(value, mask) + after);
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

std::string Masked(double value, const std::string& mask) {
    const std::size_t point = mask.find('.');
    const std::string whole = mask.substr(0, point);
    const std::int64_t decimals = point == std::string::npos ? 0 : static_cast<std::int64_t>(mask.size() - point - 1);
    std::string text = TextUtil::Fixed(value, decimals);
    if (whole.find(',') == std::string::npos) std::erase(text, ',');
    // Each "0" before the point is a digit always written.
    const std::size_t digitsWanted = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '0'));
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digitsStart = negative ? 1 : 0;
    std::size_t digits = text.find('.', digitsStart);
    digits = (digits == std::string::npos ? text.size() : digits) - digitsStart;
    if (digits < digitsWanted) text.insert(digitsStart, digitsWanted - digits, '0');
    return text;
}

}  // namespace aircraftCommand
