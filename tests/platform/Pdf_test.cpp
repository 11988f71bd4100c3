#include "platform/Pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"

namespace {

// A one-page PDF whose page takes its size and resources from the page tree above it.
std::string inheritingPdf() {
    const std::string content = "BT /F1 12 Tf 20 350 Td (Inherited size) Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 400] /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string body = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(body.size());
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = body.size();
    body += "xref\n0 6\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        body += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    return body + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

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
    ASSERT_EQ(pdf.OpenImportFile(Path("three.pdf")), 0) << pdf.GetErrorMessage();
    EXPECT_EQ(pdf.GetInPageCount(), 3);
    EXPECT_EQ(pdf.ImportPDFPage(3), 1);
    EXPECT_EQ(pdf.ImportPDFPage(2), 2);
    struct Case { int page; const char* error; };
    for (const Case& c : {Case{0, "the PDF has no page 0"}, Case{4, "the PDF has no page 4"}}) {
        EXPECT_LT(pdf.ImportPDFPage(c.page), 0);
        EXPECT_EQ(pdf.GetErrorMessage(), c.error);
    }
    ASSERT_EQ(pdf.OpenImportFile(Path("inherits.pdf")), 0) << pdf.GetErrorMessage();
    EXPECT_EQ(pdf.ImportPDFPage(1), 3);
    pdf.CloseImportFile();
    EXPECT_EQ(pdf.GetInPageCount(), 0);
    EXPECT_LT(pdf.ImportPDFPage(1), 0);
    EXPECT_LT(pdf.OpenImportFile(Path("missing.pdf")), 0);
    EXPECT_NE(pdf.GetErrorMessage(), "");

    std::string text;
    ASSERT_TRUE(pdf.ExtractText(2, text));
    EXPECT_NE(text.find("second page\ntwo lines"), std::string::npos) << text;
    EXPECT_FALSE(pdf.ExtractText(4, text));
    ASSERT_TRUE(pdf.CloseFile()) << pdf.GetErrorMessage();

    ChartPdfs::ExpectReadable(Path("out.pdf"));
    EXPECT_EQ(ChartPdfs::PageCount(Path("out.pdf")), 3);
    EXPECT_NE(ChartPdfs::PageText(Path("out.pdf"), 1).find("third page"), std::string::npos);
    EXPECT_NE(ChartPdfs::PageText(Path("out.pdf"), 3).find("Inherited size"), std::string::npos);
    const std::string sizes = ChartPdfs::Shell("pdfinfo -f 1 -l 3 '" + Path("out.pdf") + "'");
    EXPECT_NE(sizes.find("Page    1 size:  612 x 792 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    3 size:  300 x 400 pts"), std::string::npos) << sizes;
}

TEST_F(PdfImport, ObjectsThePagesShareAreCopiedOnce) {
    std::vector<std::vector<std::string>> pages(12, std::vector<std::string>(40, "THE SAME LINE OF TEXT ON EVERY PAGE"));
    home.WriteFile("many.pdf", ChartPdfs::Make(pages));
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(Path("out.pdf")));
    ASSERT_EQ(pdf.OpenImportFile(Path("many.pdf")), 0);
    for (int page = 1; page <= 12; ++page) EXPECT_EQ(pdf.ImportPDFPage(page), page);
    ASSERT_TRUE(pdf.CloseFile());
    // Each page once, the shared font once: about the source's own size, never twelve times it.
    EXPECT_LT(std::filesystem::file_size(Path("out.pdf")), 2 * std::filesystem::file_size(Path("many.pdf")));
    EXPECT_EQ(ChartPdfs::Shell("pdffonts '" + Path("out.pdf") + "' | grep -c Helvetica"), "1\n");
}

TEST_F(PdfImport, AWorkingDocumentStaysInMemory) {
    Pdf pdf;
    ASSERT_TRUE(pdf.CreateNewPDF(""));
    pdf.Append();
    EXPECT_FALSE(pdf.CloseFile());
    EXPECT_EQ(pdf.GetErrorMessage(), "the document has no file");
}

}  // namespace
