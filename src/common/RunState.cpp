#include "common/RunState.h"

#include <vector>

namespace RunState {
namespace {

struct Reset {
    void (*reset)();
    Lasts lasts;
};

// Made on first use, so that registrations from any source file find it ready.
std::vector<Reset>& resets() {
    static std::vector<Reset> all;
    return all;
}

}  // namespace

bool Register(void (*reset)(), Lasts lasts) {
    resets().push_back({reset, lasts});
    return true;
}

void ResetLineState() {
    for (const Reset& entry : resets())
        if (entry.lasts == Lasts::Line) entry.reset();
}

void ResetRunState() {
    for (const Reset& entry : resets()) entry.reset();
}

}  // namespace RunState
