// The leg planner against the fake forecast service: the notes it collects,
// the wind it cannot fly in, and legs without length.

#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "routes/RoutePlanner.h"
#include "support/GfsAnswers.h"
#include "winds/WindsTest.h"

namespace {

// Every level with the same wind, so the altitude plays no part.
std::vector<GfsAnswers::Level> uniformWind(double direction, double speed) {
    std::vector<GfsAnswers::Level> levels = GfsAnswers::StandardLevels();
    for (auto& level : levels) {
        level.direction = direction;
        level.speed = speed;
    }
    return levels;
}

class RoutePlannerLegs : public WindsTest {
protected:
    // Plans the waypoints (latitude,longitude texts) with one answer item per waypoint.
    std::string Plan(const std::vector<std::string>& waypoints, const std::vector<nlohmann::json>& items,
                     const std::string& speed, const std::string& depart = "") {
        std::vector<std::pair<double, double>> positions;
        for (const std::string& waypoint : waypoints) {
            const std::size_t comma = waypoint.find(',');
            positions.emplace_back(std::stod(waypoint.substr(0, comma)), std::stod(waypoint.substr(comma + 1)));
        }
        Answer(positions, nlohmann::json(items).dump());
        ParsedCommand command;
        command.SetFlag("s", "speed", speed);
        command.SetFlag("l", "altitude", "8000");
        if (!depart.empty()) command.SetFlag("t", "depart", depart);
        return Unwrapped(Printed([&] { RoutePlanner::Show("test", waypoints, command); }));
    }
    static nlohmann::json Item(const std::vector<GfsAnswers::Level>& levels) {
        return GfsAnswers::Item("2026-11-09T14:00", 24, levels);
    }
};

bool has(const std::string& printed, const std::string& text) { return printed.find(text) != std::string::npos; }

}  // namespace

TEST_F(RoutePlannerLegs, NotesAHeadwindThatCutsTheGroundspeed) {
    const std::string printed = Plan({"35,-84", "35,-85"}, {Item(uniformWind(270, 45)), Item(uniformWind(270, 45))}, "100");
    EXPECT_TRUE(has(printed, "Note: Leg 1 (35,-84 to 35,-85): a strong headwind cuts the groundspeed to 55 kt, 55% of "
                             "the airspeed. Check fuel and alternates."))
        << printed;
    EXPECT_TRUE(has(printed, "HW 45")) << printed;
}

TEST_F(RoutePlannerLegs, AssumesCalmAirWhereThereIsNoForecast) {
    // Every level of the second column lies under its ground, so no level can be used there.
    const std::string printed =
        Plan({"35,-84", "35,-85", "35,-86"},
             {Item(uniformWind(270, 20)), GfsAnswers::Item("2026-11-09T14:00", 24, uniformWind(270, 20), 20000),
              Item(uniformWind(270, 20))},
             "120");
    const std::string note = "Note: No forecast wind could be found at 35,-85; calm air is assumed there.";
    ASSERT_TRUE(has(printed, note)) << printed;
    EXPECT_EQ(printed.find(note), printed.rfind(note)) << "the note is printed once";
    EXPECT_TRUE(has(printed, "calm")) << printed;
}

TEST_F(RoutePlannerLegs, NotesAModelOutsideItsYearsAndAForecastThatEnds) {
    const std::string printed =
        Plan({"35,-84", "35,-85"}, {Item(uniformWind(270, 10)), Item(uniformWind(270, 10))}, "120", "2030-01-02 1200Z");
    EXPECT_TRUE(has(printed, "Note: the departure time 01-02 12:00Z is more than three days ahead.")) << printed;
    const std::size_t ends = printed.find("Note: A time after the forecast ends (11-10 13:00Z)");
    const std::size_t model = printed.find(
        "Note: The magnetic model (WMM2025) is valid from 2025 to the end of 2029; variation and magnetic headings "
        "may be inaccurate.");
    ASSERT_NE(ends, std::string::npos) << printed;
    ASSERT_NE(model, std::string::npos) << printed;
    EXPECT_LT(ends, model) << "the forecast's own notes come first";
}

TEST_F(RoutePlannerLegs, NotesHighLatitudeNorthOrSouth) {
    struct Case { std::vector<std::string> waypoints; bool noted; };
    const Case cases[] = {
        {{"-70.5,10", "-70.4,12"}, true},
        {{"69,10", "70.5,12"}, true},
        {{"70,10", "69,12"}, false},
    };
    const std::string note = "Note: The route goes north of 70 degrees latitude, where the magnetic variation is "
                             "unreliable and the magnetic headings should not be trusted.";
    for (const auto& c : cases) {
        GFSWinds::cachedPoints.clear();
        const std::string printed = Plan(c.waypoints, {Item(uniformWind(270, 10)), Item(uniformWind(270, 10))}, "120");
        EXPECT_EQ(has(printed, note), c.noted) << c.waypoints[0] << printed;
    }
}

TEST_F(RoutePlannerLegs, RefusesAWindTheAirspeedCannotHold) {
    const std::string printed =
        Plan({"35,-85", "35,-84"}, {Item(uniformWind(360, 1300)), Item(uniformWind(360, 1300))}, "1200");
    EXPECT_TRUE(has(printed, "Leg 1 (35,-85 to 35,-84): the forecast wind is too strong for 1,200 kt to hold the "
                             "course. Try a higher speed or a different altitude."))
        << printed;
    EXPECT_FALSE(has(printed, "WARNING")) << "nothing of the report is printed";
}

TEST_F(RoutePlannerLegs, ALegBetweenEqualPointsTakesNoTime) {
    const std::string printed = Plan({"35,-84", "35,-84", "35,-85"},
                                     {Item(uniformWind(270, 10)), Item(uniformWind(270, 10)), Item(uniformWind(270, 10))},
                                     "120");
    EXPECT_TRUE(has(printed, "0.0")) << printed;
    EXPECT_TRUE(has(printed, "0:00  11-09 15:41Z")) << printed;
}
