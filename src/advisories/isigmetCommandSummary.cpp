// The summary of the isigmet command: one table line per advisory, read from
// the raw bulletin lines with one pattern and a few fixed positions.

#include "advisories/isigmetCommandParts.h"

#include <algorithm>
#include <cctype>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"

namespace isigmetCommand {
namespace {

enum Cell { Hazard, Fir, Number, Valid, Area, CellCount };

// The SIGMET line: its number is the shortest text before a VALID that is
// followed by the two ddhhmm times of validity.
const Regex& sigmetLine() {
    static const Regex pattern(R"(SIGMET\s+(.+?)\s+VALID\s+(\d{6})/(\d{6}))", true);
    return pattern;
}

// The hazard named by the first line, "Hazard: TURB" giving TURB.
std::string hazardOf(const std::string& line) {
    std::string upper = Strings::ToUpper(line);
    std::size_t found = upper.find("HAZARD:");
    std::string rest = found == std::string::npos ? line : line.substr(0, found) + line.substr(found + 7);
    return Strings::Trim(rest);
}

// The FIR's name from the line that holds " FIR" after its first character,
// without the four-letter identifier that usually opens it ("" when none).
std::string firNameOf(const std::string& line) {
    std::size_t found = Strings::ToUpper(line).find(" FIR");
    if (found == std::string::npos || found == 0) return "";
    std::string name = Strings::Trim(line.substr(0, found)) + " FIR";
    std::vector<std::string> words = Strings::Split(name, ' ');
    if (words.size() >= 3 && Strings::CharLength(words[0]) == 4) {
        words.erase(words.begin());
        name = Strings::Join(words, " ");
    }
    return name;
}

// A four-letter location indicator such as KZNY.
bool isIdentifier(const std::string& word) {
    return word.size() == 4 &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// The identifier that opens the SIGMET line (the first one when a bulletin
// names several FIRs, as its area text does), or the one just before
// "SIGMET" when a one-line bulletin opens with its WMO heading instead; a
// heading with none there (its time just before the keyword) names no FIR,
// nor does a line that opens with the keyword itself.
std::string firOf(const std::string& line, std::size_t sigmetAt) {
    if (sigmetAt == 0) return "";
    const std::vector<std::string> before = Strings::Split(Strings::Trim(line.substr(0, sigmetAt)), ' ');
    if (before.size() == 1) return line.substr(0, line.find(' '));
    if (isIdentifier(before.front())) return before.front();
    return isIdentifier(before.back()) ? before.back() : "";
}

}  // namespace

std::vector<std::string> SummaryCells(const std::string& advisory) {
    std::vector<std::string> cells(CellCount);
    const std::vector<std::string> lines = Strings::Lines(advisory);
    if (lines.empty()) return cells;
    cells[Hazard] = hazardOf(lines[0]);

    RegexMatch match;
    // A SIGMET line read as written: one that does not begin with a blank.
    bool lineRead = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!sigmetLine().Search(lines[i], match) || match.GroupCount() < 4) continue;
        cells[Fir] = firOf(lines[i], match.Start());
        cells[Number] = match.Group(1);
        cells[Valid] = match.Group(2) + "/" + match.Group(3);
        lineRead = lines[i].front() != ' ';
        // The FIR's name stands on one of the two lines after the SIGMET line, if anywhere.
        for (std::size_t next = i + 1; next <= i + 2 && next < lines.size(); ++next) {
            std::string name = firNameOf(lines[next]);
            if (!name.empty()) {
                cells[Area] = name;
                break;
            }
        }
        break;
    }
    // Without a SIGMET line read as written, the start of the bulletin still
    // shows the reader where the advisory is from. A line read as written that
    // names no FIR (it opens with the keyword, or with a heading that ends in
    // its time) keeps its AREA: raw text there would pass for the FIR's name.
    if (cells[Fir].empty() && !lineRead && lines.size() >= 2) cells[Area] = Strings::CharLeft(lines[1], 60);
    return cells;
}

void PrintSummary(const std::vector<std::string>& advisories) {
    std::vector<std::string> rows;
    rows.reserve(advisories.size());
    for (const std::string& advisory : advisories) rows.push_back(TextUtil::Row(SummaryCells(advisory)));
    TextUtil::PrintTable(TextUtil::Row("HAZARD", "FIR", "NUMBER", "VALID (ddhhmm/ddhhmm Z)", "AREA"), rows, "LLLLL");
    ConsoleOut::WriteLine(std::to_string(rows.size()) + (rows.size() == 1 ? " advisory." : " advisories.") +
                          " Leave out --summary for the full text.");
}

}  // namespace isigmetCommand
