// The feature and obstacle searches given answers that are no list of items:
// the failure is said, never an area without features or obstacles.

#include <gtest/gtest.h>

#include <vector>

#include "faa/ChartTestSupport.h"
#include "faa/featureCommand.h"
#include "faa/obstacleCommand.h"
#include "support/UnreadablePages.h"

namespace {

// Both searches are asked about the same area, so one route pattern serves each.
const std::string box = "36,-83,37,-82";
// Expected for every answer that is not a list, from both commands alike.
const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

class AreaSearches : public ChartTest::ChartCommandTest {};

TEST_F(AreaSearches, AnAnswerThatIsNoListIsAFailureNeverAnAreaWithoutItems) {
    const std::string noFeatures = "No geographical features found in that area.\n";
    const std::string noObstacles = "No obstacles found in that area.\n";
    struct Case { std::string name; FakeServices::Answer answer; std::string features, obstacles; };
    std::vector<Case> cases;
    // Each malformed shape from UnreadablePages must give the failure text from both commands.
    for (const UnreadablePages::Shape& shape : UnreadablePages::Shapes())
        cases.push_back({shape.name, shape.answer, unreadable, unreadable});
    // A JSON object that is not a list is a failure too, even though it holds an empty list
    // inside.
    cases.push_back({"an object where a list was asked", FakeServices::Reply(200, R"({"features":[]})"), unreadable,
                     unreadable});
    // The service's own answers of nothing there.
    cases.push_back({"an empty answer", FakeServices::Reply(200, ""), noFeatures, noObstacles});
    cases.push_back({"an empty list", FakeServices::Reply(200, "[]"), noFeatures, noObstacles});
    for (const Case& c : cases) {
        // Clearing the cache makes each case fetch its own answer, not reuse one from the case
        // before.
        WebData::ClearCache();
        services.Route("https://aviationweather.gov/api/data/feature?format=json&bbox=" + box, {c.answer});
        services.Route("https://aviationweather.gov/api/data/obstacle?format=json&bbox=" + box, {c.answer});
        // Resetting the connection state before each command keeps one run's outcome from carrying
        // into the next.
        WebData::ResetConnectionState();
        EXPECT_EQ(RunCaptured("feature --bbox " + box, featureCommand::InterpretFeatureCommand), c.features) << c.name;
        WebData::ResetConnectionState();
        EXPECT_EQ(RunCaptured("obstacle --bbox " + box, obstacleCommand::InterpretObstacleCommand), c.obstacles)
            << c.name;
    }
}

}  // namespace
