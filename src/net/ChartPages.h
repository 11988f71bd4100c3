#pragma once
// ChartPages: the catalogue of weather chart pages and the one way a chart page
// is shown: its title, source and address printed, then opened in the browser
// (or only printed in print-only runs) and remembered as the last chart. It
// lives this low so that the advisory commands can open their chart page as
// the chart command does.

#include <string>
#include <vector>

class ParsedCommand;

namespace ChartPages {

// The catalogue rows "name|title|source|address|keywords", in listing order.
std::vector<std::string> Catalog();
// The row the text names (the exact name, or the beginning of exactly one name); "" otherwise.
std::string FindByName(const std::vector<std::string>& rows, const std::string& text);
// Opens (or only prints) the catalogue page of that name; a name of no page does nothing.
void OpenChart(const std::string& name, const ParsedCommand& command);
// Opens (or only prints) one catalogue row.
void OpenEntry(const std::string& row, const ParsedCommand& command);
// Prints the page's title, source and address; opens and remembers it unless
// --print, a capture or a dataset run makes this a print-only run (--open overrides those two).
void OpenAddress(const std::string& title, const std::string& source, const std::string& address,
                 const ParsedCommand& command);
// Where the last chart is remembered (last_chart.txt); "" when there is no place for it.
std::string LastChartFile();
// Remembers a web address or chart file as the last chart; failures are silent.
void RememberChart(const std::string& target);

}  // namespace ChartPages
