#include "net/WebData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Headings.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "net/TextAnswer.h"
#include "net/TransferBody.h"
#include "net/WebPage.h"
#include "net/WebRequest.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "prefs/TimeTools.h"

namespace WebData {
namespace {

const std::string networkMark = "Network error: ";
constexpr int maximumAttempts = 3;
// The pause before the next attempt grows by this much with each attempt made.
constexpr std::int64_t pauseStepMicroseconds = 500000;
constexpr double hedgeDelayMicroseconds = 1000000;
constexpr int pollMilliseconds = 20;
constexpr std::size_t cacheLimit = 300;
// The bodies the cache may hold in all: one answer at its size cap fits, two
// do not, so a command that reads two long answers (reports, then forecasts)
// never keeps the first one's copy while it reads the second.
constexpr std::size_t cacheByteLimit = 16 << 20;
constexpr std::size_t detailLength = 160;
const std::string separator(22, '-');

struct CacheEntry {
    std::string body;
    std::int64_t status = 0;
    double expiry = 0;
};

// The response cache, keyed by the address as the caller passed it; absent
// until the first batch.
std::optional<std::unordered_map<std::string, CacheEntry>> cache;
// The length of the bodies the cache holds.
std::size_t cachedBytes = 0;

// A failure on the network, with what the transport said of it.
std::string networkFailure(const std::string& address, const std::string& message) {
    return NoConnection(address) + " (" + message + ")";
}

// The length of the body the cache holds for an address; 0 for none.
std::size_t heldFor(const std::string& address) {
    if (!cache) return 0;
    const auto found = cache->find(address);
    return found == cache->end() ? 0 : found->second.body.size();
}

// The cache's entry for the address while it is fresh; null for none.
const CacheEntry* freshEntry(const std::string& address, double now) {
    const auto found = cache->find(address);
    return found == cache->end() || !(found->second.expiry > now) ? nullptr : &found->second;
}

// The hosts that could not be reached in this command line: their other
// addresses fail at once for the rest of it. Only the service that failed is
// marked, so a helper that cannot be reached never takes the weather offline.
std::set<std::string> offlineHosts;

// How long a helper host that kept a request waiting until its time-out is
// left alone: 5 minutes on the monotonic clock, in every line, typed or nested.
// A silent helper so costs the session one wait instead of one per line (a
// dataset of info lines paid it on every step), and after the pause the next
// line asks again, in case the service is back.
constexpr std::int64_t silentHelperMicros = 5LL * 60 * 1000000;

// The helper hosts that timed out, with when (monotonic microseconds).
std::map<std::string, std::int64_t> silentHelpers;

// The failures said in this command line: one that several requests of the
// line share (each product of the weather along a route) is said once.
std::vector<std::string> saidFailures;

// Whether the failure, or a longer form of it (the no-connection text with the
// transport's words after it), was said in this command line; notes it.
bool saidBefore(const std::string& error) {
    for (const std::string& said : saidFailures)
        if (said.starts_with(error)) return true;
    saidFailures.push_back(error);
    return false;
}

bool isOffline(const std::string& address) {
    return offlineHosts.contains(Services::HostOf(address)) || Resting(address);
}

// Remembers the host of a helper whose request ended by a time-out.
void noteSilentHelper(const WebRequest& request, const std::string& address) {
    if (request.Failure && request.Failure->TimedOut) NoteTimedOut(address);
}

// A helper kept the request waiting until its time-out: its host rests from now on.
bool keptWaiting(const std::string& address, const WebError& failure) {
    return failure.TimedOut && Services::IsHelper(address);
}

// Why a resting helper host is not asked: no sign of a lost connection, as
// the weather may come all the same.
std::string restingWords(const std::string& address) {
    return Strings::FirstUpper(Services::NameOf(address)) +
           " did not answer in time, so it is not asked again for a few minutes.";
}

// A started request for the address, with the limits of every fetch.
std::unique_ptr<WebRequest> startRequest(const std::string& address) {
    auto request = std::make_unique<WebRequest>();
    request->URL = address;
    request->AlternateURL = AlternateURL(address);
    request->MaximumBytes = AnswerLimit(address);
    request->TotalSeconds = AttemptSeconds;
    request->Begin(true);
    return request;
}

// Ends a request still running as a failure without an answer.
void abandon(WebRequest& request) {
    request.Abort();
    request.Failure = WebError{WebErrorKind::Other,
                               "no answer within " + std::to_string(static_cast<long long>(AttemptSeconds)) + " seconds",
                               true};
}

// Records the outcome of one finished request; true when it is worth another attempt.
bool classify(WebRequest& request, const std::string& address, Answer& answer) {
    answer.Error = "";
    answer.Status = request.Status;
    if (request.Failure) {
        // What a helper adds is not worth waiting through another time-out;
        // its host rests instead of going offline, and is said to.
        const WebError& failure = *request.Failure;
        const bool worthAgain = failure.Kind == WebErrorKind::NetworkError && !keptWaiting(address, failure);
        answer.Error = worthAgain ? networkMark + failure.Message : FailureText(address, failure);
        return worthAgain;
    }
    if (request.Status == 204) {
        answer.Body = "";
        Remember(address, "", 204);
        return false;
    }
    if (request.Status >= 200 && request.Status <= 299) {
        answer.Body = Strings::Printable(std::move(request.Body));
        answer.ContentType = request.ContentType;
        Remember(address, answer.Body, request.Status, answer.ContentType);
        return false;
    }
    answer.Error = StatusError(address, request.Status, request.Body);
    return request.Status == 502 || request.Status == 503 || request.Status == 504;
}

// One address on its way: the request of its current attempt and, after an
// outcome worth another try, when the next attempt starts. Each address moves
// on by itself, so the retries of several services run side by side instead
// of one service's after another's.
struct Fetching {
    std::string address;
    std::unique_ptr<WebRequest> request;
    int attempt = 0;
    // Monotonic microseconds: when the next attempt starts (0: none waits),
    // and when a request that the event pump no longer moves is given up.
    std::int64_t retryAt = 0;
    std::int64_t giveUpAt = 0;
    // One of its attempts ended without an answer worth having.
    bool failedAnAttempt = false;
    // Its last attempt is over: the answer is final.
    bool settled = false;
    Answer answer;
};

void startAttempt(Fetching& fetching) {
    fetching.attempt += 1;
    fetching.retryAt = 0;
    fetching.giveUpAt =
        Clock::MonotonicMicros() + static_cast<std::int64_t>((AttemptSeconds + hedgeDelayMicroseconds / 1e6 + 5) * 1e6);
    fetching.request = startRequest(fetching.address);
}

std::unique_ptr<Fetching> startFetching(const std::string& address) {
    auto fetching = std::make_unique<Fetching>();
    fetching->address = address;
    fetching->answer.Address = address;
    startAttempt(*fetching);
    return fetching;
}

// Moves an address one step: the hedge when due, the next attempt when its
// pause is over, the outcome once its request has ended.
void advance(Fetching& fetching) {
    if (fetching.settled) return;
    const std::int64_t now = Clock::MonotonicMicros();
    if (fetching.retryAt != 0) {
        if (now >= fetching.retryAt) startAttempt(fetching);
        return;
    }
    WebRequest& request = *fetching.request;
    if (!request.Done) {
        request.CheckHedge(hedgeDelayMicroseconds);
        if (now <= fetching.giveUpAt) return;
        abandon(request);
    }
    const bool again = classify(request, fetching.address, fetching.answer);
    noteSilentHelper(request, fetching.address);
    if (!fetching.answer.Error.empty()) fetching.failedAnAttempt = true;
    if (again && fetching.attempt < maximumAttempts)
        fetching.retryAt = now + fetching.attempt * pauseStepMicroseconds;
    else
        fetching.settled = true;
}

// Addresses started by AskAhead before their fetch, by address; the fetch of
// the address takes it over, attempts made and all. Ended at the start of
// every line; never destroyed, so one left by the last line is not stopped
// after the event pump has gone at exit.
std::map<std::string, std::unique_ptr<Fetching>>& askedAhead() {
    static auto* fetchings = new std::map<std::string, std::unique_ptr<Fetching>>();
    return *fetchings;
}

// The address asked ahead, taken out of the waiting ones; else a new one.
std::unique_ptr<Fetching> takeOrStart(const std::string& address) {
    const auto found = askedAhead().find(address);
    if (found == askedAhead().end()) return startFetching(address);
    std::unique_ptr<Fetching> fetching = std::move(found->second);
    askedAhead().erase(found);
    return fetching;
}

// The address asked ahead; null for none.
const Fetching* aheadOf(const std::string& address) {
    const auto found = askedAhead().find(address);
    return found == askedAhead().end() ? nullptr : found->second.get();
}

// Ends the address asked ahead. An answer that came, and that no fetch took
// (nor read from the response cache), leaves the cache: nobody read it, so
// the next line asks for it again instead of finding one nobody could read.
void endAskedAhead(const std::string& address) {
    const auto found = askedAhead().find(address);
    if (found == askedAhead().end()) return;
    const bool answered = found->second->settled && found->second->answer.Error.empty();
    askedAhead().erase(found);
    if (answered) Forget(address);
}

// Moves the batch's addresses and those asked ahead on until the condition
// holds, keeping the busy notice and Ctrl+C alive; a cancel aborts the
// batch's requests (those asked ahead end with the line).
void waitUntil(const std::function<bool()>& finished, std::vector<std::unique_ptr<Fetching>>& batch) {
    while (true) {
        for (auto& fetching : batch) advance(*fetching);
        for (auto& [address, fetching] : askedAhead()) advance(*fetching);
        if (finished()) return;
        // Between attempts, or waiting for a hedge, nothing may be in flight.
        if (EventPump::Active() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
        EventPump::DoEvents(pollMilliseconds);
        try {
            Busy::Tick();
        } catch (const CancelledException& cancelled) {
            for (auto& fetching : batch) fetching->request->Abort();
            Cancel::Rethrow(cancelled);
        }
    }
}

std::string dataMarker() { return std::string(Services::AviationWeatherHost) + "/api/data/"; }

enum class Reading { Iso, UnixSeconds, DayHourMinute };

struct FreshnessRule {
    const char* product;
    Regex pattern;
    Reading reading;
    double maximumAge;
};

const FreshnessRule* freshnessRuleOf(const std::string& product) {
    static const FreshnessRule rules[] = {
        {"metar", Regex("<observation_time>([^<]+)</observation_time>"), Reading::Iso, 5400},
        {"taf", Regex("<issue_time>([^<]+)</issue_time>"), Reading::Iso, 25200},
        {"gairmet", Regex("\"issueTime\":\\s*(\\d+)"), Reading::UnixSeconds, 25200},
        {"windtemp", Regex("DATA BASED ON (\\d{6})Z"), Reading::DayHourMinute, 32400},
    };
    for (const FreshnessRule& rule : rules)
        if (Strings::EqualsNoCase(product, rule.product)) return &rule;
    return nullptr;
}

double readTime(const FreshnessRule& rule, const std::string& captured) {
    switch (rule.reading) {
        case Reading::Iso:
            return TimeTools::IsoToUnix(captured);
        case Reading::UnixSeconds:
            return std::strtod(captured.c_str(), nullptr);
        case Reading::DayHourMinute:
            return TimeTools::ResolveDayTime(std::stoi(captured.substr(0, 2)), std::stoi(captured.substr(2, 2)),
                                  std::stoi(captured.substr(4, 2)));
    }
    return 0;
}

// Every kind of line end as the console's; CR CR LF, the line end of
// bulletins relayed by NOAAPort, is one line end.
std::string withConsoleLineEnds(const std::string& text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            result += ConsoleOut::LineEnd;
            if (text.compare(i, 3, "\r\r\n") == 0) i += 2;
            else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::vector<std::string> splitAt(const std::string& text, const std::string& mark) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t found = text.find(mark, start);
        pieces.push_back(text.substr(start, found == std::string::npos ? std::string::npos : found - start));
        if (found == std::string::npos) return pieces;
        start = found + mark.size();
    }
}

}  // namespace

// ---- The fetch engine ----

std::vector<Answer> FetchMany(const std::vector<std::string>& addresses) {
    if (!cache) ClearCache();
    const std::size_t count = addresses.size();
    std::vector<Answer> answers(count);
    for (std::size_t i = 0; i < count; ++i) answers[i].Address = addresses[i];
    std::vector<bool> done(count, false);

    const double now = TimeTools::NowUnix();
    for (std::size_t i = 0; i < count; ++i) {
        const CacheEntry* entry = freshEntry(addresses[i], now);
        if (entry == nullptr) continue;
        answers[i].Body = entry->body;
        answers[i].Status = entry->status;
        done[i] = true;
        // An answer asked ahead is taken when the cache gives it.
        askedAhead().erase(addresses[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (done[i] || !isOffline(addresses[i])) continue;
        answers[i].Error = NotAsked(addresses[i]);
        done[i] = true;
    }
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < count; ++i)
        if (!done[i]) pending.push_back(i);
    if (pending.empty()) return answers;

    std::vector<std::unique_ptr<Fetching>> batch;
    for (std::size_t i : pending) batch.push_back(takeOrStart(addresses[i]));
    {
        Busy::Period busy("Contacting the weather service");
        waitUntil([&] { return std::all_of(batch.begin(), batch.end(), [](const auto& f) { return f->settled; }); },
                  batch);
    }
    for (std::size_t k = 0; k < pending.size(); ++k) answers[pending[k]] = std::move(batch[k]->answer);

    for (std::size_t i = 0; i < count; ++i) {
        Answer& answer = answers[i];
        if (answer.Error.compare(0, networkMark.size(), networkMark) != 0) continue;
        offlineHosts.insert(Services::HostOf(addresses[i]));
        answer.Error = networkFailure(addresses[i], answer.Error.substr(networkMark.size()));
    }
    return answers;
}

Answer FetchPlain(const std::string& address) { return std::move(FetchMany({address})[0]); }

Answer Fetch(const std::string& address) {
    Answer first = FetchPlain(address);
    if (!first.Error.empty() || first.Body.empty()) return first;
    double maximumAge = 0;
    double newest = NewestReportTime(address, first.Body, maximumAge);
    if (newest <= 0 || TimeTools::NowUnix() - newest <= maximumAge) return first;
    std::string alternate = AlternateURL(address);
    if (alternate.empty()) return first;

    // A failure or an answer no newer than the first is never seen by the caller.
    Answer second = FetchPlain(alternate);
    double ignored = 0;
    if (second.Error.empty() && !second.Body.empty() && NewestReportTime(alternate, second.Body, ignored) > newest)
        return second;
    return first;
}

std::string ErrorDetail(const std::string& body) {
    // The failure is printed: no control character of the page may come with it.
    std::string detail = Strings::Trim(Strings::ForScreen(body));
    if (detail.empty() || detail[0] == '<') return "";
    if (detail[0] == '{') {
        nlohmann::json parsed = JsonUtil::Parse(detail);
        const nlohmann::json* error = JsonUtil::Member(parsed, "error");
        if (error != nullptr && (error->is_string() || error->is_number() || error->is_boolean()))
            detail = JsonUtil::TextForm(*error);
    }
    return ": " + Strings::CharLeft(detail, detailLength);
}

std::size_t AnswerLimit(const std::string& address) {
    return address == Services::StationList ? TransferBody::StationListLimit : TransferBody::DataAnswerLimit;
}

void ResetConnectionState() {
    ResetLineState();
    ++CommandLine;
}

void ResetLineState() {
    offlineHosts.clear();
    saidFailures.clear();
    while (!askedAhead().empty()) endAskedAhead(askedAhead().begin()->first);
}

void ForgetSilentHelpers() { silentHelpers.clear(); }

bool Resting(const std::string& address) {
    const auto found = silentHelpers.find(Services::HostOf(address));
    return found != silentHelpers.end() && Clock::MonotonicMicros() - found->second < silentHelperMicros;
}

void NoteTimedOut(const std::string& address) {
    if (Services::IsHelper(address)) silentHelpers[Services::HostOf(address)] = Clock::MonotonicMicros();
}

// ---- The words of a failed fetch ----

std::string NoConnection(const std::string& address) {
    return "There is no internet connection, or " + Services::NameOf(address) +
           " cannot be reached. Check your connection and try again.";
}

std::string NotAsked(const std::string& address) {
    if (offlineHosts.contains(Services::HostOf(address)) || !Resting(address)) return NoConnection(address);
    return restingWords(address);
}

std::string FailureText(const std::string& address, const WebError& failure) {
    // The line on which a helper times out says what the next lines will.
    if (keptWaiting(address, failure)) return restingWords(address);
    if (failure.Kind == WebErrorKind::NetworkError) return networkFailure(address, failure.Message);
    return "Could not retrieve data: " + failure.Message;
}

std::string StatusError(const std::string& address, std::int64_t status, const std::string& body) {
    return Strings::FirstUpper(Services::NameOf(address)) + " returned an error (HTTP " + std::to_string(status) +
           ")" + ErrorDetail(body) + ".";
}

std::string UnreadableFrom(const std::string& address) {
    return Strings::FirstUpper(Services::NameOf(address)) + " sent an answer that could not be read.";
}

void AskAhead(const std::vector<std::string>& addresses) {
    if (!cache) ClearCache();
    const double now = TimeTools::NowUnix();
    for (const std::string& address : addresses) {
        const bool inHand = freshEntry(address, now) != nullptr || askedAhead().contains(address);
        if (address.empty() || inHand || isOffline(address)) continue;
        askedAhead()[address] = startFetching(address);
    }
    // Sends them now: the line goes on with its work while they are answered.
    EventPump::DoEvents(0);
}

bool AnsweredWithin(const std::string& address, double seconds) {
    const Fetching* fetching = aheadOf(address);
    if (fetching == nullptr) return true;
    const std::int64_t until = Clock::MonotonicMicros() + static_cast<std::int64_t>(seconds * 1e6);
    std::vector<std::unique_ptr<Fetching>> none;
    waitUntil([&] { return fetching->settled || fetching->failedAnAttempt || Clock::MonotonicMicros() >= until; },
              none);
    return fetching->settled && !fetching->failedAnAttempt;
}

std::string FirstEnded(const std::vector<std::string>& addresses) {
    std::string ended;
    auto found = [&] {
        for (const std::string& address : addresses) {
            const Fetching* fetching = aheadOf(address);
            if (fetching != nullptr && !fetching->settled) continue;
            ended = address;
            return true;
        }
        return addresses.empty();
    };
    std::vector<std::unique_ptr<Fetching>> none;
    waitUntil(found, none);
    return ended;
}

bool FailedAnAttempt(const std::string& address) {
    const Fetching* fetching = aheadOf(address);
    return fetching != nullptr && fetching->failedAnAttempt;
}

void LetGo(const std::string& address) { endAskedAhead(address); }

// ---- Data-service requests for commands ----

Answer AviationWeather(const std::string& path) { return Fetch(DataAddress(path)); }

std::string DataAddress(const std::string& path) { return std::string(Services::AviationWeather) + "/api/data/" + path; }

std::string Param(const std::string& name, const std::string& value) {
    if (value.empty()) return "";
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : value) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= 'a' && byte <= 'z') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return "&" + name + "=" + encoded;
}

