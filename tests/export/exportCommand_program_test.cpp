// Whole-program runs of export: what lands on disk, what is recorded as the
// last export, what the launcher is handed, and what a refusal leaves alone.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/BrokenOpeners.h"
#include "support/ChartPdfs.h"
#include "support/FailingFiles.h"
#include "support/OrdinaryUser.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace fs = std::filesystem;

namespace {

// A home with a stand-in xdg-open that records what it is given, and the
// clock at 2026-10-30 21:09 UTC.
class ExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        home.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home.Path() + "/opened.txt'\n");
        chmod((home.Path() + "/bin/xdg-open").c_str(), 0755);
    }
    std::vector<std::string> Run(const std::string& input) {
        ProgramRun::Result result = ProgramRun::Run(
            home, input,
            {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"PATH", home.Path() + "/bin:/usr/bin:/bin"}});
        return ProgramSession::CommandOutputs(result.output);
    }
    std::string Documents() const { return home.Path() + "/Documents"; }
    std::vector<std::string> FilesInDocuments() const {
        std::vector<std::string> files;
        if (fs::exists(Documents()))
            for (const auto& entry : fs::recursive_directory_iterator(Documents()))
                if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Documents()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Shell(const std::string& command) {
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        if (pipe != nullptr) pclose(pipe);
        return output;
    }

    ProgramSession::Home home;
};

}  // namespace

TEST_F(ExportRun, SavesTheScreenTextAndOpensItAgain) {
    const std::string file = Documents() + "/20261030_2109 UTC convert.txt";
    const std::vector<std::string> outputs = Run("export convert -f 20\nexport --openlast\nexport --openlast --folder\n");
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\nSaved to " + file + "\n");
    EXPECT_EQ(outputs[1], "Opening " + file + "\n");
    EXPECT_EQ(outputs[2], "Showing " + file + "\n");
    EXPECT_EQ(ProgramRun::ReadFile(file), "20 celsius = 68.0 fahrenheit\n");
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), file);
    EXPECT_EQ(home.ReadFile("opened.txt"), file + "\n" + Documents() + "\n");
}

// Where nothing opens the file, the path stays on the screen and the reason
// follows it, for export --open and --openlast alike.
TEST_F(ExportRun, AFileThatNothingOpensIsSaidNotToBeOpened) {
    const std::string file = Documents() + "/20261030_2109 UTC convert.txt";
    for (const BrokenOpeners::Opener& opener : BrokenOpeners::Each) {
        BrokenOpeners::Install(opener, home.Path() + "/bin");
        // PATH holds only the home's folder, so no opener of the machine's stands in.
        const std::vector<std::string> outputs = ProgramSession::CommandOutputs(
            ProgramRun::Run(home, "export --yes --open convert -f 20\nexport --openlast\n",
                            {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"PATH", home.Path() + "/bin"}})
                .output);
        ASSERT_EQ(outputs.size(), 2u) << opener.reason;
        const std::string failure = std::string("The file could not be opened (OSError): ") + opener.reason + "\n";
        EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\nSaved to " + file + "\n" + failure);
        EXPECT_EQ(outputs[1], "Opening " + file + "\n" + failure);
    }
}

TEST_F(ExportRun, AppendingAndReplacing) {
    Run("export -o notes convert -f 20\nexport -a -o notes convert -f 30\nexport -o notes convert -f 0\nn\n"
        "export --yes -o notes.txt abb ovc\n");
    EXPECT_EQ(ProgramRun::ReadFile(Documents() + "/notes"),
              "20 celsius = 68.0 fahrenheit\n30 celsius = 86.0 fahrenheit\n");
    EXPECT_EQ(FilesInDocuments(), (std::vector<std::string>{"notes", "notes.txt"}));
}

namespace {

// The bytes at the offset of a file, as many as asked for.
std::string bytesAt(const std::string& file, std::uintmax_t offset, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

// What the file held stays as it was before the output, however large the
// file: the output is added at its end, never written with a copy of the
// file, which for this one (64 GB, almost all of it sparse) no memory holds.
TEST_F(ExportRun, AppendingAddsTheOutputAtTheEndOfAFileOfAnySize) {
    const std::string file = home.Path() + "/log.txt";
    const std::uintmax_t large = std::uintmax_t{64} << 30;
    const std::string last = "last line, no line end";
    home.WriteFile("log.txt", "first line\r\n");
    fs::resize_file(file, large - last.size());
    std::ofstream(file, std::ios::app | std::ios::binary) << last;
    const std::vector<std::string> outputs =
        Run("export --append -o " + file + " convert -f 20\nexport -o " + home.Path() + "/alone.txt convert -f 20\n");
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\nSaved to " + file + "\n");
    const std::string added = home.ReadFile("alone.txt");
    ASSERT_EQ(added, "20 celsius = 68.0 fahrenheit\n");
    ASSERT_EQ(fs::file_size(file), large + added.size());
    EXPECT_EQ(bytesAt(file, 0, 12), "first line\r\n");
    EXPECT_EQ(bytesAt(file, large / 2, 4), std::string(4, '\0'));
    EXPECT_EQ(bytesAt(file, large - last.size(), last.size() + added.size() + 1), last + added);
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), home.Path() + "/alone.txt");
}

