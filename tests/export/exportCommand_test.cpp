/*
 * Tests how the export command picks and checks the file it writes, which words of a command give
 * a default name, when captured output counts only as notices, and what a save does to folders,
 * replace prompts and the record of the last export. ExportHome points the documents folder at a
 * temporary home, fixes the clock and begins console capture, so every default name carries one
 * known stamp and printed text can be compared. Its destructor puts back the variable and the
 * clock but does not end the capture, so tests that read output end the capture and begin it again
 * before returning. The outcome helper folds ResolveTarget's optional file and problem text into
 * one string a table row can hold.
 */
#include "export/exportCommand.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "common/PackedBlocks.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "export/exportCommandParts.h"
#include "platform/Clock.h"
#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// Documents in a temporary home, the clock at 2026-10-30 21:09 UTC (TZ is UTC in the tests).
class ExportHome {
public:
    // Every default target below resolves under this temporary Documents folder; the last argument
    // 1 overwrites any value the variable already had.
    ExportHome() {
        setenv("XDG_DOCUMENTS_DIR", Documents().c_str(), 1);
        // A fixed instant gives every default name the same stamp, which the expected paths in the
        // tables spell out.
        Clock::SetNowForTests(std::chrono::system_clock::from_time_t(1793394540));
        // Capture starts for each test that builds an ExportHome; the destructor does not end it.
        ConsoleOut::BeginCapture(true);
    }
    // Restores the variable and the real clock so later tests in the same process see neither.
    ~ExportHome() {
        unsetenv("XDG_DOCUMENTS_DIR");
        Clock::ResetNowForTests();
    }
    // The folder need not exist: a refused save is expected to leave it absent.
    std::string Documents() const { return home.Path() + "/Documents"; }

    ProgramRun::TempHome home;
};

// A target's outcome: the file, or "!" and the problem.
std::string outcome(const std::string& target, const std::string& prefix, const std::string& extension,
                    const exportCommand::TargetNaming& naming = {}) {
    // ResolveTarget fills the problem only when it refuses a target; the "!" mark keeps a refusal
    // apart from a path, since every expected path begins with a folder.
    std::string problem;
    std::optional<std::string> file = exportCommand::ResolveTarget(target, prefix, extension, naming, problem);
    return file ? *file : "!" + problem;
}

}  // namespace

