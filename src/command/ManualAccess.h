#pragma once
// ManualAccess: lets the export command reach the manual pages (the text
// export of the whole manual), which live in a layer above it; the
// application installs the manual's operation at start-up.

#include <string>

namespace ManualAccess {

using PageReader = std::string (*)(const std::string& word);

// The manual's page-with-outputs operation; the application installs it.
inline PageReader PageReaderInstalled = nullptr;

// The manual page of a command word with the outputs of its examples (live
// while the live-examples flag is set); throws RuntimeException
// ("InvalidOperationException") when no manual is installed.
std::string ManPageWithOutputs(const std::string& word);

}  // namespace ManualAccess