// As on a disk that fills while the output is added: the file ends where it
// ended, and the message says which file was not written.
TEST_F(ExportRun, AnAppendThatFailsPartWayLeavesTheFileAsItWas) {
    const std::string file = home.Path() + "/log.txt";
    const std::string before(64 * 1024 - 10, 'o');
    home.WriteFile("log.txt", before);
    ProgramRun::Result result;
    {
        // Room for ten more bytes; the database and the little files the program keeps are smaller.
        FailingFiles::SizeLimit full(64 * 1024);
        // On a terminal, so the program's own output is not a file that the limit cuts short.
        result = ProgramRun::Run(home, "export --append -o " + file + " convert -f 20\n",
                                 {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"NO_COLOR", "1"}}, {5000, 200});
    }
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 1u) << result.output;
    EXPECT_NE(Strings::ReplaceAll(outputs[0], "\n  ", " ")
                  .find("Could not write the file '" + file + "': File too large. Nothing was saved."),
              std::string::npos)
        << outputs[0];
    EXPECT_EQ(outputs[0].find("Saved to"), std::string::npos) << outputs[0];
    EXPECT_TRUE(ProgramRun::ReadFile(file) == before) << "the file changed";
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), "");
}

// A limit on the size of files set in the shell ("ulimit -f") fails the
// append as a full disk does, though the limit's signal would end the
// program: the file ends where it ended and the session goes on.
TEST_F(ExportRun, AnAppendStoppedByAFileSizeLimitIsCutBackAndTheSessionGoesOn) {
    const std::string file = home.Path() + "/log.txt";
    // Room for ten more bytes; the database and the little files the program keeps are smaller.
    const std::string before(64 * 1024 - 10, 'o');
    home.WriteFile("log.txt", before);
    const std::string limited = FailingFiles::ProgramUnderSizeLimit(home.Path() + "/bin", 64 * 1024);
    // On a terminal, so the program's own output is not a file that the limit cuts short.
    const ProgramRun::Result result =
        ProgramRun::Run(home, "export --append -o " + file + " convert -f 20\nconvert -f 30\n",
                        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"NO_COLOR", "1"}}, {5000, 200}, limited);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "),
              "20 celsius = 68.0 fahrenheit\nCould not write the file '" + file +
                  "': File too large. Nothing was saved.\n");
    EXPECT_EQ(outputs[1], "30 celsius = 86.0 fahrenheit\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(ProgramRun::ReadFile(file) == before) << "the file changed";
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), "");
}

// A text that cannot be written says which file and that nothing was saved,
// whichever command wrote it.
TEST_F(ExportRun, AFileThatCannotBeWrittenIsNamed) {
    const std::string locked = FailingFiles::RefusingFolder(home.Path() + "/locked");
    const std::string reason = FailingFiles::RefusalReason(locked);
    ASSERT_NE(reason, "");
    const std::string lines[] = {
        "export -o " + locked + "/x.txt convert -f 20",
        "export --append -o " + locked + "/x.txt convert -f 20",
        "export --man -o " + locked + "/x.txt",
        "dataset run units -o " + locked + "/x.txt",
    };
    std::string input = "dataset add units \"convert -f 20\"\n";
    for (const std::string& line : lines) input += line + "\n";
    const std::vector<std::string> outputs = Run(input);
    ASSERT_EQ(outputs.size(), std::size(lines) + 1);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const std::string output = Strings::ReplaceAll(outputs[i + 1], "\n  ", " ");
        EXPECT_TRUE(output.ends_with("\nCould not write the file '" + locked + "/x.txt': " + reason +
                                     ". Nothing was saved.\n") ||
                    output == "Could not write the file '" + locked + "/x.txt': " + reason + ". Nothing was saved.\n")
            << lines[i] << "\n" << output;
        EXPECT_EQ(output.find("Saved to"), std::string::npos) << lines[i];
    }
    EXPECT_FALSE(fs::exists(locked + "/x.txt"));
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), "");
}

// A record of the last export that cannot be replaced is said, and
// --openlast then opens the file saved last, not the one the record still names.
TEST_F(ExportRun, ARecordThatCannotBeReplacedIsSaidAndTheNewFileIsOpenedLast) {
    const std::string record = home.Path() + "/.local/share/Quillwing/last_export.txt";
    const std::string older = home.Path() + "/older.txt";
    const std::string newer = home.Path() + "/newer.txt";
    home.WriteFile("older.txt", "an earlier session's export");
    home.WriteFile(".local/share/Quillwing/last_export.txt", older);
    ASSERT_EQ(chmod(record.c_str(), 0444), 0);
    const std::vector<std::string> outputs = Run("export -o " + newer + " convert -f 20\nexport --openlast\n");
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "),
              "20 celsius = 68.0 fahrenheit\nSaved to " + newer + "\nThe record of the last export, '" + record +
                  "', could not be replaced: it is write-protected. export --openlast opens this file until you "
                  "quit.\n");
    EXPECT_EQ(outputs[1], "Opening " + newer + "\n");
    EXPECT_EQ(home.ReadFile("opened.txt"), newer + "\n");
    EXPECT_EQ(ProgramRun::ReadFile(record), older);
}