TEST(ExportTargets, DefaultNamesAndGivenNames) {
    ExportHome home;
    const std::string docs = home.Documents();
    // Reports sits inside Documents and out inside the home, so the table can tell an existing
    // folder from a name that only ends in a separator.
    fs::create_directories(docs + "/Reports");
    fs::create_directories(home.home.Path() + "/out");
    // facility and combined form the TargetNaming; an empty target asks for a default name.
    struct Case { const char* facility; const char* combined; std::string target; const char* prefix;
                  const char* extension; std::string expected; };
    // Rows show how a default name is built: with facility KTRI and prefix metar_, the name is the
    // stamp, " UTC metar KTRI.txt" in folder KTRI, since underscores become spaces, the last one
    // is dropped and ".txt" stands in for an empty extension. A combined description replaces
    // prefix and facility only when an extension is given. A facility already in the prefix, in
    // any case, is not added again, and "x__" shrinks to "x". "report.PDF" keeps its name, while
    // "report.txt" gains ".pdf". A control-character refusal quotes the name with the extension
    // added.
    const Case cases[] = {
        {"KTRI", "", "", "metar_", "", docs + "/KTRI/20261030_2109 UTC metar KTRI.txt"},
        {"", "", "", "manual_", ".pdf", docs + "/20261030_2109 UTC manual.pdf"},
        {"KTRI", "KTRI info with approach plates", "", "info_", ".pdf",
         docs + "/KTRI/20261030_2109 UTC KTRI info with approach plates.pdf"},
        {"KTRI", "KTRI info with approach plates", "", "info_", "", docs + "/KTRI/20261030_2109 UTC info KTRI.txt"},
        {"morning", "", "", "dataset_morning_", "", docs + "/morning/20261030_2109 UTC dataset morning.txt"},
        {"KTRI", "", "", "dataset_ktri_wx_", "", docs + "/KTRI/20261030_2109 UTC dataset ktri wx.txt"},
        {"", "", "", "x__", "", docs + "/20261030_2109 UTC x.txt"},
        {"", "", "notes", "metar_", "", docs + "/notes"},
        {"KTRI", "", "notes", "metar_", "", docs + "/KTRI/notes"},
        {"", "", "report.PDF", "metar_", ".pdf", docs + "/report.PDF"},
        {"", "", "report.txt", "metar_", ".pdf", docs + "/report.txt.pdf"},
        {"", "", "Reports", "metar_", "", "!'Reports' is a folder; give a file name. Nothing was saved."},
        {"", "", "Reports", "metar_", ".pdf", docs + "/Reports.pdf"},
        {"", "", "a?b|c", "metar_", "",
         "!'a?b|c' has a character that Windows does not allow in a file name (?). Nothing was saved."},
        {"", "", "a|b:c", "metar_", "",
         "!'a|b:c' has a character that Windows does not allow in a file name (:). Nothing was saved."},
        {"", "", "/no/such/folder/x.pdf", "metar_", "",
         "!The folder '/no/such/folder' does not exist. Nothing was saved."},
        {"", "", home.home.Path() + "/out/x.txt", "metar_", "", home.home.Path() + "/out/x.txt"},
        {"", "", home.home.Path() + "/out", "metar_", "",
         "!'" + home.home.Path() + "/out' is a folder; give a file name in it. Nothing was saved."},
        // Typed words in a default name never climb out of its folder.
        {"", "../../X airport diagram", "", "chart_", ".pdf", docs + "/20261030_2109 UTC ....X airport diagram.pdf"},
        {"", "A\\B:C*D?E\"F<G>H|I\x01J\xEF\xBF\xBDK airport diagram", "", "chart_", ".pdf",
         docs + "/20261030_2109 UTC ABCDEFGHIJK airport diagram.pdf"},
        // A target that ends in a separator names a folder, whether it is there or not.
        {"", "", "Reports/", "metar_", ".pdf", "!'Reports/' names a folder; give a file name in it. Nothing was saved."},
        {"", "", "Missing/", "metar_", "", "!'Missing/' names a folder; give a file name in it. Nothing was saved."},
        {"", "", home.home.Path() + "/out/", "metar_", ".pdf",
         "!'" + home.home.Path() + "/out/' names a folder; give a file name in it. Nothing was saved."},
        {"", "", "a\tb", "metar_", "",
         "!'a\xEF\xBF\xBD" "b' has a control character, which a file name cannot hold. Nothing was saved."},
        {"", "", "a\x1b[2Jb", "metar_", ".pdf",
         "!'a\xEF\xBF\xBD[2Jb.pdf' has a control character, which a file name cannot hold. Nothing was saved."},
        // A control character typed at the prompt arrives as the mark.
        {"KTRI", "", "a\xEF\xBF\xBDz.txt", "metar_", "",
         "!'a\xEF\xBF\xBDz.txt' has a control character, which a file name cannot hold. Nothing was saved."},
        {"", "", "/tmp/\xEF\xBF\xBD", "metar_", ".pdf",
         "!'/tmp/\xEF\xBF\xBD.pdf' has a control character, which a file name cannot hold. Nothing was saved."},
    };
    // Streaming the target and prefix names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.target, c.prefix, c.extension, {c.facility, c.combined}), c.expected)
            << c.target << " " << c.prefix;
    // Without any naming there is no sub-folder and no facility word.
    EXPECT_EQ(outcome("", "metar_", ""), docs + "/20261030_2109 UTC metar.txt") << "no facility, no sub-folder";
}

