#pragma once
// ChartPdfs: small FAA-like chart PDFs made in a test (a page of text lines
// each), served by the fake services, and what poppler-utils and PoDoFo read
// back from a PDF: its pages' text, its outline, the font each piece of text
// is set in, and whether pdfinfo and pdftotext accept it.

#include <gtest/gtest.h>
#include <podofo/podofo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "platform/Pdf.h"
#include "support/ProgramRun.h"

namespace ChartPdfs {

// The PDF bytes of pages holding the given lines, one under the other.
inline std::string Make(const std::vector<std::vector<std::string>>& pages) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("chart-pdf-" + std::to_string(getpid()) + "-" + std::to_string(rand()) + ".pdf"))
                                 .string();
    Pdf pdf;
    EXPECT_TRUE(pdf.CreateNewPDF(file));
    for (const std::vector<std::string>& lines : pages) {
        pdf.Append();
        const int font = pdf.SetFont("Helvetica", false);
        pdf.ChangeFont(font);
        pdf.ChangeFontSize(10);
        double y = 60;
        for (const std::string& line : lines) {
            pdf.WriteText(50, y, line);
            y += 16;
        }
        pdf.EndPage();
    }
    EXPECT_TRUE(pdf.CloseFile()) << pdf.GetErrorMessage();
    const std::string bytes = ProgramRun::ReadFile(file);
    std::filesystem::remove(file);
    return bytes;
}

// KTRI's airport diagram on the fake services: the d-TPP search page naming
// cycle 2611, the diagram search results linking it (with the fragment, if
// any) and the diagram PDF itself; the diagram's address without the fragment.
inline std::string ServeKtriDiagram(FakeServices::Server& services, const std::string& fragment = "") {
    const std::string search = "https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/dtpp/search/";
    const std::string diagram = "https://aeronav.faa.gov/d-tpp/2611/00426ad.pdf";
    services.Route(search, {FakeServices::Reply(200, "<option value=\"2611\" selected=\"selected\">Oct 29</option>")});
    services.Route(search + "results/?ident=KTRI&diagrams=1&cycle=2611",
                   {FakeServices::Reply(200, "<td><a href=\"" + diagram + fragment + "\">AIRPORT DIAGRAM</a></td>")});
    services.Route(diagram, {FakeServices::Reply(200, Make({{"TRI-CITIES AIRPORT DIAGRAM"}}))});
    return diagram;
}

// What a shell command prints on standard output and error; exit status in status.
inline std::string Shell(const std::string& command, int* status = nullptr) {
    std::string output;
    // The poppler tools are found where the system keeps them, whatever PATH a test set.
    FILE* pipe = popen(("PATH=/usr/bin:/bin " + command + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int result = pipe != nullptr ? pclose(pipe) : -1;
    if (status != nullptr) *status = result;
    return output;
}

// pdfinfo and pdftotext read the whole file without a complaint.
inline void ExpectReadable(const std::string& file) {
    int status = -1;
    const std::string info = Shell("pdfinfo '" + file + "'", &status);
    EXPECT_EQ(status, 0) << file << "\n" << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << file << "\n" << info;
    const std::string text = Shell("pdftotext '" + file + "' /dev/null", &status);
    EXPECT_EQ(status, 0) << file << "\n" << text;
    EXPECT_EQ(text, "") << file;
}

inline int PageCount(const std::string& file) {
    const std::string info = Shell("pdfinfo '" + file + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of one page, as pdftotext reads it.
inline std::string PageText(const std::string& file, int page) {
    const std::string number = std::to_string(page);
    return Shell("pdftotext -f " + number + " -l " + number + " '" + file + "' -");
}

namespace detail {
inline void outlineLines(PoDoFo::PdfMemDocument& pdf, PoDoFo::PdfOutlineItem* item, const std::string& indent,
                         std::vector<std::string>& lines) {
    for (; item != nullptr; item = item->Next()) {
        std::unique_ptr<PoDoFo::PdfDestination> destination(item->GetDestination(&pdf));
        PoDoFo::PdfPage* page = destination ? destination->GetPage(&pdf) : nullptr;
        const PoDoFo::PdfObject* count = item->GetObject()->GetDictionary().GetKey("Count");
        const bool open = count != nullptr && count->GetNumber() > 0;
        lines.push_back(indent + item->GetTitle().GetStringUtf8() + " @" +
                        (page != nullptr ? std::to_string(page->GetPageNumber()) : "?") + (open ? " open" : ""));
        outlineLines(pdf, item->First(), indent + "  ", lines);
    }
}
}  // namespace detail

// The outline, one line per entry ("title @page", " open" when expanded), children indented by two blanks.
inline std::vector<std::string> Outline(const std::string& file) {
    PoDoFo::PdfMemDocument pdf;
    pdf.Load(file.c_str());
    std::vector<std::string> lines;
    PoDoFo::PdfOutlines* outlines = pdf.GetOutlines(false);
    if (outlines != nullptr) detail::outlineLines(pdf, outlines->First(), "", lines);
    return lines;
}

// The base font each piece of text on the page is drawn in, by the text as
// drawn ("Courier-Bold" for "BOLD"); a text drawn twice keeps its last font.
inline std::map<std::string, std::string> FontsOfTexts(const std::string& file, int page) {
    PoDoFo::PdfMemDocument pdf;
    pdf.Load(file.c_str());
    PoDoFo::PdfPage* drawn = pdf.GetPage(page - 1);
    const PoDoFo::PdfObject* fonts = drawn->GetResources()->GetIndirectKey("Font");
    PoDoFo::PdfContentsTokenizer tokens(drawn);
    PoDoFo::EPdfContentsType type;
    const char* keyword = nullptr;
    PoDoFo::PdfVariant value;
    std::vector<PoDoFo::PdfVariant> operands;
    std::string font;
    std::map<std::string, std::string> result;
    while (tokens.ReadNext(type, keyword, value)) {
        if (type == PoDoFo::ePdfContentsType_Variant) {
            operands.push_back(value);
            continue;
        }
        const std::string op = keyword;
        if (op == "Tf" && operands.size() >= 2 && operands[0].IsName()) {
            const PoDoFo::PdfObject* entry = fonts->GetIndirectKey(operands[0].GetName());
            font = entry != nullptr ? entry->GetIndirectKey("BaseFont")->GetName().GetName() : "?";
        } else if (op == "Tj" && !operands.empty() && (operands[0].IsString() || operands[0].IsHexString())) {
            result[operands[0].GetString().GetString()] = font;
        }
        operands.clear();
    }
    return result;
}

}  // namespace ChartPdfs
