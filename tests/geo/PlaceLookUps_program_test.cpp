// Whole-program runs of the commands that place an identifier through the
// weather service's look-ups, before any station is loaded: a look-up that
// failed (no network, an error status, a web page in any shape, junk, JSON of
// another shape) says why, once a line, before "Could not locate"; only a
// place the service answered it does not know is just "Could not locate".

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

using FakeServices::Reply;
using UnreadablePages::Occurrences;

// Expected wording for answers in a shape that cannot be read: HTML, XML, text, binary junk, or
// JSON of another shape.
const std::string unreadable = "The weather service sent an answer that could not be read.";
// Expected wording both when the connection is dropped and when no server answers.
const std::string offline = "There is no internet connection, or the weather service cannot be reached.";
// Ends in a newline, because whole outputs are built by joining these strings.
const std::string nothingLearnt = "No information was obtained, so this says nothing about actual conditions.\n";
// What each weather part of a route prints instead of its own copy of the failure.
const std::string pointer = "Not answered: see the problem above.\n";

// A home where no station is loaded and the route home runs from KTRI to KCLT.
class NoStationsHome : public ProgramSession::Home {
public:
    NoStationsHome() {
        // Any stations the base home holds are removed, so every place has to go through the
        // service's look-ups.
        Exec("DELETE FROM Stations");
        Exec(RouteStore::RoutesTable);
        // The 'home' route is used by the --route commands and by route show below.
        Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KCLT', '2026-11-01 12:00:00')");
    }
};

FakeServices::Answer typed(const std::string& body, const std::string& contentType) {
    // Status 200 with a Content-Type header, so the body is judged as the named type.
    FakeServices::Answer answer = Reply(200, body);
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

// The address of services that have stopped: nothing answers there.
std::string stoppedRoot() {
    // Only the root address is kept; the server object ends when this function returns, and the
    // address is left with nothing answering there.
    FakeServices::Server gone("");
    return gone.Root();
}

struct Failure {
    const char* name;
    // The answer to every address; none for a network that reaches nothing.
    std::optional<FakeServices::Answer> answer;
    // The words the failure is said in.
    std::string said;
};

std::vector<Failure> failures() {
    // HTML, XML, text, junk and JSON of the wrong shape all give the same unreadable wording; the
    // HTTP errors quote the status and body; dropped connections and no network both give the
    // offline wording.
    return {
        {"a sign-in page", UnreadablePages::Sent("sign_in_page.html", "text/html"), unreadable},
        {"a redirect page", UnreadablePages::Sent("redirect_page.html", "text/html"), unreadable},
        {"a maintenance page as XML", UnreadablePages::Sent("maintenance_page.xhtml", "text/xml"), unreadable},
        {"a commented page as text", UnreadablePages::Sent("commented_page.html", "text/plain"), unreadable},
        {"binary junk", Reply(200, UnreadablePages::BinaryJunk()), unreadable},
        {"a JSON error object", typed(R"({"status":"error","error":"Bad request"})", "application/json"), unreadable},
        {"a JSON list of texts", typed(R"(["KTRI","KCLT"])", "application/json"), unreadable},
        {"404 for every look-up", Reply(404, "Not Found"),
         "The weather service returned an error (HTTP 404): Not Found."},
        {"500 for every look-up", Reply(500, "Internal Server Error"),
         "The weather service returned an error (HTTP 500): Internal Server Error."},
        {"dropped connections", FakeServices::Dropped(), offline},
        {"no network", std::nullopt, offline},
    };
}

ProgramSession::Outputs runAgainst(const Failure& failure, const ProgramSession::Home& home, const std::string& input) {
    FakeServices::Server services("");
    std::map<std::string, std::string> environment;
    // With an answer, the fake server gives it to every request; without one, the service root is
    // sent to the stopped address, so requests reach nothing.
    if (failure.answer) services.Otherwise(*failure.answer);
    else environment["QUILLWING_SERVICE_ROOT"] = stoppedRoot();
    return ProgramSession::RunLines(home, input, services, environment);
}

TEST(PlaceLookUpsProgram, AFailedLookUpIsSaidOnceALineBeforeCouldNotLocate) {
    struct Case {
        const char* line;
        // The places not located, in order.
        std::vector<std::string> notLocated;
    };
    const Case cases[] = {
        {"time KTRI", {"KTRI"}},
        {"time KTRI KATL", {"KTRI", "KATL"}},
        {"distance KTRI KATL", {"KTRI"}},
        {"distance --route home", {"KTRI"}},
        {"route add trip KTRI KCLT", {"KTRI"}},
        {"fuel --route home --speed 110 --burn 9", {"KTRI"}},
        {"metar --near KTRI", {"KTRI"}},
        {"taf --route home", {"KTRI"}},
        {"find --near KTRI", {"KTRI"}},
        {"pirep --near KTRI", {"KTRI"}},
        {"gairmet --route home", {"KTRI"}},
        {"info KTRI --from KCLT", {"KCLT"}},
    };
    std::string input;
    // All the case lines go into one session, one command per line, so the failure must be
    // reported again on each line.
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    for (const Failure& failure : failures()) {
        // A fresh home for each failure, so nothing saved or learnt on one run carries into the
        // next.
        NoStationsHome home;
        const ProgramSession::Outputs outputs = runAgainst(failure, home, input);
        // The outputs are split per command, so a count mismatch means a command was lost or
        // merged.
        ASSERT_EQ(outputs.commands.size(), std::size(cases)) << failure.name << ":\n" << outputs.all;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string context = std::string(cases[i].line) + " given " + failure.name;
            const std::string& output = outputs.commands[i];
            EXPECT_EQ(Occurrences(output, failure.said), 1u) << context << ":\n" << output;
            EXPECT_EQ(Occurrences(output, nothingLearnt), 1u) << context << ":\n" << output;
            // The failure must come before the first "Could not locate" in the same command's
            // output.
            EXPECT_LT(output.find(failure.said), output.find("Could not locate")) << context << ":\n" << output;
            for (const std::string& place : cases[i].notLocated)
                EXPECT_NE(output.find("Could not locate '" + place + "'."), std::string::npos)
                    << context << ":\n" << output;
            // Exactly one "Could not locate" for each place the case lists, and none for any other
            // place.
            EXPECT_EQ(Occurrences(output, "Could not locate"), cases[i].notLocated.size()) << context << ":\n" << output;
            EXPECT_EQ(output.find("No results."), std::string::npos) << context << ":\n" << output;
        }
        // The route is not saved on a place that could not be asked about.
        EXPECT_NE(outputs.commands[4].find("Could not locate 'KTRI'. Nothing was saved."), std::string::npos)
            << failure.name << ":\n" << outputs.commands[4];
    }
}

