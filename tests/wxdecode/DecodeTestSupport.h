#pragma once
// Helpers of the report-decoding tests: exact colour sequences, a capture that
// keeps colours whatever the preference, and a chosen unit system.

#include <string>

#include "console/ConsoleOut.h"
#include "prefs/Prefs.h"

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

// While alive, the display units are metric (true) or US (false).
class UnitsScope {
public:
    explicit UnitsScope(bool metric) { Prefs::SetForTests("units", metric ? "metric" : "us"); }
    ~UnitsScope() { Prefs::SetForTests("units", "us"); }
};

}  // namespace DecodeTest
