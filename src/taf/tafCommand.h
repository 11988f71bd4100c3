#pragma once
// tafCommand: the taf command (raw, decoded, XML and summary views of terminal
// aerodrome forecasts) and the forecast-at-a-time query of the metar command.

#include <string>

class ParsedCommand;
struct _xmlNode;

namespace tafCommand {

// The entry of the taf command.
void InterpretTAFCommand(ParsedCommand& command);

// The forecast category, summary and worse temporary label at a time; false
// when the time is outside the validity or no period has started.
bool ForecastAt(const _xmlNode* taf, double time, std::string& category, std::string& summary, std::string& label);

}  // namespace tafCommand
