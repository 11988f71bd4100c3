#pragma once
// PdfLibrary: the program's PDF module, which holds PoDoFo and poppler.

#include <memory>
#include <string>

#include "platform/PdfEngine.h"

namespace PdfLibrary {

// A new, empty document of the module; null with the reason in error when
// the module cannot be used.
std::unique_ptr<PdfEngine> NewDocument(std::string& error);

}  // namespace PdfLibrary