TEST(PlaceLookUpsProgram, TheTimeOfAPlaceSaysTheFailureRightUnderTheClockLine) {
    NoStationsHome home;
    // The first failure is the sign-in page, which reports the unreadable wording.
    const Failure failure = failures().front();
    const ProgramSession::Outputs outputs = runAgainst(failure, home, "time KTRI\n");
    ASSERT_EQ(outputs.commands.size(), 1u) << outputs.all;
    const std::string& output = outputs.commands[0];
    // Everything after the first line, the clock line, must be exactly the failure, the
    // nothing-learnt line and "Could not locate".
    EXPECT_EQ(output.substr(output.find('\n') + 1), unreadable + "\n" + nothingLearnt + "Could not locate 'KTRI'.\n");
}

// The echoed headers of the sub-commands that a route shown with --weather runs, in the order it
// runs them.
const char* const weatherParts[] = {"> metar --route home --summary\n", "> taf --route home --summary\n",
                                   "> gairmet --route home\n", "> pirep --route home --limit 10\n"};

// The route's legs (or its plan) and each part of its weather could not
// place KTRI: that is said once, and each part points to it.
void expectSaidOnceAndPointedTo(const std::string& output, const std::string& said, const std::string& context) {
    EXPECT_EQ(Occurrences(output, said), 1u) << context << ":\n" << output;
    // The legs and every weather part share one look-up of KTRI, so it is reported as not located
    // only once.
    EXPECT_EQ(Occurrences(output, "Could not locate 'KTRI'."), 1u) << context << ":\n" << output;
    // The failure is said before the first weather part starts.
    EXPECT_LT(output.find(said), output.find(weatherParts[0])) << context << ":\n" << output;
    for (const char* part : weatherParts) {
        const std::size_t echo = output.find(part);
        ASSERT_NE(echo, std::string::npos) << context << ":\n" << output;
        // The pointer must come right after each echoed header, with nothing between.
        EXPECT_EQ(output.substr(echo + std::string(part).size(), pointer.size()), pointer)
            << context << ", " << part << output;
    }
}

