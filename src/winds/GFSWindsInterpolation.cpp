#include <cmath>
#include <string>

#include "common/Angles.h"
#include "common/WholeNumber.h"
#include "console/TextUtil.h"
#include "prefs/TimeTools.h"
#include "winds/GFSWinds.h"

namespace GFSWinds {
namespace {

// A time this far outside the forecast hours still uses the nearest hour without a note.
constexpr double silentSeconds = 3600;

double between(double low, double high, double fraction) { return low + (high - low) * fraction; }

// The height of a level to the nearest hundred feet, "38,700 ft": an answer
// without its top levels tops out far under the 100 hPa level.
std::string heightText(double feet) {
    const std::int64_t hundreds = WholeNumber::Rounded(feet / 100).value_or(0);
    return TextUtil::WithCommas(std::to_string(hundreds * 100)) + " ft";
}

// The levels of one hour that bracket the altitude, among those whose part is
// usable and above the ground of the column; -1 where there is none.
struct Bracket {
    std::int64_t below = -1, above = -1;
};

Bracket bracketOf(const GFSPoint* column, std::int64_t hour, double altitude, const std::vector<bool>& usable) {
    Bracket levels;
    const std::int64_t n = column->LevelCount;
    for (std::int64_t level = 0; level < n; ++level) {
        const std::size_t cell = static_cast<std::size_t>(hour * n + level);
        // Levels at or under the ground of the column are model fill, not air to fly in.
        if (!usable[cell] || column->HeightFeet[cell] <= column->ElevationFeet) continue;
        if (altitude >= column->HeightFeet[cell]) levels.below = level;
        else if (levels.above < 0) levels.above = level;
    }
    return levels;
}

// The series of the column at the altitude within the bracket; NoValue without
// a level. An altitude beyond the levels takes the nearest one, with a note.
double valueIn(const GFSPoint* column, std::int64_t hour, double altitude, Bracket levels,
               const std::vector<double>& series) {
    const std::int64_t n = column->LevelCount;
    auto cell = [&](std::int64_t level) { return static_cast<std::size_t>(hour * n + level); };
    if (levels.below < 0 && levels.above < 0) return NoValue;
    if (levels.below < 0) {
        AddNote("The altitude is below the lowest forecast level above the ground there; the winds of that level are "
                "used.");
        return series[cell(levels.above)];
    }
    if (levels.above < 0) {
        AddNote("The altitude is above the highest forecast level (about " +
                heightText(column->HeightFeet[cell(levels.below)]) + "); the winds of that level are used.");
        return series[cell(levels.below)];
    }
    const double low = column->HeightFeet[cell(levels.below)], high = column->HeightFeet[cell(levels.above)];
    return between(series[cell(levels.below)], series[cell(levels.above)], (altitude - low) / (high - low));
}

// Between the values of two hours; the earlier alone when the later lacks the part.
double betweenHours(double earlier, double later, double fraction) {
    return std::isnan(later) ? earlier : between(earlier, later, fraction);
}

}  // namespace

bool ValuesInHour(const GFSPoint* column, std::int64_t hour, double altitude, double& east, double& north,
                  double& temperature) {
    // Component by component: interpolating direction and speed would turn a veering wind the short way wrong.
    const Bracket windLevels = bracketOf(column, hour, altitude, column->WindUsable);
    east = valueIn(column, hour, altitude, windLevels, column->East);
    north = valueIn(column, hour, altitude, windLevels, column->North);
    temperature = valueIn(column, hour, altitude, bracketOf(column, hour, altitude, column->TempUsable), column->TempC);
    return !std::isnan(east) || !std::isnan(temperature);
}

bool ValuesAt(const GFSPoint* column, double altitude, double time, double& east, double& north,
              double& temperature) {
    if (column == nullptr || column->Times.empty()) return false;
    const std::vector<double>& times = column->Times;
    std::int64_t earlier = 0, later = -1;
    double fraction = 0;
    const double first = times.front(), last = times.back();
    if (first >= time) {
        if (first - silentSeconds > time)
            AddNote("A time before the forecast starts (" + TimeTools::ZuluText(first) +
                    ") was asked for; the first hour is used.");
    } else if (time >= last) {
        earlier = static_cast<std::int64_t>(times.size()) - 1;
        if (time > last + silentSeconds)
            AddNote("A time after the forecast ends (" + TimeTools::ZuluText(last) +
                    ") was asked for; the last hour is used.");
    } else {
        for (std::size_t i = 0; i + 1 < times.size(); ++i)
            if (times[i] <= time && time < times[i + 1]) {
                earlier = static_cast<std::int64_t>(i);
                later = earlier + 1;
                fraction = (time - times[i]) / (times[i + 1] - times[i]);
                break;
            }
    }
    double e0 = 0, n0 = 0, t0 = 0;
    if (!ValuesInHour(column, earlier, altitude, e0, n0, t0)) return false;
    double e1 = NoValue, n1 = NoValue, t1 = NoValue;
    if (later >= 0) ValuesInHour(column, later, altitude, e1, n1, t1);
    east = betweenHours(e0, e1, fraction);
    north = betweenHours(n0, n1, fraction);
    temperature = betweenHours(t0, t1, fraction);
    return true;
}

bool WindAt(double lat, double lon, double altitude, double time, const std::string&, double& east, double& north) {
    std::shared_ptr<const GFSPoint> column = PointFor(lat, lon);
    if (!column) return false;
    double temperature = 0;
    return ValuesAt(column.get(), altitude, time, east, north, temperature) && !std::isnan(east);
}

double DirectionFrom(double east, double north) {
    if (std::fabs(east) < 0.000001 && std::fabs(north) < 0.000001) return 0;
    // The wind is named for where it comes from: the reverse of the way the air moves.
    double degrees = Angles::Degrees(std::atan2(-east, -north));
    if (degrees < 0) degrees += 360;
    if (degrees >= 360) degrees -= 360;
    return degrees;
}

}  // namespace GFSWinds
