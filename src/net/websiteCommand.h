#pragma once
// websiteCommand: the website command, which opens the product's web site in
// the browser, or prints its address when nobody would see a browser.

class ParsedCommand;

namespace websiteCommand {

// Runs website: prints the address (--print, captured output), else opens it.
void InterpretWebsiteCommand(const ParsedCommand& command);

}  // namespace websiteCommand
