#pragma once
// ManPageEntry: one manual page split into its parts, for the page text and
// the PDF manual.

#include <string>
#include <vector>

class ManPageEntry {
public:
    std::string CommandName;
    std::vector<std::string> Aliases;
    std::string Summary;
    std::string Synopsis;
    // One entry per option, in the order of the command's option text:
    // how it is typed ("-d, --decode") and what it does.
    std::vector<std::string> OptionFlags;
    std::vector<std::string> OptionTexts;
    std::vector<std::string> Notes;
    std::vector<std::string> Examples;
    // The output lines under each example (empty when none is shown).
    std::vector<std::vector<std::string>> ExampleOutputs;
};
