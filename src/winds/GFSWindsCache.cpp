#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/WholeNumber.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"
#include "winds/GFSWinds.h"

namespace GFSWinds {
namespace {

// A column is asked for again once it is this old.
constexpr double freshSeconds = 1800;

bool cachedAndFresh(double lat, double lon) {
    auto found = cachedPoints.find(KeyFor(lat, lon));
    return found != cachedPoints.end() && TimeTools::NowUnix() - found->second->FetchedAt < freshSeconds;
}

// The notes of the current command line; a line that stopped early leaves none for the next.
std::vector<std::string> noteList;

// The positions asked for in the command line missedLine that got no
// column, by key: a failed or left-out place is not asked for again in that
// line, where every leg and table row would otherwise wait on its own request.
std::set<std::string> missed;
std::int64_t missedLine = -1;

// The missed positions of the current command line; those of earlier lines are let go.
std::set<std::string>& missedOnLine() {
    if (missedLine != WebData::CommandLine) {
        missed.clear();
        missedLine = WebData::CommandLine;
    }
    return missed;
}

bool missedThisLine(const std::string& key) { return missedOnLine().contains(key); }

// Fetches the positions and remembers those the answer left without a column.
bool fetchAndNoteMissed(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    const bool fetched = FetchPoints(latitudes, longitudes);
    for (std::size_t i = 0; i < latitudes.size(); ++i)
        if (!fetched || !cachedAndFresh(latitudes[i], longitudes[i]))
            missedOnLine().insert(KeyFor(latitudes[i], longitudes[i]));
    return fetched;
}

// Thousandths of a degree as digits; a position off the globe keys as "?".
std::string thousandths(double degrees) {
    const auto whole = WholeNumber::Rounded(degrees * 1000);
    return whole ? std::to_string(*whole) : "?";
}

}  // namespace

std::string KeyFor(double lat, double lon) {
    return thousandths(lat) + "|" + thousandths(lon);
}

bool Load(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    std::vector<double> fetchLatitudes, fetchLongitudes;
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        if (cachedAndFresh(latitudes[i], longitudes[i]) || missedThisLine(KeyFor(latitudes[i], longitudes[i])))
            continue;
        fetchLatitudes.push_back(latitudes[i]);
        fetchLongitudes.push_back(longitudes[i]);
    }
    return fetchAndNoteMissed(fetchLatitudes, fetchLongitudes);
}

std::shared_ptr<const GFSPoint> PointFor(double lat, double lon) {
    const std::string key = KeyFor(lat, lon);
    if (!cachedPoints.contains(key) && (missedThisLine(key) || !fetchAndNoteMissed({lat}, {lon}))) return nullptr;
    auto found = cachedPoints.find(key);
    return found == cachedPoints.end() ? nullptr : found->second;
}

void ForgetMissedPlaces() { missed.clear(); }

void AddNote(const std::string& text) {
    if (std::find(noteList.begin(), noteList.end(), text) == noteList.end()) noteList.push_back(text);
}

void ClearNotes() { noteList.clear(); }

std::vector<std::string> Notes() { return noteList; }

}  // namespace GFSWinds
