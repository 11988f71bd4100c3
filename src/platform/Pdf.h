#pragma once
// Pdf: the PDF writer that the output PDF and the manual draw with, offering
// just the operations they need (pages, the standard Helvetica and Courier
// fonts, text, filled boxes, lines, outline, editing earlier pages, pages
// taken over from other PDFs, the text of a page). Page coordinates run
// top-down from the page's top edge, lengths are points and pages count from
// 1. The document is kept by the PDF module (PdfEngine); the file is written
// here, every write checked.

#include <cstdint>
#include <memory>
#include <string>

class PdfEngine;

class Pdf {
public:
    // Document information entries.
    enum class Info { Creator = 1, Subject = 4, Title = 5 };

    Pdf();
    ~Pdf();
    Pdf(const Pdf&) = delete;
    Pdf& operator=(const Pdf&) = delete;

    // Starts a document that CloseFile writes to the file ("" for a working
    // document that stays in memory); false when the file's folder takes no
    // new file or the PDF module cannot be loaded.
    bool CreateNewPDF(const std::string& file);
    // The size of the pages appended afterwards.
    void SetPageWidth(double width);
    void SetPageHeight(double height);
    void SetDocInfo(Info entry, const std::string& text);
    // Appends a page and makes it current; a page still open is ended.
    void Append();
    // "Helvetica" or "Courier", plain or bold, WinAnsi, not embedded: a handle, negative on failure.
    int SetFont(const std::string& name, bool bold);
    void ChangeFont(int handle);
    void ChangeFontSize(double size);
    // Colour (0xRRGGBB) of the following fills and text.
    void SetFillColor(std::uint32_t rgb);
    // UTF-8 text with its left edge at x and its top at y.
    void WriteText(double x, double y, const std::string& text);
    // The width of the text in the current font and size.
    double GetTextWidth(const std::string& text);
    // A rectangle filled in the fill colour, without outline.
    void Rectangle(double x, double y, double width, double height);
    void SetStrokeColor(std::uint32_t rgb);
    void SetLineWidth(double width);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void StrokePath();
    // An outline entry (parent -1 for the top level), in the order added; its handle.
    int AddBookmark(const std::string& title, int parent, int page, bool open);
    // Ends the current page; EditPage reopens a finished page for drawing.
    void EndPage();
    void EditPage(int page);
    // The pages of the document so far.
    int GetPageCount() const;
    // Opens another PDF as the source of ImportPDFPage (closing an earlier
    // one): a handle, negative on failure, also for a file that nests its
    // objects too deep or has too many pages to take.
    int OpenImportFile(const std::string& file);
    // The pages that the open import source really has (0 without one).
    int GetInPageCount() const;
    // Appends that page of the import source, unscaled, as the next page; negative on failure.
    int ImportPDFPage(int page);
    void CloseImportFile();
    // The text of the whole page, in reading order with line breaks; false when it cannot be read.
    bool ExtractText(int page, std::string& text);
    // Writes the document beside the file and renames it into place, so a
    // failure leaves no half-written file and an earlier file whole; false on
    // failure, with the reason.
    bool CloseFile();
    // The text of the last error.
    const std::string& GetErrorMessage() const;

private:
    std::unique_ptr<PdfEngine> engine;
    std::string file;
    double pageWidth = 612, pageHeight = 792;
    std::string errorMessage;
};