// Once said, the lost record holds for the session's later exports: they
// are not said again, and --openlast opens the newest of them.
TEST_F(ExportRun, ARecordThatCannotBeReplacedIsSaidOnceASession) {
    const std::string record = home.Path() + "/.local/share/Quillwing/last_export.txt";
    home.WriteFile(".local/share/Quillwing/last_export.txt", home.Path() + "/older.txt");
    ASSERT_EQ(chmod(record.c_str(), 0444), 0);
    const std::vector<std::string> outputs =
        Run("export -o " + home.Path() + "/one.txt convert -f 20\nexport -o " + home.Path() +
            "/two.txt convert -f 30\nexport --pdf -o " + home.Path() + "/three.pdf convert -f 0\nexport --openlast\n");
    ASSERT_EQ(outputs.size(), 4u);
    EXPECT_NE(Strings::ReplaceAll(outputs[0], "\n  ", " ").find("The record of the last export, '" + record + "'"),
              std::string::npos)
        << outputs[0];
    EXPECT_EQ(outputs[1], "30 celsius = 86.0 fahrenheit\nSaved to " + home.Path() + "/two.txt\n");
    EXPECT_EQ(outputs[2], "0 celsius = 32.0 fahrenheit\nSaved to " + home.Path() + "/three.pdf\n");
    EXPECT_EQ(outputs[3], "Opening " + home.Path() + "/three.pdf\n");
}

// A record of the last export that is there but cannot be read, or names a
// file the system cannot look for, says so: neither says that nothing was
// exported or that the file is gone.
TEST(ExportLastRecord, ARecordOrFileThatCannotBeReadIsNotSaidToBeNothing) {
    struct Case {
        const char* kind;
        std::function<void(const std::string& record, const std::string& file)> make;
        bool fileNamed;  // the message names the exported file, else the record
    };
    const Case cases[] = {
        {"a folder in the record's place", [](const std::string& record, const std::string&) {
             fs::create_directories(record);
         }, false},
        {"a write-only record", [](const std::string& record, const std::string& file) {
             std::ofstream(record) << file;
             ASSERT_EQ(chmod(record.c_str(), 0200), 0);
         }, false},
        {"the file in a folder that may not be searched", [](const std::string& record, const std::string& file) {
             std::ofstream(record) << file;
             std::ofstream(file) << "an earlier session's export";
             ASSERT_EQ(chmod(fs::path(file).parent_path().c_str(), 0600), 0);
         }, true},
    };
    for (const Case& c : cases) {
        ProgramSession::Home home;
        const std::string record = home.Path() + "/.local/share/Quillwing/last_export.txt";
        const std::string file = home.Path() + "/locked/older.txt";
        fs::create_directories(home.Path() + "/locked");
        c.make(record, file);
        // As root, permissions would not bind: the program runs as an ordinary user, who owns them all.
        const std::string program = OrdinaryUser::Program(home);
        const ProgramRun::Result result = ProgramRun::Run(home, "export --openlast\n", {}, {}, program);
        chmod((home.Path() + "/locked").c_str(), 0700);
        const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
        ASSERT_EQ(outputs.size(), 1u) << c.kind << "\n" << result.output;
        const std::string expected =
            c.fileNamed ? "The last exported file, '" + file + "', could not be checked: Permission denied.\n"
                        : "The record of the last export, '" + record + "', could not be read.\n";
        EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), expected) << c.kind;
    }
}