// FacilityOf gives a facility only for one station word after a command that has one: a lower-case
// station is upper-cased and "-d" may come first, while a second station, a number, a short word,
// a comma list, an option with a value or pirep give none.
TEST(ExportTargets, FacilityDescriptionAndRouteName) {
    struct Case { std::vector<std::string> words; const char* facility; };
    const Case facilities[] = {
        {{"metar", "KTRI"}, "KTRI"},        {{"taf", "ktri"}, "KTRI"},          {{"stationinfo", "KTRI"}, "KTRI"},
        {{"metar", "KTRI", "KATL"}, ""},    {{"metar", "5"}, ""},               {{"metar", "KTRI", "--hours", "5"}, ""},
        {{"metar", "AB"}, ""},              {{"metar", "KTRI,KATL"}, ""},       {{"pirep", "KTRI"}, ""},
        {{"metar"}, ""},                    {{"metar", "-d", "KTRI"}, "KTRI"},
    };
    // Streaming the word count marks the failing row.
    for (const auto& c : facilities) EXPECT_EQ(exportCommand::FacilityOf(c.words), c.facility) << c.words.size();
    struct Described { std::vector<std::string> words; const char* text; };
    // DescribeCombined keeps the chart options in the order typed, repeats included, joins them
    // with commas and a final "and", and puts the station first when there is one.
    const Described descriptions[] = {
        {{"chart", "KTRI"}, "KTRI airport diagram"},
        {{"chart", "KTRI", "--plates", "--minimums"}, "KTRI approach plates and takeoff and alternate minimums"},
        {{"chart", "--departures", "--arrivals", "--plates", "KTRI"},
         "KTRI departure procedures, arrival routes and approach plates"},
        {{"info", "KTRI", "--plates"}, "KTRI info with approach plates"},
        {{"info", "KTRI", "--all", "--plates"}, "KTRI info with all FAA charts"},
        {{"info", "KTRI"}, "KTRI info with FAA charts"},
        {{"chart", "--plates"}, "approach plates"},
        {{"chart", "KTRI", "--plates", "--plates"}, "KTRI approach plates and approach plates"},
    };
    // Streaming the expected text marks the failing row.
    for (const auto& c : descriptions) EXPECT_EQ(exportCommand::DescribeCombined(c.words), c.text) << c.text;
    // The route name is the first word after "show" that is not an option, with characters such as
    // "!" dropped and letters, digits and hyphens kept; later words are ignored.
    EXPECT_EQ(exportCommand::RouteNameForFile({"route", "show", "--x", "Home-1!", "Other"}), "Home-1");
    // With no name given the result is empty.
    EXPECT_EQ(exportCommand::RouteNameForFile({"route", "show"}), "");
}

// OnlyNotices compares output and notices after colour codes and line wrapping are taken out.
TEST(ExportTargets, OnlyNoticesIgnoresWrappingAndColours) {
    const auto onlyNotices = [](const std::string& output, const std::string& notices) {
        PackedBlocks blocks;
        blocks.Add(output);
        return exportCommand::OnlyNotices(blocks, notices);
    };
    // The wrapped "No such" and indented "station." rejoin to the notice, and the colour codes do
    // not count.
    EXPECT_TRUE(onlyNotices("\x1b[33mNo such\r\n  station.\x1b[0m\r\n", "No such station.\r\n"));
    // A line beyond the notices makes the output more than notices.
    EXPECT_FALSE(onlyNotices("No such station.\r\nKTRI 091453Z\r\n", "No such station.\r\n"));
    // Output that holds less than the notices does not match either.
    EXPECT_FALSE(onlyNotices("No such station.\r\n", "No such station.\r\nMore.\r\n"));
    // Output of only blank space is still not notices when none were given.
    EXPECT_FALSE(onlyNotices(" \r\n", ""));
    // Notices after a block of output are still other output.
    EXPECT_FALSE(onlyNotices(std::string(PackedBlocks::BlockSize, 'x') + "No such station.\r\n", "No such station.\r\n"));
}

