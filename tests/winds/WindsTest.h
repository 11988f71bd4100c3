#pragma once
// WindsTest: the frame of the winds-aloft tests: fake services on 127.0.0.1
// with the transport pointed at them, an empty column cache and note list, and
// the wall clock standing at 2026-11-09 15:41:00Z.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "platform/Clock.h"
#include "support/GfsAnswers.h"
#include "winds/GFSWinds.h"

class WindsTest : public ::testing::Test {
protected:
    static constexpr double Now = 1794238860;  // 2026-11-09 15:41:00Z
    FakeServices::Session services;

    void SetUp() override {
        reset();
        SetClock(Now);
    }
    void TearDown() override {
        reset();
        Clock::ResetNowForTests();
    }

    static void SetClock(double unixTime) {
        Clock::SetNowForTests(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(unixTime))));
    }

    // What the action printed, without colours.
    static std::string Printed(const std::function<void()>& action) {
        ConsoleOut::BeginCapture(true);
        action();
        return ConsoleOut::EndCapture();
    }

    // A printed message with the console's wrapping undone.
    static std::string Unwrapped(const std::string& printed) { return Strings::ReplaceAll(printed, "\n  ", " "); }

    // Answers the request for the positions with one item per position.
    void Answer(const std::vector<std::pair<double, double>>& positions, const std::string& body, int status = 200) {
        services.Route(GfsAnswers::RequestURL(positions), {FakeServices::Reply(status, body)});
    }

private:
    static void reset() {
        GFSWinds::cachedPoints.clear();
        Cancel::Requested = false;
    }
};
