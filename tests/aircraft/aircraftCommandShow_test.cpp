/*
 * Checks how one aircraft profile is printed. ShowOne output is captured for hand-built records,
 * and figures drawn from several fields (endurance, range, time to climb, the ceiling note) appear
 * only when their inputs allow. HoursMinutes is tested alone for rounding and for values no clock
 * can show. Rows written to the table with absurd values must print as not set. The last test
 * sends show lines straight to InterpretAircraftCommand.
 */
#include "aircraft/aircraftCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/AircraftTestSupport.h"
#include "aircraft/aircraftCommandParts.h"
#include "command/CommandParser.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "support/ExtremeValues.h"

namespace {

std::string shown(const AircraftRecord& record) {
    ConsoleOut::BeginCapture(true);
    aircraftCommand::ShowOne(record);
    return ConsoleOut::EndCapture();
}

// Needs the text to be followed by a line break, so a line cut short does not match, though it can
// still match the end of a longer line.
bool has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

// The seconds in these times let the footer check show that times are printed only to the minute.
AircraftRecord named(const char* name) {
    AircraftRecord r;
    r.Name = name;
    r.Created = "2026-10-30 13:36:05";
    r.Modified = "2026-10-31 08:00:59";
    return r;
}

}  // namespace

// Every unset field reads not set; an unset reserve also states the 45 minutes used in its place.
TEST(AircraftDisplay, AProfileWithOnlyANameShowsWhatIsNotSet) {
    EXPECT_EQ(shown(named("cub")),
              "AIRCRAFT CUB\n"
              "  Type:                not set\n"
              "  Cruise speed (TAS):  not set\n"
              "  Cruise altitude:     not set\n"
              "  Rate of climb:       not set\n"
              "  Service ceiling:     not set\n"
              "  Fuel burn:           not set\n"
              "  Usable fuel:         not set\n"
              "  Reserve:             not set (45 min is used)\n"
              "  Taxi / start fuel:   not set\n"
              "  Saved 2026-10-30 13:36, last changed 2026-10-31 08:00 (local time).\n"
              "\n");
}

