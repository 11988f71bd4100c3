#include "faa/ChartDownload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/EndingCleanup.h"
#include "common/Errors.h"
#include "common/TextFiles.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "net/WebRequest.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Terminal.h"

namespace ChartDownload {
namespace {

constexpr std::int64_t dotIntervalMicros = 5000000;
// How far from the end a PDF's end marker may stand (trailing blanks, a last comment).
constexpr std::size_t endReach = 1024;

std::string exceptionTypeName(const std::exception& fault) {
    if (const auto* own = dynamic_cast<const RuntimeException*>(&fault)) return own->ClassName();
    return "Exception";
}

// The class of the failures of the file system here, whose messages say in
// full which file could not be saved and why.
const char* const fileFailure = "OSError";

[[noreturn]] void failToSave(const std::string& destination) {
    throw RuntimeException(fileFailure,
                           TextFiles::NotSavedMessage("Could not save the file", destination, std::strerror(errno)));
}

// The partial file: made with O_EXCL under a random name of the program's
// temporary form, so a name planted beforehand (a link to elsewhere) can never
// be opened in its place; removed unless it was put in place.
class PartialFile {
public:
    explicit PartialFile(const std::string& destination) {
        const std::filesystem::path target(destination);
        const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
        descriptor = TextFiles::MakeTemporary(folder, "download", path);
        if (descriptor < 0) failToSave(destination);
        Cancel::WillCreate(path);
        noted = EndingCleanup::Note(path);
    }
    ~PartialFile() {
        if (descriptor >= 0) close(descriptor);
        if (!placed) unlink(path.c_str());
        EndingCleanup::Forget(noted);
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Appends a piece; false (with the reason kept) when the disk refuses it.
    bool Append(const char* data, std::size_t size) {
        if (firstBytes.size() < 8) firstBytes.append(data, std::min<std::size_t>(size, 8 - firstBytes.size()));
        keepTail(data, size);
        while (size > 0) {
            const ssize_t written = write(descriptor, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                writeError = errno == 0 ? EIO : errno;
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
            bytes += written;
        }
        return true;
    }

    // Makes the file whole on disk, then puts it in place of the destination
    // in one step; false when the destination was write-protected meanwhile.
    bool PlaceAs(const std::string& destination) {
        Cancel::WillCreate(destination);
        const TextFiles::Placement placement = TextFiles::PlaceTemporary(descriptor, path, destination, 0644);
        descriptor = -1;
        if (placement == TextFiles::Placement::Failed) failToSave(destination);
        placed = placement == TextFiles::Placement::Placed;
        return placed;
    }

    std::int64_t bytes = 0;
    std::string firstBytes;
    // The last bytes received, at most endReach of them.
    std::string lastBytes;
    int writeError = 0;

private:
    void keepTail(const char* data, std::size_t size) {
        if (size >= endReach) {
            lastBytes.assign(data + size - endReach, endReach);
            return;
        }
        lastBytes.append(data, size);
        if (lastBytes.size() > endReach) lastBytes.erase(0, lastBytes.size() - endReach);
    }

    std::string path;
    int descriptor = -1;
    bool placed = false;
    // Its place among the files a signal's end removes (a sectional's is about 170 MB).
    int noted = -1;
};

void writeStraight(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

Outcome Receive(const Request& request) {
    Outcome outcome;
    // Nothing is fetched for a file that may not be replaced.
    if (TextFiles::IsWriteProtected(request.Destination)) {
        outcome.Kind = Result::WriteProtected;
        return outcome;
    }
    PartialFile partial(request.Destination);
    WebRequest web;
    web.URL = request.Address;
    web.MaximumBytes = request.MaximumBytes;
    web.StallSeconds = request.StallSeconds;
    web.BodySink = [&partial](const char* data, std::size_t size) { return partial.Append(data, size); };
    web.Begin(false);

    const std::int64_t start = Clock::MonotonicMicros();
    std::int64_t lastDot = start;
    // The dots only reassure someone watching the screen: in a file or a pipe
    // they would stand between the lines of the output.
    const bool showDots = request.ShowDots && Terminal::StdoutIsTerminal();
    bool dotted = false;
    std::optional<Busy::Awaiting> notice;
    if (!request.Notice.empty()) notice.emplace(request.Notice);
    try {
        while (!web.Done && Clock::MonotonicMicros() - start < request.LimitMicros) {
            EventPump::DoEvents(request.SliceMilliseconds);
            if (notice)
                Busy::Tick();
            else
                Cancel::Check();
            if (showDots && Clock::MonotonicMicros() - lastDot > dotIntervalMicros) {
                writeStraight(".");
                dotted = true;
                lastDot = Clock::MonotonicMicros();
            }
        }
    } catch (const CancelledException& cancelled) {
        if (dotted) writeStraight("\n");
        web.Abort();
        Cancel::Rethrow(cancelled);
    }
    if (dotted) writeStraight("\n");

    if (!web.Done) {
        web.Abort();
        outcome.Kind = Result::TimedOut;
        return outcome;
    }
    if (partial.writeError != 0) {
        errno = partial.writeError;
        failToSave(request.Destination);
    }
    if (web.Failure) {
        outcome.Kind = Result::Failed;
        outcome.Failure = *web.Failure;
        return outcome;
    }
    outcome.Status = web.Status;
    if (web.Status != 200) {
        outcome.Kind = Result::BadStatus;
        return outcome;
    }
    const bool ended = request.EndMarker.empty() || partial.lastBytes.find(request.EndMarker) != std::string::npos;
    if (partial.bytes < request.MinimumBytes || !partial.firstBytes.starts_with(request.Marker) || !ended) {
        outcome.Kind = Result::NotTheFile;
        return outcome;
    }
    Cancel::Check();
    outcome.Kind = partial.PlaceAs(request.Destination) ? Result::Saved : Result::WriteProtected;
    return outcome;
}

bool Save(const Request& request, const FailureTexts& texts, std::string& error) {
    error.clear();
    try {
        const Outcome outcome = Receive(request);
        switch (outcome.Kind) {
            case Result::Saved: return true;
            case Result::TimedOut: error = texts.TimedOut; break;
            case Result::Failed: error = outcome.Failure.Message; break;
            case Result::BadStatus:
                error = "The FAA server answered with status " + std::to_string(outcome.Status) + ".";
                break;
            case Result::NotTheFile: error = texts.NotTheFile; break;
            case Result::WriteProtected: error = TextFiles::WriteProtectedReason(request.Destination) + "."; break;
        }
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        error = FaultText(fault);
    }
    return false;
}

std::string FaultText(const std::exception& fault) {
    const std::string kind = exceptionTypeName(fault);
    return kind == fileFailure ? fault.what() : "The download failed (" + kind + "): " + fault.what();
}

}  // namespace ChartDownload
