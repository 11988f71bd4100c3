/*
 * Tests the mis command end to end through the AdvisoryTest fixture. Each command line goes
 * through misCommand::InterpretMisCommand, with canned service answers registered by Answer,
 * including a blank body, an HTTP error and bodies that are not lists. The tests then compare the
 * requested URLs from Targets and the printed text with the expected values. Together they pin
 * down one request per typed unit in typed order, a heading only when units are named, and a
 * failure report that does not stop later units. The last test calls EmptyAnswerMessage and
 * RequestPath directly.
 */
#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "advisories/misCommand.h"
#include "advisories/misCommandParts.h"

namespace {

// Every expected target starts with this prefix, and the paths given to Answer are the part after
// it.
const std::string host = "aviationweather.gov/api/data/";
const std::string noneAnywhere = "No Meteorological Information Statements are currently in effect.\n";
// A sample statement body, which the expected output prints with one newline added.
const std::string zab = "ZAB MIS 02 VALID 281300-290300\n...FOR ATC PLANNING PURPOSES ONLY...\nAREAS OF TURBULENCE.";

class MisCommand : public AdvisoryTest {
protected:
    // Lets each case pass only the command line, with the interpreter fixed.
    std::string Run(const std::string& line) { return RunLf(line, misCommand::InterpretMisCommand); }
};

TEST_F(MisCommand, OneRequestPerUnitInTheOrderTyped) {
    struct Case {
        const char* line;
        std::vector<std::string> targets;
    };
    // Units are split at commas and spaces and lowercased in the loc key, & is percent-encoded as
    // %26, and --json or -j switches format=text to format=json.
    const Case cases[] = {
        {"mis", {host + "mis?format=text"}},
        {"mis ZKC", {host + "mis?format=text&loc=zkc"}},
        {"mis zkc,ZTL", {host + "mis?format=text&loc=zkc", host + "mis?format=text&loc=ztl"}},
        {"mis --json ZKC", {host + "mis?format=json&loc=zkc"}},
        {"mis -j", {host + "mis?format=json"}},
        {"mis 'z&x'", {host + "mis?format=text&loc=z%26x"}},
    };
    for (const Case& c : cases) {
        // Targets is compared as a whole after each line, so it must hold only that line's
        // requests.
        Run(c.line);
        EXPECT_EQ(Targets(), c.targets) << c.line;
    }
}

TEST_F(MisCommand, PrintsEachUnitUnderItsHeadingOrSaysNoneIsInEffect) {
    Answer("mis?format=text&loc=zab", zab);
    // A body of only whitespace and newlines counts as no statement in effect.
    Answer("mis?format=text&loc=zkc", "\n \n");
    Answer("mis?format=text&loc=ztl", "Internal Server Error", 500);
    Answer("mis?format=text", zab);
    struct Case {
        const char* line;
        std::string printed;
    };
    // With no unit the body prints bare. Each named unit gets its own heading, and zab ZAB is not
    // merged, giving two requests and two blocks. The HTTP 500 for ZTL is reported and ZAB is
    // still printed.
    const Case cases[] = {
        {"mis", zab + "\n"},
        {"mis zab ZAB", "METEOROLOGICAL INFORMATION STATEMENT - ZAB\n" + zab + "\nMETEOROLOGICAL INFORMATION STATEMENT - ZAB\n" + zab + "\n"},
        {"mis ZKC", "No Meteorological Information Statements are currently in effect for ZKC. If that is not a CWSU\n"
                    "  identifier (ZKC, ZTL, ZNY ...), check the spelling.\n"},
        {"mis ZTL,ZAB", "The weather service returned an error (HTTP 500): Internal Server Error.\n"
                        "No information was obtained, so this says nothing about actual conditions.\n"
                        "METEOROLOGICAL INFORMATION STATEMENT - ZAB\n" + zab + "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

// A JSON body is printed verbatim only when it is a list; "[]" for a named unit still gets a
// heading, while HTML or an object counts as unreadable.
TEST_F(MisCommand, JsonIsPrintedAsReceivedOnlyWhenItIsTheListEvenAnEmptyOne) {
    const std::string list = R"([{"cwsu":"ZAB","text":"ZAB MIS 02"}])";
    Answer("mis?format=json&loc=zab", list);
    Answer("mis?format=json&loc=zkc", "[]");
    Answer("mis?format=json&loc=zny", "<html>busy</html>");
    Answer("mis?format=json&loc=zdc", R"({"error":"none"})");
    Answer("mis?format=json", "[]");
    const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                                   "No information was obtained, so this says nothing about actual conditions.\n";
    struct Case {
        const char* line;
        std::string printed;
    };
    const Case cases[] = {
        {"mis --json zab", "METEOROLOGICAL INFORMATION STATEMENT - ZAB\n" + list + "\n"},
        {"mis --json", "[]\n"},
        {"mis --json ZKC", "METEOROLOGICAL INFORMATION STATEMENT - ZKC\n[]\n"},
        // Said once for the line, though two of its answers could not be read.
        {"mis --json ZNY,ZDC,ZAB", unreadable + "METEOROLOGICAL INFORMATION STATEMENT - ZAB\n" + list + "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
}

TEST(MisMessages, EmptyAnswerNamesTheUnitWithAdvice) {
    // With no unit the sentence has no unit name and no spelling advice.
    EXPECT_EQ(misCommand::EmptyAnswerMessage(""), "No Meteorological Information Statements are currently in effect.");
    EXPECT_EQ(misCommand::EmptyAnswerMessage("ZKC"),
              "No Meteorological Information Statements are currently in effect for ZKC. If that is not a CWSU "
              "identifier (ZKC, ZTL, ZNY ...), check the spelling.");
    // The unit is trimmed and lowercased before it goes into the loc key.
    EXPECT_EQ(misCommand::RequestPath("text", " ZKC "), "mis?format=text&loc=zkc");
}

}  // namespace
