#include "platform/PdfLibrary.h"

extern "C" PdfEngine* quillwing_pdf_new_document();

namespace PdfLibrary {

std::unique_ptr<PdfEngine> NewDocument(std::string& error) {
    error.clear();
    return std::unique_ptr<PdfEngine>(quillwing_pdf_new_document());
}

}  // namespace PdfLibrary
