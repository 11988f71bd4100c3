#pragma once
// AdvisoryTestSupport: an advisory command run in-process against the fake
// services, with the application's database on a temporary file (stations and
// routes to seed), web access in its start-of-run state, and what the command
// printed and requested.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "net/NetTest.h"
#include "net/WebData.h"

class AdvisoryTest : public NetTest {
protected:
    using Entry = std::function<void(ParsedCommand&)>;

    AreaDatabase db;

    // The address of a data-service path as the command asks for it.
    static std::string Address(const std::string& path) { return "https://aviationweather.gov/api/data/" + path; }

    // Answers a data-service path with a body (status 200 unless given).
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        services.Route(Address(path), {FakeServices::Reply(status, body)});
    }

    // Runs one command line through the entry and gives what it printed,
    // without colours; every run starts with an empty cache and request log.
    std::string Run(const std::string& line, const Entry& entry) {
        ResetWebAccess();
        services.ClearRequests();
        db.Printed();
        ParsedCommand cmd = CommandParser::Parse(line);
        EXPECT_TRUE(cmd.Errors.empty()) << line;
        entry(cmd);
        return db.Printed();
    }

    // The same with CR LF as LF, for expected texts written with plain line ends.
    std::string RunLf(const std::string& line, const Entry& entry) {
        return Strings::ReplaceAll(Run(line, entry), "\r\n", "\n");
    }

    // The same as Run, colour sequences kept.
    std::string RunRaw(const std::string& line, const Entry& entry) {
        ConsoleOut::EndAllCaptures();
        ConsoleOut::BeginCapture(true);
        ResetWebAccess();
        services.ClearRequests();
        ParsedCommand cmd = CommandParser::Parse(line);
        entry(cmd);
        std::string raw = ConsoleOut::EndCaptureRaw();
        ConsoleOut::BeginCapture(true);
        return raw;
    }

    // The targets of the requests received, in order (host, path and query as sent).
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const FakeServices::Received& received : services.Requests()) targets.push_back(received.Target);
        return targets;
    }
};
