/*
 * Checks how the aircraft command prints saved aircraft: the list table, the one-line summary and
 * the number masks behind both. Values that are zero or negative count as not recorded and print
 * as "-" or are left out, and halves round to the even digit.
 */
#include "aircraft/aircraftCommandParts.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/AircraftTestSupport.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"

TEST(AircraftList, ListsEveryAircraftWithTheDefaultMarked) {
    AircraftDatabase db;
    aircraftCommand::ListAircraft();
    // An empty store gets a hint line instead of a header.
    EXPECT_EQ(db.Printed(), "No aircraft saved. Save one with: aircraft add NAME --type TEXT --speed KT --burn GPH --fuel GAL\n");
    db.Save(Skyhawk());
    db.Save(Baron());
    aircraftCommand::ListAircraft();
    // The name column is wide enough for "N172SP *", and Baron's zero reserve shows "-".
    EXPECT_EQ(db.Printed(),
              "NAME      TYPE         TAS KT  BURN GPH  FUEL GAL  RES MIN  ALT FT\n"
              "N172SP *  Cessna 172S     120       9.0      53.0       45   8,000\n"
              "N55       Beech Baron     190      28.0     136.0        -  10,000\n"
              "* = default aircraft\n");
    {
        // With Explaining set inside this block, the legend gains a sentence on where the default
        // is used.
        ScopedValue explaining(RunFlags::Explaining, true);
        aircraftCommand::ListAircraft();
    }
    const std::string printed = db.Printed();
    EXPECT_NE(printed.find("* = default aircraft (used by fuel and route show when you give no speed or fuel burn)\n"),
              std::string::npos)
        << printed;
}

TEST(AircraftList, WithoutADefaultThereIsNoMarkOrLegend) {
    AircraftDatabase db;
    AircraftRecord empty;
    empty.Name = "glider";
    AircraftRecord fast = Baron();
    fast.Speed = 1250.5;  // an exact half goes to the even digit
    fast.Fuel = 1234.56;
    db.Save(empty);
    db.Save(fast);
    aircraftCommand::ListAircraft();
    // With no default row the name column fits the longest name, here GLIDER, and an all-zero
    // record prints "-" in every column.
    EXPECT_EQ(db.Printed(),
              "NAME    TYPE         TAS KT  BURN GPH  FUEL GAL  RES MIN  ALT FT\n"
              "GLIDER                    -         -         -        -       -\n"
              "N55     Beech Baron   1,250      28.0   1,234.6        -  10,000\n");
}

TEST(AircraftList, SummariesLeaveOutWhatIsNotRecorded) {
    AircraftRecord r;
    EXPECT_EQ(aircraftCommand::Summary(r), "no values recorded");
    r = Skyhawk();
    r.Burn = 8.5;
    EXPECT_EQ(aircraftCommand::Summary(r),
              "120 kt, 8.5 gal/hr, 53.0 gal usable, 45 min reserve, cruise 8,000 ft, 700 ft/min climb");
    // Zero fields are skipped: clearing Altitude drops "cruise", while setting Taxi and Ceiling
    // adds both, with ceiling last after climb.
    r.Taxi = 1.5, r.Ceiling = 14000, r.Altitude = 0;
    EXPECT_EQ(aircraftCommand::Summary(r),
              "120 kt, 8.5 gal/hr, 53.0 gal usable, 45 min reserve, 1.5 gal taxi, 700 ft/min climb, ceiling 14,000 ft");
}

TEST(AircraftList, NumberMasks) {
    // Halves go to the even digit, as in every other figure of the planning commands.
    struct Case { double value; const char* mask; const char* text; };
    // A mask of "0" prints without grouping (1250 stays "1250") and "00" pads to two digits. 8.25
    // and 8.75 are exact in binary, so they are true ties and go to 8.2 and 8.8; 0.3 still prints
    // "0", because the dash comes for a zero or negative value, not for one that rounds to zero.
    const Case cases[] = {
        {120, "###,###,##0", "120"},       {8000, "###,###,##0", "8,000"},   {0.3, "###,###,##0", "0"},
        {9, "###,###,##0.0", "9.0"},       {136, "###,###,##0.0", "136.0"},  {8.5, "###,###,##0.0", "8.5"},
        {8.25, "###,###,##0.0", "8.2"},    {8.75, "###,###,##0.0", "8.8"},   {120.5, "###,###,##0", "120"},
        {121.5, "###,###,##0", "122"},     {1234567.8, "###,###,##0", "1,234,568"},
        {1250, "0", "1250"},               {45, "0", "45"},                  {5, "00", "05"},
        {59, "00", "59"},
    };
    for (const auto& c : cases) EXPECT_EQ(aircraftCommand::NumberText(c.value, c.mask), c.text) << c.value << " " << c.mask;
    EXPECT_EQ(aircraftCommand::NumberText(0, "###,###,##0"), "-");
    EXPECT_EQ(aircraftCommand::NumberText(-3, "###,###,##0.0"), "-");
    EXPECT_EQ(aircraftCommand::NumberText(10000, "###,###,##0"), "10,000");
}