std::string Retrieve(const std::string& path, const std::string& emptyMessage) {
    Answer answer;
    return Retrieve(path, emptyMessage, answer) ? std::move(answer.Body) : "";
}

bool Retrieve(const std::string& path, const std::string& emptyMessage, Answer& answer) {
    answer = AviationWeather(path);
    if (!answer.Error.empty()) {
        PrintFailure(answer.Error);
        return false;
    }
    if (Strings::IsBlank(answer.Body)) {
        TextUtil::PrintWrapped(emptyMessage);
        return false;
    }
    // A web page in the service's place (a network's sign-in page) is no
    // answer of the product, whatever it holds.
    if (WebPage::Is(answer.Body, answer.ContentType)) {
        PrintUnreadable(answer.Address);
        return false;
    }
    return true;
}

// The line of a part that failed as one above did, under its own heading.
void PrintFailure(const std::string& error) {
    if (saidBefore(error)) {
        Headings::PointToProblemAbove();
        return;
    }
    ShellFormat::PrintYellow(error + ConsoleOut::LineEnd);
    ShellFormat::PrintYellow(std::string("No information was obtained, so this says nothing about actual conditions.") +
                             ConsoleOut::LineEnd);
}

std::string Refused(const std::string& address, const std::string& words) {
    Forget(address);
    return words;
}

