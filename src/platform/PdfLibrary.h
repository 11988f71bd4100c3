#pragma once
// PdfLibrary: the program's PDF module (libquillwing_pdf.so), which holds
// PoDoFo, poppler and the libraries they bring. It is opened on the first
// PDF, as the transfer library is on the first transfer, so starting the
// program maps none of them; a missing module is reported at that PDF.

#include <memory>
#include <string>

#include "platform/PdfEngine.h"

namespace PdfLibrary {

// A new, empty document of the module, which is loaded on the first call;
// null with the reason in error when the module cannot be used.
std::unique_ptr<PdfEngine> NewDocument(std::string& error);

}  // namespace PdfLibrary
