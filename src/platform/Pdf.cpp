#include "platform/Pdf.h"

#include <podofo/podofo.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace PoDoFo;

namespace {

PdfString utf8(const std::string& text) { return PdfString(reinterpret_cast<const pdf_utf8*>(text.c_str())); }

PdfColor colorOf(std::uint32_t rgb) {
    return PdfColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

std::string messageOf(const PdfError& error) {
    const char* text = PdfError::ErrorMessage(error.GetError());
    return text != nullptr && *text != '\0' ? text : PdfError::ErrorName(error.GetError());
}

}  // namespace

struct Pdf::Document {
    PdfMemDocument pdf;
    PdfPainter painter;
    bool painting = false;
    std::string file;
    double pageWidth = 612, pageHeight = 792;
    double currentHeight = 792;
    std::vector<PdfFont*> fonts;
    PdfFont* font = nullptr;
    double fontSize = 10;
    struct Bookmark {
        PdfOutlineItem* item;
        int children;
        bool open;
    };
    std::vector<Bookmark> bookmarks;

    void finishPage() {
        if (painting) painter.FinishPage();
        painting = false;
    }
    void paintOn(PdfPage* page) {
        finishPage();
        painter.SetPage(page);
        currentHeight = page->GetPageSize().GetHeight();
        painting = true;
        if (font != nullptr) painter.SetFont(font);
    }
    // PDF places y upwards from the page's bottom edge.
    double pdfY(double y) const { return currentHeight - y; }
    // The Count of an outline entry tells readers whether it shows its children.
    void updateCount(Bookmark& bookmark) {
        const long count = bookmark.open ? bookmark.children : -bookmark.children;
        bookmark.item->GetObject()->GetDictionary().AddKey("Count", PdfVariant(static_cast<pdf_int64>(count)));
    }
};

Pdf::Pdf() = default;
Pdf::~Pdf() {
    if (document && document->painting) {
        try {
            document->painter.FinishPage();
        } catch (const PdfError&) {
            // The document is being dropped; nothing is written any more.
        }
    }
}

bool Pdf::CreateNewPDF(const std::string& file) {
    try {
        document = std::make_unique<Document>();
        document->file = file;
        return true;
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
        return false;
    }
}

void Pdf::SetPageWidth(double width) { document->pageWidth = width; }
void Pdf::SetPageHeight(double height) { document->pageHeight = height; }

void Pdf::SetDocInfo(Info entry, const std::string& text) {
    PdfInfo* info = document->pdf.GetInfo();
    switch (entry) {
        case Info::Creator: info->SetCreator(utf8(text)); break;
        case Info::Subject: info->SetSubject(utf8(text)); break;
        case Info::Title: info->SetTitle(utf8(text)); break;
    }
}

void Pdf::Append() {
    PdfPage* page = document->pdf.CreatePage(PdfRect(0, 0, document->pageWidth, document->pageHeight));
    document->paintOn(page);
}

int Pdf::SetFont(const std::string& name, bool bold) {
    try {
        PdfFont* font = document->pdf.CreateFont(name.c_str(), bold, false, false,
                                                 PdfEncodingFactory::GlobalWinAnsiEncodingInstance(),
                                                 PdfFontCache::eFontCreationFlags_AutoSelectBase14, false);
        if (font == nullptr) {
            errorMessage = "the font " + name + " is not available";
            return -1;
        }
        document->fonts.push_back(font);
        return static_cast<int>(document->fonts.size()) - 1;
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
        return -1;
    }
}

void Pdf::ChangeFont(int handle) {
    if (handle < 0 || handle >= static_cast<int>(document->fonts.size())) return;
    document->font = document->fonts[handle];
    document->font->SetFontSize(static_cast<float>(document->fontSize));
    if (document->painting) document->painter.SetFont(document->font);
}

void Pdf::ChangeFontSize(double size) {
    document->fontSize = size;
    if (document->font != nullptr) document->font->SetFontSize(static_cast<float>(size));
}

void Pdf::SetFillColor(std::uint32_t rgb) { document->painter.SetColor(colorOf(rgb)); }

void Pdf::WriteText(double x, double y, const std::string& text) {
    if (document->font == nullptr || !document->painting) return;
    document->font->SetFontSize(static_cast<float>(document->fontSize));
    document->painter.SetFont(document->font);
    const double ascent = document->font->GetFontMetrics()->GetAscent();
    document->painter.DrawText(x, document->pdfY(y) - ascent, utf8(text));
}

double Pdf::GetTextWidth(const std::string& text) {
    if (document->font == nullptr) return 0;
    document->font->SetFontSize(static_cast<float>(document->fontSize));
    return document->font->GetFontMetrics()->StringWidth(utf8(text));
}

void Pdf::Rectangle(double x, double y, double width, double height) {
    if (!document->painting) return;
    document->painter.Rectangle(x, document->pdfY(y + height), width, height);
    document->painter.Fill();
}

void Pdf::SetStrokeColor(std::uint32_t rgb) { document->painter.SetStrokingColor(colorOf(rgb)); }
void Pdf::SetLineWidth(double width) { document->painter.SetStrokeWidth(width); }
void Pdf::MoveTo(double x, double y) { document->painter.MoveTo(x, document->pdfY(y)); }
void Pdf::LineTo(double x, double y) { document->painter.LineTo(x, document->pdfY(y)); }
void Pdf::StrokePath() { document->painter.Stroke(); }

int Pdf::AddBookmark(const std::string& title, int parent, int page, bool open) {
    PdfPage* target = document->pdf.GetPage(page - 1);
    PdfOutlineItem* item = nullptr;
    if (parent < 0) {
        item = document->pdf.GetOutlines(true)->CreateChild(utf8(title), PdfDestination(target));
    } else {
        Document::Bookmark& owner = document->bookmarks.at(parent);
        item = owner.item->CreateChild(utf8(title), PdfDestination(target));
        ++owner.children;
        document->updateCount(owner);
    }
    document->bookmarks.push_back({item, 0, open});
    return static_cast<int>(document->bookmarks.size()) - 1;
}

void Pdf::EndPage() { document->finishPage(); }

void Pdf::EditPage(int page) { document->paintOn(document->pdf.GetPage(page - 1)); }

int Pdf::GetPageCount() const { return document ? document->pdf.GetPageCount() : 0; }

bool Pdf::CloseFile() {
    const std::string temporary = document->file + ".part" + std::to_string(getpid());
    try {
        document->finishPage();
        document->pdf.Write(temporary.c_str());
        std::filesystem::rename(temporary, document->file);
        return true;
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
    } catch (const std::exception& error) {
        errorMessage = error.what();
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

const std::string& Pdf::GetErrorMessage() const { return errorMessage; }
