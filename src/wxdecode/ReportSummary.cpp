// ReportSummary: the request, the look-up by station and the table that the
// summaries of the report commands share.

#include "wxdecode/ReportSummary.h"

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "net/ArrayAnswer.h"
#include "net/WebData.h"

namespace ReportSummary {

bool Fetch(const std::string& product, const std::vector<std::string>& stations, const std::string& emptyMessage,
           std::vector<nlohmann::json>& records) {
    const std::string body =
        WebData::Retrieve(product + "?format=json" + WebData::Param("ids", Strings::Join(stations, ",")), emptyMessage);
    if (body.empty()) return false;
    // An answer that cannot be read is a failure, never "none" for every station.
    return ArrayAnswer::Read(body, records);
}

const nlohmann::json* RecordOf(const std::map<std::string, nlohmann::json>& byStation, const std::string& station) {
    const std::string key = Strings::ToUpper(station);
    auto found = byStation.find(key);
    if (found == byStation.end()) found = byStation.find("K" + key);
    return found == byStation.end() ? nullptr : &found->second;
}

void PrintTable(const std::string& header, const std::vector<std::string>& rows, const std::string& alignSpec) {
    TextUtil::PrintTable(header, rows, alignSpec);
    ConsoleOut::WriteLine(std::to_string(rows.size()) + (rows.size() == 1 ? " station." : " stations."));
}

}  // namespace ReportSummary
