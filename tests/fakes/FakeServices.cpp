#include "fakes/FakeServices.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "common/Strings.h"
#include "net/Services.h"
#include "platform/Clock.h"

namespace FakeServices {
namespace {

namespace fs = std::filesystem;

// Value of one hex digit, or -1, which percentDecoded takes as a sign to keep the % as it is.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns + into a space and %XX into its byte; a % without two hex digits after it stays unchanged,
// so "a%2Fb" gives "a/b" while "50%" and "%zz" pass through.
std::string percentDecoded(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            result += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Writes the characters that cannot stand in a file name, or that would make
// the parameters ambiguous, as %XX.
std::string fileNameSafe(const std::string& text) {
    std::string result;
    for (char c : text) {
        // Only these three are escaped, built from the byte's high and low halves: '/' is 0x2F and
        // becomes "%2F", and '%' becomes "%25", so a literal "%2F" in a value stays distinct from
        // an escaped slash.
        if (c == '%' || c == '/' || c == '&') {
            static const char digits[] = "0123456789ABCDEF";
            result += '%';
            result += digits[(static_cast<unsigned char>(c) >> 4) & 0xF];
            result += digits[static_cast<unsigned char>(c) & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

struct SplitAddress {
    std::string path;                 // HOST/PATH, decoded
    std::vector<std::string> params;  // name=value, decoded and sorted
};

SplitAddress splitAddress(const std::string& address) {
    std::string text = address;
    for (const char* scheme : {"https://", "http://"})
        if (text.rfind(scheme, 0) == 0) text = text.substr(std::string(scheme).size());
    while (!text.empty() && text[0] == '/') text.erase(0, 1);
    SplitAddress split;
    std::size_t question = text.find('?');
    split.path = percentDecoded(text.substr(0, question));
    if (question == std::string::npos) return split;
    std::stringstream query(text.substr(question + 1));
    for (std::string part; std::getline(query, part, '&');)
        if (!part.empty()) split.params.push_back(percentDecoded(part));
    // Sorting makes "b=2&a=1" and "a=1&b=2" one key; duplicates are kept, so "a=1&a=1" differs
    // from "a=1".
    std::sort(split.params.begin(), split.params.end());
    return split;
}

// The decoded parameters as they stand in a fixture's file name.
std::string fileNameOf(const std::vector<std::string>& params) {
    // For {"a=1", "b=x/y"} the name part is "a=1&b=x%2Fy".
    std::vector<std::string> safe;
    safe.reserve(params.size());
    for (const std::string& param : params) safe.push_back(fileNameSafe(param));
    return Strings::Join(safe, "&");
}

std::string contentTypeOf(const std::string& body) {
    // Guesses the type from the first non-blank character; an empty or all-blank body is
    // text/plain.
    std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "text/plain";
    if (body[first] == '{' || body[first] == '[') return "application/json";
    // An XML document may declare its own type ("<!DOCTYPE response [...]>"): only an HTML one is a page.
    if (body.compare(first, 5, "<html") == 0 || Strings::StartsWithNoCase(std::string_view(body).substr(first), "<!DOCTYPE html"))
        return "text/html";
    if (body[first] == '<') return "text/xml";
    return "text/plain";
}

bool namesContentType(const std::string& header) { return Strings::EqualsNoCase(header, "Content-Type"); }

// The media type the answer names among its headers, else the one its body suggests.
std::string contentTypeOf(const Answer& answer) {
    // The first Content-Type header, matched in any case, wins over a guess from the body.
    for (const auto& [name, value] : answer.Headers)
        if (namesContentType(name)) return value;
    return contentTypeOf(answer.Body);
}

std::string readWhole(const fs::path& path) {
    // Callers check that the file exists first; reading in binary returns fixture bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The descriptor of our TCP socket with that local port (and peer port, when
// one is given); -1 when there is none.
int socketWithPorts(int localPort, int peerPort) {
    // Scans descriptors 3 through 4095, past the standard streams; anything that is not an IPv4
    // socket fails getsockname or the family test and is skipped.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != localPort) continue;
        bool connected = getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
        // A negative peer port asks for an unconnected socket, which is the listening one;
        // otherwise the socket must be connected to exactly that peer port.
        if (peerPort < 0 ? !connected : connected && ntohs(peer.sin_port) == peerPort) return fd;
    }
    return -1;
}

// Closes the server's side of the connection a request came on, so the client
// sees the connection end without any answer.
void dropConnection(const httplib::Request& request) {
    int fd = socketWithPorts(request.local_port, request.remote_port);
    // shutdown ends the connection both ways but leaves the descriptor open for the library that
    // owns it.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

// The server library listens with a queue of 5 connections; a batch of 20 at
// once would see connections dropped and retried a second later.
void lengthenListenQueue(int port) {
    int fd = socketWithPorts(port, -1);
    // Calling listen again on the listening socket sets its backlog to 256.
    if (fd >= 0) listen(fd, 256);
}

// One copy of the body a piece when trickling; else copies enough for about
// 64 KiB a piece, so that a huge answer of a short body costs little to send.
std::int64_t copiesPerPiece(const Answer& answer) {
    // A 100-byte body gives 65536 / 100 = 655 copies, about 64 KiB; a body over 64 KiB gives 0,
    // raised to 1.
    if (answer.PauseMilliseconds > 0 || answer.Body.empty()) return 1;
    return std::max<std::int64_t>(1, 65536 / static_cast<std::int64_t>(answer.Body.size()));
}

// Compresses a stream into the gzip format piece by piece.
class GzipStream {
public:
    GzipStream() {
        // Window bits of 15 + 16 select the gzip wrapper rather than zlib's own; level 9 is the
        // strongest compression.
        if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("the fake services could not start gzip");
    }
    ~GzipStream() { deflateEnd(&stream); }
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // The compressed bytes for the next piece; the last piece also ends the stream.
    std::string Compress(const std::string& piece, bool last) {
        // Under Z_NO_FLUSH, deflate may hold input back, so a piece can yield nothing. The loop
        // repeats while the 16 KiB buffer comes back full, and on the last piece until deflate
        // reports the end of the stream.
        std::string output;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream.avail_in = static_cast<uInt>(piece.size());
        char buffer[16384];
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            output.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
        return output;
    }

private:
    z_stream stream{};
};

// What a streamed answer has still to send.
struct StreamState {
    Answer answer;
    std::string piece;
    std::int64_t copiesLeft = 0;
    std::unique_ptr<GzipStream> gzip;
};

bool isWholeNumber(const std::string& text) {
    // Only non-empty runs of ASCII digits count, so signs, spaces and decimal points are refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Answer Reply(int status, const std::string& body, int delayMilliseconds) {
    Answer answer;
    answer.Status = status;
    answer.Body = body;
    answer.DelayMilliseconds = delayMilliseconds;
    return answer;
}

Answer Redirect(const std::string& location) {
    Answer answer;
    answer.Status = 302;
    answer.Headers.emplace_back("Location", location);
    return answer;
}

// Two answers paired with names for the test's messages: one header line of 100 KiB plus one byte,
// and 100,000 small headers, both carrying the given body.
std::vector<std::pair<std::string, Answer>> OversizedHeaders(const std::string& body) {
    Answer longLine = Reply(200, body);
    longLine.Headers = {{"X-Long", std::string(100 * 1024 + 1, 'h')}};
    Answer manyHeaders = Reply(200, body);
    for (int i = 0; i < 100000; ++i) manyHeaders.Headers.emplace_back("X-" + std::to_string(i), "1");
    return {{"a header line over 100 KB", longLine}, {"100,000 headers", manyHeaders}};
}

// After the delay, handle shuts the connection without writing any status, headers or body.
Answer Dropped(int delayMilliseconds) {
    Answer answer;
    answer.Drop = true;
    answer.DelayMilliseconds = delayMilliseconds;
    return answer;
}

Answer CutShort(const std::string& body, std::int64_t missingBytes) {
    Answer answer = Reply(200, body);
    answer.MissingBytes = missingBytes;
    return answer;
}

// Empty when the build names no tests folder; fromFixtures then finds no fixture files.
std::string TestFixtures() {
#ifdef QUILLWING_TESTS_DIR
    return std::string(QUILLWING_TESTS_DIR) + "/fixtures/services";
#else
    return "";
#endif
}

std::string MatchKey(const std::string& address) {
    SplitAddress split = splitAddress(address);
    return split.params.empty() ? split.path : split.path + "?" + Strings::Join(split.params, "&");
}

// State shared by the listening thread and the test. mutex guards routes, served, otherwise, log,
// listener, listening and stopped, while port and fixtures are set before the thread starts.
struct Server::State {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::string fixtures;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, std::vector<Answer>> routes;  // by match key
    // Reset by Route but not by Add, so answers added later carry on from the count already
    // reached.
    std::map<std::string, std::size_t> served;          // answers given per route
    std::optional<Answer> otherwise;                    // for an address without either
    std::vector<Received> log;
    std::function<void(const std::string&)> listener;
    // Calls of a listener still running: one taken away is waited for, since
    // it may use what its test is about to destroy.
    int listening = 0;
    std::condition_variable listened;

    // The scripted answer for the key, when there is a route.
    bool scripted(const std::string& key, Answer& answer) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = routes.find(key);
        if (found == routes.end() || found->second.empty()) return false;
        std::size_t& count = served[key];
        answer = found->second[std::min(count, found->second.size() - 1)];
        ++count;
        return true;
    }

    // The fixture file's answer; 404 when there is none.
    Answer fromFixtures(const std::string& target) const {
        Answer answer;
        SplitAddress split = splitAddress(target);
        // An empty fixture folder, an empty path or any .. part rules the file out, and the
        // request gets the fallback answer.
        bool safe = !fixtures.empty() && !split.path.empty();
        for (const fs::path& part : fs::path(split.path))
            if (part == "..") safe = false;
        // A folder's address is answered by its index.html, as a web server does.
        std::string name = split.path;
        // Testing safe first keeps back() from running on an empty path.
        if (safe && name.back() == '/') name += "index.html";
        // Parameters belong to the file name, as in "h/p?a=1&b=x%2Fy" under the fixture folder.
        if (!split.params.empty()) name.append("?").append(fileNameOf(split.params));
        fs::path file = fs::path(fixtures) / name;
        if (!safe || !fs::is_regular_file(file)) {
            std::lock_guard<std::mutex> lock(mutex);
            if (otherwise) return *otherwise;
            answer.Status = 404;
            answer.Body = "No fixture for " + target + "\n";
            return answer;
        }
        answer.Body = readWhole(file);
        return answer;
    }

    // Logs the request first, under the lock, so even dropped requests appear in Requests. It then
    // calls the listener, chooses the answer, waits out any delay and sends it in one of four
    // ways.
    void handle(const httplib::Request& request, httplib::Response& response) {
        std::string target = request.target.empty() ? "" : request.target.substr(1);
        std::function<void(const std::string&)> notify;
        {
            std::lock_guard<std::mutex> lock(mutex);
            log.push_back({target, Clock::MonotonicMicros(), request.get_header_value("User-Agent")});
            // The listener is copied and called outside the lock so it can use the server, and
            // listening is raised so that OnRequest can wait for this call to end.
            notify = listener;
            if (notify) ++listening;
        }
        if (notify) {
            notify(target);
            std::lock_guard<std::mutex> lock(mutex);
            --listening;
            listened.notify_all();
        }
        Answer answer;
        if (!scripted(MatchKey(target), answer)) answer = fromFixtures(target);
        if (answer.DelayMilliseconds > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            // The wait ends early once the destructor sets stopped.
            stopping.wait_for(lock, std::chrono::milliseconds(answer.DelayMilliseconds), [this] { return stopped; });
        }
        if (answer.Drop) {
            dropConnection(request);
            return;
        }
        response.status = answer.Status;
        for (const auto& [name, value] : answer.Headers)
            if (!namesContentType(name)) response.set_header(name, value);
        if (answer.MissingBytes > 0) {
            cutShort(answer, response);
            return;
        }
        // A body sent once, uncompressed and without pauses, goes out whole; anything else is
        // streamed.
        if (answer.Repeat == 1 && !answer.Gzip && answer.PauseMilliseconds == 0) {
            response.set_content(answer.Body, contentTypeOf(answer).c_str());
            return;
        }
        stream(answer, response);
    }

    // Announces a longer body than there is, sends what there is, then closes:
    // the server library ends a connection whose provider gives up.
    static void cutShort(const Answer& answer, httplib::Response& response) {
        // The body is copied into the lambda because the provider runs after handle returns. With
        // a 10-byte body and MissingBytes 5, 15 bytes are announced and 10 written, and the next
        // call returns false.
        const std::string body = answer.Body;
        response.set_content_provider(body.size() + static_cast<std::size_t>(answer.MissingBytes),
                                      contentTypeOf(answer).c_str(),
                                      [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset >= body.size()) return false;
                                          return sink.write(body.data() + offset, body.size() - offset);
                                      });
    }

    // Sends the answer's body as it is made, in chunks. The content type is
    // one the server library never compresses on its own.
    void stream(const Answer& answer, httplib::Response& response) {
        // Shared, because the library keeps the provider and calls it after this method returns.
        auto sending = std::make_shared<StreamState>();
        sending->answer = answer;
        sending->copiesLeft = answer.Repeat;
        const std::int64_t copies = copiesPerPiece(answer);
        for (std::int64_t i = 0; i < copies; ++i) sending->piece += answer.Body;
        if (answer.Gzip) {
            sending->gzip = std::make_unique<GzipStream>();
            response.set_header("Content-Encoding", "gzip");
        }
        response.set_chunked_content_provider(
            "application/octet-stream", [this, sending, copies](std::size_t, httplib::DataSink& sink) {
                StreamState& s = *sending;
                if (!sink.is_writable()) return false;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    if (stopping.wait_for(lock, std::chrono::milliseconds(s.answer.PauseMilliseconds),
                                          [this] { return stopped; }))
                        return false;
                }
                bool endless = s.copiesLeft < 0;
                std::int64_t now = endless ? copies : std::min(copies, s.copiesLeft);
                if (!endless) s.copiesLeft -= now;
                bool last = !endless && s.copiesLeft == 0;
                std::string bytes = now == copies ? s.piece : s.piece.substr(0, now * s.answer.Body.size());
                if (s.gzip) bytes = s.gzip->Compress(bytes, last);
                // gzip may yield no bytes for a piece, and then nothing is written.
                if (!bytes.empty() && !sink.write(bytes.data(), bytes.size())) return false;
                if (last) sink.done();
                return true;
            });
    }
};

// Binds before starting the thread, so Port and Root are known on return. It spins until the
// server runs, so a request made right after construction is served.
Server::Server(const std::string& fixtureFolder, int port) : state(std::make_unique<State>()) {
    // A dropped connection must not end the test program when a write follows.
    signal(SIGPIPE, SIG_IGN);
    state->fixtures = fixtureFolder;
    // Delayed answers hold a thread each; a batch test keeps many in flight.
    state->http.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request per connection, so a dropped connection drops exactly one request.
    state->http.set_keep_alive_max_count(1);
    state->http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    });
    // Port 0 takes any free port; a failed bind gives -1 and the throw below.
    state->port = port == 0 ? state->http.bind_to_any_port("127.0.0.1")
                            : (state->http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (state->port <= 0) throw std::runtime_error("the fake services could not listen on 127.0.0.1");
    lengthenListenQueue(state->port);
    state->thread = std::thread([this] { state->http.listen_after_bind(); });
    while (!state->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stopped is set under the lock before the notify, so no waiting delay or pause misses it. They
// end at once; then the server stops and its thread is joined.
Server::~Server() {
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopped = true;
    }
    state->stopping.notify_all();
    state->http.stop();
    if (state->thread.joinable()) state->thread.join();
}

std::string Server::Root() const { return "http://127.0.0.1:" + std::to_string(state->port); }

int Server::Port() const { return state->port; }

// Replaces any answers the address had and restarts its count, so the first new answer is given
// next.
void Server::Route(const std::string& address, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(state->mutex);
    std::string key = MatchKey(address);
    state->routes[key] = std::move(answers);
    state->served[key] = 0;
}

void Server::Otherwise(const Answer& answer) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->otherwise = answer;
}

// Appends without restarting the count; LoadRoutes builds each address's sequence this way, one
// line at a time.
void Server::Add(const std::string& address, const Answer& answer) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->routes[MatchKey(address)].push_back(answer);
}

// Reads one answer per line: an address, then words in any order, with a plain number taken as the
// status and later words overriding earlier ones. Blank lines and lines starting with # are
// skipped, and Windows line ends are accepted. The first word not understood stops loading with
// file:line in error, leaving routes from earlier lines in place.
bool Server::LoadRoutes(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line.substr(first));
        std::string address, word;
        words >> address;
        Answer answer;
        bool understood = true;
        while (understood && words >> word) {
            if (isWholeNumber(word)) {
                answer.Status = std::stoi(word);
            } else if (word == "drop") {
                answer.Drop = true;
            } else if (word == "gzip") {
                answer.Gzip = true;
            } else if (word == "repeat=endless") {
                answer.Repeat = Endless;
            } else if (word.rfind("repeat=", 0) == 0 && isWholeNumber(word.substr(7))) {
                answer.Repeat = std::stoll(word.substr(7));
            } else if (word.rfind("pause=", 0) == 0 && isWholeNumber(word.substr(6))) {
                answer.PauseMilliseconds = std::stoi(word.substr(6));
            } else if (word.rfind("zeros=", 0) == 0 && isWholeNumber(word.substr(6))) {
                answer.Body.assign(std::stoull(word.substr(6)), '\0');
            } else if (word.rfind("header=", 0) == 0 && word.find(':') != std::string::npos) {
                std::size_t colon = word.find(':');
                answer.Headers.emplace_back(word.substr(7, colon - 7), word.substr(colon + 1));
            } else if (word.rfind("delay=", 0) == 0 && isWholeNumber(word.substr(6))) {
                answer.DelayMilliseconds = std::stoi(word.substr(6));
            } else if (word.rfind("file=", 0) == 0) {
                // Relative to the folder of the routes file, not the working directory.
                fs::path file = fs::path(path).parent_path() / word.substr(5);
                if (!fs::is_regular_file(file)) {
                    error = path + ":" + std::to_string(lineNumber) + ": no file " + file.string();
                    return false;
                }
                answer.Body = readWhole(file);
            } else if (word.rfind("body=", 0) == 0) {
                std::string rest;
                // Takes the rest of the line as it stands, so "body=a b" gives "a b", keeping the
                // space left in the stream.
                std::getline(words, rest);
                answer.Body = word.substr(5) + rest;
            } else {
                understood = false;
            }
        }
        if (!understood) {
            error = path + ":" + std::to_string(lineNumber) + ": cannot read '" + word + "'";
            return false;
        }
        Add(address, answer);
    }
    return true;
}

std::vector<Received> Server::Requests() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->log;
}

int Server::CountOf(const std::string& address) const {
    // Compares match keys, so the parameter order of the address and of each logged target does
    // not matter.
    std::string key = MatchKey(address);
    std::lock_guard<std::mutex> lock(state->mutex);
    return static_cast<int>(
        std::count_if(state->log.begin(), state->log.end(), [&](const Received& r) { return MatchKey(r.Target) == key; }));
}

void Server::ClearRequests() {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->log.clear();
}

// After setting the new listener, waits until no listener call is running, so the old listener is
// not running once this returns. Calling it from inside a listener would wait forever on that very
// call.
void Server::OnRequest(std::function<void(const std::string&)> listener) {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->listener = std::move(listener);
    state->listened.wait(lock, [this] { return state->listening == 0; });
}

#ifdef QUILLWING_TEST_HOOKS
// The Server base is built first, so Root is ready when the program's service root is pointed at
// it; the destructor restores the previous root.
Session::Session(const std::string& fixtureFolder) : Server(fixtureFolder), previousRoot(Services::ServiceRoot()) {
    Services::SetServiceRootForTests(Root());
}

Session::~Session() { Services::SetServiceRootForTests(previousRoot); }
#endif

}  // namespace FakeServices
