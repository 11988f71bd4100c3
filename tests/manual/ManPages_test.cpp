/*
 * Checks the manual pages built from the command registry. Each registered word must have an entry
 * whose synopsis, option rows and examples line up with the option spec the registry holds. The
 * rendered page, with or without stored example outputs, must keep a fixed layout. Entries are
 * read through ManPages::Entry for their parts and through ManPage or ManPageWithOutputs for the
 * printed text, which plainLines turns into colourless lines before comparing. The export test
 * swaps the page reader the text export calls and must restore it right after the export, before
 * any check.
 */
#include "manual/ManPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "command/CommandRegistry.h"
#include "command/ManualAccess.h"
#include "console/RunFlags.h"
#include "export/exportCommandParts.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "manual/ManExamples.h"
#include "manual/samples/ManualSamples.h"

namespace {

// The words whose examples come with stored outputs.
const std::set<std::string> wordsWithSamples = {
    "abb",  "about",   "aircraft", "airport", "airportdata", "airsigmet", "areafcst", "chart", "convert", "cwa",
    "dataset", "distance", "fcstdisc", "feature", "find", "fuel", "gairmet", "history", "info", "isigmet",
    "metar", "mis",    "obstacle", "pirep",   "route",       "taf",       "time",     "windtemp", "wx"};

// Strips the colour escapes before splitting, so headings and example lines compare as their
// visible text; with the escapes left in, no line would equal its plain form.
std::vector<std::string> plainLines(const std::string& page) {
    return Strings::Lines(ConsoleOut::StripColors(page));
}

// Option rows are matched by index to the comma-separated option spec, with empty pieces dropped.
// Each spec piece is reduced to the name the user types: the part after '|' (the whole piece when
// there is none, since npos + 1 wraps to 0), cut before '=' or '?'.
TEST(ManPages, EveryCommandHasAPageWithOneLinePerOption) {
    for (const std::string& word : CommandRegistry::CommandNames()) {
        ASSERT_TRUE(ManPages::Has(word)) << word;
        ManPageEntry entry = ManPages::Entry(word, false);
        EXPECT_EQ(entry.CommandName, word);
        EXPECT_FALSE(entry.Summary.empty()) << word;
        // rfind with position 0 can only match at the start, so this asserts that the synopsis
        // begins with the word itself.
        EXPECT_EQ(entry.Synopsis.rfind(word, 0), 0u) << word;
        std::vector<std::string> specs;
        for (const std::string& spec : Strings::Split(CommandRegistry::OptionSpec(word), ','))
            if (!spec.empty()) specs.push_back(spec);
        // ASSERT rather than EXPECT because the indexed loop below reads OptionFlags[i] and
        // OptionTexts[i] for every spec, and a size mismatch would read past the vectors.
        ASSERT_EQ(entry.OptionFlags.size(), specs.size()) << word;
        ASSERT_EQ(entry.OptionTexts.size(), specs.size()) << word;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            std::string name = specs[i].substr(specs[i].find('|') + 1);
            name = name.substr(0, name.find_first_of("=?"));
            // A leading '!' is dropped before the dash prefix is added, so a piece such as
            // "x|!name" is looked for as "--name".
            if (name[0] == '!') name.erase(0, 1);
            // Single-letter names get one dash and longer ones two: "v" becomes "-v" and "radius"
            // becomes "--radius". The typed form must appear in the option's flag column and in
            // the synopsis.
            std::string typed = (name.size() == 1 ? "-" : "--") + name;
            EXPECT_NE(entry.OptionFlags[i].find(typed), std::string::npos) << word << ": " << entry.OptionFlags[i];
            EXPECT_NE(entry.Synopsis.find(typed), std::string::npos) << word << ": " << typed;
            EXPECT_FALSE(entry.OptionTexts[i].empty()) << word << ": " << typed;
        }
        EXPECT_FALSE(entry.Examples.empty()) << word;
    }
    // A word outside the registry has no page: Has is false and ManPage gives an empty string
    // rather than failing.
    EXPECT_FALSE(ManPages::Has("quit"));
    EXPECT_EQ(ManPages::ManPage("bogus"), "");
}

