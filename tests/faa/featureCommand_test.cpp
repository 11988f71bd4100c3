// The feature command against the fake services: figures of a feature that no
// place on Earth can have, and fractional limits.

#include "faa/featureCommand.h"

#include <gtest/gtest.h>

#include "faa/ChartTestSupport.h"
#include "support/ExtremeValues.h"

namespace {

// Run passes a command line to the feature command through RunCaptured; Answer scripts one 200
// reply for the whole-world box, and because a route repeats its last answer, every later request
// for that address gets the same body.
class Features : public ChartTest::ChartCommandTest {
protected:
    std::string Run(const std::string& line) { return RunCaptured(line, featureCommand::InterpretFeatureCommand); }
    void Answer(const std::string& body) {
        services.Route("https://aviationweather.gov/api/data/feature?format=json&bbox=-90,-180,90,180",
                       {FakeServices::Reply(200, body)});
    }
};

// Each case swaps one member of an otherwise plausible feature for a figure no place can have. The
// feature must still be counted, with the figure shown as 0 or as the zero coordinate. The elev
// 1000 case, printed as 3,281, checks that a sane value still shows.
TEST_F(Features, FiguresNoPlaceCanHaveCountAsMissing) {
    struct Case { const char* member; const char* value; const char* shown; };
    const Case cases[] = {
        {"elev", "1e300", "  0  36.5000N"},    {"elev", "-1e300", "  0  36.5000N"}, {"elev", "3e15", "  0  36.5000N"},
        {"elev", "\"nan\"", "  0  36.5000N"},  {"elev", "-0", "  0  36.5000N"},    {"elev", "1e-300", "  0  36.5000N"},
        {"elev", "1000", "3,281  36.5000N"},   {"lat", "1e300", "00.0000N"},        {"lat", "\"inf\"", "00.0000N"},
        {"lon", "-1e300", "000.0000E"},        {"lon", "180.5", "000.0000E"},
    };
    for (const auto& c : cases) {
        WebData::ClearCache();
        nlohmann::json item = nlohmann::json::parse(R"({"type":"MT","name":"Roan_Mtn","state":"TN","elev":1916,"lat":36.5,"lon":-82.5})");
        // JSON has no literal for NaN or infinity, so those cases put them in as strings.
        item[c.member] = nlohmann::json::parse(c.value);
        Answer("[" + item.dump() + "]");
        const std::string printed = Run("feature --bbox -90,-180,90,180");
        EXPECT_NE(printed.find(c.shown), std::string::npos) << c.member << " " << c.value << ":\n" << printed;
        EXPECT_NE(printed.find("1 features found."), std::string::npos) << c.member << " " << c.value;
        EXPECT_EQ(ExtremeValues::AbsurdLine(printed), "") << c.member << " " << c.value;
    }
}

// A limit of 1.9 keeps one of the two features, while 0.9 is refused before anything else prints.
TEST_F(Features, AFractionalLimitCountsWholeFeatures) {
    Answer(R"([{"type":"MT","name":"A","state":"TN","elev":1,"lat":36.5,"lon":-82.5},)"
           R"({"type":"MT","name":"B","state":"TN","elev":1,"lat":36.6,"lon":-82.5}])");
    EXPECT_NE(Run("feature --bbox -90,-180,90,180 --limit 1.9").find("Showing the first 1. Use --limit to show more."),
              std::string::npos);
    EXPECT_EQ(Run("feature --bbox -90,-180,90,180 --limit 0.9"),
              "Option --limit needs a whole number of at least 1, but '0.9' was given.\n");
}

}  // namespace
