/*
 * Pdf keeps the document in a PdfEngine made by the loaded PDF module and writes the file itself.
 * CreateNewPDF drops any earlier document, checks the target's folder and asks PdfLibrary for a
 * new engine. The drawing calls are passed straight to the engine, and those that can fail copy
 * the engine's error text into errorMessage. Most of them use engine without a check, so they need
 * a successful CreateNewPDF first; GetPageCount, GetInPageCount and CloseImportFile also work
 * without one. CloseFile turns the whole document into bytes and hands them to
 * TextFiles::ReplaceWhole.
 */
#include "platform/Pdf.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/TextFiles.h"
#include "platform/PdfEngine.h"
#include "platform/PdfLibrary.h"

namespace {

// Whether the target's folder takes a new file: asked when the document is
// started, so a folder that refuses is reported before any work is done.
bool folderTakesFile(const std::string& file, std::string& error) {
    // A bare name such as "out.pdf" has an empty parent, so the probe is then made in the current
    // folder.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::string probe;
    const int descriptor = TextFiles::MakeTemporary(folder.empty() ? "." : folder, "save", probe);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The probe is only a test, so it is closed and removed at once and no file is left behind on
    // success.
    close(descriptor);
    unlink(probe.c_str());
    return true;
}

}  // namespace

Pdf::Pdf() = default;
Pdf::~Pdf() = default;

bool Pdf::CreateNewPDF(const std::string& target) {
    // The earlier document is dropped first, so a failed start leaves no engine rather than an old
    // document that GetPageCount would still count.
    engine.reset();
    file = target;
    // An empty target skips the folder check: that document stays in memory, and CloseFile refuses
    // it.
    if (!file.empty() && !folderTakesFile(file, errorMessage)) return false;
    engine = PdfLibrary::NewDocument(errorMessage);
    return engine != nullptr;
}

// The sizes are only stored here; they take effect at the next Append, which passes them to the
// engine.
void Pdf::SetPageWidth(double width) { pageWidth = width; }
void Pdf::SetPageHeight(double height) { pageHeight = height; }
void Pdf::SetDocInfo(Info entry, const std::string& text) { engine->SetDocInfo(static_cast<int>(entry), text); }
void Pdf::Append() { engine->Append(pageWidth, pageHeight); }

int Pdf::SetFont(const std::string& name, bool bold) {
    const int handle = engine->SetFont(name, bold);
    if (handle < 0) errorMessage = engine->GetErrorMessage();
    return handle;
}

void Pdf::ChangeFont(int handle) { engine->ChangeFont(handle); }
void Pdf::ChangeFontSize(double size) { engine->ChangeFontSize(size); }
void Pdf::SetFillColor(std::uint32_t rgb) { engine->SetFillColor(rgb); }
void Pdf::WriteText(double x, double y, const std::string& text) { engine->WriteText(x, y, text); }
double Pdf::GetTextWidth(const std::string& text) { return engine->GetTextWidth(text); }
void Pdf::Rectangle(double x, double y, double width, double height) { engine->Rectangle(x, y, width, height); }
void Pdf::SetStrokeColor(std::uint32_t rgb) { engine->SetStrokeColor(rgb); }
void Pdf::SetLineWidth(double width) { engine->SetLineWidth(width); }
void Pdf::MoveTo(double x, double y) { engine->MoveTo(x, y); }
void Pdf::LineTo(double x, double y) { engine->LineTo(x, y); }
void Pdf::StrokePath() { engine->StrokePath(); }

int Pdf::AddBookmark(const std::string& title, int parent, int page, bool open) {
    return engine->AddBookmark(title, parent, page, open);
}

void Pdf::EndPage() { engine->EndPage(); }
void Pdf::EditPage(int page) { engine->EditPage(page); }
// This is 0 before any successful CreateNewPDF, because engine is null then.
int Pdf::GetPageCount() const { return engine ? engine->GetPageCount() : 0; }

int Pdf::OpenImportFile(const std::string& source) {
    const int handle = engine->OpenImportFile(source);
    if (handle < 0) errorMessage = engine->GetErrorMessage();
    return handle;
}

int Pdf::GetInPageCount() const { return engine ? engine->GetInPageCount() : 0; }

int Pdf::ImportPDFPage(int page) {
    const int result = engine->ImportPDFPage(page);
    if (result < 0) errorMessage = engine->GetErrorMessage();
    return result;
}

void Pdf::CloseImportFile() {
    if (engine) engine->CloseImportFile();
}

bool Pdf::ExtractText(int page, std::string& text) {
    if (engine->ExtractText(page, text)) return true;
    errorMessage = engine->GetErrorMessage();
    return false;
}

bool Pdf::CloseFile() {
    if (file.empty()) {
        errorMessage = "the document has no file";
        return false;
    }
    // Made whole in memory first: the file is then written by the one writer
    // that checks every write and the close, beside the target.
    std::string bytes;
    // The reason for a failure comes from the engine, and no file is touched in that case.
    if (!engine->Serialize(bytes)) {
        errorMessage = engine->GetErrorMessage();
        return false;
    }
    return TextFiles::ReplaceWhole(file, bytes, errorMessage);
}

const std::string& Pdf::GetErrorMessage() const { return errorMessage; }
