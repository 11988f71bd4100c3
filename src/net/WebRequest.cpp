#include "net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

#include "common/Errors.h"
#include "net/Services.h"
#include "platform/Clock.h"
#include "platform/CurlLibrary.h"
#include "platform/EventPump.h"

namespace {

constexpr const char* userAgent = "Quillwing/1.0";

// The failures that say the network or the service could not be reached:
// worth another attempt, and the reason a service goes offline for the command line.
bool isNetworkFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

std::string wholeSeconds(double seconds) { return std::to_string(static_cast<long long>(seconds + 0.5)); }

}  // namespace

// One GET on one libcurl easy handle; disconnects when destroyed.
class WebRequest::Connection {
public:
    Connection(const std::string& address, std::size_t maximumBytes, double totalSeconds,
               const std::function<bool(const char*, std::size_t)>& sink)
        : address(address), easy(CurlLibrary::Get().easy_init()), totalSeconds(totalSeconds), sink(sink) {
        if (easy == nullptr) throw std::runtime_error("could not make a web connection");
        body.Limit = maximumBytes;
        if (totalSeconds > 0)
            deadlineMicros = static_cast<double>(Clock::MonotonicMicros()) + totalSeconds * 1000000.0;
        errorText[0] = '\0';
    }
    ~Connection() {
        EventPump::Stop(easy);
        CurlLibrary::Get().easy_cleanup(easy);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string address;
    CURL* const easy;
    const double totalSeconds;
    double deadlineMicros = 0;
    TransferBody body;
    // The receiver of a streamed GET (empty: the body is kept), the bytes
    // handed to it, and what it threw.
    const std::function<bool(const char*, std::size_t)> sink;
    std::size_t streamed = 0;
    std::string sinkFault;
    // The connection ran past its overall limit; it is on the event pump.
    bool overTime = false;
    bool started = false;
    char errorText[CURL_ERROR_SIZE];

    // The libcurl progress callback, about once a second: ends a connection
    // that trickles on past its overall limit.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
        auto* connection = static_cast<Connection*>(self);
        if (connection->deadlineMicros <= 0) return 0;
        if (static_cast<double>(Clock::MonotonicMicros()) < connection->deadlineMicros) return 0;
        connection->overTime = true;
        return 1;
    }

    // The write callback of a streamed GET: hands each piece to the receiver
    // while the limit allows; nothing the receiver throws passes into libcurl.
    static size_t PassToSink(char* data, size_t size, size_t count, void* self) noexcept {
        auto* connection = static_cast<Connection*>(self);
        const size_t bytes = size * count;
        TransferBody& body = connection->body;
        if (bytes > body.Limit - std::min(body.Limit, connection->streamed)) {
            body.Stopped = TransferBody::Stop::TooLarge;
            return 0;
        }
        connection->streamed += bytes;
        try {
            // Anything short of the whole piece makes libcurl end the transfer.
            return connection->sink(data, bytes) ? bytes : 0;
        } catch (const std::exception& fault) {
            connection->sinkFault = fault.what();
        } catch (...) {
            connection->sinkFault = "an unknown fault";
        }
        return 0;
    }

    // Why the transfer failed, with libcurl's result for it.
    WebError ErrorOf(CURLcode result) {
        if (result == CURLE_OUT_OF_MEMORY) body.TakeOutOfMemory(sink ? streamed : body.Text.size());
        WebError error;
        if (body.Stopped != TransferBody::Stop::None) {
            error.Message = body.Reason();
        } else if (!sinkFault.empty()) {
            error.Message = "the answer could not be stored (" + sinkFault + ")";
        } else if (overTime) {
            error.Message = "the answer took longer than " + wholeSeconds(totalSeconds) + " seconds";
            error.TimedOut = true;
        } else if (result == CURLE_PARTIAL_FILE) {
            // An answer that ends before its announced length came over a working connection.
            error.Message = TransferBody::CutShort(libraryWords(result));
        } else {
            error.Kind = isNetworkFailure(result) ? WebErrorKind::NetworkError : WebErrorKind::Other;
            error.TimedOut = result == CURLE_OPERATION_TIMEDOUT;
            error.Message = libraryWords(result);
        }
        return error;
    }

    // The media type the answer named; "" for none.
    std::string contentType() const {
        char* named = nullptr;
        if (CurlLibrary::Get().easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &named) != CURLE_OK) return "";
        return named == nullptr ? "" : named;
    }

    // libcurl's description of the failure.
    std::string libraryWords(CURLcode result) const {
        return errorText[0] != '\0' ? errorText : CurlLibrary::Get().easy_strerror(result);
    }
};

WebRequest::WebRequest() = default;

WebRequest::~WebRequest() = default;

