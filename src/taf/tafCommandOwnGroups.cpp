// What each period's own groups in the forecast's text say where the
// answer's members may misread them: the height of an obscured sky, which the
// services have sent in feet and in hundreds of feet, at 0 ft or not at all.

#include <string>
#include <string_view>
#include <vector>

#include "common/Regex.h"
#include "common/Strings.h"
#include "prefs/ReportText.h"
#include "taf/tafCommandParts.h"
#include "wxdecode/ReportGroups.h"
#include "wxdecode/WeatherDecode.h"

namespace tafCommand {
namespace {

// One period of the forecast's text: the kind of change that opens it and
// the height its first VV group gives.
struct TextPeriod {
    std::string kind;
    std::string verticalVisibility;
};

bool isProbabilityGroup(std::string_view group) {
    static const Regex probability("^PROB\\d{2}$", true);
    return group.size() == 6 && probability.IsMatch(group);
}

// The kind of period a group of the text opens ("" for none), as ChangeKind
// names the answer's: FM with its time, BECMG, or a temporary one: TEMPO,
// INTER (the intermittent change of Australian forecasts), or PROB with its
// percentage, which a TEMPO or INTER right after it does not open anew
// (PROB30 TEMPO and PROB30 INTER are one period each).
std::string kindOpened(std::string_view group, bool afterProbability) {
    static const Regex fromGroup("^FM\\d{6}$", true);
    if (group.size() == 8 && fromGroup.IsMatch(group)) return "FM";
    if (Strings::EqualsNoCase(group, "BECMG")) return "BECMG";
    if (Strings::EqualsNoCase(group, "TEMPO") || Strings::EqualsNoCase(group, "INTER"))
        return afterProbability ? "" : "TEMPO";
    return isProbabilityGroup(group) ? "TEMPO" : "";
}

// The periods of the text before its remarks, in order; at most limit of
// them, so that a text of megabytes of change groups holds no more than the
// answer does.
std::vector<TextPeriod> textPeriods(const std::string& raw, std::size_t limit) {
    std::vector<TextPeriod> periods(1);
    bool afterProbability = false;
    const std::string_view body = std::string_view(raw).substr(0, ReportText::RemarksStart(raw));
    ReportGroups::ForEach(body, [&](std::string_view group) {
        if (periods.size() > limit || group.empty()) return;
        const std::string kind = kindOpened(group, afterProbability);
        afterProbability = isProbabilityGroup(group);
        if (!kind.empty()) periods.push_back({kind, ""});
        else if (periods.back().verticalVisibility.empty())
            periods.back().verticalVisibility = WeatherDecode::VerticalVisibilityGroup(group);
    });
    return periods;
}

}  // namespace

bool OpensTemporaryChange(const std::string& changeIndicator) {
    // Only FM and BECMG begin conditions that last; a change the service
    // describes otherwise, or not at all (INTER), passes, and is never taken
    // for a new base that would end the one before it.
    return !changeIndicator.empty() && !Strings::EqualsNoCase(changeIndicator, "FM") &&
           !Strings::EqualsNoCase(changeIndicator, "BECMG");
}

std::string ChangeKind(const std::string& changeIndicator, const std::string& probability) {
    if (OpensTemporaryChange(changeIndicator) || !probability.empty()) return "TEMPO";
    return Strings::ToUpper(changeIndicator);
}

std::vector<std::string> OwnVerticalVisibilities(const std::string& raw, const std::vector<std::string>& kinds) {
    std::vector<std::string> heights(kinds.size());
    const std::vector<TextPeriod> periods = textPeriods(raw, kinds.size());
    // Only a text that tells the same periods as the answer pairs its periods
    // with the answer's; otherwise none is paired, rather than one wrongly.
    if (periods.size() != kinds.size()) return heights;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (periods[i].kind != kinds[i]) return std::vector<std::string>(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) heights[i] = periods[i].verticalVisibility;
    return heights;
}

}  // namespace tafCommand
