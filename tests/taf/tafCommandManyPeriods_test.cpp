// A forecast of a great many periods, as a hostile service may send one: the
// period work takes memory in proportion to their number (no period holds a
// copy of what it takes over), and Ctrl+C stops it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "console/Cancel.h"
#include "support/PeakMemory.h"
#include "support/PseudoTerminal.h"
#include "taf/tafCommandParts.h"

namespace {

// An answer of 240,000 periods in 5.3 MB.
constexpr std::size_t manyPeriods = 240000;
// One period gives a thousand cloud layers, which every later period takes over.
constexpr std::size_t manyLayers = 1000;

// The periods of such an answer: the first gives wind, visibility and the
// layers; then TEMPO and FM groups in turn that give nothing of their own.
std::vector<tafCommand::TafPeriod> manyPeriodsTable() {
    std::vector<tafCommand::TafPeriod> periods(manyPeriods);
    periods[0].windDir = "270";
    periods[0].windSpeed = "10";
    periods[0].visibility = "6+";
    std::vector<std::string> layers(manyLayers, "Broken at 2,500 agl");
    periods[0].clouds = Strings::Join(layers, "|");
    periods[0].ceiling = 2500;
    for (std::size_t i = 1; i < manyPeriods; ++i) periods[i].changeIndicator = i % 2 == 1 ? "TEMPO" : "FM";
    return periods;
}

// The decoded view of an XML answer of that shape, with periods enough for
// several looks for Ctrl+C (and no station to look up).
tafCommand::CommandState decodedView() {
    tafCommand::CommandState run;
    run.TAFShowDecoded = true;
    run.TAF_XML = "<response><data><TAF><forecast>"
                  "<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>10</wind_speed_kt></forecast>";
    for (std::size_t i = 1; i < 20000; ++i)
        run.TAF_XML += i % 2 == 1 ? "<forecast><change_indicator>TEMPO</change_indicator></forecast>"
                                  : "<forecast><change_indicator>FM</change_indicator></forecast>";
    run.TAF_XML += "</TAF></data></response>";
    return run;
}

// No period holds a copy of what it takes over: before, each of these took
// its own copy of the 20 KB of layers, some 5 GB in all.
TEST(TafManyPeriods, TheirWorkStaysWithinMemory) {
    const std::vector<tafCommand::TafPeriod> periods = manyPeriodsTable();
    const PeakMemory::Outcome working = PeakMemory::OfChild([&] {
        const std::vector<tafCommand::TafDerived> derived = tafCommand::DerivePeriods(periods, {});
        return static_cast<long>(derived.back().cloudsSource);
    });
    ASSERT_NE(working.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
    ASSERT_GE(working.growthKilobytes, 0) << "the child could not report";
    EXPECT_EQ(working.result, 0);  // the last period takes its layers from the first
    EXPECT_LT(working.growthKilobytes, PeakMemory::ManyValuesBoundKilobytes)
        << "peak growth " << working.growthKilobytes << " KB";
}

TEST(TafManyPeriods, CtrlCStopsTheirWork) {
    const tafCommand::CommandState decoded = decodedView();
    const std::vector<tafCommand::TafPeriod> periods = manyPeriodsTable();
    struct Case {
        const char* work;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the periods worked out", [&] { tafCommand::DerivePeriods(periods, {}); }},
        {"the decoded view read", [&] { tafCommand::Process_TAF_XML(decoded); }},
    };
    for (const Case& c : cases) {
        PseudoTerminal::Console console(24, 80, false);
        Cancel::Begin();
        console.Type("\x03");
        EXPECT_THROW(c.run(), CancelledException) << c.work;
        Cancel::Finish();
        EXPECT_TRUE(Cancel::Acknowledge()) << c.work;
    }
}

}  // namespace