TEST(PlaceLookUpsProgram, TheRouteShownWithItsWeatherSaysTheFailureOnceAndEachPartPointsToIt) {
    for (const char* line : {"route show home --weather", "route show home --speed 110 --altitude 8000 --weather"}) {
        for (const Failure& failure : failures()) {
            NoStationsHome home;
            const ProgramSession::Outputs outputs = runAgainst(failure, home, std::string(line) + "\n");
            ASSERT_EQ(outputs.commands.size(), 1u) << failure.name << ":\n" << outputs.all;
            const std::string& output = outputs.commands[0];
            const std::string context = std::string(line) + " given " + failure.name;
            expectSaidOnceAndPointedTo(output, failure.said, context);
            EXPECT_EQ(Occurrences(output, nothingLearnt), 1u) << context << ":\n" << output;
        }
    }
}

TEST(PlaceLookUpsProgram, AWaypointTheServiceDoesNotKnowIsSaidOnceAndEachPartOfTheWeatherPointsToIt) {
    NoStationsHome home;
    FakeServices::Server services("");
    // An empty JSON list is the service saying it does not know the place, which is not a failure.
    services.Otherwise(typed("[]", "application/json"));
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, "route show home --weather\n", services);
    ASSERT_EQ(outputs.commands.size(), 1u) << outputs.all;
    // With no failure, the "Could not locate" line itself is the one thing said, and each part
    // still points to it.
    expectSaidOnceAndPointedTo(outputs.commands[0], "Could not locate 'KTRI'.", "route show home --weather");
}

TEST(PlaceLookUpsProgram, APlaceTheServiceDoesNotKnowIsOnlyNotLocated) {
    // The service's "nothing": an empty list, an empty answer and 204.
    const FakeServices::Answer nothings[] = {typed("[]", "application/json"), Reply(200, ""), Reply(204, "")};
    // None of these answers counts as a failure, so each output is only "Could not locate", with
    // no failure line and no nothing-learnt line.
    for (const FakeServices::Answer& nothing : nothings) {
        NoStationsHome home;
        FakeServices::Server services("");
        services.Otherwise(nothing);
        const ProgramSession::Outputs outputs =
            ProgramSession::RunLines(home, "distance KZZZ KATL\nroute add trip KZZZ KCLT\nfind --near KZZZ\n", services);
        ASSERT_EQ(outputs.commands.size(), 3u) << outputs.all;
        EXPECT_EQ(outputs.commands[0], "Could not locate 'KZZZ'.\n") << nothing.Status << " " << nothing.Body;
        EXPECT_EQ(outputs.commands[1], "Could not locate 'KZZZ'. Nothing was saved.\n")
            << nothing.Status << " " << nothing.Body;
        EXPECT_EQ(outputs.commands[2], "Could not locate 'KZZZ'.\n") << nothing.Status << " " << nothing.Body;
    }
}

TEST(PlaceLookUpsProgram, AFailedLookUpIsSaidAgainOnTheNextLine) {
    NoStationsHome home;
    const Failure failure = failures().front();
    // The same failing command twice in one session: a failed look-up is not remembered between
    // lines.
    const ProgramSession::Outputs outputs = runAgainst(failure, home, "distance KTRI KATL\ndistance KTRI KATL\n");
    ASSERT_EQ(outputs.commands.size(), 2u) << outputs.all;
    EXPECT_EQ(outputs.commands[0], unreadable + "\n" + nothingLearnt + "Could not locate 'KTRI'.\n");
    // The second run asks the service again and reports the failure word for word again.
    EXPECT_EQ(outputs.commands[1], outputs.commands[0]);
}

}  // namespace
