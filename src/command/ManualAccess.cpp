/*
 * Forwards each call to the manual operation installed in the header's pointers, and throws
 * instead when that pointer is still null.
 */
#include "command/ManualAccess.h"

#include "common/Errors.h"

namespace ManualAccess {

std::string ManPageWithOutputs(const std::string& word) {
    if (PageReaderInstalled == nullptr)
        throw RuntimeException("InvalidOperationException", "No manual is installed.");
    return PageReaderInstalled(word);
}

bool GenerateManualPdf(const std::string& file) {
    if (PdfWriterInstalled == nullptr)
        throw RuntimeException("InvalidOperationException", "No manual is installed.");
    return PdfWriterInstalled(file);
}

}  // namespace ManualAccess
