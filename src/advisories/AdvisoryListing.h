#pragma once
// AdvisoryListing: the listing road of the airsigmet and cwa commands. It
// fetches the product as JSON, keeps the advisories that pass the command's
// own test and the area filter (--near, --route, --state, --radius), cuts them
// to --limit and prints each raw text with why it applies, or all as JSON.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class ParsedCommand;

namespace AdvisoryListing {

// What sets one product's listing apart from the other's.
struct Product {
    // The JSON request path with the command's query keys.
    std::string path;
    // Said when the service answers with nothing at all.
    std::string emptyMessage;
    // The start of the line for nothing selected ("No ... in effect"), and what
    // follows the area description in it (" for ZAB"; "" for nothing).
    std::string nothingSelected;
    std::string nothingSelectedEnd;
    // Put before the upper-cased area description in the heading.
    std::string headingStart;
    // The member that holds the advisory's raw text: an element without it is no advisory.
    std::string rawMember;
    // An advisory whose raw text was met before is left out.
    bool dropRepeatedText = false;
    // The command's own test of an advisory (its type, its issuing unit).
    std::function<bool(const nlohmann::json& advisory)> wanted;
};

// The line asks for the listing: one of --near, --route, --state, --radius, --json, --limit.
bool Chosen(const ParsedCommand& cmd);
// Runs the whole listing road for the command: area filter, request, selection, output.
void Show(const ParsedCommand& cmd, const Product& product);

}  // namespace AdvisoryListing