TEST(AircraftDisplay, DerivedLinesNeedTheirValues) {
    struct Case {
        const char* what;
        double speed, burn, fuel, reserve, taxi, altitude, climb, ceiling;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Absent lines are matched by label prefix alone, so any value after the label fails the
    // check.
    const std::string endurance = "  Endurance:           ";
    const std::string range = "  Range with reserve:  ";
    const std::string climb = "  Time to climb:       ";
    const std::string ceilingNote = "  Note: the cruise altitude is above the service ceiling.";
    // Worked figures: 53 gal at 9 gph lasts 353.33 min, shown 5:53. 30 gal at 60 gph is 30 min,
    // under the 45 min reserve, so range is 0 rather than negative. With a 30 min reserve, 323.33
    // min at 120 kt is 646.7 nm, shown 647. 69.22 gal at 10 gph is 415.32 min, less 45 is 370.32
    // min, at 200 kt 1234.4 nm. 5960 ft at 100 ft/min is 59.6 min, shown 1:00. The ceiling note
    // needs a set ceiling that the altitude strictly exceeds.
    const Case cases[] = {
        {"burn without fuel", 120, 9, 0, 0, 0, 0, 0, 0, {}, {endurance, range}},
        {"fuel without burn", 120, 0, 53, 0, 0, 0, 0, 0, {}, {endurance, range}},
        {"no speed", 0, 9, 53, 45, 0, 0, 0, 0,
         {endurance + "5:53 at cruise burn, with full tanks and after taxi fuel"}, {range}},
        {"taxi above fuel", 120, 9, 53, 45, 60, 0, 0, 0,
         {endurance + "0:00 at cruise burn, with full tanks and after taxi fuel",
          range + "0 nm in still air (full tanks, 45 min reserve)"}, {}},
        {"endurance below reserve", 120, 60, 30, 45, 0, 0, 0, 0,
         {endurance + "0:30 at cruise burn, with full tanks and after taxi fuel",
          range + "0 nm in still air (full tanks, 45 min reserve)"}, {}},
        {"reserve of 30", 120, 9, 53, 30, 0, 0, 0, 0,
         {"  Reserve:             30 min at cruise burn", range + "647 nm in still air (full tanks, 30 min reserve)"},
         {}},
        {"climb without altitude", 0, 0, 0, 0, 0, 0, 700, 0, {}, {climb}},
        {"altitude without climb", 0, 0, 0, 0, 0, 8000, 0, 0, {}, {climb}},
        {"an hour to climb", 0, 0, 0, 0, 0, 5960, 100, 0,
         {climb + "1:00 to the cruise altitude, at a constant rate"}, {}},
        {"above the ceiling", 0, 0, 0, 0, 0, 12000, 0, 11000, {ceilingNote}, {}},
        {"at the ceiling", 0, 0, 0, 0, 0, 11000, 0, 11000, {}, {ceilingNote}},
        {"no ceiling", 0, 0, 0, 0, 0, 12000, 0, 0, {}, {ceilingNote}},
        {"rounded values", 120.4, 9, 0, 0, 0, 8000, 0, 0,
         {"  Cruise speed (TAS):  120 kt", "  Fuel burn:           9.0 gal/hr", "  Cruise altitude:     8,000 ft"}, {}},
        {"a long range", 200, 10, 69.22, 45, 0, 0, 0, 0,  // 1,234.4 nm
         {range + "1,234 nm in still air (full tanks, 45 min reserve)"}, {}},
    };
    for (const auto& c : cases) {
        AircraftRecord r = named("n1");
        r.Speed = c.speed, r.Burn = c.burn, r.Fuel = c.fuel, r.Reserve = c.reserve, r.Taxi = c.taxi;
        r.Altitude = c.altitude, r.Climb = c.climb, r.Ceiling = c.ceiling;
        const std::string text = shown(r);
        for (const auto& line : c.present) EXPECT_TRUE(has(text, line)) << c.what << ": " << line << "\n" << text;
        for (const auto& start : c.absent) EXPECT_EQ(text.find(start), std::string::npos) << c.what << "\n" << text;
    }
}

TEST(AircraftDisplay, NotesTheCeilingNoteAndTheExplanation) {
    AircraftRecord r = Skyhawk();
    r.Created = r.Modified = "2026-10-30 13:36:05";
    r.Ceiling = 7000;
    // A 120-character note is expected whole on one line, not wrapped.
    r.Notes = std::string(120, 'x');
    std::string text;
    {
        // The closing explanation lines are expected only while this flag is set.
        ScopedValue explaining(RunFlags::Explaining, true);
        text = shown(r);
    }
    const std::string tail =
        "  Time to climb:       0:11 to the cruise altitude, at a constant rate\n"
        "  Notes:              " + std::string(120, 'x') + "\n"
        "  Note: the cruise altitude is above the service ceiling.\n"
        "  Saved 2026-10-30 13:36, last changed 2026-10-30 13:36 (local time).\n"
        "  Use it with: fuel --aircraft n172sp ...   route show NAME --aircraft n172sp\n"
        "  These are numbers you entered. Check them against the aircraft's flight manual; results are\n"
        "  estimates only.\n"
        "\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // The profile must open with the name and the default marker.
    EXPECT_EQ(text.rfind("AIRCRAFT N172SP  (default)\n", 0), 0u);
}

// Values the option readers would refuse are written straight into the table. Show must then print
// the field as not set and contain no line ExtremeValues::AbsurdLine reports, and list is checked
// the same way. A new database per case keeps each change on its own.
TEST(AircraftDisplay, ARowEditedOutsideTheProgramShowsNoFigureWorkedFromIt) {
    struct Case { const char* change; const char* notSet; };
    const Case cases[] = {
        {"burn = 1e-300", "  Fuel burn:           not set"},
        {"burn = 'nan'", "  Fuel burn:           not set"},
        {"burn = 9e999", "  Fuel burn:           not set"},
        {"fuel = 1e300", "  Usable fuel:         not set"},
        {"speed = 0", "  Cruise speed (TAS):  not set"},
        {"speed = 1e300", "  Cruise speed (TAS):  not set"},
        {"climb = 1e-300", "  Rate of climb:       not set"},
        {"altitude = 3e15", "  Cruise altitude:     not set"},
    };
    for (const auto& c : cases) {
        AircraftDatabase db;
        db.Save(Skyhawk());
        db.Connection().Exec(std::string("UPDATE Aircraft SET ") + c.change);
        const std::string shown = db.Run("aircraft show n172sp");
        EXPECT_NE(shown.find(std::string(c.notSet) + ConsoleOut::LineEnd), std::string::npos) << c.change << ":\n" << shown;
        EXPECT_EQ(ExtremeValues::AbsurdLine(shown), "") << c.change;
        EXPECT_EQ(ExtremeValues::AbsurdLine(db.Run("aircraft list")), "") << c.change;
    }
}

TEST(AircraftDisplay, MinutesNoClockCanShowAreUnknown) {
    // Huge, negative, infinite and NaN minutes all give 'unknown' rather than a clock text.
    for (double minutes : {1e300, -1e300, 6e20, HUGE_VAL, std::nan("")})
        EXPECT_EQ(aircraftCommand::HoursMinutes(minutes), "unknown") << minutes;
}

TEST(AircraftDisplay, HoursAndMinutes) {
    struct Case { double minutes; const char* text; };
    const Case cases[] = {
        {353.33, "5:53"}, {11.43, "0:11"}, {291.43, "4:51"}, {0, "0:00"}, {1500, "25:00"},
        {59.6, "1:00"},   {59.4, "0:59"},  {0.5, "0:01"},    {605, "10:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(aircraftCommand::HoursMinutes(c.minutes), c.text) << c.minutes;
}

// Calls the dispatcher directly and checks only the start of what the fixture printed. Names match
// regardless of case and surrounding spaces but never as a prefix, so N5 does not find N55.
TEST(AircraftDisplay, ShowFindsTheNameInAnyCase) {
    AircraftDatabase db;
    db.Save(Baron());
    struct Case { const char* line; std::string start; };
    const Case cases[] = {
        {"aircraft show N55", "AIRCRAFT N55\n"},
        {"aircraft view n55", "AIRCRAFT N55\n"},
        {"aircraft display \" n55 \"", "AIRCRAFT N55\n"},
        {"aircraft show", "Usage: aircraft show NAME\n"},
        {"aircraft show N5", "No aircraft named 'N5'. Saved aircraft: N55.\n"},
        {"aircraft show n55 extra", "Unexpected text 'extra'."},
    };
    for (const auto& c : cases) {
        ParsedCommand command = CommandParser::Parse(c.line);
        aircraftCommand::InterpretAircraftCommand(command);
        EXPECT_EQ(db.Printed().rfind(c.start, 0), 0u) << c.line;
    }
}