// A record another program wrote or damaged: its control characters never
// reach the terminal, and one that holds no path could not be read.
TEST_F(ExportRun, ARecordsControlsNeverReachTheScreenAndARecordOfNoPathCouldNotBeRead) {
    const std::string mark(Strings::VisibleMark);
    const std::string record = home.Path() + "/.local/share/Quillwing/last_export.txt";
    const std::string odd = home.Path() + "/odd\x1b[2Jname.txt";
    home.WriteFile("odd\x1b[2Jname.txt", "an earlier session's export");
    struct Case {
        std::string kind, record, line, printed, opened;
    };
    const Case cases[] = {
        {"a path with sequences that retitle the window and clear the screen",
         "/nowhere/report\x1b]0;owned\x07\x1b[2J\x1b[3J.txt", "export --openlast",
         "The last exported file is not there any more: /nowhere/report" + mark + "]0;owned" + mark + "[2J" + mark +
             "[3J.txt\n",
         ""},
        {"a path with a C1 control, backspace, shift-out and delete", "/nowhere/a\xC2\x9B" "2J\x08\x0e\x7f.txt",
         "export --openlast --folder", "The last exported file is not there any more: /nowhere/a" + mark + "2J.txt\n",
         ""},
        {"a file whose name holds an escape sequence", odd, "export --openlast",
         "Opening " + home.Path() + "/odd" + mark + "[2Jname.txt\n", odd + "\n"},
        {"binary junk", UnreadablePages::BinaryJunk(), "export --openlast",
         "The record of the last export, '" + record + "', could not be read.\n", ""},
        {"two paths on two lines", "/one.txt\n/two.txt", "export --openlast",
         "The record of the last export, '" + record + "', could not be read.\n", ""},
        {"a path cut by a NUL", std::string("/one.txt\0/two.txt", 17), "export --openlast",
         "The record of the last export, '" + record + "', could not be read.\n", ""},
    };
    for (const Case& c : cases) {
        home.WriteFile(".local/share/Quillwing/last_export.txt", c.record);
        home.WriteFile("opened.txt", "");
        const std::vector<std::string> outputs = Run(c.line + "\n");
        ASSERT_EQ(outputs.size(), 1u) << c.kind;
        EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), c.printed) << c.kind;
        EXPECT_FALSE(std::any_of(outputs[0].begin(), outputs[0].end(),
                                 [](char byte) { return Strings::IsControl(byte) && byte != '\n'; }))
            << c.kind << "\n" << outputs[0];
        EXPECT_EQ(home.ReadFile("opened.txt"), c.opened) << c.kind;
    }
}

// A folder named in the target that the system cannot look at (here a link
// that leads to itself) is said to be one that could not be checked, never
// one that does not exist.
TEST_F(ExportRun, AFolderThatCannotBeCheckedIsNeverSaidToBeMissing) {
    fs::create_directories(Documents());
    fs::create_directory_symlink("loop", Documents() + "/loop");
    fs::create_directory_symlink("loop", home.Path() + "/loop");
    const std::string loopUnchecked = "The folder '" + home.Path() +
                                      "/loop/sub' could not be checked: Too many levels of symbolic links. Nothing "
                                      "was saved.\n";
    struct Case { std::string line; std::string printed; };
    const Case cases[] = {
        {"export -o loop/x.txt convert -f 20",
         "20 celsius = 68.0 fahrenheit\nThe folder for the file could not be checked. Nothing was saved.\n"},
        {"export --pdf -o loop/x convert -f 20",
         "20 celsius = 68.0 fahrenheit\nThe folder for the PDF could not be checked. Nothing was saved.\n"},
        {"export -o ~/loop/sub/x.txt convert -f 20", loopUnchecked},
        {"export --pdf -o ~/loop/sub/x convert -f 20", loopUnchecked},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> outputs = Run(c.line + "\n");
        ASSERT_EQ(outputs.size(), 1u) << c.line;
        EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), c.printed) << c.line;
    }
}

// The same for a folder the user may not search, which only an ordinary user meets.
TEST(ExportAsOrdinaryUser, AFolderInOneThatMayNotBeSearchedIsNeverSaidToBeMissing) {
    ProgramSession::Home home;
    fs::create_directories(home.Path() + "/locked/sub");
    const std::string program = OrdinaryUser::Program(home);
    ASSERT_EQ(chmod((home.Path() + "/locked").c_str(), 0600), 0);
    const ProgramRun::Result result =
        ProgramRun::Run(home, "export -o ~/locked/sub/f.txt convert -f 20\n", {}, {}, program);
    chmod((home.Path() + "/locked").c_str(), 0700);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 1u) << result.output;
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "),
              "The folder '" + home.Path() + "/locked/sub' could not be checked: Permission denied. Nothing was saved.\n");
}

// A file saved under a name that ends in a blank is opened as saved: never
// said to be gone, nor taken for another file whose name lacks the blank.
TEST_F(ExportRun, ANameEndingInABlankIsOpenedAsSaved) {
    const std::string saved = home.Path() + "/x.txt ";
    for (const bool another : {false, true}) {
        fs::remove(saved);
        if (another) home.WriteFile("x.txt", "another file");
        home.WriteFile("opened.txt", "");
        const std::vector<std::string> outputs = Run("export -o \"~/x.txt \" convert -f 20\nexport --openlast\n");
        ASSERT_EQ(outputs.size(), 2u) << another;
        EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\nSaved to " + saved + "\n") << another;
        EXPECT_EQ(outputs[1], "Opening " + saved + "\n") << another;
        EXPECT_EQ(home.ReadFile("opened.txt"), saved + "\n") << another;
    }
}

