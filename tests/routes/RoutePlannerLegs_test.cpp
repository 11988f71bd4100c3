// The leg planner against the fake forecast service: the figures of each leg,
// the notes it collects, the wind it cannot fly in, and legs without length.

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/MagneticVariation.h"
#include "net/WebData.h"
#include "routes/RoutePlanner.h"
#include "support/ExtremeValues.h"
#include "support/GfsAnswers.h"
#include "support/ProgramRun.h"
#include "winds/WindsTest.h"

namespace {

// Every level with the same wind, so the altitude plays no part.
std::vector<GfsAnswers::Level> uniformWind(double direction, double speed) {
    // Starts from the standard level list and overwrites direction and speed on every level. A NaN
    // speed, as one test passes, reaches each level, so that column has no wind at any altitude.
    std::vector<GfsAnswers::Level> levels = GfsAnswers::StandardLevels();
    for (auto& level : levels) {
        level.direction = direction;
        level.speed = speed;
    }
    return levels;
}

// Loops that plan several routes clear GFSWinds::cachedPoints before each plan, so each case
// starts without the points the previous case fetched.
class RoutePlannerLegs : public WindsTest {
protected:
    // Plans the waypoints (latitude,longitude texts) with one answer item per
    // waypoint and prints the report as route show does; the plan stays in planned.
    std::string Plan(const std::vector<std::string>& waypoints, const std::vector<nlohmann::json>& items,
                     const std::string& speed, const std::string& depart = "", const std::string& burn = "") {
        // Each waypoint is split at its first comma, so "-23.55,-46.63" gives (-23.55, -46.63).
        // The positions tell Answer which waypoint each forecast item belongs to, one item per
        // waypoint in the same order.
        std::vector<std::pair<double, double>> positions;
        for (const std::string& waypoint : waypoints) {
            const std::size_t comma = waypoint.find(',');
            positions.emplace_back(std::stod(waypoint.substr(0, comma)), std::stod(waypoint.substr(comma + 1)));
        }
        // The items go to the fake service as one JSON array.
        Answer(positions, nlohmann::json(items).dump());
        ParsedCommand command;
        command.SetFlag("s", "speed", speed);
        // The altitude is fixed at 8000, the same altitude the variation checks below pass to
        // MagneticVariation::Declination.
        command.SetFlag("l", "altitude", "8000");
        // Departure and burn are set only when given; burn has no short flag name.
        if (!depart.empty()) command.SetFlag("t", "depart", depart);
        if (!burn.empty()) command.SetFlag("", "burn", burn);
        // Planning and printing run inside Printed, so everything either writes is captured.
        // PrintReport runs only when Plan returned a plan, so a refused route prints nothing but
        // its refusal. The notes passed in are the ones GFSWinds collected while planning.
        raw = Printed([&] {
            planned = RoutePlanner::Plan(waypoints, command);
            if (planned) RoutePlanner::PrintReport(*planned, command, GFSWinds::Notes());
        });
        // Tests match notes against this returned text. RowOf and the exact-line checks use raw
        // instead.
        return Unwrapped(raw);
    }
    // The row of the leg table of the last plan that starts with the leg number; "" when there is none.
    std::string RowOf(const std::string& leg) const {
        // Colors are stripped, and leading spaces are trimmed only for the match. The returned
        // line keeps them, which is why the expected rows begin with two spaces.
        for (const std::string& line : Strings::Lines(ConsoleOut::StripColors(raw)))
            if (Strings::Trim(line).starts_with(leg + " ")) return line;
        return "";
    }
    std::string raw;  // what the last plan printed, as printed
    std::optional<RoutePlanner::LegPlan> planned;  // the last plan; none after a refusal

