#pragma once
// manCommand: the man command and the page shown by --help and help WORD.

#include <string>

class ParsedCommand;

namespace manCommand {

// man alone lists the pages; man WORD shows that page.
void InterpretManCommand(ParsedCommand& command);

// Prints the page of a command word or alias, with its examples' outputs, or
// a warning when there is none.
void ShowPage(const std::string& word);

}  // namespace manCommand
