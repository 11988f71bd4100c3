/*
 * Keeps every registered reset in one list, in registration order, and runs either those lasting
 * one line or all of them.
 */
#include "common/RunState.h"

#include <vector>

namespace RunState {
namespace {

struct Reset {
    void (*reset)();
    Lasts lasts;
};

std::vector<Reset> resets;

}  // namespace

void Register(void (*reset)(), Lasts lasts) { resets.push_back({reset, lasts}); }

void ResetLineState() {
    for (const Reset& entry : resets)
        if (entry.lasts == Lasts::Line) entry.reset();
}

void ResetRunState() {
    for (const Reset& entry : resets) entry.reset();
}

}  // namespace RunState
