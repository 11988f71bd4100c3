#pragma once
// metarCommand: the metar command: the current reports of stations shown as
// coloured lines with notes, as the service's XML, decoded in words, as a table
// of several hours or one summary line per station, with runway winds.

#include <string>
#include <string_view>

class ParsedCommand;

namespace metarCommand {

// The command's entry: options, stations, then the summary or the reports.
void InterpretMETARCommand(ParsedCommand& command);
// One raw report as one coloured console line; the info command shows reports with it too.
void PrintColoredReport(std::string_view report);

}  // namespace metarCommand