void PrintUnreadable(const std::string& address) { PrintFailure(Refused(address, UnreadableText)); }

void PrintTooLarge(const std::string& address) { PrintFailure(Refused(address, TooLargeText)); }

// ---- Response cache and report freshness ----

std::string ProductOf(const std::string& address) {
    const std::string marker = dataMarker();
    std::size_t found = address.find(marker);
    if (found == std::string::npos) return "";
    std::string rest = address.substr(found + marker.size());
    return rest.substr(0, rest.find('?'));
}

std::int64_t CacheSeconds(const std::string& address) {
    struct Lifetime {
        const char* product;
        std::int64_t seconds;
    };
    static const Lifetime lifetimes[] = {
        {"metar", 60},       {"pirep", 60},    {"taf", 120},     {"airsigmet", 120}, {"isigmet", 120},
        {"gairmet", 120},    {"cwa", 120},     {"mis", 120},     {"areafcst", 120},  {"sigmet", 120},
        {"airmet", 120},     {"fcstdisc", 300}, {"windtemp", 600}, {"airport", 3600}, {"navaid", 3600},
        {"fix", 3600},       {"stationinfo", 3600}, {"feature", 3600}, {"obstacle", 3600},
    };
    std::string product = ProductOf(address);
    if (product.empty()) return 0;
    for (const Lifetime& lifetime : lifetimes)
        if (Strings::EqualsNoCase(product, lifetime.product)) return lifetime.seconds;
    return 0;
}

