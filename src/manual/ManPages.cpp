/*
 * Turns the built-in page texts into ManPageEntry values and lays an entry out as console text.
 * Entry parses a page's "item: text" lines, building each option's flag text and the synopsis from
 * its spec and, with outputs, filling every example's output inside one
 * ManExamples::WithScratchData run. pageText then stacks the headed sections, wrapping each to the
 * given width. ManPage leaves the examples' outputs out and always uses ExportWidth.
 */
#include "manual/ManPages.h"

#include <algorithm>
#include <string_view>

#include "command/CommandRegistry.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "manual/ManExamples.h"
#include "manual/ManualPageTexts.h"

namespace ManPages {
namespace {

const std::string indent = "    ";

// A linear search of the built-in files. A word without a file, or with an empty file, gives an
// empty view, which Has and Entry both read as no page.
std::string_view pageTextOf(const std::string& word) {
    for (const auto& [name, text] : ManualPageTexts::Files())
        if (name == word) return text;
    return {};
}

// "d|decode" is typed -d or --decode; "=" asks for a value, "?" allows one.
std::string flagsOf(std::string spec, const std::string& joiner) {
    // A leading '!' is dropped and never shown. For example, "h|hours=" gives "-h, --hours=VALUE"
    // with the joiner ", " and "-h|--hours=VALUE" with "|". A name of one letter gets one dash;
    // any longer name gets two.
    if (!spec.empty() && spec[0] == '!') spec.erase(0, 1);
    std::string value;
    if (!spec.empty() && spec.back() == '=') value = "=VALUE";
    if (!spec.empty() && spec.back() == '?') value = "[=VALUE]";
    if (!value.empty()) spec.pop_back();
    std::vector<std::string> forms;
    for (const std::string& name : Strings::Split(spec, '|')) forms.push_back((name.size() == 1 ? "-" : "--") + name);
    return Strings::Join(forms, joiner) + value;
}

std::string heading(const std::string& text) {
    return ShellFormat::Formatted(text, true, false, ShellColor::Cyan, ShellColor::Black);
}

// The first prefix opens the first line and counts toward its width. Every later line begins with
// rest, so continuation lines hang under the text.
void addWrapped(std::vector<std::string>& lines, const std::string& text, const std::string& first,
                const std::string& rest, std::int64_t width) {
    for (std::string& line : TextUtil::BreakAtBlanks(first + text, width, rest)) lines.push_back(std::move(line));
}

std::string pageText(const ManPageEntry& entry, bool withOutputs, std::int64_t width) {
    std::vector<std::string> lines;
    lines.push_back(heading("NAME"));
    addWrapped(lines, entry.CommandName + " - " + entry.Summary, indent, indent + "  ", width);
    if (!entry.Aliases.empty()) {
        lines.push_back("");
        lines.push_back(heading("ALIASES"));
        lines.push_back(indent + Strings::Join(entry.Aliases, ", "));
    }
    lines.push_back("");
    lines.push_back(heading("SYNOPSIS"));
    addWrapped(lines, entry.Synopsis, indent, indent + "    ", width);
    lines.push_back("");
    lines.push_back(heading("OPTIONS"));
    if (entry.OptionFlags.empty()) lines.push_back(indent + "None besides --help and --explain, which every command takes.");
    // The flag column is as wide as the longest flag text, so every option's text starts in one
    // column, and its continuation lines are indented by blanks of the same length.
    std::size_t column = 0;
    for (const std::string& flags : entry.OptionFlags) column = std::max(column, flags.size());
    for (std::size_t i = 0; i < entry.OptionFlags.size(); ++i) {
        std::string flags = indent + TextUtil::PadRight(entry.OptionFlags[i], static_cast<std::int64_t>(column)) + "  ";
        addWrapped(lines, entry.OptionTexts[i], flags, std::string(flags.size(), ' '), width);
    }
    if (!entry.Notes.empty()) {
        lines.push_back("");
        lines.push_back(heading("NOTES"));
        // An empty line between notes keeps each one apart.
        for (std::size_t i = 0; i < entry.Notes.size(); ++i) {
            if (i > 0) lines.push_back("");
            addWrapped(lines, entry.Notes[i], indent, indent, width);
        }
    }
    lines.push_back("");
    lines.push_back(heading("EXAMPLES"));
    for (std::size_t i = 0; i < entry.Examples.size(); ++i) {
        if (!withOutputs) {
            lines.push_back(indent + entry.Examples[i]);
            continue;
        }
        // RenderLines already indents outputs four blanks, and the page indent is added to every
        // non-empty line, so outputs sit eight blanks in. The trailing empty lines are trimmed
        // before joining, so the page ends on text.
        for (const std::string& line : ManExamples::RenderLines(entry.Examples[i], entry.ExampleOutputs[i]))
            lines.push_back(line.empty() ? line : indent + line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return Strings::Join(lines, ConsoleOut::LineEnd);
}

}  // namespace

bool Has(const std::string& word) { return !pageTextOf(word).empty(); }

ManPageEntry Entry(const std::string& word, bool withOutputs) {
    ManPageEntry entry;
    std::string_view page = pageTextOf(word);
    if (page.empty()) return entry;
    entry.CommandName = word;
    std::string operands;
    std::vector<std::string> synopsis = {word};
    for (const std::string& line : Strings::Lines(page)) {
        // Lines without ": " are skipped, and so is any item name not tested here. The text is
        // everything after the first ": ".
        std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::string item = line.substr(0, colon);
        std::string text = line.substr(colon + 2);
        if (item == "summary") entry.Summary = text;
        else if (item == "aliases") entry.Aliases = Strings::Split(Strings::ReplaceAll(text, ", ", ","), ',');
        else if (item == "operands") operands = text;
        else if (item.rfind("option ", 0) == 0) {
            // The spec follows the seven characters of "option ". For example, a page "metar" with
            // spec "d|decode" and operands "ICAO..." gets the synopsis "metar [-d|--decode]
            // ICAO...".
            std::string spec = item.substr(7);
            entry.OptionFlags.push_back(flagsOf(spec, ", "));
            entry.OptionTexts.push_back(text);
            synopsis.push_back("[" + flagsOf(spec, "|") + "]");
        } else if (item == "note") entry.Notes.push_back(text);
        else if (item == "example") entry.Examples.push_back(text);
    }
    if (!operands.empty()) synopsis.push_back(operands);
    entry.Synopsis = Strings::Join(synopsis, " ");
    // Every example gets an output slot, empty unless filled below, so pageText and the PDF writer
    // can index ExampleOutputs by example number.
    entry.ExampleOutputs.resize(entry.Examples.size());
    if (withOutputs) {
        if (RunFlags::LiveExamples) ManExamples::ReportProgress(word);
        // Each example line is replaced by the line OutputOf chose to show with its output.
        ManExamples::WithScratchData([&] {
            for (std::size_t i = 0; i < entry.Examples.size(); ++i) {
                std::string shownLine;
                entry.ExampleOutputs[i] = ManExamples::OutputOf(entry.Examples[i], shownLine);
                entry.Examples[i] = shownLine;
            }
        });
    }
    return entry;
}

std::string ManPage(const std::string& word) {
    if (!Has(word)) return "";
    // Without outputs, Entry runs no example and never enters scratch data.
    return pageText(Entry(word, false), false, ExportWidth);
}

std::string ManPageWithOutputs(const std::string& word) { return ManPageWithOutputs(word, ExportWidth); }

std::string ManPageWithOutputs(const std::string& word, std::int64_t width) {
    if (!Has(word)) return "";
    return pageText(Entry(word, true), true, width);
}

}  // namespace ManPages