// An example of a word in wordsWithSamples needs either a stored output or a stated reason not to
// run. An example of any other word must have no stored output, so samples never show up on pages
// meant to have none.
TEST(ManPages, ExamplesAreTheStoredKeysOrNeverRun) {
    for (const std::string& word : CommandRegistry::CommandNames()) {
        ManPageEntry entry = ManPages::Entry(word, false);
        for (const std::string& example : entry.Examples) {
            bool known = false;
            // Only the known flag is used; the returned lines are ignored.
            ManualSamples::Find(example, known);
            if (wordsWithSamples.count(word))
                EXPECT_TRUE(known || !ManExamples::NotRunReason(example).empty()) << example;
            else
                EXPECT_FALSE(known) << example;
        }
    }
    // The examples the manual lists without a stored output, each with a reason not to run.
    for (const char* example : {"airport KTRI --plates", "info KTRI --plates", "dataset run morning --pdf", "!!",
                                "!12", "!taf", "route list"}) {
        // The listed examples belong to different commands, so each one is searched across the
        // pages of all five words and must appear on at least one.
        bool found = false;
        for (const char* word : {"airport", "info", "dataset", "history", "route"})
            for (const std::string& line : ManPages::Entry(word, false).Examples) found = found || line == example;
        EXPECT_TRUE(found) << example;
    }
}

// Pins the examples in page order, which is also the order the page with outputs shows them in.
// The route page is pinned by its size and two positions only.
TEST(ManPages, PageOrderOfExamples) {
    EXPECT_EQ(ManPages::Entry("abb", false).Examples,
              (std::vector<std::string>{"abb ovc", "abb tempo", "abb ta", "abb mtn obscn", "abb -- -tsra", "abb -c TS"}));
    EXPECT_EQ(ManPages::Entry("isigmet", false).Examples,
              (std::vector<std::string>{"isigmet", "isigmet --summary", "isigmet -z va", "isigmet LF"}));
    std::vector<std::string> route = ManPages::Entry("route", false).Examples;
    ASSERT_EQ(route.size(), 15u);
    EXPECT_EQ(route[12], "route list");
    EXPECT_EQ(route[14], "route delete home");
    EXPECT_EQ(ManPages::Entry("time", false).Examples, (std::vector<std::string>{"time", "time KTRI KATL"}));
}

// For each example, the walk advances to its line indented four blanks, then expects each stored
// line indented eight (an empty stored line stays empty), then a blank line or the end of the
// page. The position only moves forward, so the examples must appear in entry order.
TEST(ManPages, PageWithOutputsShowsEachExampleFollowedByItsStoredLines) {
    std::vector<std::string> lines = plainLines(ManPages::ManPageWithOutputs("metar"));
    ManPageEntry entry = ManPages::Entry("metar", false);
    // Fixing the count keeps a shrunken example list from letting the walk pass with fewer checks.
    ASSERT_EQ(entry.Examples.size(), 9u);
    std::size_t at = 0;
    for (const std::string& example : entry.Examples) {
        while (at < lines.size() && lines[at] != "    " + example) ++at;
        ASSERT_LT(at, lines.size()) << example;
        bool known = false;
        for (const std::string& stored : ManualSamples::Find(example, known)) {
            ++at;
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at], stored.empty() ? "" : "        " + stored) << example;
        }
        // The pre-increment steps past the last stored line; whatever follows a block must be an
        // empty line or the end of the page.
        EXPECT_TRUE(++at == lines.size() || lines[at].empty()) << example;
    }
    // No line may end with a blank, including lines built from empty stored lines.
    for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line.back() != ' ') << "\"" << line << "\"";
}

// In the page with outputs, an example can be replaced by the line it is shown as. Here the -z ts
// example is absent there but still present in the plain page.
TEST(ManPages, ShownAsLinesTakeThePlaceOfTheirExamples) {
    std::vector<std::string> lines = plainLines(ManPages::ManPageWithOutputs("cwa"));
    auto holds = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(holds("    cwa -z turb"));
    EXPECT_FALSE(holds("    cwa -z ts"));
    EXPECT_TRUE(holds("    cwa --state OK"));
    std::vector<std::string> withoutOutputs = plainLines(ManPages::ManPage("cwa"));
    EXPECT_NE(std::find(withoutOutputs.begin(), withoutOutputs.end(), "    cwa -z ts"), withoutOutputs.end());
}

