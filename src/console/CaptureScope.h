#pragma once
// CaptureScope: one console capture that is closed however its scope is left,
// so a fault or a cancel inside it never leaves it open to swallow the lines
// that follow.

#include <string>

#include "console/ConsoleOut.h"

namespace ConsoleOut {

class CaptureScope {
public:
    // Opens a new innermost capture; a silent one keeps its text off the
    // screen, a plain one keeps it without colour sequences.
    explicit CaptureScope(bool silent, bool plain = false) { BeginCapture(silent, plain); }
    // Closes the capture and drops its text unless it was taken.
    ~CaptureScope() {
        if (open) DropCapture();
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

    // Closes the capture; its text without / with colour sequences ("" once taken).
    std::string Take() { return open ? (open = false, EndCapture()) : ""; }
    std::string TakeRaw() { return open ? (open = false, EndCaptureRaw()) : ""; }
    // Closes the capture; its text in blocks, as EndCaptureBlocks gives it (none once taken).
    PackedBlocks TakeBlocks() { return open ? (open = false, EndCaptureBlocks()) : PackedBlocks(); }

private:
    bool open = true;
};

}  // namespace ConsoleOut
