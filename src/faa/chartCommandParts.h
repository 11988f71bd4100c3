#pragma once
// What the sources of the chart command share among themselves: the listing
// and search of the catalogue, the last chart and the sectional charts.

#include <string>
#include <vector>

class ParsedCommand;

namespace chartCommand {

// Lists the catalogue rows that hold every word of the text, or says none does.
void FindCharts(const std::vector<std::string>& rows, const std::string& text);
// Prints the rows as the chart table with its heading and count line.
void ListCharts(const std::vector<std::string>& rows);
// chart --openlast: opens the last chart again, or with --folder shows its folder.
void OpenLastChart(const ParsedCommand& command);
// chart --sectional: lists the sectional charts, or gets the one named or covering a place.
void DownloadSectional(const std::string& text, const ParsedCommand& command);

}  // namespace chartCommand
