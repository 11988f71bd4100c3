/*
 * Checks that ScopedValue, given a variable and optionally a new value, holds that value while the
 * guard lives and puts the earlier value back when the guard is destroyed. The stretch may end
 * normally or by a thrown exception, and the earlier value comes back either way. Each stretch
 * runs through leave, which swallows the runtime_error so the case can then compare what was seen
 * inside with what the variable holds afterwards. The nested test shows that guards on one
 * variable unwind in reverse order of construction.
 */
#include "console/ScopedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// These are globals, so every lambda and guard works on one shared variable, and each test sets
// the starting value itself.
bool flag = false;
std::string context;

// Runs the stretch, swallowing what it throws, so a case can look at the value afterwards.
void leave(const std::function<void()>& stretch) {
    try {
        stretch();
    } catch (const std::runtime_error&) {
    }
}

TEST(ScopedValue, PutsTheEarlierValueBackHoweverTheStretchEnds) {
    struct Case {
        const char* name;
        bool before;
        std::function<void()> stretch;
        bool inside;
    };
    // seen records the value inside the stretch, because by the time leave returns the guard has
    // already restored the variable.
    bool seen = false;
    const Case cases[] = {
        {"set, normal end", false, [&] { ScopedValue raised(flag, true); seen = flag; }, true},
        {"set, fault", false, [&] { ScopedValue raised(flag, true); seen = flag; throw std::runtime_error("boom"); }, true},
        {"lowered from true", true, [&] { ScopedValue lowered(flag, false); seen = flag; }, false},
        {"kept only, changed inside", false, [&] { ScopedValue kept(flag); flag = true; seen = flag; }, true},
        {"kept only, changed then fault",
         true,
         [&] {
             // The one-argument form only records the current value, so the assignment below is
             // still undone when the throw unwinds the guard.
             ScopedValue kept(flag);
             flag = false;
             seen = flag;
             throw std::runtime_error("boom");
         },
         false},
    };
    for (const auto& c : cases) {
        // Sets each case's starting value, which is also the value the guard must restore.
        flag = c.before;
        leave(c.stretch);
        EXPECT_EQ(seen, c.inside) << c.name;
        EXPECT_EQ(flag, c.before) << c.name;
    }
    // The last case starts from true and so leaves flag true, so it is reset for whatever runs
    // next.
    flag = false;
}

TEST(ScopedValue, NestedStretchesUnwindInTurn) {
    context = "";
    std::vector<std::string> seen;
    leave([&] {
        ScopedValue outer(context, "Downloading the station list");
        {
            ScopedValue inner(context, "Looking up the airspace");
            seen.push_back(context);
        }
        seen.push_back(context);
        // again is built after inner has already restored the outer text; the throw then destroys
        // again and outer in turn, so context ends empty.
        ScopedValue again(context, "Downloading the FAA APT data");
        seen.push_back(context);
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Looking up the airspace", "Downloading the station list",
                                              "Downloading the FAA APT data"}));
    EXPECT_EQ(context, "");
}

}  // namespace
