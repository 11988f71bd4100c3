/*
 * Tests Pdf as a writer that imports pages from other PDFs, extracts their text, sets fonts and
 * saves. A document is started with CreateNewPDF and built with OpenImportFile and ImportPDFPage,
 * or with Append and WriteText. CloseFile then writes it to the given path. ImportPDFPage returns
 * the page's position in the output and a negative number on failure, with the reason in
 * GetErrorMessage. Hostile sources are held to 20000 objects, 256 nesting levels and 2000 pages.
 * The saving tests check that a failure is reported and leaves the earlier file whole.
 */
#include "platform/Pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ChartPdfs.h"
#include "support/FailingFiles.h"
#include "support/PdfBytes.h"
#include "support/ProgramRun.h"

namespace {

// A one-page PDF whose page takes its size and resources from the page tree above it.
std::string inheritingPdf() {
    // The content uses font F1, which the page can find only through the resources it inherits.
    const std::string content = "BT /F1 12 Tf 20 350 Td (Inherited size) Tj ET";
    // Objects refer to one another by their place in this list: catalog 1, page tree 2, page 3,
    // content 4, font 5.
    return PdfBytes::Make({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 400] /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
        PdfBytes::Stream("", content),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// Each test gets a fresh temporary home, and Path names a file in it.
class PdfImport : public ::testing::Test {
protected:
    ProgramRun::TempHome home;
    std::string Path(const std::string& name) const { return home.Path() + "/" + name; }
};

TEST_F(PdfImport, PagesComeUnscaledWithWhatTheyInherit) {
    home.WriteFile("three.pdf", ChartPdfs::Make({{"first page"}, {"second page", "two lines"}, {"third page"}}));
    home.WriteFile("inherits.pdf", inheritingPdf());
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(Path("out.pdf")));
    // A result of 0 from OpenImportFile means the source was opened.
    ASSERT_EQ(pdf.OpenImportFile(Path("three.pdf")), 0) << pdf.GetErrorMessage();
    EXPECT_EQ(pdf.GetInPageCount(), 3);
    // The return value counts output pages, not source pages: source page 3 imported first becomes
    // page 1, and source page 2 becomes page 2.
    EXPECT_EQ(pdf.ImportPDFPage(3), 1);
    EXPECT_EQ(pdf.ImportPDFPage(2), 2);
    struct Case { int page; const char* error; };
    // Source pages are numbered from 1, so 0 and 4 both fall outside a three-page file.
    for (const Case& c : {Case{0, "the PDF has no page 0"}, Case{4, "the PDF has no page 4"}}) {
        EXPECT_LT(pdf.ImportPDFPage(c.page), 0);
        EXPECT_EQ(pdf.GetErrorMessage(), c.error);
    }
    ASSERT_EQ(pdf.OpenImportFile(Path("inherits.pdf")), 0) << pdf.GetErrorMessage();
    // The inherited MediaBox has to travel with the page; the check at 423 expects 300 by 400.
    EXPECT_EQ(pdf.ImportPDFPage(1), 3);
    pdf.CloseImportFile();
    // Closing the source resets its page count to 0, and later imports fail.
    EXPECT_EQ(pdf.GetInPageCount(), 0);
    EXPECT_LT(pdf.ImportPDFPage(1), 0);
    EXPECT_LT(pdf.OpenImportFile(Path("missing.pdf")), 0);
    EXPECT_NE(pdf.GetErrorMessage(), "");

    std::string text;
    // ExtractText counts pages of the output; page 2 there is the second page of three.pdf.
    ASSERT_TRUE(pdf.ExtractText(2, text));
    EXPECT_NE(text.find("second page\ntwo lines"), std::string::npos) << text;
    // The output has three pages, so page 4 gives no text.
    EXPECT_FALSE(pdf.ExtractText(4, text));
    ASSERT_TRUE(pdf.CloseFile()) << pdf.GetErrorMessage();

    ChartPdfs::ExpectReadable(Path("out.pdf"));
    EXPECT_EQ(ChartPdfs::PageCount(Path("out.pdf")), 3);
    EXPECT_NE(ChartPdfs::PageText(Path("out.pdf"), 1).find("third page"), std::string::npos);
    EXPECT_NE(ChartPdfs::PageText(Path("out.pdf"), 3).find("Inherited size"), std::string::npos);
    const std::string sizes = ChartPdfs::Shell("pdfinfo -f 1 -l 3 '" + Path("out.pdf") + "'");
    // Output page 1 keeps its source's 612 by 792 size, unscaled.
    EXPECT_NE(sizes.find("Page    1 size:  612 x 792 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    3 size:  300 x 400 pts"), std::string::npos) << sizes;
}

TEST_F(PdfImport, ObjectsThePagesShareAreCopiedOnce) {
    // Twelve pages of forty identical lines all use one font.
    std::vector<std::vector<std::string>> pages(12, std::vector<std::string>(40, "THE SAME LINE OF TEXT ON EVERY PAGE"));
    home.WriteFile("many.pdf", ChartPdfs::Make(pages));
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(Path("out.pdf")));
    ASSERT_EQ(pdf.OpenImportFile(Path("many.pdf")), 0);
    // Each import adds one page, so the indices run 1 to 12 in order.
    for (int page = 1; page <= 12; ++page) EXPECT_EQ(pdf.ImportPDFPage(page), page);
    ASSERT_TRUE(pdf.CloseFile());
    // Each page once, the shared font once: about the source's own size, never twelve times it.
    EXPECT_LT(std::filesystem::file_size(Path("out.pdf")), 2 * std::filesystem::file_size(Path("many.pdf")));
    // grep -c prints a count of matching lines; "1" means a single Helvetica font object serves
    // all twelve pages.
    EXPECT_EQ(ChartPdfs::Shell("pdffonts '" + Path("out.pdf") + "' | grep -c Helvetica"), "1\n");
}

TEST_F(PdfImport, AWorkingDocumentStaysInMemory) {
    Pdf pdf;
    // An empty path keeps the document in memory, and CloseFile then refuses to write it.
    ASSERT_TRUE(pdf.CreateNewPDF(""));
    pdf.Append();
    EXPECT_FALSE(pdf.CloseFile());
    EXPECT_EQ(pdf.GetErrorMessage(), "the document has no file");
}

}  // namespace

