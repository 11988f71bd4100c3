#include "net/WebRequest.h"

#include <curl/curl.h>

#include <stdexcept>

#include "net/Services.h"
#include "platform/Clock.h"
#include "platform/CurlLibrary.h"
#include "platform/EventPump.h"

namespace {

constexpr const char* userAgent = "Quillwing/1.0";

// The failures that say the network or the service could not be reached:
// worth another attempt, and the reason a command line goes offline.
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
        case CURLE_PARTIAL_FILE:
            return true;
        default:
            return false;
    }
}

// The write callback of a streamed GET: hands each piece to the request's sink.
size_t passToSink(char* data, size_t size, size_t count, void* sink) {
    auto& receiver = *static_cast<std::function<bool(const char*, std::size_t)>*>(sink);
    const size_t bytes = size * count;
    // Anything short of the whole piece makes libcurl end the transfer.
    return receiver(data, bytes) ? bytes : 0;
}

}  // namespace

// One GET on one libcurl easy handle; disconnects when destroyed.
class WebRequest::Connection {
public:
    explicit Connection(const std::string& address) : address(address), easy(CurlLibrary::Get().easy_init()) {
        if (easy == nullptr) throw std::runtime_error("could not make a web connection");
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
    std::string body;
    char errorText[CURL_ERROR_SIZE];
};

WebRequest::WebRequest() = default;

WebRequest::~WebRequest() = default;

std::unique_ptr<WebRequest::Connection> WebRequest::StartConnection(const std::string& address) {
    auto connection = std::make_unique<Connection>(address);
    CURL* easy = connection->easy;
    const CurlLibrary::Functions& curl = CurlLibrary::Get();
    std::string transport = Services::TransportAddress(address);
    curl.easy_setopt(easy, CURLOPT_URL, transport.c_str());
    curl.easy_setopt(easy, CURLOPT_USERAGENT, userAgent);
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The limit is on silence, not on the whole transfer: a large chart keeps
    // arriving for minutes, and its caller sets its own overall limit.
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, TimeoutSeconds);
    if (BodySink) {
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, passToSink);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &BodySink);
    } else {
        curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, CurlLibrary::AppendToText);
        curl.easy_setopt(easy, CURLOPT_WRITEDATA, &connection->body);
    }
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, connection->errorText);

    Connection* raw = connection.get();
    EventPump::Start(easy, [this, raw](CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            CurlLibrary::Get().easy_getinfo(raw->easy, CURLINFO_RESPONSE_CODE, &status);
            ReceivedContent(raw, raw->address, status, raw->body);
            return;
        }
        WebError error;
        error.Kind = isNetworkFailure(result) ? WebErrorKind::NetworkError : WebErrorKind::Other;
        error.Message = raw->errorText[0] != '\0' ? raw->errorText : CurlLibrary::Get().easy_strerror(result);
        ReceivedError(raw, error);
    });
    return connection;
}

void WebRequest::Begin(bool hedge) {
    canHedge = hedge && !AlternateURL.empty();
    startedMicroseconds = static_cast<double>(Clock::MonotonicMicros());
    primary = StartConnection(URL);
    pendingCount = 1;
}

void WebRequest::CheckHedge(double delayMicroseconds) {
    if (Done || Hedged || !canHedge) return;
    if (static_cast<double>(Clock::MonotonicMicros()) - startedMicroseconds < delayMicroseconds) return;
    Hedged = true;
    secondary = StartConnection(AlternateURL);
    pendingCount += 1;
}

void WebRequest::Abort() {
    Done = true;
    primary.reset();
    secondary.reset();
}

void WebRequest::ReceivedContent(Connection* connection, const std::string&, std::int64_t status,
                                 const std::string& content) {
    pendingCount -= 1;
    if (Done) return;
    if (status >= 200 && status <= 299) {
        Finish(status, content, connection);
        return;
    }
    badStatus = status;
    badBody = content;
    if (pendingCount <= 0) Finish(status, content, connection);
}

void WebRequest::ReceivedError(Connection* connection, const WebError& error) {
    pendingCount -= 1;
    if (Done) return;
    if (pendingCount > 0) return;
    if (badStatus != 0) {
        Finish(badStatus, badBody, connection);
        return;
    }
    Done = true;
    Failure = error;
}

void WebRequest::Finish(std::int64_t status, const std::string& body, Connection* winner) {
    Done = true;
    Status = status;
    Body = body;
    if (primary && primary.get() != winner) primary.reset();
    if (secondary && secondary.get() != winner) secondary.reset();
}
