#include <algorithm>
#include <cmath>

#include "common/WholeNumber.h"
#include "prefs/TimeTools.h"
#include "winds/GFSWinds.h"

namespace GFSWinds {
namespace {

// A column is asked for again once it is this old.
constexpr double freshSeconds = 1800;

// The notes of the current command line; a line that stopped early leaves none for the next.
std::vector<std::string> noteList;

// Thousandths of a degree as digits; a position off the globe keys as "?".
std::string thousandths(double degrees) {
    const auto whole = WholeNumber::Rounded(degrees * 1000);
    return whole ? std::to_string(*whole) : "?";
}

bool cachedAndFresh(double lat, double lon) {
    auto found = cachedPoints.find(KeyFor(lat, lon));
    return found != cachedPoints.end() && TimeTools::NowUnix() - found->second->FetchedAt < freshSeconds;
}

}  // namespace

std::string KeyFor(double lat, double lon) {
    return thousandths(lat) + "|" + thousandths(lon);
}

bool Load(const std::vector<double>& latitudes, const std::vector<double>& longitudes) {
    std::vector<double> fetchLatitudes, fetchLongitudes;
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        if (cachedAndFresh(latitudes[i], longitudes[i])) continue;
        fetchLatitudes.push_back(latitudes[i]);
        fetchLongitudes.push_back(longitudes[i]);
    }
    return FetchPoints(fetchLatitudes, fetchLongitudes);
}

std::shared_ptr<const GFSPoint> PointFor(double lat, double lon) {
    const std::string key = KeyFor(lat, lon);
    if (!cachedPoints.contains(key) && !FetchPoints({lat}, {lon})) return nullptr;
    auto found = cachedPoints.find(key);
    return found == cachedPoints.end() ? nullptr : found->second;
}

void AddNote(const std::string& text) {
    if (std::find(noteList.begin(), noteList.end(), text) == noteList.end()) noteList.push_back(text);
}

void ClearNotes() { noteList.clear(); }

std::vector<std::string> Notes() { return noteList; }

}  // namespace GFSWinds