std::unique_ptr<WebRequest::Connection> WebRequest::StartConnection(const std::string& address) {
    auto connection = std::make_unique<Connection>(address, MaximumBytes, TotalSeconds, BodySink);
    CURL* easy = connection->easy;
    std::string transport = Services::TransportAddress(address);
    CurlLibrary::SetOption(easy, CURLOPT_URL, transport.c_str());
    CurlLibrary::SetOption(easy, CURLOPT_USERAGENT, userAgent);
    CurlLibrary::SetOption(easy, CURLOPT_HTTPGET, 1L);
    CurlLibrary::SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    CurlLibrary::SetOption(easy, CURLOPT_MAXREDIRS, MaximumRedirects);
    CurlLibrary::SetOption(easy, CURLOPT_NOSIGNAL, 1L);
    CurlLibrary::SetOption(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The stall limit is on silence; the overall limit, where the caller sets
    // one, is kept by the progress callback.
    CurlLibrary::SetOption(easy, CURLOPT_CONNECTTIMEOUT, StallSeconds);
    CurlLibrary::SetOption(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    CurlLibrary::SetOption(easy, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    if (BodySink) {
        CurlLibrary::SetOption(easy, CURLOPT_WRITEFUNCTION, Connection::PassToSink);
        CurlLibrary::SetOption(easy, CURLOPT_WRITEDATA, connection.get());
    } else {
        CurlLibrary::SetOption(easy, CURLOPT_WRITEFUNCTION, TransferBody::Receive);
        CurlLibrary::SetOption(easy, CURLOPT_WRITEDATA, &connection->body);
    }
    CurlLibrary::SetOption(easy, CURLOPT_HEADERFUNCTION, TransferBody::ReceiveHeader);
    CurlLibrary::SetOption(easy, CURLOPT_HEADERDATA, &connection->body);
    CurlLibrary::SetOption(easy, CURLOPT_NOPROGRESS, 0L);
    CurlLibrary::SetOption(easy, CURLOPT_XFERINFOFUNCTION, Connection::Progress);
    CurlLibrary::SetOption(easy, CURLOPT_XFERINFODATA, connection.get());
    CurlLibrary::SetOption(easy, CURLOPT_ERRORBUFFER, connection->errorText);

    Connection* raw = connection.get();
    raw->started = EventPump::Start(easy, [this, raw](CURLcode result) {
        long status = 0;
        if (result == CURLE_OK) result = CurlLibrary::Get().easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
        if (result == CURLE_OK) {
            ReceivedContent(raw, raw->address, status, std::move(raw->body.Text));
            return;
        }
        ReceivedError(raw, raw->ErrorOf(result));
    });
    return connection;
}

// Starts a connection into the slot; one that could not be put on the event
// pump fails at once.
void WebRequest::Launch(std::unique_ptr<Connection>& slot, const std::string& address) {
    slot = StartConnection(address);
    pendingCount += 1;
    if (!slot->started) ReceivedError(slot.get(), WebError{WebErrorKind::Other, "the web connection could not be started"});
}

void WebRequest::Begin(bool hedge) {
    canHedge = hedge && !AlternateURL.empty();
    startedMicroseconds = static_cast<double>(Clock::MonotonicMicros());
    pendingCount = 0;
    Launch(primary, URL);
}

void WebRequest::CheckHedge(double delayMicroseconds) {
    if (Done || Hedged || !canHedge) return;
    if (static_cast<double>(Clock::MonotonicMicros()) - startedMicroseconds < delayMicroseconds) return;
    Hedged = true;
    Launch(secondary, AlternateURL);
}

void WebRequest::Abort() {
    Done = true;
    primary.reset();
    secondary.reset();
}

void WebRequest::ReceivedContent(Connection* connection, const std::string&, std::int64_t status, std::string content) {
    pendingCount -= 1;
    if (Done) return;
    if (status >= 200 && status <= 299) {
        ContentType = connection->contentType();
        Finish(status, std::move(content), connection);
        return;
    }
    badStatus = status;
    badBody = std::move(content);
    if (pendingCount <= 0) Finish(status, std::move(badBody), connection);
}

void WebRequest::ReceivedError(Connection* connection, const WebError& error) {
    pendingCount -= 1;
    if (Done) return;
    if (pendingCount > 0) return;
    if (badStatus != 0) {
        Finish(badStatus, std::move(badBody), connection);
        return;
    }
    Done = true;
    Failure = error;
}

void WebRequest::Finish(std::int64_t status, std::string body, Connection* winner) {
    Done = true;
    Status = status;
    Body = std::move(body);
    if (primary && primary.get() != winner) primary.reset();
    if (secondary && secondary.get() != winner) secondary.reset();
}