    // Every item carries the same forecast time and the same count, so the waypoints differ only
    // in their levels.
    static nlohmann::json Item(const std::vector<GfsAnswers::Level>& levels) {
        return GfsAnswers::Item("2026-11-09T14:00", 24, levels);
    }
};

bool has(const std::string& printed, const std::string& text) { return printed.find(text) != std::string::npos; }

// The variation as the table writes it: whole degrees and the side, "9°E", "2°W", "0°".
std::string variationCell(double variation) {
    // The side is chosen on the rounded value, while the digits come from TextUtil::Masked. A
    // variation of 0.4 rounds to 0 and gets no side. A variation of -2.3 rounds to -2, so 2.3 is
    // masked and followed by W.
    const double whole = std::nearbyint(variation);
    if (whole > 0) return TextUtil::Masked(variation, "0") + "\u00B0E";
    if (whole < 0) return TextUtil::Masked(-variation, "0") + "\u00B0W";
    return "0\u00B0";
}

}  // namespace

// The leg runs one degree of longitude west along 35 degrees north, about 49.2 NM. A 45 kt
// headwind against 100 kt leaves 55 kt, which is the 55% the note quotes.
TEST_F(RoutePlannerLegs, NotesAHeadwindThatCutsTheGroundspeed) {
    const std::string printed = Plan({"35,-84", "35,-85"}, {Item(uniformWind(270, 45)), Item(uniformWind(270, 45))}, "100");
    EXPECT_TRUE(has(printed, "Note: Leg 1 (35,-84 to 35,-85): a strong headwind cuts the groundspeed to 55 kt, 55% of "
                             "the airspeed. Check fuel and alternates."))
        << printed;
    ASSERT_TRUE(planned) << printed;
    // The great circle leaves a little north of west, so the wind from 270 is all but on the nose.
    const RoutePlanner::Leg& leg = planned->Legs.at(0);
    EXPECT_NEAR(leg.Headwind, 45, 0.001);
    EXPECT_NEAR(leg.Groundspeed, 55, 0.001);
    // The row reads distance 49.2, course 270°, wind 270/45, HW 45, no correction, true heading
    // 270°, variation 6°W, magnetic heading 276° (true plus the west variation) and groundspeed
    // 55. The time is 49.2/55 h, about 53.7 min, shown as 0:54, followed by the ETA.
    EXPECT_EQ(RowOf("1"), "  1  35,-84  35,-85  49.2      270\u00B0   270/45  HW 45    0      270\u00B0  6\u00B0W     "
                          "276\u00B0  55  0:54  11-09 16:35Z  (time zone unknown)")
        << printed;
}

// The calm column is the middle waypoint, which is where leg 1 arrives and leg 2 starts. Both legs
// touch it, yet the note must appear once.
TEST_F(RoutePlannerLegs, AssumesCalmAirWhereThereIsNoForecast) {
    // The second column has no wind at any level: the service sent nulls.
    const std::string printed =
        Plan({"35,-84", "35,-85", "35,-86"},
             {Item(uniformWind(270, 20)), Item(uniformWind(270, std::nan(""))), Item(uniformWind(270, 20))}, "120");
    const std::string note = "Note: No forecast wind could be found at 35,-85; calm air is assumed there.";
    ASSERT_TRUE(has(printed, note)) << printed;
    // find equal to rfind, together with the assertion above, means the note appears exactly once.
    EXPECT_EQ(printed.find(note), printed.rfind(note)) << "the note is printed once";
    ASSERT_TRUE(planned) << printed;
    // The arrival wind of leg 1 is the missing forecast taken as zero, so the row shows "calm".
    EXPECT_EQ(planned->Legs.at(0).ArrivalEast, 0);
    EXPECT_EQ(planned->Legs.at(0).ArrivalNorth, 0);
    // Each leg is flown in the mean of calm air and 20 kt on the nose.
    EXPECT_NEAR(planned->Legs.at(0).Headwind, 10, 0.001);
    EXPECT_NEAR(planned->Legs.at(1).Headwind, 10, 0.001);
    // 120 kt minus the 10 kt mean headwind gives 110 kt. 49.2/110 h is about 26.8 min, shown as
    // 0:27.
    EXPECT_EQ(RowOf("1"), "  1  35,-84  35,-85  49.2      270\u00B0     calm  HW 10    0      270\u00B0  6\u00B0W     "
                          "276\u00B0  110  0:27  11-09 16:08Z  (time zone unknown)")
        << printed;
}

