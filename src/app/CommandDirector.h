#pragma once
// CommandDirector: the single door through which every command line runs, from
// the prompt and from the commands that run other lines (export, datasets,
// route weather, live manual examples).

#include <string>
#include <vector>

namespace CommandDirector {

// Runs one command line; exceptions from the command reach the caller after
// the run's flags and busy period are put back.
void Interpret(const std::string& line);
// Parses one line, refuses what cannot run, and calls its command's entry.
void RunCommand(const std::string& line);
// The command words that have an entry, in the order they are compared.
std::vector<std::string> DispatchedWords();

}  // namespace CommandDirector