// MadeFolders is built before SaveFolder, so it can tell which folders the save made and remove
// those still empty when the scope ends.
TEST(ExportTargets, ASaveLeavesNoFolderItMadeEmpty) {
    namespace fs = std::filesystem;
    ExportHome home;
    const std::string sub = home.Documents() + "/KTRI";
    {
        const exportCommand::MadeFolders made("KTRI");
        exportCommand::SaveFolder("KTRI");
        EXPECT_TRUE(fs::is_directory(sub));
    }
    EXPECT_FALSE(fs::exists(sub)) << "a refused save leaves no empty folder";
    EXPECT_FALSE(fs::exists(home.Documents())) << "nor the Documents folder it made";
    {
        const exportCommand::MadeFolders made("KTRI");
        exportCommand::SaveFolder("KTRI");
        // The written file makes the folder non-empty, so ending the scope has to keep it.
        home.home.WriteFile("Documents/KTRI/saved.txt", "saved");
    }
    EXPECT_TRUE(fs::exists(sub + "/saved.txt")) << "a folder that holds the file stays";
    fs::remove(sub + "/saved.txt");
    {
        const exportCommand::MadeFolders made("KTRI");
    }
    EXPECT_TRUE(fs::is_directory(sub)) << "an empty folder that was there before stays";
}

// ConfirmReplace returns true without asking when the file is absent, when appending is asked for,
// or when --yes is given; the empty capture shows no question was printed.
TEST(ExportTargets, ReplacingAsksUnlessAppendingOrYes) {
    ExportHome home;
    const std::string file = home.Documents() + "/old.txt";
    home.home.WriteFile("Documents/old.txt", "old");
    const ParsedCommand plain = CommandParser::Parse("export convert -f 20");
    const ParsedCommand yes = CommandParser::Parse("export --yes convert -f 20");
    EXPECT_TRUE(exportCommand::ConfirmReplace(home.Documents() + "/new.txt", plain, false));
    EXPECT_TRUE(exportCommand::ConfirmReplace(file, plain, true));
    EXPECT_TRUE(exportCommand::ConfirmReplace(file, yes, false));
    EXPECT_EQ(ConsoleOut::EndCapture(), "");
    // Capture begins again because ExportHome does not restart it.
    ConsoleOut::BeginCapture(true);
}

// Where the program's folder cannot be made (a file in its place), the record
// of the last export can be neither read nor kept: that is said, never that
// nothing was exported, nor nothing at all.
TEST(ExportTargets, ARecordWhoseFolderCannotBeMadeIsSaidNeitherEmptyNorKept) {
    ExportHome home;
    // A plain file where the program's folder belongs makes creating that folder fail with
    // ENOTDIR.
    home.home.WriteFile("data/Quillwing", "a file where the program's folder would be");
    const std::string data = home.home.Path() + "/data";
    // The scope points XDG_DATA_HOME at data for this test and restores it afterwards.
    EnvironmentScope scope({{"XDG_DATA_HOME", data.c_str()}});
    const std::string folder = data + "/Quillwing";
    // Building the reason from strerror makes the expected text match the platform's own wording.
    const std::string why = "the folder '" + folder + "' cannot be used (" + std::strerror(ENOTDIR) + ")";

    exportCommand::OpenLastExport(CommandParser::Parse("export --openlast"));
    // The replacement turns each wrapped line break and its two-space indent back into one space.
    EXPECT_EQ(Strings::ReplaceAll(ConsoleOut::EndCapture(), "\n  ", " "),
              "The record of the last export could not be read: " + why + ".\n");

    ConsoleOut::BeginCapture(true);
    // The saved file exists before Saved is called, as it would after a real export.
    home.home.WriteFile("Documents/saved.txt", "20 celsius = 68.0 fahrenheit\n");
    exportCommand::Saved(home.Documents() + "/saved.txt", CommandParser::Parse("export convert -f 20"));
    EXPECT_EQ(Strings::ReplaceAll(ConsoleOut::EndCapture(), "\n  ", " "),
              "The record of the last export could not be replaced: " + why +
                  ". export --openlast opens this file until you quit.\n");
    ConsoleOut::BeginCapture(true);
}