TEST_F(RoutePlannerLegs, EachLegIsFlownInTheMeanOfTheWindsAtItsEnds) {
    // Due south along a meridian at 120 kt: 60 kt from the east at the first two
    // points, 40 kt from the south at the last. The first leg holds 30 degrees
    // left into the whole easterly, the second into half of it with 20 kt on the nose.
    const std::string printed =
        Plan({"37,-84", "36,-84", "35,-84"},
             {Item(uniformWind(90, 60)), Item(uniformWind(90, 60)), Item(uniformWind(180, 40))}, "120", "", "10");
    ASSERT_TRUE(planned) << printed;
    struct Expected { double correction, groundspeed, headwind, windEast, windNorth; };
    // windEast and windNorth are the components of the arrival wind toward east and north, so a
    // wind from 090 at 60 kt gives (-60, 0). For leg 1, a crosswind of 60 at 120 kt needs
    // asin(0.5) = 30 degrees and leaves 120·cos 30° ≈ 103.9 kt. For leg 2, the mean wind (-30, 20)
    // gives asin(30/120) ≈ 14.5 degrees, and √13500 − 20 ≈ 96.2 kt.
    const Expected expected[] = {
        {-30, 60 * std::sqrt(3.0), 0, -60, 0},
        {-std::asin(0.25) * 180 / std::numbers::pi, std::sqrt(120.0 * 120 - 30 * 30) - 20, 20, 0, 40},
    };
    ASSERT_EQ(planned->Legs.size(), 2u);
    EXPECT_EQ(planned->Waypoints[0].Eta, planned->Departure);
    // The ETA is accumulated from departure and compared with DOUBLE_EQ, so each waypoint's Eta
    // must equal the departure plus the exact leg times summed in leg order.
    double eta = planned->Departure, distances = 0, times = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const RoutePlanner::Waypoint& from = planned->Waypoints[i];
        const RoutePlanner::Waypoint& to = planned->Waypoints[i + 1];
        const RoutePlanner::Leg& leg = planned->Legs[i];
        const Expected& e = expected[i];
        const double distance = GeoTools::DistanceNM(from.Latitude, from.Longitude, to.Latitude, to.Longitude);
        // The variation is taken at the leg's mid latitude on -84, because the leg follows that
        // meridian. It uses altitude 8000 and the time the leg starts.
        const double variation =
            MagneticVariation::Declination((from.Latitude + to.Latitude) / 2, -84, 8000, from.Eta);
        EXPECT_DOUBLE_EQ(leg.Distance, distance) << "leg " << i + 1;
        EXPECT_NEAR(leg.Course, 180, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.ArrivalEast, e.windEast, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.ArrivalNorth, e.windNorth, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.Headwind, e.headwind, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.Correction, e.correction, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.TrueHeading, 180 + e.correction, 1e-9) << "leg " << i + 1;
        EXPECT_DOUBLE_EQ(leg.Variation, variation) << "leg " << i + 1;
        // Magnetic heading is true heading minus variation, where east is positive. With 6°W, the
        // 150° true heading becomes 156°.
        EXPECT_NEAR(leg.MagneticHeading, 180 + e.correction - variation, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.Groundspeed, e.groundspeed, 1e-9) << "leg " << i + 1;
        EXPECT_NEAR(leg.Time, distance / e.groundspeed * 3600, 1e-6) << "leg " << i + 1;
        eta += leg.Time;
        times += leg.Time;
        distances += distance;
        EXPECT_DOUBLE_EQ(to.Eta, eta) << "leg " << i + 1;
    }
    EXPECT_DOUBLE_EQ(planned->TotalTime, times);
    EXPECT_DOUBLE_EQ(planned->TotalDistance, distances);
    // Leg 1 takes 60/103.9 h, about 34.6 min, and leg 2 takes 60/96.2 h, about 37.4 min. Their sum
    // gives the trip fuel below.
    EXPECT_EQ(RowOf("1"), "  1  37,-84  36,-84   60.0      180\u00B0   090/60      0  L 30      150\u00B0  "
                          "6\u00B0W     156\u00B0  104  0:35  11-09 16:16Z  (time zone unknown)")
        << printed;
    EXPECT_EQ(RowOf("2"), "  2  36,-84  35,-84   60.0      180\u00B0   180/40  HW 20  L 14      166\u00B0  "
                          "6\u00B0W     172\u00B0   96  0:37  11-09 16:53Z  (time zone unknown)")
        << printed;
    // 1 h 12 min at 10 gal/hr.
    EXPECT_TRUE(has(ConsoleOut::StripColors(raw), std::string("  Trip fuel:      12.0 gal") + ConsoleOut::LineEnd))
        << printed;
}

