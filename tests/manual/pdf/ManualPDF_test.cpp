/*
 * Builds the PDF manual into a temporary file and inspects it with pdfinfo, pdftotext and
 * pdftohtml run through a shell. It also checks that a path in a folder that does not exist makes
 * Generate return false, with a message naming the file. The shell helper collects a command's
 * standard output through popen. count counts overlapping occurrences of a part in a text.
 */
#include "manual/pdf/ManualPDF.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "command/CommandRegistry.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "export/OutputPDF.h"
#include "manual/ManExamples.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when popen fails. Standard error is included only when the command
// redirects it, as the calls below do with 2>&1.
std::string shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (pipe != nullptr) pclose(pipe);
    return output;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    // Each search resumes one character after the last hit, so overlapping hits count: "aa" in
    // "aaa" gives 2.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(ManualPDF, WritesCoverContentsEveryEntryIndexAndOutline) {
    // The process id in the name keeps two test processes from writing the same file.
    fs::path file = fs::temp_directory_path() / ("quillwing-manual-" + std::to_string(getpid()) + ".pdf");
    ConsoleOut::BeginCapture(true);
    bool written = ManualPDF::Generate(file.string());
    std::string printed = ConsoleOut::EndCapture();
    ASSERT_TRUE(written) << printed;
    // A successful Generate prints nothing to the console.
    EXPECT_EQ(printed, "");

    std::string info = shell("pdfinfo '" + file.string() + "' 2>&1");
    EXPECT_NE(info.find("Title:           Quillwing - Command reference manual"), std::string::npos) << info;
    std::string text = shell("pdftotext -layout '" + file.string() + "' - 2>&1");
    EXPECT_NE(text.find("QUILLWING"), std::string::npos);
    EXPECT_NE(text.find("TERMS OF USE"), std::string::npos);
    EXPECT_NE(text.find("HOW TO READ THIS MANUAL"), std::string::npos);
    EXPECT_NE(text.find("CONTENTS"), std::string::npos);
    EXPECT_NE(text.find("INDEX"), std::string::npos);
    EXPECT_NE(text.find("KTRI 091453Z 00000KT 10SM CLR 11/04 A3020"), std::string::npos);
    // Every command's entry, and the footer on every page.
    std::string outline = shell("pdftohtml -xml -stdout -i '" + file.string() + "' 2>/dev/null");
    std::vector<std::string> words = CommandRegistry::CommandNames();
    // pdftohtml -xml writes one <item> element per outline entry. The count must equal the number
    // of registered words, and each word must be the text of an item.
    EXPECT_EQ(count(outline, "<item "), words.size());
    for (const std::string& word : words) EXPECT_NE(outline.find("\">" + word + "</item>"), std::string::npos) << word;
    std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    // Reads the number after "Pages:"; stoi skips the blanks that pad it.
    int pages = std::stoi(info.substr(pagesAt + 6));
    EXPECT_GT(pages, 44);
    // The header line and the footer disclaimer each appear once per page, and the last page reads
    // "Page N of N".
    EXPECT_EQ(count(text, "Quillwing 0.2.0.51 alpha - Command reference manual - generated"), static_cast<std::size_t>(pages));
    EXPECT_EQ(count(text, OutputPDF::FooterDisclaimer), static_cast<std::size_t>(pages));
    EXPECT_NE(text.find("Page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
    fs::remove(file);
}

TEST(ManualPDF, SaysWhyWhenTheFileCannotBeWritten) {
    ConsoleOut::BeginCapture(true);
    bool written = ManualPDF::Generate("/nonexistent-folder-of-quillwing/manual.pdf");
    std::string printed = ConsoleOut::StripColors(ConsoleOut::EndCapture());
    EXPECT_FALSE(written);
    // The message names the file and says nothing was saved (long lines come wrapped with an indent of two).
    const std::string said = Strings::ReplaceAll(printed, "\n  ", " ");
    // The message may come from creating or from finishing the file. Either way it must name the
    // path and end by saying nothing was saved.
    EXPECT_TRUE(said.starts_with("Could not create the PDF '/nonexistent-folder-of-quillwing/manual.pdf': ") ||
                said.starts_with("Could not finish the PDF '/nonexistent-folder-of-quillwing/manual.pdf': "))
        << printed;
    EXPECT_TRUE(said.ends_with(". Nothing was saved.\n")) << printed;
    EXPECT_FALSE(fs::exists("/nonexistent-folder-of-quillwing/manual.pdf"));
}

}  // namespace
