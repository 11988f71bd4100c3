#pragma once
// DiagramLookup: the FAA's digital terminal procedures (d-TPP): the chart
// cycle in force, an airport's diagram, the list of an airport's charts and
// the download of one chart PDF.

#include <string>
#include <vector>

namespace DiagramLookup {

// The cycle number last read from the FAA's search page, and when (Unix seconds); kept for a day.
struct CycleCache {
    std::string cachedCycle;
    double cycleReadAt = 0;
};
inline CycleCache cycle;

// The current cycle number (2611), or "" with why it could not be found: the
// failure of the FAA's search page, or an answer of it that could not be read.
std::string CurrentCycle(std::string& cause);
// "FAA chart cycle 2611 (effective ..., next cycle ...)"; "" without a cycle.
std::string CycleLine();
// The airport's diagram address (with its "#nameddest=(...)" fragment); false
// with a message, which names why the look-up failed when it did.
bool Find(const std::string& airport, std::string& address, std::string& error);
// The airport's charts as "TYPE|name|address", in page order; empty with a
// message, which names why the look-up failed when it did.
std::vector<std::string> Listing(const std::string& airport, std::string& error);
// The chart rows of a results page as "TYPE|name|address", in page order. Ctrl+C
// raises CancelledException; a page too tangled to search raises RegexLimitException.
std::vector<std::string> Rows(const std::string& page);
// Downloads one chart PDF into the file; false with a message. Ctrl+C raises CancelledException.
bool SaveTo(const std::string& address, const std::string& file, std::string& error);

}  // namespace DiagramLookup