TEST_F(RoutePlannerLegs, NotesAModelOutsideItsYearsAndAForecastThatEnds) {
    // A 2030 departure is past the three-day horizon, past the forecast's end and past the
    // magnetic model's years, so one plan raises all three notes.
    const std::string printed =
        Plan({"35,-84", "35,-85"}, {Item(uniformWind(270, 10)), Item(uniformWind(270, 10))}, "120", "2030-01-02 1200Z");
    EXPECT_TRUE(has(printed, "Note: the departure time 01-02 12:00Z is more than three days ahead.")) << printed;
    const std::size_t ends = printed.find("Note: A time after the forecast ends (11-10 13:00Z)");
    const std::size_t model = printed.find(
        "Note: The magnetic model (WMM2025) is valid from 2025 to the end of 2029; variation and magnetic headings "
        "may be inaccurate.");
    ASSERT_NE(ends, std::string::npos) << printed;
    ASSERT_NE(model, std::string::npos) << printed;
    // The forecast's notes must precede the planner's own model note in the output.
    EXPECT_LT(ends, model) << "the forecast's own notes come first";
}

TEST_F(RoutePlannerLegs, NotesHighLatitudeNorthOrSouth) {
    struct Case { std::vector<std::string> waypoints; bool noted; };
    // The southern case is noted like the northern ones. A route that only reaches 70 degrees,
    // starting there and going south, is not noted, so touching 70 exactly is not enough.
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
    // The course is about east and the wind is from the north at 400 kt. That crosswind exceeds
    // the 300 kt airspeed, so no heading holds the course.
    const std::string printed =
        Plan({"35,-85", "35,-84"}, {Item(uniformWind(360, 400)), Item(uniformWind(360, 400))}, "300");
    EXPECT_TRUE(has(printed, "Leg 1 (35,-85 to 35,-84): the forecast wind is too strong for 300 kt to hold the "
                             "course. Try a higher speed or a different altitude."))
        << printed;
    // Because Plan refused, PrintReport never runs and no report line appears.
    EXPECT_FALSE(has(printed, "WARNING")) << "nothing of the report is printed";
}

