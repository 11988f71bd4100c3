/*
 * Tests AircraftStore::ApplyTo, which fills options of a parsed command from a saved aircraft. The
 * aircraft is the one named by --aircraft, or else the default aircraft when a trigger option is
 * missing. The apply helper parses a line, calls ApplyTo with a fill list and a trigger list, and
 * gathers the result, the text printed, the aircraft name handed back, and the command's flags and
 * flag order. Filled options are appended in fill-list order after the typed ones and followed by
 * aircraftname, typed values stay as they are, and unknown names are refused.
 */
#include "aircraft/AircraftStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircraft/AircraftTestSupport.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"

namespace {

// Fill lists name the options an aircraft may supply. Trigger lists name those whose absence makes
// the default aircraft be consulted.
const std::vector<std::string> fuelFill{"speed", "burn", "reserve", "taxi", "capacity"};
const std::vector<std::string> fuelTrigger{"speed", "burn"};
const std::vector<std::string> routeFill{"speed", "altitude", "burn", "reserve", "taxi", "capacity", "ceiling"};
const std::vector<std::string> routeTrigger{"speed", "altitude"};

struct Applied {
    bool result = false;
    std::string printed;
    std::string aircraft;  // the name handed back, "" for none
    std::map<std::string, std::string> flags;
    std::vector<std::string> order;
};

// The database is used only to read what was printed; ApplyTo is given no database argument.
Applied apply(AircraftDatabase& db, const std::string& line, const std::vector<std::string>& fill,
              const std::vector<std::string>& trigger) {
    ParsedCommand command = CommandParser::Parse(line);
    EXPECT_TRUE(command.Errors.empty()) << line;
    // Starts engaged with an empty record, so an empty Name afterwards reads as no aircraft, just
    // as a reset optional does.
    std::optional<AircraftRecord> aircraft = AircraftRecord{};
    Applied out;
    out.result = AircraftStore::ApplyTo(command, fill, trigger, aircraft);
    out.printed = db.Printed();
    out.aircraft = aircraft ? aircraft->Name : "";
    out.flags = command.Flags;
    out.order = command.FlagOrder;
    return out;
}

}  // namespace

TEST(AircraftOptions, TheDefaultFillsWhatATriggerLacks) {
    AircraftDatabase db;
    AircraftRecord def;
    def.Name = "def";
    def.Speed = 110, def.Burn = 9, def.Reserve = 45, def.IsDefault = true;
    db.Save(def);
    // Speed is typed and kept at 120. Burn is missing, so the default fills burn 9 and reserve 45.
    // Taxi and capacity are not recorded and stay absent.
    Applied a = apply(db, "fuel --distance 200 --speed 120", fuelFill, fuelTrigger);
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.printed, "Aircraft DEF (your default aircraft): using fuel burn 9.0 gal/hr, reserve 45 min.\n");
    EXPECT_EQ(a.aircraft, "def");
    EXPECT_EQ(a.flags["speed"], "120");
    EXPECT_EQ(a.flags["burn"], "9");
    EXPECT_EQ(a.flags["reserve"], "45");
    EXPECT_EQ(a.flags.count("taxi"), 0u);
    EXPECT_EQ(a.flags.count("capacity"), 0u);
    EXPECT_EQ(a.flags["aircraftname"], "DEF");
    EXPECT_EQ(a.order, (std::vector<std::string>{"distance", "speed", "burn", "reserve", "aircraftname"}));

    // Every trigger typed: the default is not consulted at all.
    Applied b = apply(db, "fuel --distance 200 --speed 120 --burn 10", fuelFill, fuelTrigger);
    EXPECT_TRUE(b.result);
    EXPECT_EQ(b.printed, "");
    EXPECT_EQ(b.aircraft, "");
    EXPECT_EQ(b.flags.count("reserve"), 0u);
    EXPECT_EQ(b.flags.count("aircraftname"), 0u);
}

TEST(AircraftOptions, NoDefaultAppliesNothing) {
    AircraftDatabase db;
    db.Save(Baron());
    // The saved aircraft is not the default, so with no --aircraft nothing is filled.
    Applied a = apply(db, "fuel --distance 200", fuelFill, fuelTrigger);
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.printed, "");
    EXPECT_EQ(a.aircraft, "");
    EXPECT_EQ(a.order, (std::vector<std::string>{"distance"}));
}

