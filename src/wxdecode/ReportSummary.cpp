// ReportSummary: the request, the look-up by station and the table that the
// summaries of the report commands share.

#include "wxdecode/ReportSummary.h"

#include <set>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace ReportSummary {
namespace {

// The identifiers RecordOf looks under for the stations.
std::set<std::string> keysOf(const std::vector<std::string>& stations) {
    std::set<std::string> keys;
    for (const std::string& station : stations) {
        keys.insert(Strings::ToUpper(station));
        keys.insert("K" + Strings::ToUpper(station));
    }
    return keys;
}

}  // namespace

bool Fetch(const std::string& product, const std::vector<std::string>& stations, const std::string& emptyMessage,
           std::map<std::string, nlohmann::json>& byStation,
           const std::function<bool(const nlohmann::json&, const nlohmann::json&)>& preferred,
           const std::function<bool(const nlohmann::json&)>& isReport) {
    byStation.clear();
    WebData::Answer answer;
    if (!WebData::Retrieve(Path(product, stations), emptyMessage, answer)) return false;
    const std::set<std::string> wanted = keysOf(stations);
    const auto keep = [&](nlohmann::json& record) {
        const std::string key = Strings::ToUpper(JsonUtil::Text(record, "icaoId", ""));
        if (wanted.count(key) == 0) return false;
        auto found = byStation.find(key);
        if (found == byStation.end()) byStation.emplace(key, std::move(record));
        else if (preferred && preferred(record, found->second)) {
            // The record replaced is let go of: only the one held counts against the limit of values.
            JsonUtil::Released(found->second);
            found->second = std::move(record);
        } else {
            return false;
        }
        return true;
    };
    // An answer that cannot be read is a failure, never "none" for every station.
    if (ArrayAnswer::ReadEachRecord(answer, keep, isReport)) return true;
    byStation.clear();
    return false;
}

std::string Path(const std::string& product, const std::vector<std::string>& stations) {
    return product + "?format=json" + WebData::Param("ids", Strings::Join(stations, ","));
}

const nlohmann::json* RecordOf(const std::map<std::string, nlohmann::json>& byStation, const std::string& station) {
    const std::string key = Strings::ToUpper(station);
    auto found = byStation.find(key);
    if (found == byStation.end()) found = byStation.find("K" + key);
    return found == byStation.end() ? nullptr : &found->second;
}

const nlohmann::json* RecordOf(const std::vector<nlohmann::json>& records, const std::string& station) {
    for (const std::string& key : {station, "K" + station})
        for (const nlohmann::json& record : records)
            if (Strings::EqualsNoCase(JsonUtil::Text(record, "icaoId", ""), key)) return &record;
    return nullptr;
}

void PrintTable(const std::string& header, const std::vector<std::string>& rows, const std::string& alignSpec) {
    TextUtil::PrintTable(header, rows, alignSpec);
    ConsoleOut::WriteLine(std::to_string(rows.size()) + (rows.size() == 1 ? " station." : " stations."));
}

}  // namespace ReportSummary