TEST_F(ExportRun, RefusalsWriteNothing) {
    fs::create_directories(Documents() + "/Reports");
    const std::string overlongName(NAME_MAX + 1, 'n');
    std::string overlongPath = "/tmp";
    while (overlongPath.size() < PATH_MAX) overlongPath += "/" + std::string(NAME_MAX, 'p');
    const std::string tooLong =
        "The file name or its path is longer than the system allows (File name too long). Nothing was saved.\n";
    struct Case { std::string line; std::string printed; };
    const Case cases[] = {
        {"export", "Nothing to export. Usage: export [-o FILE] [--pdf] COMMAND [ARGUMENTS], or export --man. See 'man\n  export'.\n"},
        {"export --pdf --append convert -f 20", "A PDF cannot be appended to. Leave out --append.\n"},
        {"export --append convert -f 20 --pdf", "A PDF cannot be appended to. Leave out --append.\n"},
        {"export export time", "export cannot be used with itself.\n"},
        {"export EXPORT time", "export cannot be used with itself.\n"},
        {"export metr KTRI", "Command 'metr' not recognized. Use 'help' to see available commands.\n"},
        {"export convert -f 20 -o x.txt",
         "Unknown option '-o'.\nUse 'man convert' to see the available options.\n"
         "The command printed only a problem message, so no file was written.\n"},
        // A name no output could be saved under is refused before the command runs.
        {"export -o a:b convert -f 20",
         "'a:b' has a character that Windows does not allow in a file name (:). Nothing was saved.\n"},
        {"export -o /missing/folder/x.txt convert -f 20", "The folder '/missing/folder' does not exist. Nothing was saved.\n"},
        {"export --pdf -o /missing/folder/x convert -f 20",
         "The folder '/missing/folder' does not exist. Nothing was saved.\n"},
        {"export --man -o /missing/folder/manual.txt", "The folder '/missing/folder' does not exist. Nothing was saved.\n"},
        {"export -o ~/" + overlongName + ".txt convert -f 20", tooLong},
        {"export -o " + overlongName + " convert -f 20", tooLong},
        {"export --pdf -o " + overlongPath + "/x convert -f 20", tooLong},
        {"export --man -o " + overlongPath + "/manual.txt", tooLong},
        {"export -o Reports convert -f 20",
         "20 celsius = 68.0 fahrenheit\n'Reports' is a folder; give a file name. Nothing was saved.\n"},
        {"export --pdf -o Reports/ convert -f 20",
         "'Reports/' names a folder; give a file name in it. Nothing was saved.\n"},
        {"export -o New/ convert -f 20",
         "'New/' names a folder; give a file name in it. Nothing was saved.\n"},
        // "~" alone is the home folder, as in the shell: never a file "~" or "~.pdf" in Documents.
        {"export -o ~ convert -f 20", "'~' is a folder; give a file name in it. Nothing was saved.\n"},
        {"export --pdf -o ~ convert -f 20", "'~' is a folder; give a file name in it. Nothing was saved.\n"},
        {"export --man -o ~", "'~' is a folder; give a file name in it. Nothing was saved.\n"},
        // Other control characters of a typed line are marks before a command sees them.
        {"export -o \"a\tz\" convert -f 20",
         "'a\xEF\xBF\xBDz' has a control character, which a file name cannot hold. "
         "Nothing was saved.\n"},
        {"export --openlast", "Nothing has been exported yet.\n"},
        {"export --openlast metar", "--openlast is used by itself (with --folder if you want the folder). See 'man export'.\n"},
        {"export --man metar", "Use either --man or a command to export, not both. See 'man export'.\n"},
    };
    std::string input;
    for (const auto& c : cases) input += c.line + "\n";
    const std::vector<std::string> outputs = Run(input);
    ASSERT_EQ(outputs.size(), std::size(cases));
    for (std::size_t i = 0; i < outputs.size(); ++i) EXPECT_EQ(outputs[i], cases[i].printed) << cases[i].line;
    EXPECT_TRUE(FilesInDocuments().empty());
}

