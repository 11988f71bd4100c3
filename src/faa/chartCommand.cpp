/*
 * Carries out the chart command, choosing one form per line: the last chart again, the catalogue
 * listed or searched, a sectional chart, an airport diagram, or catalogue pages opened by name.
 * Catalogue rows are pipe-separated texts from ChartPages::Catalog, and field() reads them one
 * field at a time. The catalogue is fetched only after --openlast has been ruled out. Opening by
 * name resolves every argument before it opens any page. Search builds one lower-case text for
 * each row and keeps the rows that hold every typed word at the start of a word.
 */
#include "faa/chartCommand.h"

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/chartCommandParts.h"
#include "net/ChartPages.h"

namespace chartCommand {
namespace {

// A line with more names than this is refused before any name is looked up.
constexpr std::size_t mostChartsAtOnce = 4;

// The row is split again on every call, and a missing field reads as "", so a short row shows
// blanks instead of failing: "a|b" with index 2 gives "".
std::string field(const std::string& row, std::size_t index) {
    const std::vector<std::string> fields = Strings::Split(row, '|');
    return index < fields.size() ? fields[index] : "";
}

// The catalogue names that begin with the typed text, in catalogue order.
std::vector<std::string> candidatesFor(const std::vector<std::string>& rows, const std::string& argument) {
    std::vector<std::string> names;
    const std::string key = Strings::Trim(argument);
    // Blank text matches no name, so reportUnknown gives the not-a-name message instead of listing
    // every chart.
    if (key.empty()) return names;
    for (const std::string& row : rows)
        if (Strings::StartsWithNoCase(field(row, 0), key)) names.push_back(field(row, 0));
    return names;
}

void reportUnknown(const std::vector<std::string>& rows, const std::string& argument) {
    const std::vector<std::string> candidates = candidatesFor(rows, argument);
    // Two or more names beginning with the text ask for more of it; one or none falls through to
    // the general message.
    if (candidates.size() >= 2) {
        ShellFormat::Warn("'" + argument + "' could be " + Strings::Join(candidates, ", ") +
                          ". Type more of the name.");
        return;
    }
    ShellFormat::Warn("'" + argument + "' is not a chart name. Use 'chart --list' to see them, or 'chart --find " +
                      argument + "' to search.");
}

void openNamedCharts(const std::vector<std::string>& rows, const ParsedCommand& command) {
    if (command.Args.empty()) {
        ShellFormat::Warn(
            "Specify a chart, for example: chart gairmet. To see the charts, use chart --list; to search them, "
            "chart --find TEXT.");
        return;
    }
    if (command.Args.size() > mostChartsAtOnce) {
        ShellFormat::Warn("At most " + std::to_string(mostChartsAtOnce) + " charts can be opened at once.");
        return;
    }
    // Every name is resolved before any page opens, so an unknown third name leaves the first two
    // unopened as well.
    std::vector<std::string> chosen;
    for (const std::string& argument : command.Args) {
        const std::string row = ChartPages::FindByName(rows, argument);
        if (row.empty()) {
            reportUnknown(rows, argument);
            return;
        }
        chosen.push_back(row);
    }
    for (const std::string& row : chosen) ChartPages::OpenEntry(row, command);
}

// Name, title, source and keywords as one lower-case text of whole words, blank at both ends.
std::string haystackOf(const std::string& row) {
    std::string text = " " + Strings::ToLower(field(row, 0) + " " + field(row, 1) + " " + field(row, 2) + " " +
                                              field(row, 4)) +
                       " ";
    // Punctuation becomes blanks so that a word inside brackets or after a colon still follows a
    // blank; field 3 is not searched.
    for (char& c : text)
        if (c == '(' || c == ')' || c == ',' || c == ':') c = ' ';
    return text;
}

bool matchesAll(const std::string& haystack, const std::vector<std::string>& words) {
    // No words means no match, so a blank search reports that nothing matches.
    if (words.empty()) return false;
    for (const std::string& word : words)
        if (haystack.find(" " + word) == std::string::npos) return false;
    return true;
}

}  // namespace

void InterpretChartCommand(ParsedCommand& command) {
    // Checked before the catalogue is read, so reopening the last chart never fetches the
    // catalogue.
    if (command.Has("openlast")) {
        OpenLastChart(command);
        return;
    }
    const std::vector<std::string> rows = ChartPages::Catalog();
    if (command.Has("list")) {
        ListCharts(rows);
    } else if (command.Has("sectional")) {
        std::string text = command.Value("sectional", "");
        // When --sectional carries no value, the plain arguments give the name or place.
        if (text.empty() && !command.Args.empty()) text = command.ArgText();
        DownloadSectional(text, command);
    } else if (command.Has("diagram")) {
        OpenDiagram(command.Value("diagram", ""), command);
    } else if (command.Has("find")) {
        FindCharts(rows, command.Value("find", ""));
    } else {
        openNamedCharts(rows, command);
    }
}

void FindCharts(const std::vector<std::string>& rows, const std::string& text) {
    std::vector<std::string> words;
    // Repeated blanks split into empty pieces, and these are dropped.
    for (const std::string& piece : Strings::Split(Strings::ToLower(Strings::Trim(text)), ' '))
        if (!piece.empty()) words.push_back(piece);
    std::vector<std::string> matching;
    for (const std::string& row : rows)
        if (matchesAll(haystackOf(row), words)) matching.push_back(row);
    if (matching.empty()) {
        TextUtil::WriteLineFitted("No charts match '" + Strings::Trim(text) + "'. Use 'chart --list' to see them all.");
        return;
    }
    ListCharts(matching);
}

void ListCharts(const std::vector<std::string>& rows) {
    TextUtil::Heading("WEATHER CHARTS");
    std::vector<std::string> table;
    for (const std::string& row : rows) table.push_back(TextUtil::Row(field(row, 0), field(row, 1), field(row, 2)));
    TextUtil::PrintTable(TextUtil::Row("NAME", "SHOWS", "SOURCE"), table, "LLL");
    ConsoleOut::WriteLine();
    std::string count = std::to_string(rows.size()) + " chart(s).";
    if (RunFlags::Explaining) count += " Use 'chart NAME' to open one in your web browser.";
    TextUtil::PrintWrapped(count);
}

}  // namespace chartCommand
