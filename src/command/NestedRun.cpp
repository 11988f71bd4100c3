#include "command/NestedRun.h"

#include "common/Errors.h"
#include "console/ScopedValue.h"

namespace NestedRun {

void Interpret(const std::string& line) {
    if (Dispatcher == nullptr) throw RuntimeException("InvalidOperationException", "No command dispatcher is installed.");
    Dispatcher(line);
}

void InterpretAsPart(const std::string& line) {
    // Lowered again however the line ends, also under a dispatcher that never reads it.
    const ScopedValue partOfLine(PartOfLine, true);
    Interpret(line);
}

}  // namespace NestedRun