namespace {

const std::string mark = "\xEF\xBF\xBD";

// Every name below the folder that holds a control character or its mark.
std::vector<std::string> controlledNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(mark) != std::string::npos ||
            std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(ExportRun, AControlCharacterTypedInAFileNameIsRefusedAndShownAsTheMark) {
    const std::string refusal = "' has a control character, which a file name cannot hold. Nothing was saved.\n";
    struct Case { std::string line; std::string shown; };
    const Case cases[] = {
        {"export -o \"a\x01z.txt\" abb ovc", "a" + mark + "z.txt"},
        {"export --yes -o a\x02z.txt metar KTRI", "a" + mark + "z.txt"},
        {"export --pdf -o a\x1bz abb ovc", "a" + mark + "z.pdf"},
        {"export --man -o a\x7fz.txt", "a" + mark + "z.txt"},
        {"export -o " + home.Path() + "/a\x03z.txt abb ovc", home.Path() + "/a" + mark + "z.txt"},
        {"dataset run units -o a\x01z.txt", "a" + mark + "z.txt"},
        {"dataset run units --pdf -o a\x01z", "a" + mark + "z.pdf"},
        // A mark pasted as such cannot be told from a typed control character.
        {"export -o a" + mark + "z.txt abb ovc", "a" + mark + "z.txt"},
    };
    std::string input = "dataset add units \"convert -f 20\"\n";
    for (const Case& c : cases) input += c.line + "\n";
    const std::vector<std::string> outputs = Run(input);
    ASSERT_EQ(outputs.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Strings::ReplaceAll(outputs[i + 1], "\n  ", " "), "'" + cases[i].shown + refusal) << cases[i].line;
    EXPECT_TRUE(FilesInDocuments().empty());
    EXPECT_TRUE(controlledNames(home.Path()).empty());
}

TEST_F(ExportRun, APipeOrASocketIsNeverReplacedByAnyWriter) {
    const std::string pipe = home.Path() + "/pipe";
    const std::string socketFile = home.Path() + "/socket.pdf";
    fs::create_directories(Documents());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((Documents() + "/pipe").c_str(), 0600), 0);
    fs::create_symlink(pipe, home.Path() + "/link.pdf");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.size(), sizeof address.sun_path);
    socketFile.copy(address.sun_path, socketFile.size());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case { std::string line; std::string shown; };
    const Case cases[] = {
        {"export --yes -o " + pipe + " abb ovc", pipe},
        {"export --append -o " + pipe + " abb ovc", pipe},
        {"export --yes -o pipe abb ovc", "pipe"},  // in Documents
        {"export --pdf --yes -o " + home.Path() + "/link abb ovc", home.Path() + "/link.pdf"},
        {"export --pdf --yes -o " + socketFile + " abb ovc", socketFile},
        {"export --man --yes -o " + pipe, pipe},
        {"export --man --pdf --yes -o " + socketFile, socketFile},
        {"dataset run units --yes -o " + pipe, pipe},
        {"dataset run units --pdf --yes -o " + home.Path() + "/link.pdf", home.Path() + "/link.pdf"},
    };
    std::string input = "dataset add units \"convert -f 20\"\n";
    for (const Case& c : cases) input += c.line + "\n";
    const std::vector<std::string> outputs = Run(input);
    close(listening);
    ASSERT_EQ(outputs.size(), std::size(cases) + 1);
    // Refused before the command runs: nothing else is printed (long lines come wrapped with an indent of two).
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Strings::ReplaceAll(outputs[i + 1], "\n  ", " "),
                  "'" + cases[i].shown + "' is not a regular file. Nothing was saved.\n")
            << cases[i].line;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_fifo(Documents() + "/pipe"));
    EXPECT_TRUE(fs::is_symlink(home.Path() + "/link.pdf"));
    EXPECT_TRUE(fs::is_socket(socketFile));
    EXPECT_TRUE(FilesInDocuments().empty());
}

// What the shell's ">" refuses is never replaced through the save's rename,
// which needs only the folder: not with --append, --yes or a default name,
// not by a PDF, the manual or a dataset run.
TEST_F(ExportRun, AWriteProtectedFileIsNeverReplacedByAnyWriter) {
    const std::string defaultName = Documents() + "/20261030_2109 UTC convert.txt";
    for (const std::string& file : {home.Path() + "/out/ro.txt", Documents() + "/ro.txt", home.Path() + "/out/ro.pdf",
                                    defaultName}) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file) << "the user's own";
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    }
    struct Case { std::string line; std::string printed; };
    const Case cases[] = {
        {"export -a -o ~/out/ro.txt convert -f 20", "'~/out/ro.txt' is write-protected. Nothing was saved.\n"},
        {"export -o ~/out/ro.txt convert -f 20", "'~/out/ro.txt' is write-protected. Nothing was saved.\n"},
        {"export --yes -o ro.txt convert -f 20", "'ro.txt' is write-protected. Nothing was saved.\n"},  // in Documents
        {"export --pdf --yes -o " + home.Path() + "/out/ro convert -f 20",
         "'" + home.Path() + "/out/ro.pdf' is write-protected. Nothing was saved.\n"},
        {"export --man -o ~/out/ro.txt", "'~/out/ro.txt' is write-protected. Nothing was saved.\n"},
        {"export --man --pdf --yes -o ~/out/ro.pdf", "'~/out/ro.pdf' is write-protected. Nothing was saved.\n"},
        {"dataset run units --yes -o ~/out/ro.txt", "'~/out/ro.txt' is write-protected. Nothing was saved.\n"},
        {"dataset run units --pdf --yes -o ~/out/ro.pdf", "'~/out/ro.pdf' is write-protected. Nothing was saved.\n"},
        // A default name is known only after the run.
        {"export convert -f 20", "20 celsius = 68.0 fahrenheit\n'" + defaultName +
                                     "' is write-protected. Nothing was saved.\n"},
    };
    std::string input = "dataset add units \"convert -f 20\"\n";
    for (const Case& c : cases) input += c.line + "\n";
    const std::vector<std::string> outputs = Run(input);
    ASSERT_EQ(outputs.size(), std::size(cases) + 1);
    // Refused before anything is asked (long lines come wrapped with an indent of two).
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Strings::ReplaceAll(outputs[i + 1], "\n  ", " "), cases[i].printed) << cases[i].line;
    for (const std::string& file : {home.Path() + "/out/ro.txt", Documents() + "/ro.txt", home.Path() + "/out/ro.pdf",
                                    defaultName}) {
        EXPECT_EQ(ProgramRun::ReadFile(file), "the user's own") << file;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444)) << file;
    }
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), "");
}

