#include "command/NestedRun.h"

#include "common/Errors.h"

namespace NestedRun {

void Interpret(const std::string& line) {
    if (Dispatcher == nullptr) throw RuntimeException("InvalidOperationException", "No command dispatcher is installed.");
    Dispatcher(line);
}

}  // namespace NestedRun