// The page without outputs ends with the bare example lines in entry order. The raw page still
// holds colour escapes (ESC followed by '[') and ends lines with LF alone.
TEST(ManPages, PageWithoutOutputsListsOnlyTheExampleLines) {
    std::vector<std::string> lines = plainLines(ManPages::ManPage("time"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "NAME");
    EXPECT_EQ(lines[lines.size() - 2], "    time");
    EXPECT_EQ(lines.back(), "    time KTRI KATL");
    std::string page = ManPages::ManPage("time");
    EXPECT_NE(page.find("\x1b["), std::string::npos);
    EXPECT_EQ(page.find('\r'), std::string::npos) << "lines end with LF alone";
}

// For widths 60, 80 and 100, every line above EXAMPLES must fit the width, counted in characters
// by CharLength rather than bytes. Each OPTIONS line up to the section's first empty line must be
// a flag line or a continuation aligned to the description column.
TEST(ManPages, TextFollowsTheWidthWithOptionsHangingUnderTheirText) {
    for (std::int64_t width : {60, 80, 100}) {
        const std::vector<std::string> lines = plainLines(ManPages::ManPageWithOutputs("pirep", width));
        const auto examples = std::find(lines.begin(), lines.end(), "EXAMPLES");
        const auto options = std::find(lines.begin(), lines.end(), "OPTIONS");
        ASSERT_NE(examples, lines.end());
        ASSERT_NE(options, lines.end());
        // Above the examples (whose outputs keep the layout they were printed in) no line passes the width.
        for (auto line = lines.begin(); line != examples; ++line)
            EXPECT_LE(static_cast<std::int64_t>(Strings::CharLength(*line)), width) << width << ": " << *line;
        // "-i, --intensity=VALUE" is the widest option: every description stands right of it.
        const std::string hanging(4 + 21 + 2, ' ');
        for (auto line = options + 1; line != lines.end() && !line->empty(); ++line) {
            const bool flagLine = line->rfind("    -", 0) == 0;
            // A continuation has exactly the hanging width of blanks and then text, never a deeper
            // indent.
            const bool continued = line->rfind(hanging, 0) == 0 && (*line)[hanging.size()] != ' ';
            EXPECT_TRUE(flagLine || continued) << width << ": " << *line;
            if (flagLine) {
                // On a flag line the description starts at the same column, so flags and
                // continuations line up.
                EXPECT_NE((*line)[hanging.size()], ' ') << width << ": " << *line;
            }
        }
    }
    // The export keeps the width of 100 whatever the console.
    EXPECT_EQ(ManPages::ManPageWithOutputs("pirep"), ManPages::ManPageWithOutputs("pirep", 100));
}

// The prefs synopsis keeps the three blanks between its forms instead of being reflowed. The NOTES
// section keeps separate paragraphs, with the units note starting after the first empty line.
TEST(ManPages, SynopsisKeepsItsRunsOfBlanksAndNotesStandApart) {
    const std::vector<std::string> lines = plainLines(ManPages::ManPage("prefs"));
    const auto synopsis = std::find(lines.begin(), lines.end(), "SYNOPSIS");
    ASSERT_NE(synopsis, lines.end());
    EXPECT_EQ(*(synopsis + 1), "    prefs [show]   prefs SETTING [VALUE]   prefs detect   prefs reset [SETTING]");
    const auto notes = std::find(lines.begin(), lines.end(), "NOTES");
    ASSERT_NE(notes, lines.end());
    EXPECT_EQ((notes + 1)->rfind("    prefs (or prefs show) lists every preference", 0), 0u) << *(notes + 1);
    // The first empty line after the NOTES heading ends the first paragraph.
    const auto gap = std::find(notes + 1, lines.end(), "");
    ASSERT_NE(gap, lines.end());
    EXPECT_EQ((gap + 1)->rfind("    units us|metric: ", 0), 0u) << *(gap + 1);
}

}  // namespace

namespace {

// The reader is restored before any assertion, because a failing ASSERT would return early and
// leave ManPageWithOutputs installed for later tests.
TEST(ManPages, TextExportHoldsTheHeadAndEveryPage) {
    ManualAccess::PageReader saved = ManualAccess::PageReaderInstalled;
    ManualAccess::PageReaderInstalled = ManPages::ManPageWithOutputs;
    std::string text = exportCommand::AllManPages();
    ManualAccess::PageReaderInstalled = saved;

    // Splitting on '\n' keeps a final empty piece, since the text ends with a newline.
    std::vector<std::string> lines = Strings::Split(text, '\n');
    ASSERT_GT(lines.size(), 4u);
    // The head is four lines: a title, a version line ending in " (local time)", an empty line,
    // and the registered words joined in registry order.
    EXPECT_EQ(lines[0], "QUILLWING - MANUAL PAGES");
    EXPECT_EQ(lines[1].rfind("Version 0.2.0.51 alpha, generated ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 13), " (local time)");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Commands: " + Strings::Join(CommandRegistry::CommandNames(), ", "));
    std::vector<std::string> pageNames;
    // Each page is preceded by a rule of 72 dashes, and its name line sits two lines below the
    // rule. Collecting those lines gives the page names in export order: 39 pages, from abb to wx.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == std::string(72, '-')) pageNames.push_back(lines[i + 2]);
    ASSERT_EQ(pageNames.size(), 39u);
    EXPECT_EQ(pageNames[0].rfind("    abb - ", 0), 0u) << pageNames[0];
    EXPECT_EQ(pageNames[38].rfind("    wx - ", 0), 0u) << pageNames[38];
    // The exported text holds no escape character and no CR, and ends with a newline.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The export must leave RunFlags::ShowProgress off once it is done.
    EXPECT_FALSE(RunFlags::ShowProgress);
}

}  // namespace
