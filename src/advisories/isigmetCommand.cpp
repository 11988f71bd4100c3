/*
 * Runs the isigmet command: it checks the hazard and level options, makes one request, keeps only
 * the blocks that match the terms typed, and then splits the text into advisories. A new advisory
 * starts at each line that opens with "Hazard:", and repeats (letter case ignored) are dropped.
 * The advisories are printed in full or as the summary table. The seen set lives only for one
 * Advisories call, so duplicates are found within one answer only.
 */
#include "advisories/isigmetCommand.h"
#include "advisories/isigmetCommandParts.h"

#include "command/CommandParser.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"

namespace isigmetCommand {
namespace {

// Trailing blanks, tabs and line ends go; leading ones stay, they belong to the bulletin.
std::string withoutTrailingSpace(const std::string& text) {
    // A text made only of blanks becomes "".
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace

std::string RequestPath(const std::string& hazard, const std::string& level) {
    return "isigmet?format=raw" + WebData::Param("hazard", Strings::ToLower(Strings::Trim(hazard))) +
           WebData::Param("level", NumberText::PlainDigits(level));
}

// The duplicate key is the trimmed, upper-cased text, but the stored text keeps its leading
// blanks.
void AddAdvisory(std::vector<std::string>& advisories, std::set<std::string>& seen, const std::string& text) {
    std::string trimmed = Strings::Trim(text);
    if (trimmed.empty()) return;
    // The service repeats advisories; the first copy keeps its place.
    if (!seen.insert(Strings::ToUpper(trimmed)).second) return;
    advisories.push_back(withoutTrailingSpace(text));
}

std::vector<std::string> Advisories(const std::string& raw) {
    std::vector<std::string> advisories;
    std::set<std::string> seen;
    std::vector<std::string> current;
    // Any lines before the first "Hazard:" line are flushed as a block of their own, and they are
    // kept unless blank or repeated.
    auto flush = [&] {
        if (current.empty()) return;
        AddAdvisory(advisories, seen, Strings::Join(current, ConsoleOut::LineEnd));
        current.clear();
    };
    for (const std::string& line : Strings::Lines(raw)) {
        // Only a "Hazard:" at the very start of a line opens the next advisory.
        if (Strings::StartsWithNoCase(line, "Hazard:")) flush();
        current.push_back(line);
    }
    // The last advisory has no "Hazard:" line after it to flush it, so it is flushed here.
    flush();
    return advisories;
}

void InterpretIsigmetCommand(const ParsedCommand& command) {
    const std::string hazard = Strings::Trim(command.Value("hazard", ""));
    // If either option fails its check, nothing is requested.
    if (command.Has("hazard") && !CommandParser::CheckChoice(hazard, HazardChoices, "hazard")) return;
    const std::string level = Strings::Trim(command.Value("level", ""));
    if (command.Has("level") && !CommandParser::CheckNumber(level, "level")) return;

    std::string answer =
        TextAnswer::Retrieve(RequestPath(hazard, level), "No international SIGMETs are currently in effect.");
    if (answer.empty()) return;

    const std::vector<std::string> terms = command.StationList();
    // Filtering runs on the whole answer before it is split, so an empty result means no block
    // matched.
    std::string kept = WebData::FilterBlocks(answer, terms);
    if (kept.empty()) {
        ConsoleOut::WriteLine("No international SIGMETs match '" + Strings::Join(terms, " ") + "'.");
        return;
    }
    const std::vector<std::string> advisories = Advisories(kept);
    if (command.Has("summary")) PrintSummary(advisories);
    else WebData::PrintRaw(Strings::Join(advisories, ConsoleOut::LineEnd));
}

}  // namespace isigmetCommand
