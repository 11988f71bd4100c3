#include "platform/Pdf.h"

#include <podofo/podofo.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cstdio>
#include <filesystem>
#include <map>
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

// Poppler reports damaged files on standard error; the caller reports them itself.
void quietPoppler() {
    static const bool silenced = [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        return true;
    }();
    (void)silenced;
}

bool isPageNode(const PdfObject& object) {
    if (!object.IsDictionary()) return false;
    const PdfObject* type = object.GetDictionary().GetKey(PdfName::KeyType);
    return type != nullptr && type->IsName() && (type->GetName() == "Page" || type->GetName() == "Pages");
}

// Copies the objects a page of another PDF needs into a document, each object
// once for as long as the same source is open, so the fonts and images that
// many pages share are carried over once. Other pages and the source's page
// tree are never pulled in: a reference to them becomes null.
class PageCopier {
public:
    PageCopier(PdfMemDocument& source, PdfVecObjects& target, std::map<PdfReference, PdfReference>& copied)
        : source(source), target(target), copied(copied) {}

    PdfObject* CopyPage(PdfObject& page) {
        // Filled in place, so every part of it knows the document it belongs to.
        PdfObject* copy = target.CreateObject(PdfVariant(PdfDictionary()));
        copied[page.Reference()] = copy->Reference();
        PdfDictionary& dictionary = copy->GetDictionary();
        for (const auto& [key, value] : page.GetDictionary().GetKeys())
            if (key != PdfName("Parent")) dictionary.AddKey(key, copyValue(*value));
        // Attributes a page may take from its ancestors in the page tree.
        for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"})
            if (!dictionary.HasKey(key))
                if (const PdfObject* inherited = inheritedValue(page, key))
                    dictionary.AddKey(key, copyValue(*inherited));
        return copy;
    }

private:
    static const PdfObject* inheritedValue(const PdfObject& page, const char* key) {
        const PdfObject* node = page.GetIndirectKey("Parent");
        for (int depth = 0; node != nullptr && node->IsDictionary() && depth < 64; ++depth) {
            if (const PdfObject* value = node->GetIndirectKey(key)) return value;
            node = node->GetIndirectKey("Parent");
        }
        return nullptr;
    }

    PdfVariant copyValue(const PdfVariant& value) {
        switch (value.GetDataType()) {
            case ePdfDataType_Reference: return copyObject(value.GetReference());
            case ePdfDataType_Dictionary: {
                PdfDictionary dictionary;
                for (const auto& [key, item] : value.GetDictionary().GetKeys())
                    dictionary.AddKey(key, copyValue(*item));
                return PdfVariant(dictionary);
            }
            case ePdfDataType_Array: {
                PdfArray array;
                for (const PdfObject& item : value.GetArray()) array.push_back(copyValue(item));
                return PdfVariant(array);
            }
            default: return value;
        }
    }

    PdfVariant copyObject(const PdfReference& reference) {
        if (const auto found = copied.find(reference); found != copied.end()) return PdfVariant(found->second);
        PdfObject* original = source.GetObjects().GetObject(reference);
        if (original == nullptr || isPageNode(*original)) return PdfVariant();
        // The copy is known before its content is copied, so objects that refer to each other end.
        PdfObject* copy = nullptr;
        if (original->IsDictionary()) {
            copy = target.CreateObject(PdfVariant(PdfDictionary()));
            copied[reference] = copy->Reference();
            for (const auto& [key, item] : original->GetDictionary().GetKeys())
                copy->GetDictionary().AddKey(key, copyValue(*item));
        } else if (original->IsArray()) {
            copy = target.CreateObject(PdfVariant(PdfArray()));
            copied[reference] = copy->Reference();
            for (const PdfObject& item : original->GetArray()) copy->GetArray().push_back(copyValue(item));
        } else {
            copy = target.CreateObject(PdfVariant());
            copied[reference] = copy->Reference();
            static_cast<PdfVariant&>(*copy) = copyValue(*original);
        }
        if (original->HasStream()) *copy->GetStream() = *original->GetStream();
        return PdfVariant(copy->Reference());
    }

    PdfMemDocument& source;
    PdfVecObjects& target;
    std::map<PdfReference, PdfReference>& copied;
};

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
    // The PDF that pages are imported from, and what of it was copied already.
    std::unique_ptr<PdfMemDocument> importSource;
    std::map<PdfReference, PdfReference> copiedObjects;
    // The document as poppler reads it for its text; made again after the pages change.
    std::string textBytes;
    std::unique_ptr<poppler::document> textReader;

    void finishPage() {
        if (painting) painter.FinishPage();
        painting = false;
    }
    void paintOn(PdfPage* page) {
        finishPage();
        textReader.reset();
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

Pdf::Pdf() {
    // PoDoFo reports what it reads and repairs on the console; the callers report failures themselves.
    static const bool silenced = [] {
        PdfError::EnableDebug(false);
        PdfError::EnableLogging(false);
        return true;
    }();
    (void)silenced;
}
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

int Pdf::OpenImportFile(const std::string& file) {
    CloseImportFile();
    try {
        auto source = std::make_unique<PdfMemDocument>();
        source->Load(file.c_str());
        document->importSource = std::move(source);
        return 0;
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
    } catch (const std::exception& error) {
        errorMessage = error.what();
    }
    return -1;
}

int Pdf::GetInPageCount() const {
    return document && document->importSource ? document->importSource->GetPageCount() : 0;
}

int Pdf::ImportPDFPage(int page) {
    if (!document->importSource) {
        errorMessage = "no PDF is open to import from";
        return -1;
    }
    if (page < 1 || page > GetInPageCount()) {
        errorMessage = "the PDF has no page " + std::to_string(page);
        return -1;
    }
    try {
        document->finishPage();
        document->textReader.reset();
        PdfObject* original = document->importSource->GetPage(page - 1)->GetObject();
        PageCopier copier(*document->importSource, document->pdf.GetObjects(), document->copiedObjects);
        PdfObject* copy = copier.CopyPage(*original);
        document->pdf.GetPagesTree()->InsertPage(document->pdf.GetPageCount() - 1, copy);
        return document->pdf.GetPageCount();
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
    } catch (const std::exception& error) {
        errorMessage = error.what();
    }
    return -1;
}

void Pdf::CloseImportFile() {
    if (!document) return;
    document->importSource.reset();
    document->copiedObjects.clear();
}

bool Pdf::ExtractText(int page, std::string& text) {
    text.clear();
    quietPoppler();
    try {
        if (!document->textReader) {
            document->finishPage();
            PdfRefCountedBuffer buffer;
            PdfOutputDevice device(&buffer);
            document->pdf.Write(&device);
            document->textBytes.assign(buffer.GetBuffer(), device.GetLength());
            document->textReader.reset(poppler::document::load_from_raw_data(
                document->textBytes.data(), static_cast<int>(document->textBytes.size())));
        }
        if (!document->textReader || document->textReader->is_locked()) {
            errorMessage = "the text of the PDF cannot be read";
            document->textReader.reset();
            return false;
        }
        if (page < 1 || page > document->textReader->pages()) {
            errorMessage = "the PDF has no page " + std::to_string(page);
            return false;
        }
        const std::unique_ptr<poppler::page> read(document->textReader->create_page(page - 1));
        if (!read) return false;
        const poppler::byte_array bytes =
            read->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        text.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const PdfError& error) {
        errorMessage = messageOf(error);
    }
    return false;
}

bool Pdf::CloseFile() {
    if (document->file.empty()) {
        errorMessage = "the document has no file";
        return false;
    }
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
