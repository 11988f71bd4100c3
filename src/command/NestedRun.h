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

// Runs one command line as if typed at the prompt; throws RuntimeException
// ("InvalidOperationException") when no dispatcher is installed.
void Interpret(const std::string& line);

}  // namespace NestedRun