// As an ordinary user, a file of someone else's that only they may write is
// as protected as the shell keeps it, though the user's folder holds it.
TEST(ExportAsOrdinaryUser, AFileTheUserMayNotWriteIsLeftAlone) {
    if (!OrdinaryUser::SuiteIsRoot()) GTEST_SKIP() << "a file of another user's is made by root only";
    ProgramSession::Home home;
    const std::string program = OrdinaryUser::Program(home);
    const std::string file = home.Path() + "/theirs.txt";
    std::ofstream(file) << "someone else's";
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const ProgramRun::Result result = ProgramRun::Run(
        home, "export --yes -o " + file + " convert -f 20\nexport -o " + home.Path() + "/mine.txt convert -f 20\n",
        {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}}, {}, program);
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u) << result.output;
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), "'" + file + "' is write-protected. Nothing was saved.\n");
    EXPECT_EQ(ProgramRun::ReadFile(file), "someone else's");
    // The user's own file is written, as that user.
    EXPECT_EQ(outputs[1], "20 celsius = 68.0 fahrenheit\nSaved to " + home.Path() + "/mine.txt\n");
    struct stat mine {};
    ASSERT_EQ(stat((home.Path() + "/mine.txt").c_str(), &mine), 0);
    EXPECT_EQ(mine.st_uid, OrdinaryUser::Nobody);
}

