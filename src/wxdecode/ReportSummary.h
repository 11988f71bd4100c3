#pragma once
// ReportSummary: what the one-line-per-station tables of the report commands
// share: the JSON answer for the stations, the record of a station asked for,
// and the table with its count of stations.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ReportSummary {

// The records of the JSON answer of a product ("metar", "taf") that RecordOf
// can find for the stations, by upper-cased identifier: of several records of
// one station the first, unless preferred (a later record, the one kept) takes
// a later one instead; only objects isReport takes count as records
// (ArrayAnswer::ReadEachRecord). Read record by record, so a long answer costs
// only what is kept. False once it is printed why there are none
// (emptyMessage for an empty answer).
bool Fetch(const std::string& product, const std::vector<std::string>& stations, const std::string& emptyMessage,
           std::map<std::string, nlohmann::json>& byStation,
           const std::function<bool(const nlohmann::json&, const nlohmann::json&)>& preferred = nullptr,
           const std::function<bool(const nlohmann::json&)>& isReport = nullptr);
// The data-API path of the JSON answer of a product for the stations, as Fetch asks it.
std::string Path(const std::string& product, const std::vector<std::string>& stations);
// The record of a station asked for, by upper-cased identifier: its own, else
// that of "K" and it; nullptr when the answer has neither.
const nlohmann::json* RecordOf(const std::map<std::string, nlohmann::json>& byStation, const std::string& station);
// The same among the records of an answer, the first of a station counting,
// so another station's record is never shown as the one asked for.
const nlohmann::json* RecordOf(const std::vector<nlohmann::json>& records, const std::string& station);
// The rows under their header, aligned as given, then the count of stations.
void PrintTable(const std::string& header, const std::vector<std::string>& rows, const std::string& alignSpec);

}  // namespace ReportSummary
