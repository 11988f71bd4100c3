#pragma once
// NestedRun: lets a command run another command line through the dispatcher
// (export, dataset runs, the weather along a route, live manual examples)
// without depending on the application layer above it.

#include <string>

namespace NestedRun {

using Interpreter = void (*)(const std::string& line);

// Set when a command line asked the program to quit; nested runs end after such a line.
inline bool QuitRequested = false;

// The dispatcher's entry; the application installs it at start-up.
inline Interpreter Dispatcher = nullptr;

// Set for the dispatcher while InterpretAsPart runs; the dispatcher lowers it
// at once, so that the lines a part runs in turn are lines of their own.
inline bool PartOfLine = false;

// Runs one command line as if typed at the prompt; throws RuntimeException
// ("InvalidOperationException") when no dispatcher is installed.
void Interpret(const std::string& line);
// The same for a line that to the user is a part of the line being run (the
// weather along a route): it keeps that line's services that could not be
// reached and the failures it has said.
void InterpretAsPart(const std::string& line);

}  // namespace NestedRun
