#pragma once
// WebData: every HTTP GET of the data services, with the response cache,
// parallel batches, requests asked ahead, hedged second requests, retries, the
// offline state of each service for a command line and the helpers that timed
// out; the data-service requests of the commands; raw products.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WebError;

namespace WebData {

// The command lines begun so far, for answers that count for one line only.
inline std::int64_t CommandLine = 0;

// What one fetch of an address brought: the body, why it failed ("" on
// success), the HTTP status (0 when no answer came), the media type the
// answer named ("" for none) and the address it answered, under which the
// response cache keeps it.
struct Answer {
    std::string Body;
    std::string Error;
    std::int64_t Status = 0;
    std::string ContentType;
    std::string Address = {};
};

// The longest one attempt at an answer may take in all, in seconds, besides
// the stall limit of every connection; tests shorten it.
inline double AttemptSeconds = 60;

// The answer of an address of the aviation weather data API (path after
// "/api/data/"), as Fetch gives it.
Answer AviationWeather(const std::string& path);
// The address of a path of the aviation weather data API.
std::string DataAddress(const std::string& path);
// The body of a data-API path, or "" after printing the failure, the message
// for an empty answer or that a web page (WebPage::Is) could not be read.
std::string Retrieve(const std::string& path, const std::string& emptyMessage);
// The same with the whole answer: false after printing as Retrieve does.
bool Retrieve(const std::string& path, const std::string& emptyMessage, Answer& answer);
// Prints the error of a failed fetch and the note that nothing was learnt, in
// yellow; a failure the line said already is said again only as a short line
// under a heading nothing follows yet (Headings).
void PrintFailure(const std::string& error);
// The line that says an answer came but could not be read.
inline const std::string UnreadableText = "The weather service sent an answer that could not be read.";
// The line that says an answer came but was too large to be read whole.
inline const std::string TooLargeText = "The weather service sent an answer too large to be read.";
// An answer of the address that a reader refused (a page, junk, a document
// of another kind or shape, records without what their lines show): takes it
// out of the response cache (Forget), so the next line asks again, and gives
// the words that say so, to be said once a line.
std::string Refused(const std::string& address, const std::string& words = UnreadableText);
// Reports a refused answer that could not be read as a failed fetch (Refused, then PrintFailure).
void PrintUnreadable(const std::string& address);
// Reports a refused answer too large to read as a failed fetch (Refused, then PrintFailure).
void PrintTooLarge(const std::string& address);
// "&name=value" with the value percent-encoded; "" for an empty value.
std::string Param(const std::string& name, const std::string& value);

// Fetches one address (cache first); a stale report is asked for once more at
// the alternate address. Never throws, except to cancel.
Answer Fetch(const std::string& address);
// Fetches one address without the freshness rule.
Answer FetchPlain(const std::string& address);
// Fetches the addresses at once, the engine under the two above; answers in
// the order of the addresses.
std::vector<Answer> FetchMany(const std::vector<std::string>& addresses);
// The detail of an error answer: "" or ": " and a text of at most 160 characters.
std::string ErrorDetail(const std::string& body);
// The most bytes kept of the answer to an address: the station list's limit for it, else a data answer's.
std::size_t AnswerLimit(const std::string& address);
// Takes every service out of the offline state (ResetLineState) and counts a
// new command line in CommandLine; called at the start of every command line.
void ResetConnectionState();
// Takes every service out of the offline state, forgets the failures said and
// ends the requests asked ahead (LetGo): a line cut short leaves the next one online.
// A helper that timed out stays silent for its minutes all the same.
void ResetLineState();
// Forgets the helpers that timed out: after a fault, and before each test.
void ForgetSilentHelpers();
// The host of the address rests: it is a helper host (Services::IsHelper)
// whose request timed out less than 5 minutes ago on the monotonic clock, so
// its addresses fail at once, in every line, typed or nested. Downloads that
// do not go through the fetch engine (the FAA's lists) ask it before they start.
bool Resting(const std::string& address);
// A request of the address timed out: the host of a helper rests from now on
// (any other host is left as it was). Said by the fetch engine and by the
// downloads that ask Resting.
void NoteTimedOut(const std::string& address);

// The words of a failed fetch, each naming the service of the address
// (Services::NameOf), for downloads of their own to say what a fetch would:
// the address was not tried (its host is offline or rests) or failed on the
// network ("There is no internet connection, or the FAA's site cannot be
// reached. Check your connection and try again.");
std::string NoConnection(const std::string& address);
// why the address is not asked: NoConnection's words while its host is
// offline in this line, else, for a helper host resting after a time-out,
// that it did not answer in time and is left alone for a few minutes;
std::string NotAsked(const std::string& address);
// a failure of the transport (a network failure names the transport's words
// after NoConnection's; a helper that kept it waiting until its time-out is
// said as resting, in NotAsked's words, from the line it timed out on);
std::string FailureText(const std::string& address, const WebError& failure);
// an answer outside 200 to 299 ("The FAA's site returned an error (HTTP 404)."),
// with the detail of its body;
std::string StatusError(const std::string& address, std::int64_t status, const std::string& body);
// an answer that came but could not be read.
std::string UnreadableFrom(const std::string& address);
// Starts the requests of the addresses that neither the cache nor the offline
// state answers, without waiting: each goes on through its retries while the
// line waits for anything else, and a later fetch of the address takes it
// over, so what a line needs of several helpers is waited for side by side.
void AskAhead(const std::vector<std::string>& addresses);
// Waits, with the busy notice and Ctrl+C alive, until the address asked ahead
// has answered or failed an attempt, or the seconds have passed; true when it
// has answered (or none is waiting), false while it waits or once it failed.
bool AnsweredWithin(const std::string& address, double seconds);
// Waits until one of the addresses asked ahead has ended, retries and all, and
// gives it; an address not asked ahead counts as ended. "" for no address.
std::string FirstEnded(const std::vector<std::string>& addresses);
// An attempt of the address asked ahead has failed, though retries may follow.
bool FailedAnAttempt(const std::string& address);
// Ends the address asked ahead, whose answer is no longer needed; an answer it
// brought that no fetch took leaves the response cache, as nobody read it.
void LetGo(const std::string& address);

// The product word of a data-API address ("" for none) and its cache lifetime in seconds.
std::string ProductOf(const std::string& address);
std::int64_t CacheSeconds(const std::string& address);
// The root element of every XML answer of the data API.
inline constexpr const char* ServiceDocument = "response";
// Stores a 2xx answer in the response cache when its product has a lifetime
// and it is no page nobody could read (TextAnswer::Unreadable, which the
// media type it named helps to tell), nor an XML answer other than the
// service's document (ServiceDocument); empties the cache first when it holds
// more than 300 entries or the body would take its bodies past 16 MiB.
void Remember(const std::string& address, const std::string& body, std::int64_t status,
              const std::string& contentType = "");
// Drops the response cache's entries of one request, the address and its
// alternate (AlternateURL, the same request in another form); every other
// entry stays.
void Forget(const std::string& address);
// Empties the response cache.
void ClearCache();
// The same data-service request with its parameters in reverse order; "" when there is none.
std::string AlternateURL(const std::string& address);
// Unix time of the newest report in the body (0 when none or not a report
// product); maximumAge receives the product's allowed age in seconds.
double NewestReportTime(const std::string& address, const std::string& body, double& maximumAge);

// The blocks of a multi-report raw product that mention any of the terms (all
// when there are none), each once, each followed by the separator; "" when none.
std::string FilterBlocks(const std::string& raw, const std::vector<std::string>& terms);
// Prints a raw product line by line, its heading lines in cyan.
void PrintRaw(const std::string& raw);

}  // namespace WebData
