#pragma once
// TextProductTest: the frame of the tests of the text-product commands
// (fcstdisc, isigmet, mis, areafcst): a command line run against the fake
// services, what it printed, and the requests the services received.

#include <functional>
#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "common/Strings.h"
#include "net/NetTest.h"

class TextProductTest : public NetTest {
protected:
    using Entry = std::function<void(const ParsedCommand&)>;

    // What the line printed through the entry, colours dropped, CR LF as LF.
    std::string Run(const Entry& entry, const std::string& line) {
        ParsedCommand command = CommandParser::Parse(line);
        EXPECT_TRUE(command.Errors.empty()) << line;
        return Strings::ReplaceAll(Printed([&] { entry(command); }), "\r\n", "\n");
    }

    // The requests received, each as HOST/PATH?QUERY exactly as sent.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& received : services.Requests()) targets.push_back(received.Target);
        return targets;
    }

    // The address of a data-service path as the fake services route it.
    static std::string Data(const std::string& path) { return "https://aviationweather.gov/api/data/" + path; }
};