namespace {

// Files from a chart service that would make a parser or a copier recurse
// once per object or per level, or claim pages they do not have.
TEST_F(PdfImport, HostileFilesAreRefusedOrTakenForWhatTheyHold) {
    // Each nesting case expects this exact message.
    const std::string tooDeep = "the file nests its objects deeper than 256 levels";
    // The deep nesting is compressed inside an object stream, so the limit must still hold after
    // decompression.
    const std::string packedDeep = PdfBytes::PageWith(
        "<< >>", {PdfBytes::Stream("/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode",
                                   PdfBytes::Deflated("5 0 " + PdfBytes::Nested(100000)))});
    // Brackets inside a string or a stream are data, not nesting, so this file opens as one page.
    const std::string brackets = PdfBytes::PageWith(
        "<< /Note (" + std::string(1000, '[') + ") >>", {PdfBytes::Stream("", std::string(1000, '['))});
    // The kids list names page 3 twice and the page tree itself, and Count claims 5; the file is
    // taken for its one real page.
    const std::string loop = PdfBytes::Make({"<< /Type /Catalog /Pages 2 0 R >>",
                                             "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R] /Count 5 >>",
                                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
    std::string claimsObjects = PdfBytes::PageWith("<< >>");
    // Only the trailer's claimed object count grows; the file itself stays small.
    claimsObjects.replace(claimsObjects.find("/Size 4"), 7, "/Size 8000000");
    struct Case { const char* name; std::string bytes; std::string error; int pages; };
    // The limits sit at their edges: 18000 objects pass and 200000 do not, 255 levels pass and 256
    // do not, and 2000 pages pass while 2001 do not.
    const Case cases[] = {
        {"chain", PdfBytes::Chain(18000), "", 1},
        {"longer chain", PdfBytes::Chain(200000), "the file has more than 20000 objects", 0},
        {"claims eight million objects", claimsObjects, "the file has more than 20000 objects", 0},
        {"nested", PdfBytes::PageWith(PdfBytes::Nested(100000)), tooDeep, 0},
        {"deepest allowed", PdfBytes::PageWith(PdfBytes::Nested(255)), "", 1},
        {"one level deeper", PdfBytes::PageWith(PdfBytes::Nested(256)), tooDeep, 0},
        {"nested in an object stream", packedDeep, tooDeep, 0},
        {"brackets in strings and streams", brackets, "", 1},
        {"claims two billion pages", PdfBytes::Pages(1, 2000000000), "", 1},
        {"kids that lead back up", loop, "", 1},
        {"as many pages as are taken", PdfBytes::Pages(2000, 2000), "", 2000},
        {"a page more", PdfBytes::Pages(2001, 2001), "the PDF has more than 2000 pages", 0},
    };
    for (const Case& c : cases) {
        home.WriteFile("chart.pdf", c.bytes);
        Pdf pdf;
        ASSERT_TRUE(pdf.CreateNewPDF(Path("out.pdf")));
        const int opened = pdf.OpenImportFile(Path("chart.pdf"));
        // The page count is checked before the error branch, so a refused file must report 0
        // pages.
        EXPECT_EQ(pdf.GetInPageCount(), c.pages) << c.name;
        if (!c.error.empty()) {
            EXPECT_LT(opened, 0) << c.name;
            EXPECT_EQ(pdf.GetErrorMessage(), c.error) << c.name;
            continue;
        }
        ASSERT_EQ(opened, 0) << c.name << ": " << pdf.GetErrorMessage();
        // The last page of each accepted source is the first page imported, so it lands at output
        // page 1.
        EXPECT_EQ(pdf.ImportPDFPage(c.pages), 1) << c.name << ": " << pdf.GetErrorMessage();
        ASSERT_TRUE(pdf.CloseFile()) << c.name << ": " << pdf.GetErrorMessage();
        ChartPdfs::ExpectReadable(Path("out.pdf"));
    }
}

TEST(PdfFonts, TheBoldFacesAreFontsOfTheirOwn) {
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/fonts.pdf";
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(file));
    pdf.Append();
    double y = 40;
    std::map<std::string, double> widths;
    for (const char* name : {"Helvetica", "Courier"})
        for (bool bold : {false, true}) {
            const std::string text = std::string(name) + (bold ? " bold" : " plain");
            // SetFont returns a font number, negative on failure, and ChangeFont then selects it.
            const int font = pdf.SetFont(name, bold);
            ASSERT_GE(font, 0) << text;
            pdf.ChangeFont(font);
            pdf.ChangeFontSize(10);
            pdf.WriteText(40, y += 20, text);
            // The width is measured in the font just chosen, at size 10.
            widths[text] = pdf.GetTextWidth("Wide words");
        }
    ASSERT_TRUE(pdf.CloseFile()) << pdf.GetErrorMessage();
    EXPECT_EQ(ChartPdfs::FontsOfTexts(file, 1),
              (std::map<std::string, std::string>{{"Helvetica plain", "Helvetica"},
                                                  {"Helvetica bold", "Helvetica-Bold"},
                                                  {"Courier plain", "Courier"},
                                                  {"Courier bold", "Courier-Bold"}}));
    // Bold Helvetica runs wider; Courier keeps its cells in both weights.
    EXPECT_GT(widths["Helvetica bold"], widths["Helvetica plain"]);
    // Courier is monospaced, so both weights give the same width.
    EXPECT_EQ(widths["Courier bold"], widths["Courier plain"]);
}

TEST(PdfSave, AFolderThatTakesNoFileIsReportedWhenTheDocumentStarts) {
    ProgramRun::TempHome home;
    const std::string folder = FailingFiles::RefusingFolder(home.Path() + "/locked");
    Pdf pdf;
    // The refusal comes at creation, before any page is built, and leaves no file behind.
    EXPECT_FALSE(pdf.CreateNewPDF(folder + "/out.pdf"));
    EXPECT_EQ(pdf.GetErrorMessage(), FailingFiles::RefusalReason(folder));
    EXPECT_FALSE(std::filesystem::exists(folder + "/out.pdf"));
}

TEST(PdfSave, AWriteThatFailsLeavesTheEarlierFileWhole) {
    ProgramRun::TempHome home;
    const std::string file = home.Path() + "/out/report.pdf";
    home.WriteFile("out/report.pdf", "the earlier file");
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(file));
    const int font = pdf.SetFont("Courier", false);
    for (int page = 1; page <= 30; ++page) {
        pdf.Append();
        pdf.ChangeFont(font);
        pdf.WriteText(40, 40, "Page " + std::to_string(page) + " of a report too large for the room left");
    }
    {
        // The size limit lasts only for this block, so the second CloseFile at 558 has room.
        FailingFiles::SizeLimit full(4096);
        EXPECT_FALSE(pdf.CloseFile());
    }
    EXPECT_EQ(pdf.GetErrorMessage(), "File too large");
    // After the failed write, the old contents stay, and the folder holds that one file with
    // nothing left over from the attempt.
    EXPECT_EQ(ProgramRun::ReadFile(file), "the earlier file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path() + "/out"),
                            std::filesystem::directory_iterator()),
              1);
    // With room, the same document is written, and it is larger than the room that failed.
    ASSERT_TRUE(pdf.CloseFile()) << pdf.GetErrorMessage();
    EXPECT_GT(std::filesystem::file_size(file), 4096u);
    ChartPdfs::ExpectReadable(file);
}

}  // namespace
