#include "command/ManualAccess.h"

#include "common/Errors.h"

namespace ManualAccess {

std::string ManPageWithOutputs(const std::string& word) {
    if (PageReaderInstalled == nullptr)
        throw RuntimeException("InvalidOperationException", "No manual is installed.");
    return PageReaderInstalled(word);
}

}  // namespace ManualAccess
