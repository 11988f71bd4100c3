#pragma once
// FakeServices: stand-ins for every outside service, one small HTTP server on
// 127.0.0.1. The program's transport sends https://HOST/PATH?QUERY to
// ROOT/HOST/PATH?QUERY (QUILLWING_SERVICE_ROOT); the server answers from a tree
// of fixture files or from routes a test scripts: a status, a body, a delay, a
// dropped connection, or a sequence of such answers. Query parameters match in
// any order after percent-decoding. It keeps a log of what it received.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace FakeServices {

// One scripted answer.
struct Answer {
    int Status = 200;
    std::string Body;
    // Waits this long before answering (or before dropping).
    int DelayMilliseconds = 0;
    // Closes the connection without any answer.
    bool Drop = false;
    // Headers sent besides; a Content-Type among them replaces the one the body suggests.
    std::vector<std::pair<std::string, std::string>> Headers;
    // The body is sent this many times in a row (Endless: until the client
    // hangs up), made piece by piece so that the server never holds it whole.
    std::int64_t Repeat = 1;
    // The bytes sent are gzip-compressed as they go (Content-Encoding: gzip).
    bool Gzip = false;
    // Waits this long before each copy of the body: a trickle.
    int PauseMilliseconds = 0;
    // Announces this many bytes more than the body holds (Content-Length),
    // sends the body and closes the connection: an answer cut short.
    std::int64_t MissingBytes = 0;
};

// Repeat for a body that never ends.
inline constexpr std::int64_t Endless = -1;

// An answer with the status and body, given after the delay.
Answer Reply(int status, const std::string& body, int delayMilliseconds = 0);
// A connection closed without an answer after the delay.
Answer Dropped(int delayMilliseconds = 0);
// A 200 answer that sends the body but announces that many bytes more, then closes.
Answer CutShort(const std::string& body, std::int64_t missingBytes);
// A redirect (302) to the location.
Answer Redirect(const std::string& location);
// 200 answers with the body whose headers are past libcurl's limits, each
// with its name: a header line over 100 KB, and 100,000 headers.
std::vector<std::pair<std::string, Answer>> OversizedHeaders(const std::string& body);

// One request as received: HOST/PATH?QUERY exactly as sent, when it came
// (Clock::MonotonicMicros) and the User-Agent it carried.
struct Received {
    std::string Target;
    std::int64_t Micros = 0;
    std::string UserAgent;
};

// The fixture tree of the tests (tests/fixtures/services).
std::string TestFixtures();

// The key under which an address matches: scheme and leading "/" dropped, path
// and parameters percent-decoded, parameters sorted.
std::string MatchKey(const std::string& address);

class Server {
public:
    // Serves the fixture tree ("" for none) on the port (0 picks a free one).
    explicit Server(const std::string& fixtureFolder = TestFixtures(), int port = 0);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // http://127.0.0.1:PORT, the value for QUILLWING_SERVICE_ROOT.
    std::string Root() const;
    int Port() const;

    // Answers the address (https://HOST/PATH?QUERY or HOST/PATH?QUERY) with the
    // answers in turn; the last one repeats. Replaces an earlier route.
    void Route(const std::string& address, std::vector<Answer> answers);
    // Appends one answer to the address's sequence.
    void Add(const std::string& address, const Answer& answer);
    // Answers every address that has neither a route nor a fixture file so,
    // instead of 404: a network that sends its sign-in page for anything asked.
    void Otherwise(const Answer& answer);
    // Adds the routes of a routes file (see tests/fixtures/README.md); false
    // with the reason when a line cannot be read.
    bool LoadRoutes(const std::string& path, std::string& error);

    // The requests received so far, in order of arrival.
    std::vector<Received> Requests() const;
    // How many received requests match the address.
    int CountOf(const std::string& address) const;
    void ClearRequests();
    // Called (on a server thread) with the target of every request received;
    // returns once no call of the listener it replaces is running.
    void OnRequest(std::function<void(const std::string&)> listener);

private:
    struct State;
    std::unique_ptr<State> state;
};

#ifdef QUILLWING_TEST_HOOKS
// A server for one in-process test, with the program's transport pointed at
// it for as long as it lives.
class Session : public Server {
public:
    explicit Session(const std::string& fixtureFolder = TestFixtures());
    ~Session();

private:
    std::string previousRoot;
};
#endif

}  // namespace FakeServices
