/*
 * Checks the JSON helpers used on web answers. ReadArray and ReadEach read a top-level array into
 * elements, Parse reads any text, and Text, Number, Strings and PlainNumber turn members into
 * printable or numeric values. Reads are bounded by MaxDepth for nesting and by MaxValues for the
 * values held at once. LastTooLarge tells a size refusal apart from other failures, and
 * JsonUtil::Released lets a caller stop an element it drops from counting. Helpers build arrays of
 * repeated values, and PeakMemory runs a read in a child process to measure its memory.
 */
#include "net/JsonUtil.h"

#include <gtest/gtest.h>

#include "console/Cancel.h"
#include "net/TransferBody.h"
#include "support/PeakMemory.h"
#include "support/PseudoTerminal.h"

namespace {

// A JSON array of count copies of one value.
std::string arrayOf(std::size_t count, const std::string& value) {
    std::string text = "[";
    // The length is reserved once: each copy plus a comma, and two brackets.
    text.reserve(count * (value.size() + 1) + 2);
    // For example, arrayOf(3, "0") builds "[0,0,0]".
    for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + value;
    return text + "]";
}

// An array of as many copies as fit in the size cap of a data answer.
std::string arrayFillingTheCap(const std::string& value) {
    // One copy is taken off so the brackets still fit: the text's length, count × (size + 1) + 1,
    // stays at or under the cap.
    return arrayOf(TransferBody::DataAnswerLimit / (value.size() + 1) - 1, value);
}

// The most copies of a value of that many values an array can hold and still be read.
std::size_t mostReadable(std::size_t valuesEach) { return (JsonUtil::MaxValues - 1) / valuesEach; }

TEST(JsonUtil, ReadArrayGivesRowsOnlyForArrays) {
    struct Case { const char* text; bool read; std::size_t rows; };
    // Only arrays read; any kind of element counts as a row, whatever its type.
    const Case cases[] = {
        {"", false, 0}, {"   \r\n", false, 0}, {"{}", false, 0}, {"[1,", false, 0}, {"[]", true, 0},
        {"42", false, 0}, {"\"text\"", false, 0}, {"[{\"icaoId\":\"KTRI\"}]", true, 1},
        {"[{}, 2, \"x\", null]", true, 4},
    };
    for (const auto& c : cases) {
        std::vector<nlohmann::json> rows;
        EXPECT_EQ(JsonUtil::ReadArray(c.text, rows), c.read) << "'" << c.text << "'";
        EXPECT_EQ(rows.size(), c.rows) << "'" << c.text << "'";
    }
    std::vector<nlohmann::json> rows;
    ASSERT_TRUE(JsonUtil::ReadArray("[{\"a\":1},{\"a\":2}]", rows));
    ASSERT_EQ(rows.size(), 2u);
    // Text gives a number member as its text, here 2 as "2".
    EXPECT_EQ(JsonUtil::Text(rows[1], "a", ""), "2");
}

TEST(JsonUtil, TextOfEveryKindOfMember) {
    nlohmann::json row = nlohmann::json::parse(R"({
        "name": "Tri-Cities", "elev": 1519, "lat": 36.4752, "big": 1e20, "tiny": 1.2345678e-2,
        "exp": "2E5", "plain": "12.5", "na": "N/A", "none": null, "tower": true,
        "list": [1, "a"], "obj": {"k": 1}, "whole": 12.0, "negative": -3e2, "ICAOID": "KTRI",
        "raw": "WSUS31 KKCI\r\n\u0001SIGMET\u0007 3E\u000e\tVALID\u0000\u007f\u0003"
    })");
    struct Case { const char* key; const char* expected; };
    // Number members drop trailing zeros, and 1e20 stays in exponent form; numeric strings with
    // exponents are written out, and null or missing members give the fallback. Arrays and objects
    // come back as compact JSON, keys match regardless of case, and control characters other than
    // CR, LF and tab are removed.
    const Case cases[] = {
        {"name", "Tri-Cities"}, {"elev", "1519"}, {"lat", "36.4752"}, {"big", "1e+20"},
        {"tiny", "0.012345678"}, {"exp", "200000"}, {"plain", "12.5"}, {"na", "N/A"},
        {"none", "fallback"}, {"missing", "fallback"}, {"tower", "true"}, {"list", "[1,\"a\"]"},
        {"obj", "{\"k\":1}"}, {"whole", "12"}, {"negative", "-300"},
        {"NAME", "Tri-Cities"}, {"icaoId", "KTRI"}, {"raw", "WSUS31 KKCI\r\nSIGMET 3E\tVALID"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtil::Text(row, c.key, "fallback"), c.expected) << c.key;
    // A null or an array row has no members, so the fallback comes back.
    EXPECT_EQ(JsonUtil::Text(nlohmann::json(), "name", "absent"), "absent");
    EXPECT_EQ(JsonUtil::Text(nlohmann::json::array(), "name", "absent"), "absent");
}

TEST(JsonUtil, ExactKeyWinsOverOneThatDiffersInCase) {
    nlohmann::json row = {{"Temp", 1}, {"temp", 2}};
    // With both spellings present the exact key is taken; a case-blind match is used only when no
    // exact key exists.
    EXPECT_EQ(JsonUtil::Text(row, "temp", ""), "2");
    EXPECT_EQ(JsonUtil::Text(row, "Temp", ""), "1");
}

TEST(JsonUtil, NumberReadsNumbersAndNumericTexts) {
    nlohmann::json row = nlohmann::json::parse(R"({
        "wspd": 12, "temp": -1.5, "text": "12.5", "unit": "12 kt", "flag": true, "empty": "",
        "none": null, "exp": "1.5e3", "signed": "+7", "dot": ".5", "visib": "10+"
    })");
    struct Case { const char* key; double expected; };
    // A number, or a string that is wholly a number with a sign, a leading dot or an exponent, is
    // read. Trailing text such as a unit or a plus, booleans, empty strings and null give the
    // fallback.
    const Case cases[] = {
        {"wspd", 12}, {"temp", -1.5}, {"text", 12.5}, {"unit", -99}, {"flag", -99}, {"empty", -99},
        {"none", -99}, {"missing", -99}, {"exp", 1500}, {"signed", 7}, {"dot", 0.5}, {"visib", -99},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(JsonUtil::Number(row, c.key, -99), c.expected) << c.key;
}

TEST(JsonUtil, StringsOfArrayMembers) {
    nlohmann::json row = nlohmann::json::parse(R"({
        "time": ["2025-11-09T15:00", "2025-11-09T16:00"], "speeds": [12.5, 3, 1e20, null],
        "single": "text", "empty": [], "nested": [[1], {"a": 2}]
    })");
    using List = std::vector<std::string>;
    struct Case { const char* key; List expected; };
    // Each array item becomes text as Text writes it, with null becoming empty; a non-array or
    // missing member gives an empty list.
    const Case cases[] = {
        {"time", {"2025-11-09T15:00", "2025-11-09T16:00"}},
        {"speeds", {"12.5", "3", "1e+20", ""}},
        {"single", {}}, {"empty", {}}, {"missing", {}},
        {"nested", {"[1]", "{\"a\":2}"}},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtil::Strings(row, c.key), c.expected) << c.key;
}

