// Which of several forecasts of one station in an answer is the newest, for the
// views that show one forecast of a station.

#include <string>

#include "common/Xml.h"
#include "prefs/TimeTools.h"
#include "taf/tafCommand.h"
#include "taf/tafXml.h"

namespace tafCommand {

bool IsNewerForecast(const Issue& candidate, const Issue& kept) {
    if (candidate.mostRecent != kept.mostRecent) return candidate.mostRecent;
    return candidate.issued > kept.issued;
}

Issue IssueOf(const _xmlNode* taf) {
    Issue issue;
    // As with every element of a TAF, a later one of the same name wins.
    for (const _xmlNode* child : Xml::Children(taf))
        if (named(child, "issue_time")) issue.issued = TimeTools::IsoToUnix(Xml::Text(child));
    return issue;
}

}  // namespace tafCommand
