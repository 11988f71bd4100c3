#pragma once
// timeCommand: the "time" command (the UTC time, and for places their local
// time and sun times), and the clock texts of the prompt and the PDF stamps.

#include <string>

class ParsedCommand;

namespace timeCommand {

// Prints the UTC time line (the command without places).
void PrintTime();
// Prints the UTC time line, then for each place its local time and sun times.
void PrintPlaces(const ParsedCommand& command);
// The prompt's clocks: "11-09 15:40Z" and "(11-09 10:40 EST)" for the computer's own zone.
void PromptTimes(std::string& zulu, std::string& local);
// The current UTC time text, "2026-11-09 15:40:43Z"; the time line and document stamps show it.
std::string ProvideTime();

}  // namespace timeCommand