TEST_F(RoutePlannerLegs, RefusesAGroundSpeedUnderAKnot) {
    // A headwind all but as strong as the airspeed: under a knot over the
    // ground, on the first leg or the second.
    struct Case { const char* speed; double headwind; const char* refusal; };
    // The cases leave about 0.5, 0.0001 and 0.0096 kt over the ground. Each is refused on leg 1,
    // even though a second leg follows.
    const Case cases[] = {
        {"120", 119.5, "Leg 1 (35,-84 to 35,-85): the forecast wind is too strong for 120 kt"},
        {"1", 0.9999, "Leg 1 (35,-84 to 35,-85): the forecast wind is too strong for 1 kt"},
        {"30", 29.9904, "Leg 1 (35,-84 to 35,-85): the forecast wind is too strong for 30 kt"},
    };
    for (const auto& c : cases) {
        GFSWinds::cachedPoints.clear();
        const std::string printed = Plan({"35,-84", "35,-85", "35,-86"},
                                         {Item(uniformWind(270, c.headwind)), Item(uniformWind(270, c.headwind)),
                                          Item(uniformWind(270, c.headwind))},
                                         c.speed);
        // The whole output is the single refusal line, so neither notes nor a report are printed.
        EXPECT_EQ(printed, std::string(c.refusal) + " to hold the course. Try a higher speed or a different altitude." +
                               ConsoleOut::LineEnd)
            << c.speed;
        EXPECT_FALSE(planned) << printed;
    }
}

// Leg 1 has no length, so its figures must stay finite: no time, groundspeed equal to the
// airspeed, and course shown as 000°.
TEST_F(RoutePlannerLegs, ALegBetweenEqualPointsTakesNoTime) {
    const std::string printed = Plan({"35,-84", "35,-84", "35,-85"},
                                     {Item(uniformWind(270, 10)), Item(uniformWind(270, 10)), Item(uniformWind(270, 10))},
                                     "120");
    ASSERT_TRUE(planned) << printed;
    const RoutePlanner::Leg& still = planned->Legs.at(0);
    EXPECT_EQ(still.Distance, 0);
    EXPECT_EQ(still.Time, 0);
    EXPECT_EQ(still.Groundspeed, 120);
    // Waypoint 2 is reached at departure, which is why the row's ETA 15:41Z is the departure time
    // seen in the other tests.
    EXPECT_EQ(planned->Waypoints[1].Eta, planned->Departure);
    EXPECT_EQ(RowOf("1"), "  1  35,-84  35,-84   0.0      000\u00B0   270/10      0    0      000\u00B0  6\u00B0W     "
                          "006\u00B0  120  0:00  11-09 15:41Z  (time zone unknown)")
        << printed;
}

TEST_F(RoutePlannerLegs, TheDepartureLineGivesItsLocalTimeInOneParenthesis) {
    const std::string saoPaulo = ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                      "/fixtures/timezone/timeapi_America-Sao_Paulo_2023-01-23.json");
    // The zone service's answer for the first place, where it has one.
    struct Case { const char* from; const char* to; const char* zoneAddress; const char* line; };
    // For São Paulo the fixture gives UTC-03:00, so 15:41Z shows as 12:41 local.
    const Case cases[] = {
        {"-23.55,-46.63", "-22.55,-46.63", "https://timeapi.io/api/TimeZone/coordinate?latitude=-23.55&longitude=-46.63",
         "  Departure:   -23.55,-46.63   11-09 15:41Z   (11-09 12:41 UTC-03:00)\n"},
        // Neither zone service knows the place: the text that says so keeps its own parentheses.
        {"35,-84", "36,-84", nullptr, "  Departure:   35,-84   11-09 15:41Z   (time zone unknown)\n"},
    };
    for (const Case& c : cases) {
        // Only the case with an address gets a route. Without one, the look-up for 35,-84 fails
        // and the line shows "(time zone unknown)" without a second pair of parentheses.
        if (c.zoneAddress != nullptr) services.Route(c.zoneAddress, {FakeServices::Reply(200, saoPaulo)});
        Plan({c.from, c.to}, {Item(uniformWind(270, 10)), Item(uniformWind(270, 10))}, "120");
        EXPECT_NE(ConsoleOut::StripColors(raw).find(c.line), std::string::npos) << c.from << "\n" << raw;
    }
}

