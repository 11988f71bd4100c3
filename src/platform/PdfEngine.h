#pragma once
// PdfEngine: one PDF document as the PDF libraries hold it in memory, behind
// the Pdf writer. It is made by the program's PDF module, which is loaded on
// the first PDF (PdfLibrary), so the program itself does not link PoDoFo,
// poppler and the many libraries they bring. It writes no file: Pdf does that.

#include <cstdint>
#include <string>

class PdfEngine {
public:
    // Raised with every change of this interface, so a module left from
    // another build is refused instead of called wrongly.
    static constexpr int InterfaceVersion = 1;

    virtual ~PdfEngine() = default;

    // Document information: 1 Creator, 4 Subject, 5 Title.
    virtual void SetDocInfo(int entry, const std::string& text) = 0;
    // Appends a page of that size and makes it current.
    virtual void Append(double width, double height) = 0;
    // A standard font, WinAnsi, not embedded: a handle, negative on failure.
    virtual int SetFont(const std::string& name, bool bold) = 0;
    virtual void ChangeFont(int handle) = 0;
    virtual void ChangeFontSize(double size) = 0;
    virtual void SetFillColor(std::uint32_t rgb) = 0;
    // Coordinates run top-down from the page's top edge, as in Pdf.
    virtual void WriteText(double x, double y, const std::string& text) = 0;
    virtual double GetTextWidth(const std::string& text) = 0;
    virtual void Rectangle(double x, double y, double width, double height) = 0;
    virtual void SetStrokeColor(std::uint32_t rgb) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void StrokePath() = 0;
    virtual int AddBookmark(const std::string& title, int parent, int page, bool open) = 0;
    virtual void EndPage() = 0;
    virtual void EditPage(int page) = 0;
    virtual int GetPageCount() const = 0;
    virtual int OpenImportFile(const std::string& file) = 0;
    virtual int GetInPageCount() const = 0;
    virtual int ImportPDFPage(int page) = 0;
    virtual void CloseImportFile() = 0;
    virtual bool ExtractText(int page, std::string& text) = 0;
    // The whole document as the bytes of a PDF file; false on failure.
    virtual bool Serialize(std::string& bytes) = 0;
    virtual const std::string& GetErrorMessage() const = 0;
};

// The C entry points of the PDF module, looked up by these names.
extern "C" {
using PdfModuleInterfaceVersion = int (*)();
using PdfModuleNewDocument = PdfEngine* (*)();
}
inline constexpr const char* PdfModuleInterfaceVersionName = "quillwing_pdf_interface_version";
inline constexpr const char* PdfModuleNewDocumentName = "quillwing_pdf_new_document";