void Remember(const std::string& address, const std::string& body, std::int64_t status,
              const std::string& contentType) {
    std::int64_t lifetime = CacheSeconds(address);
    if (lifetime < 1) return;
    // A network's sign-in page, or an XML document other than the service's
    // response, is no answer of the service: once the user has signed in or
    // the service has recovered, the next line asks it again.
    if (TextAnswer::Unreadable({body, "", status, contentType})) return;
    if (Strings::ContainsNoCase(address, "format=xml") && !Strings::IsBlank(body) &&
        !WebPage::OpensWith(body, ServiceDocument))
        return;
    // Clearing everything at the limit keeps a store cheap; the cache refills quickly.
    if (!cache || cache->size() > cacheLimit || cachedBytes - heldFor(address) + body.size() > cacheByteLimit)
        ClearCache();
    CacheEntry& entry = (*cache)[address];
    cachedBytes = cachedBytes - entry.body.size() + body.size();
    entry = CacheEntry{body, status, TimeTools::NowUnix() + static_cast<double>(lifetime)};
}

void Forget(const std::string& address) {
    if (!cache) return;
    for (const std::string& key : {address, AlternateURL(address)}) {
        const auto found = cache->find(key);
        if (found == cache->end()) continue;
        cachedBytes -= found->second.body.size();
        cache->erase(found);
    }
}

