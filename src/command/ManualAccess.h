#pragma once
// ManualAccess: lets the export command reach the manual pages and the PDF
// manual, which live in a layer above it; the application installs the
// manual's operations at start-up.

#include <string>

namespace ManualAccess {

using PageReader = std::string (*)(const std::string& word);
using PdfWriter = bool (*)(const std::string& file);

// The manual's operations; the application installs them.
inline PageReader PageReaderInstalled = nullptr;
inline PdfWriter PdfWriterInstalled = nullptr;

// The manual page of a command word with the outputs of its examples (live
// while the live-examples flag is set); throws RuntimeException
// ("InvalidOperationException") when no manual is installed.
std::string ManPageWithOutputs(const std::string& word);

// Writes the PDF manual into the file; false after the manual's own message.
// Throws like ManPageWithOutputs when no manual is installed.
bool GenerateManualPdf(const std::string& file);

}  // namespace ManualAccess
