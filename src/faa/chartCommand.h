#pragma once
// chartCommand: the chart command: weather chart pages of the catalogue
// (opened, listed, searched), FAA airport diagrams, FAA sectional charts and
// the last chart shown. The catalogue, the opening of a page and the
// last-chart record live in net/ChartPages, where the advisory commands reach
// them too.

#include <string>

class ParsedCommand;

namespace chartCommand {

// The entry of the chart command: the first form on the line decides.
void InterpretChartCommand(ParsedCommand& command);
// Finds the airport's diagram and opens (or prints) it.
void OpenDiagram(const std::string& airport, const ParsedCommand& command);
// The folder the sectional charts are saved in (Documents/Sectionals, not made here); "" without Documents.
std::string SectionalsFolder();

}  // namespace chartCommand