TEST_F(RoutePlannerLegs, SaysOnceAmongTheNotesWhyLocalTimesAreUnknown) {
    const std::string saoPaulo = ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                      "/fixtures/timezone/timeapi_America-Sao_Paulo_2023-01-23.json");
    // The fakes' 404 may carry a detail after the status, so the note is matched up to it.
    const std::string note =
        "Note: The time zone could not be found. The time-zone service returned an error (HTTP 404)";
    struct Case { const char* name; std::vector<std::string> waypoints; bool zonesKnown; };
    const Case cases[] = {
        // Both zone services answer 404 for every place: the first waypoint's
        // look-up fails and the others are not asked in the same line.
        {"no zone found", {"35,-84", "35,-85", "35,-86"}, false},
        {"every zone found", {"-23.55,-46.63", "-22.55,-46.63", "-21.55,-46.63"}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset WebData connection state.
        WebData::ResetConnectionState();
        std::vector<nlohmann::json> items;
        for (const std::string& waypoint : c.waypoints) {
            items.push_back(Item(uniformWind(270, 10)));
            const std::size_t comma = waypoint.find(',');
            // The address repeats the waypoint's latitude and longitude text as typed, the same
            // form the departure test's address takes.
            if (c.zonesKnown)
                services.Route("https://timeapi.io/api/TimeZone/coordinate?latitude=" + waypoint.substr(0, comma) +
                                   "&longitude=" + waypoint.substr(comma + 1),
                               {FakeServices::Reply(200, saoPaulo)});
        }
        const std::string printed = Plan(c.waypoints, items, "120");
        ASSERT_TRUE(planned) << c.name << "\n" << printed;
        const std::size_t found = printed.find(note);
        EXPECT_EQ(found != std::string::npos, !c.zonesKnown) << c.name << "\n" << printed;
        // When the note is absent, find and rfind are both npos and the check holds. When it is
        // present, they are equal only for a single occurrence.
        EXPECT_EQ(found, printed.rfind(note)) << c.name << ": said once for the route\n" << printed;
    }
}

TEST_F(RoutePlannerLegs, ALegBetweenEqualPointsNeverFailsOnTheWind) {
    // The route a removal leaves of KTRI KCLT KTRI, in a wind across its north-south course.
    for (double speed : {150.0, 400.0}) {
        GFSWinds::cachedPoints.clear();
        // Both points are the same, so the leg has no course for the wind to cross. Even 400 kt
        // against a 120 kt airspeed must give no refusal, no correction and no crosswind note.
        const std::string printed =
            Plan({"36.48,-82.41", "36.48,-82.41"}, {Item(uniformWind(270, speed)), Item(uniformWind(270, speed))}, "120");
        EXPECT_FALSE(has(printed, "too strong")) << printed;
        ASSERT_TRUE(planned) << printed;
        const RoutePlanner::Leg& still = planned->Legs.at(0);
        EXPECT_EQ(still.Time, 0) << speed;
        EXPECT_EQ(still.Correction, 0) << speed;
        EXPECT_EQ(still.Groundspeed, 120) << speed;
        // The wind cell is written with the same mask, giving "270/150" or "270/400". The
        // variation here is 7°W, so the magnetic heading is 007°.
        EXPECT_EQ(RowOf("1"), "  1  36.48,-82.41  36.48,-82.41  0.0      000\u00B0  270/" +
                                  TextUtil::Masked(speed, "0") +
                                  "      0    0      000\u00B0  7\u00B0W     007\u00B0  120  0:00  11-09 15:41Z  "
                                  "11-09 10:41 EST")
            << printed;
        EXPECT_FALSE(has(printed, "crosswind")) << printed;
    }
}

