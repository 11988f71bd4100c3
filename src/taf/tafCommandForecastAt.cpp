// The forecast at one instant, for comparing an observation with its TAF.

#include <string>
#include <vector>

#include "common/Strings.h"
#include "common/Xml.h"
#include "console/TextUtil.h"
#include "prefs/Units.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"
#include "taf/tafXml.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {

std::string TempLabel(const std::string& changeIndicator, const std::string& probability) {
    if (probability.empty()) return changeIndicator.empty() ? "TEMPO" : changeIndicator;
    // A probability of a temporary change of its own names both, as the text
    // does (PROB30 TEMPO, PROB30 INTER); a PROB group alone is PROB30.
    if (OpensTemporaryChange(changeIndicator) && !Strings::EqualsNoCase(changeIndicator, "PROB"))
        return "PROB" + probability + " " + Strings::ToUpper(changeIndicator);
    return "PROB" + probability;
}

namespace {

// "winds ..., vis ..., ceiling ..." of the conditions a period stands for. A
// period that gives no sky says nothing of a ceiling: "no ceiling" would claim
// a clear one.
std::string conditionsText(const std::vector<TafPeriod>& periods, const TafDerived& period) {
    std::vector<std::string> parts;
    const std::string wind = ResolvedOf(periods, period).windText;
    if (!wind.empty()) parts.push_back("winds " + wind);
    if (period.visSource != NoSource)
        parts.push_back("vis " + Units::VisibilityFromText(periods[period.visSource].visibility));
    if (period.resolvedCeiling < WeatherDecode::NoCeiling)
        parts.push_back("ceiling " + TextUtil::WithCommas(std::to_string(period.resolvedCeiling)) + " ft");
    else if (period.cloudsSource != NoSource)
        parts.push_back("no ceiling");
    return Strings::Join(parts, ", ");
}

}  // namespace

bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label) {
    // A cancelled forecast forecasts nothing, whatever periods the answer still holds.
    // So does one never sent (NIL), even with a validity group.
    for (const _xmlNode* raw : Xml::Children(taf, "raw_text"))
        if (DataNotes::IsCancelledForecast(Xml::Text(raw)) || DataNotes::IsNilReport(Xml::Text(raw))) return false;
    const TafStation station = ReadStation(taf, time);
    const std::vector<TafPeriod> periods = ReadPeriods(taf);
    // The period taf --at finds at the time, and what it gives; none where it finds none.
    const std::vector<TafDerived> derived = DerivePeriods(periods, {station.validFrom, station.validTo});
    const std::size_t inForce = InForceAt(derived, time);
    if (inForce == derived.size()) return false;
    // A period without a category still gives its wind and visibility; one
    // that gives nothing at all has nothing to show.
    const std::string conditions = conditionsText(periods, derived[inForce]);
    if (conditions.empty()) return false;

    category = derived[inForce].periodCategory;
    summary = conditions;
    // Without a category any worse temporary period is worth naming, as --at names it.
    const int rank = category.empty() ? -1 : WeatherDecode::CategoryRank(category);
    const std::size_t possible = WorsePossibility(derived, ListedAt(derived, time, time + 1, false), rank);
    label = possible == derived.size() ? ""
                                       : WeatherDecode::CategoryColored(derived[possible].periodCategory) + " (" +
                                             TempLabel(periods[possible].changeIndicator, periods[possible].probability) +
                                             ")";
    return true;
}

}  // namespace tafCommand