TEST_F(ExportRun, APdfOfTheColouredOutput) {
    const std::string file = Documents() + "/20261030_2109 UTC convert.pdf";
    const std::vector<std::string> outputs = Run("export --pdf convert -f 20\n");
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], "20 celsius = 68.0 fahrenheit\nSaved to " + file + "\n");
    const std::string info = Shell("pdfinfo '" + file + "' 2>&1");
    EXPECT_NE(info.find("Title:           Quillwing - convert -f 20"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    const std::string text = Shell("pdftotext '" + file + "' - 2>&1");
    for (const char* expected : {"QUILLWING - COMMAND OUTPUT", "convert -f 20",
                                 "Run 2026-10-30 21:09Z (2026-10-30 21:09 on the computer that made it)",
                                 "20 celsius = 68.0 fahrenheit", "Page 1 of 1",
                                 "Information from this software is not for flight planning or navigation."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(ExportRun, AWordOfTheLineInADefaultNameNeverLeavesTheFolder) {
    FakeServices::Server services("");
    ChartPdfs::ServeKtriDiagram(services);
    // A control character typed in the word arrives as the mark, which no file name keeps.
    ProgramRun::Result result = ProgramRun::Run(home,
                                                "export --pdf chart ../../x --diagram KTRI\n"
                                                "export --pdf chart x\x01y --diagram KTRI\n",
                                                {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"},
                                                 {"QUILLWING_SERVICE_ROOT", services.Root()},
                                                 {"PATH", home.Path() + "/bin:/usr/bin:/bin"}});
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 2u);
    const std::vector<std::string> files = {"20261030_2109 UTC ....X airport diagram.pdf",
                                            "20261030_2109 UTC XY airport diagram.pdf"};
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(outputs[i].ends_with("Saved to " + Documents() + "/" + files[i] + "\n")) << outputs[i];
    EXPECT_EQ(FilesInDocuments(), files);
}

TEST_F(ExportRun, APdfOfTheChartCommandEndsWithTheDiagram) {
    FakeServices::Server services("");
    const std::string diagram = ChartPdfs::ServeKtriDiagram(services, "#nameddest=(TRI)");
    ProgramRun::Result result = ProgramRun::Run(home, "export --pdf chart --diagram KTRI\n",
                                                {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"},
                                                 {"QUILLWING_SERVICE_ROOT", services.Root()},
                                                 {"PATH", home.Path() + "/bin:/usr/bin:/bin"}});
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    const std::string file = Documents() + "/20261030_2109 UTC KTRI airport diagram.pdf";
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_NE(outputs[0].find("KTRI airport diagram (FAA): added at the end of the PDF.\n  " + diagram +
                              "#nameddest=(TRI)\nSaved to " + file + "\n"),
              std::string::npos)
        << outputs[0];
    ChartPdfs::ExpectReadable(file);
    EXPECT_EQ(ChartPdfs::PageCount(file), 2);
    EXPECT_NE(ChartPdfs::PageText(file, 1).find("KTRI airport diagram (FAA): added at the end of the PDF."), std::string::npos);
    EXPECT_NE(ChartPdfs::PageText(file, 2).find("TRI-CITIES AIRPORT DIAGRAM"), std::string::npos);
    EXPECT_EQ(ChartPdfs::Outline(file),
              (std::vector<std::string>{"chart --diagram KTRI @1", "KTRI airport diagram @2"}));
    // The chart's temporary file is gone once the PDF is made.
    const std::string folder = home.Path() + "/tmp/quillwing-" + std::to_string(getuid());
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
    EXPECT_TRUE(home.ReadFile("opened.txt").empty());
}

namespace {

const char* const longDataset =
    "dataset add long \"man metar\" \"man taf\" \"man route\" \"man export\" \"man info\" \"man dataset\" "
    "\"man chart\" \"man airport\"\n";

}  // namespace

// As on a full disk: every PDF save of the second run fails when its file is
// written, and nothing claims otherwise or harms the earlier file.
TEST_F(ExportRun, APdfThatCannotBeWrittenWholeIsNeitherSavedNorRecorded) {
    const std::string good = Documents() + "/good.pdf";
    const std::vector<std::string> first = Run(std::string(longDataset) + "export --pdf -o good.pdf dataset run long\n");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_NE(first[1].find("Saved to " + good), std::string::npos) << first[1];
    const std::string goodBytes = ProgramRun::ReadFile(good);
    const std::string recorded = home.ReadFile(".local/share/Quillwing/last_export.txt");
    // Every PDF here is larger than the room; the database and the little files the program keeps are smaller.
    ASSERT_GT(goodBytes.size(), 64u * 1024);

    ProgramRun::Result result;
    {
        FailingFiles::SizeLimit full(64 * 1024);
        // On a terminal, so the program's own output is not a file that the limit cuts short.
        result = ProgramRun::Run(home,
                                 "export --pdf --yes -o good.pdf dataset run long\n"
                                 "export --pdf -o new.pdf dataset run long\n"
                                 "export --man --pdf -o manual.pdf\n"
                                 "dataset run long --pdf -o dataset.pdf\n",
                                 {{"QUILLWING_NOW", "2026-10-30T21:09:00Z"}, {"NO_COLOR", "1"}}, {5000, 200});
    }
    const std::vector<std::string> outputs = ProgramSession::CommandOutputs(result.output);
    ASSERT_EQ(outputs.size(), 4u) << result.output;
    // A dataset run saves in a folder of the dataset's name.
    const std::string files[] = {"good.pdf", "new.pdf", "manual.pdf", "long/dataset.pdf"};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_NE(Strings::ReplaceAll(outputs[i], "\n  ", " ")
                      .find("Could not finish the PDF '" + Documents() + "/" + files[i] +
                            "': File too large. Nothing was saved.\n"),
                  std::string::npos)
            << outputs[i];
        EXPECT_EQ(outputs[i].find("Saved to"), std::string::npos) << outputs[i];
    }
    EXPECT_EQ(ProgramRun::ReadFile(good), goodBytes);
    EXPECT_EQ(FilesInDocuments(), (std::vector<std::string>{"good.pdf"}));
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), recorded);
}

TEST_F(ExportRun, AFolderThatTakesNoFileAndADocumentsFolderInTheWaySayWhy) {
    const std::string locked = FailingFiles::RefusingFolder(home.Path() + "/locked");
    const std::string reason = FailingFiles::RefusalReason(locked);
    ASSERT_NE(reason, "");
    home.WriteFile("Documents", "a file where the Documents folder would be");
    const std::vector<std::string> outputs = Run("export --pdf -o " + locked + "/x.pdf convert -f 20\n"
                                                 "export --man --pdf -o " + locked + "/manual.pdf\n"
                                                 "export --pdf convert -f 20\n");
    ASSERT_EQ(outputs.size(), 3u);
    // Long lines come wrapped with an indent of two.
    EXPECT_EQ(Strings::ReplaceAll(outputs[0], "\n  ", " "), "20 celsius = 68.0 fahrenheit\nCould not create the PDF '" +
                                                              locked + "/x.pdf': " + reason + ". Nothing was saved.\n");
    EXPECT_EQ(Strings::ReplaceAll(outputs[1], "\n  ", " "),
              "Could not create the PDF '" + locked + "/manual.pdf': " + reason + ". Nothing was saved.\n");
    // Long lines come wrapped with an indent of two.
    EXPECT_EQ(Strings::ReplaceAll(outputs[2], "\n  ", " "), "20 celsius = 68.0 fahrenheit\nThe folder '" + Documents() +
                              "' cannot be used: Not a directory. Nothing was saved.\n");
    EXPECT_EQ(home.ReadFile(".local/share/Quillwing/last_export.txt"), "");
}