TEST(JsonUtil, PlainNumberWritesExponentsOut) {
    struct Case { const char* text; const char* expected; };
    // Exponents are written out and rounded to five decimal places, so 1.2345678e-2 gives 0.01235
    // and 1e-9 gives 0, while 1e20 keeps its exponent. Text that is not a whole number, or that
    // starts with a plus, comes back unchanged.
    const Case cases[] = {
        {"1.25E+7", "12500000"}, {"-3e2", "-300"}, {"2.5e-3", "0.0025"}, {"1.2345678e-2", "0.01235"},
        {"1e20", "1e+20"}, {"12.5", "12.5"}, {"N/A", "N/A"}, {"", ""}, {"1e", "1e"}, {"+1e2", "+1e2"},
        {"1e-9", "0"}, {"1e-5", "0.00001"}, {"-4.2e-4", "-0.00042"}, {"-2.5E0", "-2.5"}, {"999999999999999e0", "999999999999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtil::PlainNumber(c.text), c.expected) << c.text;
}

}  // namespace

TEST(JsonUtil, NestingDeeperThanAnyAnswerIsNotRead) {
    struct Case { int depth; bool read; };
    // MaxDepth brackets deep still reads and one more does not, with Parse and ReadArray agreeing.
    const Case cases[] = {{1, true}, {JsonUtil::MaxDepth, true}, {JsonUtil::MaxDepth + 1, false}, {300000, false}};
    for (const auto& c : cases) {
        const std::string text = std::string(c.depth, '[') + std::string(c.depth, ']');
        EXPECT_EQ(!JsonUtil::Parse(text).is_discarded(), c.read) << c.depth;
        std::vector<nlohmann::json> rows;
        EXPECT_EQ(JsonUtil::ReadArray(text, rows), c.read) << c.depth;
        // Depth one is the empty array with no element; any deeper text has one element, the inner
        // array.
        EXPECT_EQ(rows.size(), c.read && c.depth > 1 ? 1u : 0u) << c.depth;
    }
    // Parse marks truncated text as discarded.
    EXPECT_TRUE(JsonUtil::Parse("{\"a\": [1, 2").is_discarded());
}

TEST(JsonUtil, AnswersWithMoreValuesThanAnyRealOneAreNotRead) {
    struct Case { const char* value; std::size_t valuesEach; };
    const Case cases[] = {{"0", 1}, {"{\"a\":[null]}", 4}};
    for (const auto& c : cases) {
        std::vector<nlohmann::json> elements;
        EXPECT_TRUE(JsonUtil::ReadArray(arrayOf(mostReadable(c.valuesEach), c.value), elements)) << c.value;
        EXPECT_EQ(elements.size(), mostReadable(c.valuesEach)) << c.value;
        // One copy past mostReadable crosses MaxValues, and the refused read leaves the vector
        // empty.
        EXPECT_FALSE(JsonUtil::ReadArray(arrayOf(mostReadable(c.valuesEach) + 1, c.value), elements)) << c.value;
        EXPECT_TRUE(elements.empty()) << c.value;
    }
}

TEST(JsonUtil, ElementsReadOneByOneCountOnlyWhileTheyAreKept) {
    // take keeps the elements it is given while keep says so; what it was
    // handed is written out, "|" between elements.
    struct Case { std::string text; bool keep; bool read; bool tooLarge; std::string handed; };
    // Ten values past the limit: the read succeeds when take keeps nothing and is refused for size
    // when everything is kept.
    const std::string overLimit = arrayOf(JsonUtil::MaxValues + 10, "0");
    // A single element holding MaxValues values is refused even when nothing is kept, so the limit
    // applies to an element while it is read, not only to what is kept.
    const std::string oneHugeElement = "[" + arrayOf(JsonUtil::MaxValues, "0") + "]";
    // Elements completed before a parse error are still handed over, as "[1,2" and trailing junk
    // show, but the read fails; a non-array hands over nothing.
    const Case cases[] = {
        {R"([1,[2,3],{"a":"b"},null])", true, true, false, R"(1|[2,3]|{"a":"b"}|null|)"},
        {"[]", true, true, false, ""},
        {R"({"a":[1]})", true, false, false, ""},
        {"1", true, false, false, ""},
        {"[1,2", true, false, false, "1|2|"}, {"[1,{\"a\":2", true, false, false, "1|"},
        {"[1,2]x", true, false, false, "1|2|"},
        {overLimit, false, true, false, ""},
        {overLimit, true, false, true, ""},
        {oneHugeElement, false, false, true, ""},
    };
    for (const auto& c : cases) {
        std::string handed;
        std::size_t count = 0;
        const auto take = [&](nlohmann::json& element) {
            // Only short texts are recorded, so the over-limit cases do not build a huge string.
            if (c.text.size() < 100) handed += element.dump() + "|";
            ++count;
            return c.keep;
        };
        EXPECT_EQ(JsonUtil::ReadEach(c.text, take), c.read) << c.text.substr(0, 30);
        // LastTooLarge is true only for a refusal for size; other failures leave it false.
        EXPECT_EQ(JsonUtil::LastTooLarge, c.tooLarge) << c.text.substr(0, 30);
        EXPECT_EQ(handed, c.handed) << c.text.substr(0, 30);
        if (c.read && c.text == overLimit) {
            // When nothing is kept, every one of the MaxValues + 10 elements reaches take.
            EXPECT_EQ(count, JsonUtil::MaxValues + 10);
        }
    }
}

TEST(JsonUtil, AnElementLetGoOfForALaterOneNoLongerCounts) {
    // One element of four values kept at a time, each replacing the one
    // before: twice as many values in all as may be held.
    const std::string text = arrayOf(JsonUtil::MaxValues / 2, "{\"a\":[1]}");
    struct Case { bool released; bool read; };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        nlohmann::json held;
        std::size_t replaced = 0;
        const auto take = [&](nlohmann::json& element) {
            if (!held.is_null()) {
                // Released stops the replaced element from counting; without it each replaced
                // element still counts and the read goes over the limit.
                if (c.released) JsonUtil::Released(held);
                ++replaced;
            }
            held = std::move(element);
            return true;
        };
        EXPECT_EQ(JsonUtil::ReadEach(text, take), c.read) << c.released;
        EXPECT_EQ(JsonUtil::LastTooLarge, !c.read) << c.released;
        if (c.read) {
            // The first element replaces nothing, so there is one replacement fewer than there are
            // elements.
            EXPECT_EQ(replaced, JsonUtil::MaxValues / 2 - 1);
        }
    }
}

