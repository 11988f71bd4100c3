#pragma once
// ChartDownload: receives one large chart file (an FAA chart PDF, a sectional
// PDF or zip) straight into a private temporary file beside its destination,
// never holding it whole in memory, and renames it into place only when the
// answer is complete and is the file that was asked for. A failed, short or
// cancelled download leaves no file and never touches an earlier one, nor
// does any download touch a write-protected one.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "net/TransferBody.h"
#include "net/WebRequest.h"

namespace ChartDownload {

// The longest a download of the FAA's files may take, and what is said of one that took longer.
inline constexpr std::int64_t LongestMicros = 1800000000;
inline constexpr const char* TookTooLong = "The download did not finish in 30 minutes.";

// What a whole PDF holds near its end, and so what a PDF download must end with.
inline constexpr const char* PdfEnd = "%%EOF";

// What to fetch, where it goes and what makes it acceptable.
struct Request {
    std::string Address;
    std::string Destination;
    // The first bytes the file must begin with ("%PDF", "PK").
    std::string Marker;
    // What the file's last kilobyte must hold ("%%EOF" for a PDF), so that an
    // answer cut short without a length is never taken for the whole file; "" for no test.
    std::string EndMarker;
    // Fewer bytes than this is not the file.
    std::int64_t MinimumBytes = 0;
    // The whole download's limit; the transport separately gives up after
    // StallSeconds without data.
    std::int64_t LimitMicros = 0;
    long StallSeconds = WebRequest::TimeoutSeconds;
    // The most bytes the file may have; a longer answer fails (a sectional zip is about 100 MB).
    std::size_t MaximumBytes = TransferBody::ChartFileLimit;
    // How long each turn of the waiting loop runs the network.
    int SliceMilliseconds = 50;
    // Writes a dot to standard output every 5 s of waiting while it is a
    // terminal, and ends the line when it wrote dots.
    bool ShowDots = false;
    // What the busy notice names while the download waits ("" for no notice:
    // only Ctrl+C is looked for), through a Busy::Awaiting scope, so that the
    // notice shows during a long download even after the line's first one.
    std::string Notice;
};

// WriteProtected: the destination is a file the user protected from writing
// (looked at before the request and again before the rename), left as it was.
enum class Result { Saved, TimedOut, Failed, BadStatus, NotTheFile, WriteProtected };

struct Outcome {
    Result Kind = Result::Failed;
    std::int64_t Status = 0;
    // The transport's failure for Failed: its kind, its message and whether
    // it was a time-out (nothing came within the stall limit).
    WebError Failure;
};

// Downloads and places the file. Raises CancelledException on Ctrl+C (after
// aborting the request and removing the partial file) and RuntimeException
// when the temporary file cannot be made, written or renamed.
Outcome Receive(const Request& request);

// What a caller says when the file did not come: after the time limit, and
// when the answer was not the file asked for.
struct FailureTexts {
    std::string TimedOut;
    std::string NotTheFile;
};

// Receive as a chart command reports it: true when the file was placed; else
// false and the one sentence to show (a text of the caller's, the server's
// status, the transport's failure, or why the file could not be made). Ctrl+C
// still raises CancelledException.
bool Save(const Request& request, const FailureTexts& texts, std::string& error);

// The one sentence for a fault that Receive raised: the message of a file
// that could not be made, written or renamed, else the fault's kind and message.
std::string FaultText(const std::exception& fault);

}  // namespace ChartDownload
