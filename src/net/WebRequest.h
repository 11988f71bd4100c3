#pragma once
// WebRequest: one HTTP GET on asynchronous connections, with an optional
// hedged second GET of an equivalent address when the first is slow. It only
// starts connections and records what comes back; the caller polls it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/TransferBody.h"

// Why a request got no answer: the network failed (worth retrying; it takes
// the service offline for the command line) or something else went wrong.
enum class WebErrorKind { NetworkError, Other };

struct WebError {
    WebErrorKind Kind = WebErrorKind::Other;
    std::string Message;
    // Nothing came within the connect or stall limit, or the answer did not
    // end within the overall limit: the service kept the caller waiting.
    bool TimedOut = false;
};

class WebRequest {
public:
    // Set before Begin: the address of the first GET and of the hedged one ("" never hedges).
    std::string URL;
    std::string AlternateURL;
    // Set before Begin: the most body bytes a connection keeps, and the
    // longest a connection may take in all, in seconds (0: no such limit).
    std::size_t MaximumBytes = TransferBody::DataAnswerLimit;
    double TotalSeconds = 0;
    // Set before Begin: the connect and stall limit of its connections, in
    // seconds (TimeoutSeconds; tests of a silent service shorten it).
    long StallSeconds = TimeoutSeconds;
    // Set before Begin to stream a large answer: each piece of the body goes
    // to it as it arrives instead of into Body; false from it stops the GET.
    // The bytes streamed count against MaximumBytes all the same.
    std::function<bool(const char* data, std::size_t size)> BodySink;
    // Read once Done: the answer that ended the request, or the failure.
    bool Done = false;
    std::int64_t Status = 0;
    std::string Body;
    // The media type a 2xx answer named (its Content-Type, "text/html;
    // charset=utf-8"); "" when it named none.
    std::string ContentType;
    std::optional<WebError> Failure;
    // The second connection has been started.
    bool Hedged = false;

    WebRequest();
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts the first GET; without hedging no second GET ever starts.
    void Begin(bool hedge);
    // Starts the hedged GET once the delay (microseconds) has passed since Begin.
    void CheckHedge(double delayMicroseconds);
    // Ends the request at once and disconnects its connections.
    void Abort();

    // Connect and stall limit of every connection: no progress for this long fails it.
    static constexpr long TimeoutSeconds = 20;
    // Redirects a connection follows before it fails.
    static constexpr long MaximumRedirects = 10;

private:
    class Connection;

    std::unique_ptr<Connection> primary;
    std::unique_ptr<Connection> secondary;
    std::int64_t pendingCount = 0;
    bool canHedge = false;
    double startedMicroseconds = 0;
    std::int64_t badStatus = 0;
    std::string badBody;

    std::unique_ptr<Connection> StartConnection(const std::string& address);
    void Launch(std::unique_ptr<Connection>& slot, const std::string& address);
    void ReceivedContent(Connection* connection, const std::string& address, std::int64_t status,
                         std::string content);
    void ReceivedError(Connection* connection, const WebError& error);
    void Finish(std::int64_t status, std::string body, Connection* winner);
};