void ClearCache() {
    cache.emplace();
    cachedBytes = 0;
}

std::string AlternateURL(const std::string& address) {
    if (address.find(std::string(Services::AviationWeatherHost) + "/") == std::string::npos) return "";
    std::size_t question = address.find('?');
    if (question == std::string::npos) return "";
    std::vector<std::string> parts = Strings::Split(std::string_view(address).substr(question + 1), '&');
    if (parts.size() < 2) return "";
    std::reverse(parts.begin(), parts.end());
    return address.substr(0, question + 1) + Strings::Join(parts, "&");
}

double NewestReportTime(const std::string& address, const std::string& body, double& maximumAge) {
    maximumAge = 0;
    const FreshnessRule* rule = freshnessRuleOf(ProductOf(address));
    if (rule == nullptr) return 0;
    maximumAge = rule->maximumAge;
    const Regex& pattern = rule->pattern;
    double newest = 0;
    RegexMatch match;
    for (std::size_t start = 0; start <= body.size() && pattern.Search(body, match, start); start = match.End()) {
        double time = readTime(*rule, match.Group(1));
        if (time > newest) newest = time;
        if (match.Length() == 0) break;
    }
    return newest;
}

// ---- Raw product text ----

std::string FilterBlocks(const std::string& raw, const std::vector<std::string>& terms) {
    std::vector<std::string> selected;
    std::vector<std::string> seen;
    for (const std::string& piece : splitAt(withConsoleLineEnds(raw), separator)) {
        std::string block = Strings::Trim(piece);
        // A block repeated in other letter case is the same report; show it once.
        auto sameBlock = [&](const std::string& earlier) { return Strings::EqualsNoCase(earlier, block); };
        if (block.empty() || std::any_of(seen.begin(), seen.end(), sameBlock)) continue;
        seen.push_back(block);
        bool wanted = terms.empty() || std::any_of(terms.begin(), terms.end(), [&](const std::string& term) {
                          return Strings::ContainsNoCase(block, term);
                      });
        if (wanted) selected.push_back(block);
    }
    if (selected.empty()) return "";
    const std::string lineEnd = ConsoleOut::LineEnd;
    return Strings::Join(selected, lineEnd + separator + lineEnd) + lineEnd + separator;
}

void PrintRaw(const std::string& raw) {
    for (const std::string& line : splitAt(withConsoleLineEnds(raw), ConsoleOut::LineEnd)) {
        if (Strings::StartsWithNoCase(line, "Type:") || Strings::StartsWithNoCase(line, "Hazard:") ||
            Strings::StartsWithNoCase(line, "CWA -")) {
            // The line end follows the colour, so the colour never spills onto the next line.
            ShellFormat::PrintCyan(line);
            ConsoleOut::WriteLine();
        } else {
            // A product's prose breaks at a blank on a narrow window, not inside a word.
            TextUtil::WriteLineFitted(line);
        }
    }
}

}  // namespace WebData
