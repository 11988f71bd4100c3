#pragma once
// InfoTestSupport: the frame of the facility look-up tests: fake services, a
// temporary home with the FAA caches of the cycle, the clock of one November
// morning and the printed text of a command line.

#include <gtest/gtest.h>

#include <string>

#include "airports/AirspaceLookup.h"
#include "airports/infoCommand.h"
#include "command/CommandParser.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "fakes/FakeServices.h"
#include "faa/FaaHome.h"
#include "net/WebData.h"
#include "support/ShellTestSupport.h"

namespace InfoTest {

// 2026-11-09 15:39Z, in the FAA cycle of 2026-10-29.
constexpr std::int64_t novemberMorning = 1794238740;

inline const std::string api = "https://aviationweather.gov/api/data/";

class Frame : public ::testing::Test {
protected:
    FakeServices::Session services;
    FaaHome home;

    void SetUp() override {
        FaaHome::SetClock(novemberMorning);
        WebData::ClearCache();
        WebData::ResetConnectionState();
        Cancel::Requested = false;
        AirspaceLookup::SetRetryPauseForTests(0);
        // Empty FAA files of the cycle: nothing is downloaded unless a test asks.
        for (const char* name : {"faa_frq_frq_20261029.csv", "faa_apt_apt_con_20261029.csv",
                                 "faa_awos_awos_20261029.csv"})
            home.Home().WriteFile(std::string(".local/share/Quillwing/") + name, "");
    }
    void TearDown() override {
        WebData::ClearCache();
        Cancel::Requested = false;
        AirspaceLookup::SetRetryPauseForTests(4000);
    }

    // What the command line prints, without colours.
    static std::string Run(const std::string& line) {
        // Each run is a command line of its own, which says its own failures.
        WebData::ResetConnectionState();
        ParsedCommand command = CommandParser::Parse(line);
        return Plain(ShellTest::Printed([&] {
            if (command.Name == "info")
                infoCommand::InterpretInfoCommand(command);
            else
                infoCommand::InterpretKindCommand(command, command.Name == "airport" ? "airport" : "station");
        }));
    }
    // The printed text with line ends as LF.
    static std::string Plain(const std::string& text) { return Strings::ReplaceAll(text, "\r\n", "\n"); }
    void Answer(const std::string& pathAndQuery, const std::string& body, int status = 200) {
        services.Route(api + pathAndQuery, {FakeServices::Reply(status, body)});
    }
};

}  // namespace InfoTest
