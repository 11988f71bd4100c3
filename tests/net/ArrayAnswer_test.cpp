/*
 * Checks that reading a fetched answer as a JSON list accepts only a whole top-level array, and
 * that every other answer is reported on the console. The bare rule goes through
 * JsonUtil::ReadArray, the printed notice through ArrayAnswer::Read, and the keeping of object
 * elements only through ArrayAnswer::ReadRecords. Console text is caught between
 * ConsoleOut::BeginCapture and EndCapture. Most vectors start with one left-over element, so the
 * checks also show that a read leaves exactly its own result and nothing stale.
 */
#include "net/ArrayAnswer.h"

#include <gtest/gtest.h>

#include "console/ConsoleOut.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace {

// A JSON answer of the body, as a fetch gives it.
WebData::Answer answered(const std::string& body) { return {body, "", 200, "application/json"}; }

// Whitespace around an array is allowed, but an object, a scalar, a quoted array, a truncated list
// or plain text is not.
TEST(ArrayAnswer, OnlyAJsonArrayIsAnAnswer) {
    struct Case { const char* body; bool readable; std::size_t elements; };
    const Case cases[] = {
        {"[]", true, 0},
        {" [ ]\r\n", true, 0},
        {"[{\"cwsu\":\"ZAB\"},null,3]", true, 3},
        {"[{\"rawOb\":\"TRI UA /OV TRI/TM 1500/FL100/TP C172\"}]", true, 1},
        {"", false, 0},
        {"   ", false, 0},
        {"{}", false, 0},
        {"{\"features\": [], \"type\": \"FeatureCollection\"}", false, 0},
        {"null", false, 0},
        {"42", false, 0},
        {"\"[]\"", false, 0},
        {"[{\"cwsu\":\"ZAB\"}", false, 0},
        {"<html><body>Bad Gateway</body></html>", false, 0},
        {"WSUS32 KKCI 091455", false, 0},
    };
    // A hundred thousand nested brackets is deeper than the reader allows, so the read returns
    // false and puts nothing in the vector.
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    std::vector<nlohmann::json> deepElements;
    EXPECT_FALSE(JsonUtil::ReadArray(tooDeep, deepElements));
    EXPECT_TRUE(deepElements.empty());
    for (const auto& c : cases) {
        // Seeded with a stale element: every case must end with exactly its expected count, so a
        // read replaces the contents instead of adding to them.
        std::vector<nlohmann::json> elements{nlohmann::json("left over")};
        EXPECT_EQ(JsonUtil::ReadArray(c.body, elements), c.readable) << "'" << c.body << "'";
        EXPECT_EQ(elements.size(), c.elements) << "'" << c.body << "'";
    }
}

// An HTML error page fails the read, and the notice's second line says nothing was learned about
// conditions.
TEST(ArrayAnswer, AnUnreadableAnswerIsReportedAsAFailure) {
    std::vector<nlohmann::json> elements;
    ConsoleOut::BeginCapture(true);
    bool read = ArrayAnswer::Read(answered("<html>Service Unavailable</html>"), elements);
    std::string printed = ConsoleOut::EndCapture();
    EXPECT_FALSE(read);
    EXPECT_EQ(printed,
              "The weather service sent an answer that could not be read.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
}

TEST(ArrayAnswer, AnAnswerOfMoreValuesThanMayBeReadIsSaidToBeTooLarge) {
    std::string tooMany = "[0";
    // One value plus MaxValues - 1 more gives MaxValues numbers; with the array itself counted,
    // that is MaxValues + 1 values, one past the limit.
    for (std::size_t i = 1; i < JsonUtil::MaxValues; ++i) tooMany += ",0";
    tooMany += "]";
    std::vector<nlohmann::json> elements;
    ConsoleOut::BeginCapture(true);
    const bool read = ArrayAnswer::Read(answered(tooMany), elements);
    const std::string printed = ConsoleOut::EndCapture();
    EXPECT_FALSE(read);
    EXPECT_EQ(printed,
              "The weather service sent an answer too large to be read.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");

    ConsoleOut::BeginCapture(true);
    ArrayAnswer::Read(answered("["), elements);
    // rfind with position 0 checks that the capture begins with the could-not-be-read notice, not
    // the too-large one.
    EXPECT_EQ(ConsoleOut::EndCapture().rfind("The weather service sent an answer that could not be read.", 0), 0u)
        << "a refusal for size is not carried over to the next answer";
}

// An empty array is a valid answer with no rows, and reading it prints nothing.
TEST(ArrayAnswer, AnEmptyArrayIsReadWithoutAWord) {
    std::vector<nlohmann::json> elements;
    ConsoleOut::BeginCapture(true);
    bool read = ArrayAnswer::Read(answered("[]"), elements);
    std::string printed = ConsoleOut::EndCapture();
    EXPECT_TRUE(read);
    EXPECT_TRUE(elements.empty());
    EXPECT_EQ(printed, "");
}

// The records of a report answer are the objects of its list; a value that
// is none is passed over, and a list of nothing else cannot be read.
TEST(ArrayAnswer, RecordsAreTheObjectsOfTheList) {
    // Here an empty body counts as read with no records, unlike ReadArray; a list holding only
    // non-objects, and a bare object, both fail.
    struct Case { const char* body; bool read; std::size_t records; };
    const Case cases[] = {
        {"[{\"icaoId\":\"KTRI\"},{\"icaoId\":\"KATL\"}]", true, 2},
        {"[null,{\"icaoId\":\"KTRI\"},[],\"x\",3]", true, 1},
        {"[]", true, 0},
        {"", true, 0},
        {"[\"x\",1]", false, 0},
        {"[null]", false, 0},
        {"{\"icaoId\":\"KTRI\"}", false, 0},
    };
    for (const auto& c : cases) {
        // Each case is a command line of its own, which says its failure.
        WebData::ResetConnectionState();
        std::vector<nlohmann::json> records{nlohmann::json("left over")};
        ConsoleOut::BeginCapture(true);
        const bool read = ArrayAnswer::ReadRecords(answered(c.body), records);
        const std::string printed = ConsoleOut::EndCapture();
        EXPECT_EQ(read, c.read) << "'" << c.body << "'";
        EXPECT_EQ(records.size(), c.records) << "'" << c.body << "'";
        // Every kept record is an object, so nulls, arrays, strings and numbers in the list are
        // dropped.
        for (const nlohmann::json& record : records) EXPECT_TRUE(record.is_object()) << "'" << c.body << "'";
        // The notice must appear exactly when the read fails, and a successful read, the empty
        // body included, must print none.
        EXPECT_EQ(printed.find("could not be read") != std::string::npos, !c.read) << "'" << c.body << "'\n" << printed;
    }
}

}  // namespace
