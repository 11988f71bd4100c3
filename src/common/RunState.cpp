#include "common/RunState.h"

#include <vector>

namespace RunState {
namespace {

// Made on first use, so that registrations from any source file find it ready.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> all;
    return all;
}

}  // namespace

bool Register(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void ResetRunState() {
    for (void (*reset)() : resets()) reset();
}

}  // namespace RunState
