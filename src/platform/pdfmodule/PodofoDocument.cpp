// The PDF module's document: PoDoFo writes the pages and imports the pages of
// other PDFs, poppler reads the text of a page.
#include <podofo/podofo.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "platform/PdfEngine.h"
#include "platform/pdfmodule/PdfNesting.h"
#include "platform/pdfmodule/PdfPageCopy.h"

using namespace PoDoFo;

namespace {

// PoDoFo takes UTF-8 text as pdf_utf8 characters, hence the cast.
PdfString utf8(const std::string& text) { return PdfString(reinterpret_cast<const pdf_utf8*>(text.c_str())); }

PdfColor colorOf(std::uint32_t rgb) {
    // The colour is given as 0xRRGGBB. For example, 0xFF8000 gives red 1.0, green about 0.502 and
    // blue 0.
    return PdfColor(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

std::string messageOf(const PdfError& error) {
    const char* text = PdfError::ErrorMessage(error.GetError());
    // Falls back to the error's name when PoDoFo has no message text for it.
    return text != nullptr && *text != '\0' ? text : PdfError::ErrorName(error.GetError());
}

// Poppler reports damaged files on standard error; the caller reports them itself.
void quietPoppler() {
    // The static is initialised once per process, so the handler that drops every message is
    // installed on the first call only.
    static const bool silenced = [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        return true;
    }();
    (void)silenced;
}

// PoDoFo reports what it reads and repairs on the console; the callers report failures themselves.
void quietPodofo() {
    // This switches off PoDoFo's debug and logging output once for the process.
    static const bool silenced = [] {
        PdfError::EnableDebug(false);
        PdfError::EnableLogging(false);
        return true;
    }();
    (void)silenced;
}

// The most objects a PDF to import may have. Real chart files hold some
// thousands at most; every object read and copied costs about two kilobytes,
// so this keeps a hostile file under fifty megabytes, its cross-reference
// table (which the parser sizes by what the file claims) included.
constexpr long maxObjects = 20000;

// Reads the bytes of a PDF to import, refusing what would exhaust the stack or the memory.
void loadImport(PdfMemDocument& pdf, const std::string& bytes) {
    static const bool limited = [] {
        // The limit is set through the parser's static setting on the first import and holds for
        // every later one.
        PdfParser::SetMaxObjectCount(maxObjects);
        return true;
    }();
    (void)limited;
    pdf.LoadFromBuffer(bytes.data(), static_cast<long>(bytes.size()));
}

// The parser names its object limit in the error it raises on meeting it.
bool overObjectLimit(const PdfError& error) {
    // Searches the information text of every call-stack entry of the error.
    for (const PdfErrorInfo& info : error.GetCallstack())
        if (info.GetInformation().find("MaxObjects") != std::string::npos) return true;
    return false;
}

// The bold face of a standard font has a name of its own.
std::string faceName(const std::string& name, bool bold) { return bold ? name + "-Bold" : name; }

// Implements PdfEngine over one PoDoFo document. At most one page is painted at a time, and the
// painter is tied to it until finishPage. A page's content is only complete after finishPage, so
// anything that writes or restructures the document calls it first. textReader is a cached poppler
// view of the serialised document, dropped whenever pages may change.
class PodofoDocument final : public PdfEngine {
public:
    PodofoDocument() { quietPodofo(); }
    ~PodofoDocument() override {
        if (!painting) return;
        try {
            // Finishing the page ends the painter's work on it. A PoDoFo error here is swallowed
            // so the destructor does not throw.
            painter.FinishPage();
        } catch (const PdfError&) {
            // The document is being dropped; nothing is written any more.
        }
    }

    void SetDocInfo(int entry, const std::string& text) override {
        PdfInfo* info = pdf.GetInfo();
        // Entries other than 1, 4 and 5 are ignored.
        if (entry == 1) info->SetCreator(utf8(text));
        else if (entry == 4) info->SetSubject(utf8(text));
        else if (entry == 5) info->SetTitle(utf8(text));
    }

    // The page is sized in PDF points and becomes the page being painted.
    void Append(double width, double height) override { paintOn(pdf.CreatePage(PdfRect(0, 0, width, height))); }

    int SetFont(const std::string& name, bool bold) override {
        try {
            // The returned handle is the font's index in fonts, so the first font gets 0. On
            // failure it returns -1 with the reason in errorMessage.
            PdfFont* created = pdf.CreateFont(faceName(name, bold).c_str(), bold, false, false,
                                              PdfEncodingFactory::GlobalWinAnsiEncodingInstance(),
                                              PdfFontCache::eFontCreationFlags_AutoSelectBase14, false);
            if (created == nullptr) {
                errorMessage = "the font " + faceName(name, bold) + " is not available";
                return -1;
            }
            fonts.push_back(created);
            return static_cast<int>(fonts.size()) - 1;
        } catch (const PdfError& error) {
            errorMessage = messageOf(error);
            return -1;
        }
    }

    void ChangeFont(int handle) override {
        // Unknown handles are ignored, the -1 of a failed SetFont included.
        if (handle < 0 || handle >= static_cast<int>(fonts.size())) return;
        font = fonts[handle];
        font->SetFontSize(static_cast<float>(fontSize));
        if (painting) painter.SetFont(font);
    }

    void ChangeFontSize(double size) override {
        // The size is kept even with no font chosen, and is applied when one is.
        fontSize = size;
        if (font != nullptr) font->SetFontSize(static_cast<float>(size));
    }

    void SetFillColor(std::uint32_t rgb) override { painter.SetColor(colorOf(rgb)); }

    void WriteText(double x, double y, const std::string& text) override {
        if (font == nullptr || !painting) return;
        // The size is applied again just before drawing, so the text uses fontSize even if the
        // font object was set to another size in between.
        font->SetFontSize(static_cast<float>(fontSize));
        painter.SetFont(font);
        const double ascent = font->GetFontMetrics()->GetAscent();
        // y is measured from the page's top to the top of the text, and the baseline lies one
        // ascent below. On a 792-point page, y = 72 with ascent 8 gives a baseline at 712.
        painter.DrawText(x, pdfY(y) - ascent, utf8(text));
    }

    double GetTextWidth(const std::string& text) override {
        if (font == nullptr) return 0;
        font->SetFontSize(static_cast<float>(fontSize));
        return font->GetFontMetrics()->StringWidth(utf8(text));
    }

    void Rectangle(double x, double y, double width, double height) override {
        if (!painting) return;
        // PDF rectangles start at their lower-left corner. With page height 792, y = 100 and
        // height 50, the corner is at 642.
        painter.Rectangle(x, pdfY(y + height), width, height);
        painter.Fill();
    }

    void SetStrokeColor(std::uint32_t rgb) override { painter.SetStrokingColor(colorOf(rgb)); }
    void SetLineWidth(double width) override { painter.SetStrokeWidth(width); }
    void MoveTo(double x, double y) override { painter.MoveTo(x, pdfY(y)); }
    void LineTo(double x, double y) override { painter.LineTo(x, pdfY(y)); }
    void StrokePath() override { painter.Stroke(); }

    int AddBookmark(const std::string& title, int parent, int page, bool open) override {
        // Page numbers are 1-based.
        PdfPage* target = pdf.GetPage(page - 1);
        PdfOutlineItem* item = nullptr;
        if (parent < 0) {
            // GetOutlines(true) creates the outline root if the document has none yet.
            item = pdf.GetOutlines(true)->CreateChild(utf8(title), PdfDestination(target));
        } else {
            // at() throws std::out_of_range for an unknown parent handle.
            Bookmark& owner = bookmarks.at(parent);
            item = owner.item->CreateChild(utf8(title), PdfDestination(target));
            ++owner.children;
            // Count is rewritten after each added child, so it always matches the number of
            // children.
            updateCount(owner);
        }
        // The handle is the entry's index in bookmarks. A new entry has no children yet, so it
        // gets no Count.
        bookmarks.push_back({item, 0, open});
        return static_cast<int>(bookmarks.size()) - 1;
    }

    void EndPage() override { finishPage(); }
    // This reopens an existing page, and whatever is drawn next is added to it.
    void EditPage(int page) override { paintOn(pdf.GetPage(page - 1)); }
    int GetPageCount() const override { return pdf.GetPageCount(); }

    int OpenImportFile(const std::string& file) override {
        // The previous import is dropped first, so a failed open leaves no file open.
        CloseImportFile();
        try {
            auto source = std::make_unique<ImportSource>();
            if (!readFile(file, source->bytes)) return -1;
            // The nesting check runs before the parser, whose reading recurses once per level.
            if (!PdfNesting::WithinLimits(source->bytes, errorMessage)) return -1;
            loadImport(source->pdf, source->bytes);
            if (!PdfPageCopy::ListPages(source->pdf, source->pages, errorMessage)) return -1;
            // importSource is set only after every step has succeeded.
            importSource = std::move(source);
            return 0;
        } catch (const PdfError& error) {
            // The object-limit error gets a message that names the limit.
            errorMessage = overObjectLimit(error) ? "the file has more than " + std::to_string(maxObjects) + " objects"
                                                  : messageOf(error);
        } catch (const std::exception& error) {
            errorMessage = error.what();
        }
        return -1;
    }

    int GetInPageCount() const override {
        return importSource ? static_cast<int>(importSource->pages.size()) : 0;
    }

    int ImportPDFPage(int page) override {
        if (!importSource) {
            errorMessage = "no PDF is open to import from";
            return -1;
        }
        // page is 1-based within the imported file.
        if (page < 1 || page > GetInPageCount()) {
            errorMessage = "the PDF has no page " + std::to_string(page);
            return -1;
        }
        try {
            // The page being painted is finished before the page tree changes, and the cached text
            // view becomes stale.
            finishPage();
            textReader.reset();
            // The copied map lives in importSource, so objects shared by several imported pages of
            // one file are copied once. Closing the file forgets them.
            PdfPageCopy::Copier copier(importSource->pdf, pdf.GetObjects(), importSource->copied);
            PdfObject* copy = copier.CopyPage(*importSource->pages[page - 1]);
            pdf.GetPagesTree()->InsertPage(pdf.GetPageCount() - 1, copy);
            // Returns the document's page count after the insertion.
            return pdf.GetPageCount();
        } catch (const PdfError& error) {
            errorMessage = messageOf(error);
        } catch (const std::exception& error) {
            errorMessage = error.what();
        }
        return -1;
    }

    void CloseImportFile() override { importSource.reset(); }

    bool ExtractText(int page, std::string& text) override {
        text.clear();
        quietPoppler();
        try {
            // The poppler view is built on demand from the serialised document. textBytes is a
            // member, so those bytes outlive the view.
            if (!textReader) {
                // Serialize finishes the page being painted, so the text includes everything drawn
                // so far.
                if (!Serialize(textBytes)) return false;
                textReader.reset(
                    poppler::document::load_from_raw_data(textBytes.data(), static_cast<int>(textBytes.size())));
            }
            // A null document means poppler could not read the bytes. A locked one is encrypted,
            // and neither gives text.
            if (!textReader || textReader->is_locked()) {
                errorMessage = "the text of the PDF cannot be read";
                textReader.reset();
                return false;
            }
            // page is 1-based, while poppler counts from 0.
            if (page < 1 || page > textReader->pages()) {
                errorMessage = "the PDF has no page " + std::to_string(page);
                return false;
            }
            const std::unique_ptr<poppler::page> read(textReader->create_page(page - 1));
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

    bool Serialize(std::string& bytes) override {
        try {
            // After this no page is being painted, so further drawing needs Append or EditPage.
            finishPage();
            PdfRefCountedBuffer buffer;
            PdfOutputDevice device(&buffer);
            pdf.Write(&device);
            // Only the first GetLength bytes of the buffer hold the written document.
            bytes.assign(buffer.GetBuffer(), device.GetLength());
            return true;
        } catch (const PdfError& error) {
            errorMessage = messageOf(error);
        } catch (const std::exception& error) {
            errorMessage = error.what();
        }
        return false;
    }

    const std::string& GetErrorMessage() const override { return errorMessage; }

private:
    struct Bookmark {
        PdfOutlineItem* item;
        // children feeds the entry's Count.
        int children;
        bool open;
    };
    // The PDF that pages are imported from: its bytes (which PoDoFo reads in
    // place), its pages, and which of its objects were copied already.
    struct ImportSource {
        std::string bytes;
        PdfMemDocument pdf;
        std::vector<PdfObject*> pages;
        std::map<PdfReference, PdfReference> copied;
    };

    bool readFile(const std::string& file, std::string& bytes) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errorMessage = "the file " + file + " cannot be opened";
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    // Calling this again does nothing, since painting is already false.
    void finishPage() {
        if (painting) painter.FinishPage();
        painting = false;
    }
    void paintOn(PdfPage* page) {
        finishPage();
        // Painting changes the pages, so the cached text view is dropped.
        textReader.reset();
        painter.SetPage(page);
        currentHeight = page->GetPageSize().GetHeight();
        painting = true;
        // The chosen font is given to the painter again for the new page.
        if (font != nullptr) painter.SetFont(font);
    }
    // PDF places y upwards from the page's bottom edge.
    double pdfY(double y) const { return currentHeight - y; }
    // The Count of an outline entry tells readers whether it shows its children.
    void updateCount(Bookmark& bookmark) {
        // A positive Count shows the children and a negative one hides them. Three children give 3
        // when open and -3 when closed.
        const long count = bookmark.open ? bookmark.children : -bookmark.children;
        bookmark.item->GetObject()->GetDictionary().AddKey("Count", PdfVariant(static_cast<pdf_int64>(count)));
    }

    PdfMemDocument pdf;
    PdfPainter painter;
    bool painting = false;
    double currentHeight = 792;
    std::vector<PdfFont*> fonts;
    PdfFont* font = nullptr;
    double fontSize = 10;
    std::vector<Bookmark> bookmarks;
    std::unique_ptr<ImportSource> importSource;
    // The document as poppler reads it for its text; made again after the pages change.
    std::string textBytes;
    std::unique_ptr<poppler::document> textReader;
    std::string errorMessage;
};

}  // namespace

extern "C" {

// Lets a loader compare this module's interface version with its own before using it.
int quillwing_pdf_interface_version() { return PdfEngine::InterfaceVersion; }

// The caller owns the returned engine and deletes it through the PdfEngine pointer, whose
// destructor is virtual.
PdfEngine* quillwing_pdf_new_document() { return new PodofoDocument(); }
}
