#pragma once
// QueuedCharts: one field of every chart in an export's chart queue, in queue
// order, so that a test compares what was queued as one list.

#include <string>
#include <vector>

#include "faa/ChartAttachments.h"

namespace QueuedCharts {

using ChartAttachments::Chart;
using ChartAttachments::Queue;

inline std::vector<std::string> Field(const Queue& queue, std::string Chart::*field) {
    std::vector<std::string> values;
    for (const Chart& chart : queue.charts) values.push_back(chart.*field);
    return values;
}
// The titles, groups, airports whose pages alone are taken ("" for all) and files.
inline std::vector<std::string> Titles(const Queue& queue) { return Field(queue, &Chart::title); }
inline std::vector<std::string> Groups(const Queue& queue) { return Field(queue, &Chart::group); }
inline std::vector<std::string> OnlyFor(const Queue& queue) { return Field(queue, &Chart::onlyFor); }
inline std::vector<std::string> Files(const Queue& queue) { return Field(queue, &Chart::file); }

}  // namespace QueuedCharts
