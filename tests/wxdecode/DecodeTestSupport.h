#pragma once
// Helpers of the report-decoding tests: exact colour sequences, a capture that
// keeps colours whatever the preference, and a chosen unit system.

#include <string>

#include "console/ConsoleOut.h"
#include "platform/Clock.h"
#include "prefs/TimeTools.h"
#include "prefs/PrefsHome.h"

namespace DecodeTest {

// Foreground codes of the console colours.
enum Fg { Blue = 94, Gray = 90, Green = 32, Magenta = 35, Red = 31, White = 37, Yellow = 33 };

// The text as the console colours it on Black.
inline std::string Paint(const std::string& text, Fg foreground, bool bold = false) {
    return "\x1b[" + std::to_string(static_cast<int>(foreground)) + ";40;" + (bold ? "1" : "22") + ";24m" + text +
           "\x1b[0m";
}

// While alive, output is captured silently, so colour codes are always written.
class Capture {
public:
    Capture() { ConsoleOut::BeginCapture(true); }
    ~Capture() {
        if (open) ConsoleOut::EndCaptureRaw();
    }
    // The captured text with its colour codes; ends the capture.
    std::string Text() {
        open = false;
        return ConsoleOut::EndCaptureRaw();
    }

private:
    bool open = true;
};

// While alive, the preferences live in a temporary home and the display units
// are metric (true) or US (false).
class UnitsScope {
public:
    explicit UnitsScope(bool metric) { home.WritePrefs(metric ? "units=metric\n" : "units=us\n"); }

private:
    PrefsHome home;
};

// While alive, the wall clock stands at the given UTC instant.
class NowScope {
public:
    explicit NowScope(double unixTime) {
        Clock::SetNowForTests(std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(unixTime))));
    }
    NowScope(int year, int month, int day, int hour, int minute, int second = 0)
        : NowScope(TimeTools::CivilToUnix(year, month, day, hour, minute, second)) {}
    // An ISO UTC text such as 2026-03-10T12:30:00Z.
    explicit NowScope(const char* isoUtc) {
        std::chrono::system_clock::time_point now;
        Clock::ParseIsoUtc(isoUtc, now);
        Clock::SetNowForTests(now);
    }
    ~NowScope() { Clock::ResetNowForTests(); }
    NowScope(const NowScope&) = delete;
    NowScope& operator=(const NowScope&) = delete;
};

}  // namespace DecodeTest