TEST_F(RoutePlannerLegs, RefusesASpeedTooLowToArriveWithinAYear) {
    // At a knot in calm air: 10,200 NM along the equator takes some fourteen
    // months; 5,400 NM take seven, and the second leg ends beyond the year.
    struct Case { std::vector<std::string> waypoints; const char* leg; };
    const Case cases[] = {
        {{"0,0", "0,170"}, "Leg 1 (0,0 to 0,170)"},
        {{"0,0", "0,90", "0,180"}, "Leg 2 (0,90 to 0,180)"},
    };
    // The refusal names the leg whose end falls beyond the year. In the second case that is leg 2,
    // because leg 1 alone stays within the year.
    for (const auto& c : cases) {
        GFSWinds::cachedPoints.clear();
        // There is one calm item per waypoint, whatever the route's length.
        const std::vector<nlohmann::json> calm(c.waypoints.size(), Item(uniformWind(270, 0)));
        const std::string printed = Plan(c.waypoints, calm, "1");
        EXPECT_EQ(printed, std::string(c.leg) + ": the speed is too low to fly the leg within a year. Try a higher "
                                                "speed or a different altitude." + ConsoleOut::LineEnd)
            << c.leg;
        // ExtremeValues::AbsurdLine must find no line in the refusal.
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.leg;
    }
}

TEST_F(RoutePlannerLegs, TheSlowestSpeedIsPlannedWithSoundFigures) {
    // 1 kt flies the 49 NM leg in two days; the plan is printed with figures a clock can show.
    const std::string printed = Plan({"35,-84", "35,-85"}, {Item(uniformWind(270, 0)), Item(uniformWind(270, 0))}, "1");
    EXPECT_TRUE(has(printed, "WARNING")) << printed;
    ASSERT_TRUE(planned) << printed;
    EXPECT_EQ(planned->Legs.at(0).Groundspeed, 1);
    // At exactly 1 kt, the time in seconds is the distance in NM times 3600.
    EXPECT_DOUBLE_EQ(planned->Legs.at(0).Time, GeoTools::DistanceNM(35, -84, 35, -85) * 3600);
    // 49.2 h prints as 49:11. Adding that to 11-09 15:41Z crosses two dates and gives 11-11
    // 16:52Z.
    EXPECT_EQ(RowOf("1"), "  1  35,-84  35,-85  49.2      270\u00B0     calm      0    0      270\u00B0  6\u00B0W     "
                          "276\u00B0   1  49:11  11-11 16:52Z  (time zone unknown)")
        << printed;
    EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << printed;
}

TEST_F(RoutePlannerLegs, TheVariationOfALegAcrossTheDateLineIsTakenThere) {
    struct Case { std::vector<std::string> waypoints; double midLongitude; };
    // Each leg crosses longitude 180 the short way. For -170 and 175, the midpoint across the date
    // line is -177.5, whereas the plain mean of the longitudes would be 2.5.
    const Case cases[] = {
        {{"10,179", "10,-179"}, 180},
        {{"10,-179", "10,179"}, 180},
        {{"10,-170", "10,175"}, -177.5},
        {{"10,170", "10,-175"}, 177.5},
    };
    for (const auto& c : cases) {
        GFSWinds::cachedPoints.clear();
        const std::string printed =
            Plan(c.waypoints, {Item(uniformWind(270, 10)), Item(uniformWind(270, 10))}, "120");
        const double there = MagneticVariation::Declination(10, c.midLongitude, 8000, Now);
        // "greenwich" is the midpoint shifted by 180 degrees, which is the place the plain mean of
        // the longitudes would give.
        const double greenwich = MagneticVariation::Declination(10, c.midLongitude > 0 ? c.midLongitude - 180
                                                                                       : c.midLongitude + 180,
                                                                8000, Now);
        // If the two variations printed alike, the row could not show which place the planner
        // used.
        ASSERT_NE(variationCell(there), variationCell(greenwich)) << "the two places must differ to tell them apart";
        ASSERT_TRUE(planned) << printed;
        EXPECT_NEAR(planned->Legs.at(0).Variation, there, 1e-9) << c.waypoints[0];
        const std::string leg = RowOf("1");
        // The cell is matched with a space on each side, so for example 6°W cannot match inside
        // 16°W.
        EXPECT_TRUE(has(leg, " " + variationCell(there) + " ")) << c.waypoints[0] << ": " << printed;
    }
}
