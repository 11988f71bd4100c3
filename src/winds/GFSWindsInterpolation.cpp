#include <cmath>

#include "common/Angles.h"
#include "prefs/TimeTools.h"
#include "winds/GFSWinds.h"

namespace GFSWinds {
namespace {

// A time this far outside the forecast hours still uses the nearest hour without a note.
constexpr double silentSeconds = 3600;

double between(double low, double high, double fraction) { return low + (high - low) * fraction; }

}  // namespace

bool ValuesInHour(const GFSPoint* column, std::int64_t hour, double altitude, double& east, double& north,
                  double& temperature) {
    const std::int64_t n = column->LevelCount;
    std::int64_t below = -1, above = -1;
    for (std::int64_t level = 0; level < n; ++level) {
        const std::size_t cell = static_cast<std::size_t>(hour * n + level);
        // Levels at or under the ground of the column are model fill, not air to fly in.
        if (!column->Usable[cell] || column->HeightFeet[cell] <= column->ElevationFeet) continue;
        if (altitude >= column->HeightFeet[cell]) below = level;
        else if (above < 0) above = level;
    }
    if (below < 0 && above < 0) return false;
    auto give = [&](std::int64_t level) {
        const std::size_t cell = static_cast<std::size_t>(hour * n + level);
        east = column->East[cell];
        north = column->North[cell];
        temperature = column->TempC[cell];
    };
    if (below < 0) {
        AddNote("The altitude is below the lowest forecast level above the ground there; the winds of that level are "
                "used.");
        give(above);
        return true;
    }
    if (above < 0) {
        AddNote("The altitude is above the highest forecast level (about 53,000 ft); the winds of that level are used.");
        give(below);
        return true;
    }
    const std::size_t low = static_cast<std::size_t>(hour * n + below);
    const std::size_t high = static_cast<std::size_t>(hour * n + above);
    const double fraction = (altitude - column->HeightFeet[low]) / (column->HeightFeet[high] - column->HeightFeet[low]);
    // Component by component: interpolating direction and speed would turn a veering wind the short way wrong.
    east = between(column->East[low], column->East[high], fraction);
    north = between(column->North[low], column->North[high], fraction);
    temperature = between(column->TempC[low], column->TempC[high], fraction);
    return true;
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
    double e1 = 0, n1 = 0, t1 = 0;
    if (later >= 0 && ValuesInHour(column, later, altitude, e1, n1, t1)) {
        east = between(e0, e1, fraction);
        north = between(n0, n1, fraction);
        temperature = between(t0, t1, fraction);
    } else {
        east = e0;
        north = n0;
        temperature = t0;
    }
    return true;
}

bool WindAt(double lat, double lon, double altitude, double time, const std::string&, double& east, double& north) {
    std::shared_ptr<const GFSPoint> column = PointFor(lat, lon);
    if (!column) return false;
    double temperature = 0;
    return ValuesAt(column.get(), altitude, time, east, north, temperature);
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
