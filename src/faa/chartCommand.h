#pragma once
// chartCommand: weather chart pages, airport diagrams and sectional charts.
// The catalogue of chart pages, their opening and the last-chart record live
// in net/ChartPages, where the advisory commands reach them too.

#include "net/ChartPages.h"

namespace chartCommand {

using ChartPages::Catalog;
using ChartPages::FindByName;
using ChartPages::LastChartFile;
using ChartPages::OpenAddress;
using ChartPages::OpenChart;
using ChartPages::OpenEntry;
using ChartPages::RememberChart;

}  // namespace chartCommand
