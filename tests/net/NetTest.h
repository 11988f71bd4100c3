#pragma once
// NetTest: the frame of the web-access tests: fake services on 127.0.0.1 with
// the transport pointed at them, and web access in its start-of-run state
// before and after each test (every command's state starts fresh anyway).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "net/WebData.h"

class NetTest : public ::testing::Test {
protected:
    FakeServices::Session services;

    void SetUp() override { ResetWebAccess(); }
    void TearDown() override { ResetWebAccess(); }

    // What the action printed, colour sequences kept when raw.
    static std::string Printed(const std::function<void()>& action, bool raw = false) {
        ConsoleOut::BeginCapture(true);
        action();
        return raw ? ConsoleOut::EndCaptureRaw() : ConsoleOut::EndCapture();
    }

    // Web access as at the start of a run: no cache, online, no cancel, no busy notice.
    static void ResetWebAccess() {
        WebData::ClearCache();
        WebData::ResetConnectionState();
        Cancel::Requested = false;
        Busy::Reset();
    }
};
