#pragma once
// chartCommand: the chart command: weather chart pages of the catalogue
// (opened, listed, searched), FAA airport diagrams, FAA sectional charts and
// the last chart shown. The catalogue, the opening of a page and the
// last-chart record live in net/ChartPages, where the advisory commands reach
// them too; they are named here with using-declarations.

#include <string>

#include "net/ChartPages.h"

class ParsedCommand;

namespace chartCommand {

using ChartPages::Catalog;
using ChartPages::FindByName;
using ChartPages::LastChartFile;
using ChartPages::OpenAddress;
using ChartPages::OpenChart;
using ChartPages::OpenEntry;
using ChartPages::RememberChart;

// The entry of the chart command: the first form on the line decides.
void InterpretChartCommand(ParsedCommand& command);
// Finds the airport's diagram and opens (or prints) it.
void OpenDiagram(const std::string& airport, const ParsedCommand& command);
// The folder the sectional charts are saved in (Documents/Sectionals, not made here); "" without Documents.
std::string SectionalsFolder();

}  // namespace chartCommand
