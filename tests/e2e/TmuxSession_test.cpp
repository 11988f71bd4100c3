// The terminal driver itself, on small system programs, so a failing
// whole-program test points at the program and not at the driver.

#include "support/TmuxSession.h"

#include <gtest/gtest.h>

TEST(TmuxSession, RunsAProgramInAWindowOfTheGivenSize) {
    // The shell waits for a line: tmux may drop the output of a program that ends at once.
    TmuxSession::Session session({"sh", "-c", "stty size; read line"}, {}, 12, 50);
    EXPECT_TRUE(session.WaitFor("12 50\n")) << session.LastScreen();
    session.Keys({"Enter"});
    EXPECT_TRUE(session.WaitForExit());
}

TEST(TmuxSession, TypesKeysAndReadsTheScreen) {
    TmuxSession::Session session({"cat"}, {}, 10, 40);
    session.Type("pilotX");
    session.Keys({"BSpace", "Enter"});
    ASSERT_TRUE(session.WaitFor("pilot\npilot\n")) << session.LastScreen();
    session.Keys({"C-d"});
    EXPECT_TRUE(session.WaitForExit());
}
