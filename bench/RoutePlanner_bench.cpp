// Planning a route leg by leg with winds aloft, from forecast columns already in
// the cache, as `route show NAME --speed KT --altitude FT` does after its one
// forecast request.
//   PlanFiftyLegsFromCachedColumns: 51 waypoints, every leg solved with up to
//     eight wind look-ups, the report written into a silent capture; at most 5 ms.
//   PrintFiftyStillAirLegs: the same route as the plain leg table of `route show
//     NAME` without planning options; the baseline the planner is compared with.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "geo/distanceCommand.h"
#include "prefs/TimeTools.h"
#include "geo/TimeZoneLookup.h"
#include "routes/RoutePlanner.h"
#include "winds/GFSPoint.h"
#include "winds/GFSWinds.h"

namespace {

constexpr int legCount = 50;

// The waypoints: latitude,longitude pairs 20 NM or so apart, eastward across Tennessee.
std::vector<std::string> waypoints() {
    std::vector<std::string> points;
    for (int i = 0; i <= legCount; ++i)
        points.push_back("35.5," + Strings::PlainNumber(-90 + 0.4 * i));
    return points;
}

// A forecast column of 25 hours around now: a westerly wind growing with height.
std::shared_ptr<const GFSPoint> column(double lat, double lon, double now) {
    auto point = std::make_shared<GFSPoint>();
    point->Lat = lat;
    point->Lon = lon;
    point->FetchedAt = now;
    point->LevelCount = 14;
    const double heights[14] = {360, 1770, 3250, 4790, 6500, 10000, 13800, 18300, 23600, 30100, 34000, 38700, 44700, 53100};
    for (int hour = -1; hour < 24; ++hour) {
        point->Times.push_back(std::floor(now / 3600) * 3600 + hour * 3600.0);
        for (int level = 0; level < 14; ++level) {
            point->East.push_back(5 + level * 3 + hour * 0.2);
            point->North.push_back(-2 - level * 0.5);
            point->TempC.push_back(15 - level * 5);
            point->HeightFeet.push_back(heights[level]);
            point->WindUsable.push_back(true);
            point->TempUsable.push_back(true);
        }
    }
    return point;
}

// The time zones and forecast columns of the waypoints, as a first planning run leaves them.
void prepare(const std::vector<std::string>& points) {
    static std::unique_ptr<FakeServices::Server> services = [] {
        auto started = std::make_unique<FakeServices::Server>("");
        setenv("QUILLWING_SERVICE_ROOT", started->Root().c_str(), 1);
        return started;
    }();
    const double now = TimeTools::NowUnix();
    for (const std::string& point : points) {
        const double lat = 35.5;
        const double lon = std::stod(point.substr(point.find(',') + 1));
        services->Route("https://timeapi.io/api/TimeZone/coordinate?latitude=" + Strings::PlainNumber(lat) +
                            "&longitude=" + Strings::PlainNumber(lon),
                        {FakeServices::Reply(200, "{\"timeZone\":\"America/Chicago\"}")});
        TimeZoneLookup::ZoneFor(lat, lon);
        GFSWinds::cachedPoints[GFSWinds::KeyFor(lat, lon)] = column(lat, lon, now);
    }
}

void PlanFiftyLegsFromCachedColumns(benchmark::State& state) {
    const std::vector<std::string> points = waypoints();
    prepare(points);
    ParsedCommand command;
    command.SetFlag("s", "speed", "120");
    command.SetFlag("l", "altitude", "8000");
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        const bool planned = RoutePlanner::Show("bench", points, command);
        benchmark::DoNotOptimize(ConsoleOut::EndCapture());
        if (!planned) state.SkipWithError("the route was not planned");
    }
}
BENCHMARK(PlanFiftyLegsFromCachedColumns)->Unit(benchmark::kMillisecond);

void PrintFiftyStillAirLegs(benchmark::State& state) {
    const std::vector<std::string> points = waypoints();
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        distanceCommand::PrintLegs(points, 0);
        benchmark::DoNotOptimize(ConsoleOut::EndCapture());
    }
}
BENCHMARK(PrintFiftyStillAirLegs)->Unit(benchmark::kMillisecond);

}  // namespace
