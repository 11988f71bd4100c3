#pragma once
// isigmetCommand: the isigmet command, which prints the international SIGMETs
// in force as the data service's raw text, or one table line per advisory,
// optionally asked for one hazard or altitude and filtered by text.

#include <set>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"

namespace isigmetCommand {

// The hazards the service can be asked for.
inline constexpr const char* HazardChoices = "ts,turb,mtw,ice,ds,ss,tc,va";

// The isigmet command: option checks, one request, the text filter, then the
// advisories in full or as the summary table.
void InterpretIsigmetCommand(const ParsedCommand& command);

// The advisories of a raw answer, each opened by its "Hazard:" line, each once.
std::vector<std::string> Advisories(const std::string& raw);
// Appends the advisory (trailing white space removed) unless it is blank or
// its trimmed text, letter case ignored, is already in seen.
void AddAdvisory(std::vector<std::string>& advisories, std::set<std::string>& seen, const std::string& text);
// One table line per advisory (hazard, FIR, number, validity, FIR name) and the count line.
void PrintSummary(const std::vector<std::string>& advisories);
// The cells of one advisory's summary line, in the table's column order.
std::vector<std::string> SummaryCells(const std::string& advisory);

// The data-service path for the hazard and level as typed ("" for either means all).
std::string RequestPath(const std::string& hazard, const std::string& level);

}  // namespace isigmetCommand
