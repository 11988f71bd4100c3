#pragma once
// What the sources of the pirep command share among themselves: the state of
// one line, the requests, and the plain and the filtered listing.

#include <string>
#include <vector>

#include "geo/AreaFilter.h"

class ParsedCommand;

namespace pirepCommand {

// The report kinds --type accepts, in the order the refusal names them.
inline const std::vector<std::string> ReportKinds = {"turb", "ice", "cloud", "wx", "wind", "temp", "shear", "urgent"};

// What one pirep line asked for: made fresh by the entry and handed to the steps.
struct PirepRun {
    // The stations of the line, split, trimmed and upper-cased, in the order typed.
    std::vector<std::string> stations;
    // The --bbox box as four numbers joined by ","; "" without --bbox.
    std::string boxText;
    // The area of --near, --route or --state (one of no kind without them).
    AreaFilter::Area area;
    // --distance as typed and trimmed ("100" when not given), in statute miles.
    std::string distanceText = "100";
    // --decoded or --decode was given.
    bool decoded = false;
    // The age, level and inten keys every request of the run carries.
    std::string commonParameters;
    // The kinds of --type, lower case, in the order typed; empty: every kind.
    std::vector<std::string> wantedKinds;
};

// Fetches one request and prints the service's text under the heading (none
// for ""), or says why there is nothing.
void Show(const std::string& path, const std::string& emptyMessage, const std::string& heading);
// Fetches the requests in order and prints the reports that pass the kind and
// area filters, each once, nearest first with an area, cut to --limit.
void ShowFiltered(PirepRun& run, const ParsedCommand& cmd, const std::vector<std::string>& paths,
                  const std::string& heading);
// The report is of a kind the run wants (any report when no kind is wanted).
bool MatchesType(const PirepRun& run, const std::string& reportText);

// The request path of a format with the run's common keys and the place keys
// (id and distance, or bbox) that follow them.
std::string RequestPath(const PirepRun& run, const std::string& format, const std::string& placeKeys);

}  // namespace pirepCommand
