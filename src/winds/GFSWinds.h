#pragma once
// GFSWinds: winds and temperatures aloft from the GFS model. Forecast columns
// for any set of positions come in one request to the forecast service (one
// for each hundred places, when there are more), are cached per position (to
// a thousandth of a degree) for half an hour, and are interpolated in height
// and time; notes about values held at the edge of a column collect in one
// list for the caller to print.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prefs/ValueRanges.h"
#include "winds/GFSPoint.h"

namespace GFSWinds {

// The columns read so far, by KeyFor of the asked-for position; kept for the run.
inline std::map<std::string, std::shared_ptr<const GFSPoint>> cachedPoints;
// The name of the forecast service, as the footnotes credit it.
inline constexpr const char* ServiceName = "Open-Meteo";
// What the air between the ground and about 53,000 ft can hold: a forecast
// value outside these bounds is no forecast and counts as missing. (The
// coldest also keeps every temperature within the group's two digits.)
inline constexpr ValueRanges::Range WindSpeedKnots{0, 500};
inline constexpr ValueRanges::Range TemperatureC{-99, 70};

// Makes sure every position has a column fetched less than 1800 s ago, asking
// for all missing or stale ones at once (but those asked for in vain earlier
// in the line); false after the fetch said why.
bool Load(const std::vector<double>& latitudes, const std::vector<double>& longitudes);
// The cached column of the position, whatever its age; one fetch when none is
// cached, unless the position was asked for in vain earlier in the line.
std::shared_ptr<const GFSPoint> PointFor(double lat, double lon);
// The cache key of a position: thousandths of a degree, "457|-891".
std::string KeyFor(double lat, double lon);
// Forgets which places a command line asked for in vain (each is asked for
// once a line): after a fault, and before each test.
void ForgetMissedPlaces();

// The wind (kt) and temperature (C) of the column at the altitude (ft) and time
// (Unix s), each from the levels where it is usable; a part the column lacks
// there is NoValue, and false means it lacks both. May add notes.
bool ValuesAt(const GFSPoint* column, double altitude, double time, double& east, double& north,
              double& temperature);
// The same within one forecast hour of the column.
bool ValuesInHour(const GFSPoint* column, std::int64_t hour, double altitude, double& east, double& north,
                  double& temperature);
// What stands for a part of the forecast the column lacks: no number, which no range holds.
inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// The wind at a position, altitude and time, fetching the column if it is not
// cached; false when there is no forecast. The name plays no part.
bool WindAt(double lat, double lon, double altitude, double time, const std::string& name, double& east,
            double& north);
// The direction a wind blows from, 0 to under 360 degrees; 0 for calm.
double DirectionFrom(double east, double north);
// The winds-aloft group of a table cell: "9900", "3121+07", "323040". A wind
// or temperature outside those bounds is left out (a temperature then keeps its
// sign, "-40"); "" (an empty cell) when nothing is left.
std::string GroupText(double speed, double direction, double temperature, double altitude);

// Adds a note unless the list holds it already.
void AddNote(const std::string& text);
// Empties the note list.
void ClearNotes();
// A copy of the notes, in the order first added.
std::vector<std::string> Notes();

// Fetches the columns of the positions, a hundred places a request, and
// caches them once every answer has been read; false after printing why.
// Ctrl+C raises CancelledException.
bool FetchPoints(const std::vector<double>& latitudes, const std::vector<double>& longitudes);
// The body of a 200 answer; otherwise "" and a one-sentence error. Prints nothing.
std::string HttpGet(const std::string& url, std::string& error);
// A series of the object as numbers, null as -9999; ends at an element that is no number.
std::vector<double> NumberArray(const nlohmann::json& object, const std::string& name);
// The pressure levels in hPa, lowest level (1000) first.
std::vector<std::int64_t> Levels();
// Looks at the console once: true when Ctrl+C asks to stop the transfer.
bool StopRequested();

}  // namespace GFSWinds