TEST(JsonUtil, AnyAnswerWithinTheSizeCapIsReadInLittleMemory) {
    // The shapes that take the most memory for their length: as many as the
    // cap holds (refused at the limit of values) and the most that are read.
    struct Case { std::string text; long elements; };
    const Case cases[] = {
        {arrayFillingTheCap("{}"), -1},
        {arrayOf(mostReadable(1), "\"\""), static_cast<long>(mostReadable(1))},
        {arrayOf(mostReadable(3), "{\"a\":{}}"), static_cast<long>(mostReadable(3))},
        // One record whose array holds the rest, as a forecast holds its periods.
        {"[{\"a\":" + arrayOf(JsonUtil::MaxValues - 4, "{}") + "}]", 1},
    };
    for (const auto& c : cases) {
        // The read runs in a child process so its peak memory is measured on its own; the child
        // returns the element count, or -1 when the read is refused.
        const PeakMemory::Outcome reading = PeakMemory::OfChild([&] {
            std::vector<nlohmann::json> elements;
            return JsonUtil::ReadArray(c.text, elements) ? static_cast<long>(elements.size()) : -1L;
        });
        ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
        // A negative growth is a failure of the measurement itself, not of the read.
        ASSERT_GE(reading.growthKilobytes, 0) << "the child could not report";
        EXPECT_EQ(reading.result, c.elements) << c.text.substr(0, 20);
        // Even the refused cap-filling answer must stay under the memory bound.
        EXPECT_LT(reading.growthKilobytes, PeakMemory::ManyValuesBoundKilobytes) << c.text.substr(0, 20);
    }
}

TEST(JsonUtil, CtrlCEndsTheReadOfALargeAnswer) {
    const std::string answer = arrayOf(200000, "{\"a\":1}");
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    // The Ctrl-C is typed before the read starts; the read notices it part way through and throws.
    console.Type("\x03");
    std::vector<nlohmann::json> elements;
    EXPECT_THROW(JsonUtil::ReadArray(answer, elements), CancelledException);
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
    // The cancelled read leaves no partial elements behind.
    EXPECT_TRUE(elements.empty());
}
