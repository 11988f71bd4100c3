/*
 * Tests the update command: CompareVersions on numeric version parts, then full runs of
 * InterpretUpdateCommand against a fake site serving the version document, checking the exact
 * printed text. Every expected output starts with firstLine, which names the running version,
 * followed by a verdict or a warning. The cases show which fields the document needs and which
 * defaults fill in missing addresses. They also show that any fetch failure, bad status or
 * unreadable body gives a "Could not check" warning rather than a verdict about versions. NetTest
 * supplies the services session and the Printed capture that the fixture uses.
 */
#include "net/updateCommand.h"
#include "net/updateCommandParts.h"

#include <gtest/gtest.h>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "net/NetTest.h"
#include "net/Services.h"
#include "support/ProgramRun.h"
#include "console/ScopedValue.h"

namespace {

using FakeServices::Reply;

// The version document sits at a fixed path under the site; "not understood" warnings quote this
// full address.
const std::string site = Services::Site;
const std::string versionAddress = site + "/version.json";
// The running version's four parts, taken from the build's version macros.
const std::vector<std::int64_t> running = {QUILLWING_VERSION_MAJOR, QUILLWING_VERSION_MINOR, QUILLWING_VERSION_BUILD,
                                           QUILLWING_VERSION_REVISION};

std::string versionText(const std::vector<std::int64_t>& parts) {
    std::vector<std::string> texts;
    for (std::int64_t part : parts) texts.push_back(std::to_string(part));
    return Strings::Join(texts, ".");
}

const std::string firstLine = "This is Quillwing " + versionText(running) + " alpha.\n";

TEST(UpdateCommand, CompareVersionsPartByPart) {
    using V = std::vector<std::int64_t>;
    struct Case { V a; V b; std::int64_t expected; };
    // From the cases: missing parts count as zero, so {1,4} equals {1,4,0,0} and {} is below
    // {0,0,1}. Parts compare as numbers, not text, so {0,2} is below {0,10}. The first differing
    // part decides, so {2} beats {1,9,9,9}. Results are -1, 0 or 1.
    const Case cases[] = {
        {{1, 4}, {1, 4, 0, 0}, 0}, {{}, {}, 0}, {{0, 2, 0, 51}, {0, 2, 0}, 1}, {{0, 2}, {0, 10}, -1},
        {{2}, {1, 9, 9, 9}, 1}, {{1, 0, 0, 1}, {1, 0, 0, 2}, -1}, {{}, {0, 0, 1}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateCommand::CompareVersions(c.a, c.b), c.expected) << ::testing::PrintToString(c.a) << " vs "
                                                                         << ::testing::PrintToString(c.b);
}

class UpdateCommandRun : public NetTest {
protected:
    // Runs the command with no arguments and returns what it printed, with CRLF turned into LF so
    // expectations can use plain newlines.
    std::string run() {
        ParsedCommand command;
        command.Name = "update";
        std::string printed = Printed([&] { updateCommand::InterpretUpdateCommand(command); });
        return Strings::ReplaceAll(printed, "\r\n", "\n");
    }
};

TEST_F(UpdateCommandRun, AnswersFromTheVersionDocument) {
    // Raising the first part gives a newer version whatever the other parts hold.
    std::vector<std::int64_t> newer = running;
    newer[0] += 1;
    const std::string same = versionText(running);
    struct Case { const char* name; std::string document; std::string expected; };
    // From the cases: version is required and must be text or a number. Surrounding spaces are
    // trimmed, and each dot part must start with a digit; trailing letters are ignored when
    // comparing but kept when printed. A missing download or history address falls back to the
    // site's pages, but an empty download is printed empty. Stage, date and non-empty notes appear
    // only when given. A stage that is not text makes the whole document unreadable.
    const Case cases[] = {
        {"newer with everything",
         "{\"version\":\"" + versionText(newer) + "\",\"stage\":\"beta\",\"released\":\"2026-01-02\","
         "\"notes\":\"Faster charts.\",\"download\":\"https://dl.test/q\",\"history\":\"https://dl.test/h\"}",
         "A newer version is available: " + versionText(newer) + " beta (2026-01-02)\n  Faster charts.\n"
         "  Download: https://dl.test/q\n  What changed: https://dl.test/h\n"},
        {"newer with defaults", "{\"version\":\" " + versionText(newer) + " \",\"notes\":\"\"}",
         "A newer version is available: " + versionText(newer) + "\n  Download: " + site + "/#download\n"
         "  What changed: " + site + "/versions.html\n"},
        {"empty download kept empty", "{\"version\":\"" + versionText(newer) + "\",\"download\":\"\"}",
         "A newer version is available: " + versionText(newer) + "\n  Download: \n"
         "  What changed: " + site + "/versions.html\n"},
        {"the same", "{\"version\":\"" + same + "\",\"stage\":\"alpha\"}", "You have the latest version: " + same + " alpha.\n"},
        {"same with trailing zeros", "{\"version\":\"" + same + ".0.0\"}", "You have the latest version: " + same + ".0.0.\n"},
        {"older", "{\"version\":\"0.0.1\",\"released\":\"2020-01-01\"}",
         "This copy is newer than the latest published version (0.0.1 (2020-01-01)).\n"},
        {"a number", "{\"version\": 0}", "This copy is newer than the latest published version (0).\n"},
        {"not JSON", "<html>moved</html>", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"an array", "[{\"version\":\"9\"}]", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"no version", "{\"stage\":\"beta\"}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version not text", "{\"version\":null}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"stage not text", "{\"version\":\"9\",\"stage\":[1]}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version empty", "{\"version\":\"\"}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version a word", "{\"version\":\"latest\"}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version a part without digits", "{\"version\":\"" + same + ".x\"}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version with a letter first", "{\"version\":\"v" + same + "\"}", "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"version with letters after digits", "{\"version\":\"" + same + "rc\"}", "You have the latest version: " + same + "rc.\n"},
    };
    for (const auto& c : cases) {
        services.Route(versionAddress, {Reply(200, c.document)});
        std::string printed = run();
        // Warnings wrap to the console width; compare their words.
        if (c.expected.rfind("Could not", 0) == 0) printed = Strings::ReplaceAll(printed, "\n  ", " ");
        EXPECT_EQ(printed, firstLine + c.expected) << c.name;
    }
}

TEST_F(UpdateCommandRun, FailuresNameTheSiteOrTheFetchError) {
    struct Case { const char* name; FakeServices::Answer answer; std::string expected; };
    const Case cases[] = {
        {"404", Reply(404, "Not found"), "Could not check for a newer version: " + Services::SiteHost() + " answered with HTTP 404.\n"},
        {"empty 204", Reply(204, ""), "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n"},
        {"no connection", FakeServices::Dropped(),
         "Could not check for a newer version: There is no internet connection, or the Quillwing site cannot be "
         "reached. Check your connection and try again. ("},
    };
    for (const auto& c : cases) {
        // Resets the kept connection state so each case starts as a fresh fetch.
        WebData::ResetConnectionState();
        services.Route(versionAddress, {c.answer});
        std::string printed = Strings::ReplaceAll(run(), "\n  ", " ");
        // Only a prefix is compared, because the no-connection message ends in a parenthesised
        // detail that varies; its expected text stops at the opening parenthesis. A 404 names the
        // host, while an empty 204 counts as an unreadable answer.
        EXPECT_EQ(printed.substr(0, firstLine.size() + c.expected.size()), firstLine + c.expected) << c.name;
    }
}

std::string unreadableFixture(const std::string& name) {
    // Reads a saved page from the tests' fixture folder; none of these pages is a version
    // document.
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/" + name);
}

// Adds a Content-Type header so the run sees the body declared as that type; the answer is taken
// by value and returned changed.
FakeServices::Answer sentAs(FakeServices::Answer answer, const char* contentType) {
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

// Whatever kept the version document from the program, no answer about the
// versions is given: neither the latest nor a newer copy is claimed.
TEST_F(UpdateCommandRun, NoFailureReadsAsAnAnswerAboutTheVersions) {
    // Lowers the per-attempt limit to one second so the delayed reply in the time-out case ends in
    // a failure without a long wait.
    ScopedValue attempt(WebData::AttemptSeconds, 1.0);
    const std::string notUnderstood =
        "Could not check for a newer version: the answer from " + versionAddress + " was not understood.\n";
    // The length 16 is passed explicitly so the embedded zero bytes stay in the string instead of
    // ending it.
    std::string junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    struct Case { const char* name; FakeServices::Answer answer; std::string expected; };
    // Even bodies that contain a version field must fail: a 500 carrying version 0 reports the
    // status. JSON whose version does not start with a digit, and HTML, XML or text pages of any
    // declared type, read as not understood.
    const Case cases[] = {
        {"500", Reply(500, "{\"version\":\"0\"}"),
         "Could not check for a newer version: " + Services::SiteHost() + " answered with HTTP 500.\n"},
        {"a time-out", Reply(200, "{\"version\":\"0\"}", 3000), "Could not check for a newer version: "},
        {"a redirect page as HTML", sentAs(Reply(200, unreadableFixture("redirect_page.html")), "text/html"),
         notUnderstood},
        {"a maintenance page in XHTML as XML",
         sentAs(Reply(200, unreadableFixture("maintenance_page.xhtml")), "text/xml"), notUnderstood},
        {"a commented page as text", sentAs(Reply(200, unreadableFixture("commented_page.html")), "text/plain"),
         notUnderstood},
        {"a sign-in page", Reply(200, unreadableFixture("sign_in_page.html")), notUnderstood},
        {"junk", Reply(200, junk), notUnderstood},
        {"an empty body", Reply(200, ""), notUnderstood},
        {"JSON of another kind", sentAs(Reply(200, "{\"status\":\"ok\",\"version\":\"api-2\"}"), "application/json"),
         notUnderstood},
    };
    for (const auto& c : cases) {
        WebData::ResetConnectionState();
        services.Route(versionAddress, {c.answer});
        const std::string printed = Strings::ReplaceAll(run(), "\n  ", " ");
        EXPECT_EQ(printed.substr(0, firstLine.size() + c.expected.size()), firstLine + c.expected) << c.name;
        // None of the three verdict phrases may appear anywhere in the output, not only in the
        // compared prefix.
        for (const char* claim : {"latest version", "newer version is available", "This copy is newer"})
            EXPECT_EQ(printed.find(claim), std::string::npos) << c.name << ": " << printed;
    }
}

TEST_F(UpdateCommandRun, FixtureSiteAnswersForDemonstrations) {
    // The fixture offers a newer alpha without addresses: the site's own pages stand in for them.
    EXPECT_EQ(run(), firstLine + "A newer version is available: 1.0.0.1 alpha (2025-11-01)\n"
                                 "  First public build for trying out.\n"
                                 "  Download: " + site + "/#download\n"
                                 "  What changed: " + site + "/versions.html\n");
}

}  // namespace