TEST(AircraftOptions, ANamedAircraftFillsInTheCallersOrder) {
    AircraftDatabase db;
    AircraftRecord r = Skyhawk();
    r.Taxi = 1.5, r.Ceiling = 14000, r.Speed = 1250;
    db.Save(r);
    struct Case {
        std::string line;
        std::vector<std::string> fill, trigger;
        std::string printed;
        std::vector<std::string> order;
    };
    // Speed 1250 is printed grouped as "1,250 kt". The second case shows a padded, mixed-case name
    // being trimmed and lowercased, and the typed speed leaving nothing to apply.
    const Case cases[] = {
        {"route show home --aircraft N172SP", routeFill, routeTrigger,
         "Aircraft N172SP (Cessna 172S): using speed 1,250 kt, altitude 8,000 ft, fuel burn 9.0 gal/hr, reserve 45 "
         "min, taxi fuel 1.5 gal, usable fuel 53.0 gal.",
         {"aircraft", "speed", "altitude", "burn", "reserve", "taxi", "capacity", "ceiling", "aircraftname"}},
        // Typed options win and get no piece; the default remark is only for the default.
        {"distance KTRI KATL --aircraft \" n172SP \" -s 100", {"speed"}, {"speed"},
         "Aircraft N172SP (Cessna 172S): it has no values recorded that apply here.",
         {"aircraft", "speed", "aircraftname"}},
        {"fuel --aircraft n172sp -d 250", fuelFill, fuelTrigger,
         "Aircraft N172SP (Cessna 172S): using speed 1,250 kt, fuel burn 9.0 gal/hr, reserve 45 min, taxi fuel 1.5 "
         "gal, usable fuel 53.0 gal.",
         {"aircraft", "distance", "speed", "burn", "reserve", "taxi", "capacity", "aircraftname"}},
    };
    for (const auto& c : cases) {
        Applied a = apply(db, c.line, c.fill, c.trigger);
        EXPECT_TRUE(a.result) << c.line;
        EXPECT_EQ(Unwrapped(a.printed), c.printed + "\n") << c.line;
        EXPECT_EQ(a.aircraft, "n172sp") << c.line;
        EXPECT_EQ(a.flags["aircraftname"], "N172SP (Cessna 172S)") << c.line;
        EXPECT_EQ(a.order, c.order) << c.line;
    }
    // The option text is the plain number, read back as the same number.
    ParsedCommand command = CommandParser::Parse("fuel --aircraft n172sp");
    std::optional<AircraftRecord> aircraft;
    ASSERT_TRUE(AircraftStore::ApplyTo(command, fuelFill, fuelTrigger, aircraft));
    EXPECT_EQ(command.Value("speed", ""), "1250");
    EXPECT_EQ(command.DoubleValue("taxi", 0), 1.5);
    EXPECT_EQ(command.Value("t", "absent"), "absent");  // stored under the one name given
}

TEST(AircraftOptions, OnlyRecordedValuesAreFilled) {
    AircraftDatabase db;
    AircraftRecord r;
    r.Name = "glider";
    r.Ceiling = 18000;
    db.Save(r);
    Applied a = apply(db, "route show home --aircraft glider", routeFill, routeTrigger);
    EXPECT_TRUE(a.result);
    // Only the ceiling is filled here, yet the summary names no ceiling, so it reads as if nothing
    // applied.
    EXPECT_EQ(a.printed, "Aircraft GLIDER: it has no values recorded that apply here.\n");
    EXPECT_EQ(a.flags["ceiling"], "18000");
    EXPECT_EQ(a.flags.count("speed"), 0u);
    EXPECT_EQ(a.flags.count("altitude"), 0u);
}

TEST(AircraftOptions, TheSummaryRoundsHalvesAsThePlanDoes) {
    // The line must not say 121 kt where the plan below it works and shows 120 kt.
    struct Case { double speed, burn, taxi; const char* printed; };
    // Exact halves round to even, as 120.5 to 120, 121.5 to 122, 8.25 to 8.2, 8.75 to 8.8 and 1.25
    // to 1.2. 1.35 is slightly above half as a double, so it shows 1.4.
    const Case cases[] = {
        {120.5, 8.25, 1.25, "using speed 120 kt, fuel burn 8.2 gal/hr, reserve 45 min, taxi fuel 1.2 gal, usable fuel "
                            "53.0 gal."},
        {121.5, 8.75, 1.35, "using speed 122 kt, fuel burn 8.8 gal/hr, reserve 45 min, taxi fuel 1.4 gal, usable fuel "
                            "53.0 gal."},
    };
    for (const auto& c : cases) {
        AircraftDatabase db;
        AircraftRecord r = Skyhawk();
        r.Speed = c.speed, r.Burn = c.burn, r.Taxi = c.taxi;
        db.Save(r);
        Applied a = apply(db, "fuel --aircraft n172sp -d 250", fuelFill, fuelTrigger);
        EXPECT_EQ(Unwrapped(a.printed), std::string("Aircraft N172SP (Cessna 172S): ") + c.printed + ConsoleOut::LineEnd)
            << c.speed;
    }
}

TEST(AircraftOptions, ANamedDefaultIsNotCalledTheDefault) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    Applied a = apply(db, "distance KTRI KATL --aircraft n172sp", {"speed"}, {"speed"});
    // A named aircraft's summary carries its description in parentheses, not the default remark.
    EXPECT_EQ(a.printed, "Aircraft N172SP (Cessna 172S): using speed 120 kt.\n");
}

TEST(AircraftOptions, RefusesAnEmptyOrUnknownName) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    // An empty name is looked up as any other, and names no saved aircraft.
    const std::string empty = "No aircraft named ''. Saved aircraft: N172SP, N55.\n";
    struct Case { const char* line; std::string printed; };
    const Case cases[] = {
        {"fuel -d 100 --aircraft \"\"", empty},
        {"fuel -d 100 --aircraft \"   \"", empty},
        {"fuel -d 100 --aircraft Cub", "No aircraft named 'cub'. Saved aircraft: N172SP, N55.\n"},
        // A typed speed does not excuse an unknown aircraft.
        {"fuel -d 100 -s 100 -b 9 --aircraft cub", "No aircraft named 'cub'. Saved aircraft: N172SP, N55.\n"},
    };
    // A refused line hands back no aircraft and gets no aircraftname flag.
    for (const auto& c : cases) {
        Applied a = apply(db, c.line, fuelFill, fuelTrigger);
        EXPECT_FALSE(a.result) << c.line;
        EXPECT_EQ(a.printed, c.printed) << c.line;
        EXPECT_EQ(a.aircraft, "") << c.line;
        EXPECT_EQ(a.flags.count("aircraftname"), 0u) << c.line;
        EXPECT_EQ(a.flags.count("burn"), c.printed == empty ? 0u : a.flags.count("b")) << c.line;
    }
}
