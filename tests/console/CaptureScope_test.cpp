/*
 * Checks that a ConsoleOut::CaptureScope closes its own capture whichever way its block ends:
 * taken, abandoned, by an error, or by a cancel. An enclosing capture then receives later text,
 * and ConsoleOut::Capturing is false once every scope is gone. Take returns the text without
 * colour codes and TakeRaw returns it with them, and each yields the text only once.
 */
#include "console/CaptureScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "console/Cancel.h"
#include "console/ConsoleOut.h"

namespace {

// Runs the stretch inside an outer capture and writes "after"; what the outer
// capture then holds (with the stretch's text too when its capture stayed open).
std::string outerAfter(const std::function<void()>& stretch) {
    ConsoleOut::CaptureScope outer(true);
    try {
        stretch();
    } catch (const std::runtime_error&) {  // a cancel too
    }
    // Reaches the outer capture only if the stretch's inner scope closed on the way out; otherwise
    // the inner scope would swallow it.
    ConsoleOut::WriteLine("after");
    return outer.Take();
}

TEST(CaptureScope, ClosesItsCaptureHoweverTheStretchEnds) {
    struct Case {
        const char* name;
        std::function<void()> stretch;
        std::string outer;
    };
    const std::string after = std::string("after") + ConsoleOut::LineEnd;
    std::string taken;
    const Case cases[] = {
        {"taken", [&] {
             ConsoleOut::CaptureScope capture(true);
             ConsoleOut::WriteLine("inner");
             // The inner text goes to taken, while the outer capture sees only the later line.
             taken = capture.Take();
         },
         after},
        {"left without taking", [] {
             ConsoleOut::CaptureScope capture(true);
             ConsoleOut::WriteLine("dropped");
         },
         after},
        {"fault", [] {
             ConsoleOut::CaptureScope capture(true);
             ConsoleOut::WriteLine("half made");
             throw std::runtime_error("boom");
         },
         after},
        {"cancel", [] {
             ConsoleOut::CaptureScope capture(true);
             ConsoleOut::WriteLine("half made");
             throw CancelledException();
         },
         after},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outerAfter(c.stretch), c.outer) << c.name;
        EXPECT_FALSE(ConsoleOut::Capturing) << c.name;
    }
    EXPECT_EQ(taken, std::string("inner") + ConsoleOut::LineEnd);
}

TEST(CaptureScope, TakesItsTextOnceWithOrWithoutColour) {
    const std::string red = "\x1b[31mred\x1b[0m";
    ConsoleOut::CaptureScope plain(true);
    ConsoleOut::Write(red);
    {
        // The inner scope keeps the escape codes through TakeRaw, and that take also closes it.
        ConsoleOut::CaptureScope raw(true);
        ConsoleOut::Write(red);
        EXPECT_EQ(raw.TakeRaw(), red);
        EXPECT_EQ(raw.TakeRaw(), "") << "a second take finds the capture closed";
        // Written after the raw take, so it lands in the plain outer capture, whose Take strips
        // the colour to give "red more".
        ConsoleOut::Write(" more");
    }
    EXPECT_EQ(plain.Take(), "red more");
    EXPECT_EQ(plain.Take(), "");
    EXPECT_FALSE(ConsoleOut::Capturing);
}

TEST(CaptureScope, NestedScopesEachCloseTheirOwn) {
    std::string outer = outerAfter([&] {
        ConsoleOut::CaptureScope second(true);
        ConsoleOut::WriteLine("second");
        {
            // The throw unwinds the third scope and then the second, each closing its own capture
            // before the outer one resumes.
            ConsoleOut::CaptureScope third(true);
            ConsoleOut::WriteLine("third");
            throw std::runtime_error("boom");
        }
    });
    EXPECT_EQ(outer, std::string("after") + ConsoleOut::LineEnd);
    EXPECT_FALSE(ConsoleOut::Capturing);
}

}  // namespace
