#pragma once
// What the sources of the isigmet command share among themselves: the hazards
// and the request, the advisories of an answer and the summary table.

#include <set>
#include <string>
#include <vector>

namespace isigmetCommand {

// The hazards the service can be asked for.
inline constexpr const char* HazardChoices = "ts,turb,mtw,ice,ds,ss,tc,va";

// The advisories of a raw answer, each opened by its "Hazard:" line, each once.
std::vector<std::string> Advisories(const std::string& raw);
// Appends the advisory (trailing white space removed) unless it is blank or
// its trimmed text, letter case ignored, is already in seen.
void AddAdvisory(std::vector<std::string>& advisories, std::set<std::string>& seen, const std::string& text);
// One table line per advisory (hazard, FIR, number, validity, FIR name) and the count line.
void PrintSummary(const std::vector<std::string>& advisories);
// The cells of one advisory's summary line, in the table's column order.
std::vector<std::string> SummaryCells(const std::string& advisory);

// The data-service path for the hazard as typed and the level as the number
// read, in plain digits ("" for either means all).
std::string RequestPath(const std::string& hazard, const std::string& level);

}  // namespace isigmetCommand
