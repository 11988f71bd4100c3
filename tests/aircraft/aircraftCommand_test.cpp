#include "aircraft/aircraftCommand.h"

#include <gtest/gtest.h>

#include <string>

#include "aircraft/AircraftTestSupport.h"

TEST(AircraftCommand, ChoosesTheSubcommandByItsWord) {
    AircraftDatabase db;
    db.Save(Skyhawk());
    db.Save(Baron());
    const std::string usage = "Usage: aircraft add|edit|show|list|delete|rename|copy|default. See 'man aircraft'.\n";
    const std::string list =
        "NAME      TYPE         TAS KT  BURN GPH  FUEL GAL  RES MIN  ALT FT\n"
        "N172SP *  Cessna 172S     120       9.0      53.0       45   8,000\n"
        "N55       Beech Baron     190      28.0     136.0        -  10,000\n"
        "* = default aircraft\n";
    struct Case { const char* line; std::string printed; };
    const Case cases[] = {
        {"aircraft", usage},
        {"aircraft --speed 100", usage},
        {"aircraft list", list},
        {"aircraft LIST", list},
        {"aircraft ls", list},
        {"aircraft list these words too", list},
        {"aircraft Fly", "Unknown aircraft command 'Fly'. Use add, edit, show, list, delete, rename, copy or default.\n"},
        {"aircraft Default", "The default aircraft is N172SP (Cessna 172S).\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(db.Run(c.line), c.printed) << c.line;
}

TEST(AircraftCommand, SynonymsRunTheirMainWord) {
    AircraftDatabase db;
    struct Case { const char* line; const char* start; };
    const Case cases[] = {
        {"aircraft save a1", "Aircraft A1 saved."},
        {"aircraft create a2", "Aircraft A2 saved."},
        {"aircraft new a3", "Aircraft A3 saved."},
        {"aircraft ADD a4", "Aircraft A4 saved."},
        {"aircraft set a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft modify a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft update a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft edit a1 --speed 90", "Aircraft A1 updated."},
        {"aircraft view a1", "AIRCRAFT A1  (default)"},
        {"aircraft display a1", "AIRCRAFT A1  (default)"},
        {"aircraft cp a1 b1", "Aircraft A1 copied to B1."},
        {"aircraft copy a1 b2", "Aircraft A1 copied to B2."},
        {"aircraft mv b1 c1", "Aircraft B1 is now called C1."},
        {"aircraft rm c1 --yes", "Aircraft C1 deleted."},
        {"aircraft remove b2 --yes", "Aircraft B2 deleted."},
        {"aircraft delete a4 --yes", "Aircraft A4 deleted."},
    };
    for (const auto& c : cases) {
        const std::string printed = db.Run(c.line);
        EXPECT_EQ(printed.rfind(c.start, 0), 0u) << c.line << "\n" << printed;
    }
}
