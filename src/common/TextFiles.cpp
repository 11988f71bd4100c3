#include "common/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

#include "common/EndingCleanup.h"
#include "common/FileTurns.h"
#include "common/PackedBlocks.h"
#include "common/Strings.h"

namespace TextFiles {
namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int maximumLinkHops = 40;
// The random letters or digits that end a temporary file's name, as mkstemp makes them.
constexpr std::size_t randomLength = 6;

bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Hands each piece of a text to write, in order.
using Pieces = std::function<void(const std::function<void(std::string_view)>& write)>;

Pieces piecesOf(const std::string& text) {
    return [&text](const std::function<void(std::string_view)>& write) { write(text); };
}

Pieces piecesOf(const PackedBlocks& text) {
    return [&text](const std::function<void(std::string_view)>& write) { text.ForEachBlock(write); };
}

// One write of some of the bytes, as ::write returns.
using WriteSome = std::function<ssize_t(const char* bytes, std::size_t count)>;

WriteSome writingTo(int file) {
    return [file](const char* bytes, std::size_t count) { return ::write(file, bytes, count); };
}

bool writeAll(const WriteSome& write, std::string_view text, std::string& error) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t count = write(text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Writes the pieces one after another; none after the first that fails.
bool writeAll(const WriteSome& write, const Pieces& text, std::string& error) {
    bool written = true;
    text([&](std::string_view piece) { written = written && writeAll(write, piece, error); });
    return written;
}

// The file a path finally names: links of the user's own are followed, so that
// the text goes to the file a link points to and the link itself stays. A link
// someone else planted (in a shared folder) is replaced, never followed.
bool finalTarget(const std::string& path, std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    target = path;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || status.st_uid != ::getuid())
            return true;
        std::error_code failed;
        const fs::path next = fs::read_symlink(target, failed);
        if (failed) {
            error = failed.message();
            return false;
        }
        target = next.is_absolute() ? next.string() : (fs::path(target).parent_path() / next).string();
    }
    error = std::strerror(ELOOP);
    return false;
}

// A file that is there keeps its permissions (a private file stays private);
// a new one is an ordinary user file. mkstemp alone would make every file private.
mode_t modeFor(const std::string& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
    return 0644;
}

// Whether a save may put a new file in the target's place: a regular file or
// nothing there. A device, a pipe or a socket is never swapped for a file.
bool replaceable(const std::string& target) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) return true;
    // A link left at this point is someone else's; the rename replaces the link itself.
    return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
}

// At most reach bytes from the file's start.
bool readStart(const std::string& path, std::uintmax_t reach, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    const auto size = std::min(std::filesystem::file_size(path, error), reach);
    if (!file || error) return false;
    // Read straight into a text of the file's size: a growing copy would take
    // several times a large file in memory.
    text.assign(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return !file.bad();
}

// Reads from an open file until its end or count bytes; false when reading fails.
bool readUpTo(int file, std::size_t count, std::string& text) {
    char buffer[4096];
    while (text.size() < count) {
        const ssize_t read = ::read(file, buffer, std::min(sizeof buffer, count - text.size()));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        if (read == 0) return true;
        text.append(buffer, static_cast<std::size_t>(read));
    }
    return true;
}

// Cuts a text read one byte past the reach after its last line end within
// the reach, so no line is kept in part; a text within the reach stays whole.
void keepWholeLines(std::string& text, std::size_t reach) {
    if (text.size() <= reach) return;
    const std::size_t lastEnd = text.find_last_of('\n', reach - 1);
    text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
}

}  // namespace

SettingsRead ReadSettings(const std::string& path, std::string& text) {
    Stamp ignored;
    return ReadSettings(path, text, ignored);
}

SettingsRead ReadSettings(const std::string& path, std::string& text, Stamp& stamp) {
    text.clear();
    // Opened before it is looked at, so what is judged is what is read; a
    // pipe opened without waiting for a writer is then refused unread.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        if (errno != ENOENT) return SettingsRead::Unusable;
        stamp = Stamp{};
        return SettingsRead::Missing;
    }
    struct stat status {};
    const bool regular = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    const bool large = regular && static_cast<std::uintmax_t>(status.st_size) > SettingsLimit;
    // One byte more than is kept tells a file that grew past the limit, or ends past the reach.
    const bool read = regular && readUpTo(file, large ? SettingsReach + 1 : SettingsLimit + 1, text);
    ::close(file);
    if (!read) {
        text.clear();
        return SettingsRead::Unusable;
    }
    stamp = Stamp{status.st_dev, status.st_ino, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size};
    if (text.size() <= SettingsLimit && !large) return SettingsRead::Read;
    keepWholeLines(text, SettingsReach);
    return SettingsRead::Head;
}

std::string UnheldReason(SettingsRead found) {
    if (found == SettingsRead::Read || found == SettingsRead::Missing) return "";
    if (found == SettingsRead::Head)
        return "it is larger than the " + std::to_string(SettingsLimit) + " bytes read whole, and a save would lose the rest";
    return "it could not be read, and a save would lose what it holds";
}

bool ReadWhole(const std::string& path, std::string& text) {
    return readStart(path, std::numeric_limits<std::uintmax_t>::max(), text);
}

bool ReadHead(const std::string& path, std::size_t reach, std::string& text) {
    // One byte more tells a file that ends at the reach from one cut there.
    if (!readStart(path, reach + 1, text)) return false;
    keepWholeLines(text, reach);
    return true;
}

bool ReadRecord(const std::string& path, std::string& text) {
    text.clear();
    std::string whole;
    if (!ReadWhole(path, whole)) return false;
    // Nothing but white space records nothing.
    if (Strings::IsBlank(whole)) return true;
    // A name may begin or end with a blank: only the line end is no part of it.
    if (whole.ends_with('\n')) whole.pop_back();
    if (whole.ends_with('\r')) whole.pop_back();
    text = std::move(whole);
    static constexpr std::string_view noPathHolds("\0\r\n", 3);
    return text.find_first_of(noPathHolds) == std::string::npos;
}

bool IsWriteProtected(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // Asked as the effective user, the one a write would be made as.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

std::string WriteProtectedReason(const std::string& path) { return "'" + path + "' is write-protected"; }

std::filesystem::file_type TypeAt(const std::string& path, std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    const std::filesystem::file_type type = status.type();
    problem = error && type != std::filesystem::file_type::not_found ? error.message() : "";
    return problem.empty() ? type : std::filesystem::file_type::none;
}

std::string FolderRefusal(const std::string& folder) {
    std::filesystem::path nearest = folder.empty() ? "." : folder;
    struct stat status {};
    while (::stat(nearest.c_str(), &status) != 0 && errno == ENOENT && nearest.has_relative_path())
        nearest = nearest.parent_path().empty() ? "." : nearest.parent_path();
    std::string probe;
    const int file = MakeTemporary(nearest.string(), "probe", probe);
    if (file < 0) return std::strerror(errno);
    ::close(file);
    ::unlink(probe.c_str());
    return "";
}

namespace {

// The reasons of a refused save, said after the message has named the file.
constexpr const char* notRegular = "it is not a regular file";
constexpr const char* writeProtected = "it is write-protected";

// Writes the text beside the target and puts it in the target's place: over
// the file there, or only where none is (Placement::Taken when another save
// put one there meanwhile).
Placement writeBeside(const std::string& path, const Pieces& text, Placing placing, std::string& error) {
    std::string target;
    if (!finalTarget(path, target, error)) return Placement::Failed;
    if (!replaceable(target)) {
        error = notRegular;
        return Placement::Failed;
    }
    // Held until the new file is in its place. A link someone else planted is
    // replaced itself, so the file it leads to takes no turn.
    const FileTurns::Turn turn(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) folder = ".";
    RemoveLeftovers(folder, LeftoverAgeSeconds);
    std::string temporary;
    int file = MakeTemporary(folder, "save", temporary);
    if (file < 0) {
        error = std::strerror(errno);
        return Placement::Failed;
    }
    const EndingCleanup::Noted noted(temporary);
    if (!writeAll(writingTo(file), text, error)) {
        ::close(file);
        std::remove(temporary.c_str());
        return Placement::Failed;
    }
    const Placement placed = PlaceTemporary(file, temporary, target, modeFor(target), placing);
    if (placed == Placement::Placed) return placed;
    if (placed == Placement::Failed) error = std::strerror(errno);
    if (placed == Placement::WriteProtected) error = writeProtected;
    std::remove(temporary.c_str());
    return placed;
}

bool replaceWhole(const std::string& path, const Pieces& text, std::string& error) {
    return writeBeside(path, text, Placing::Over, error) == Placement::Placed;
}

bool appendTo(const std::string& path, const Pieces& text, std::string& error, Kept& kept) {
    kept = Kept::Nothing;
    std::string target;
    if (!finalTarget(path, target, error)) return false;
    if (IsWriteProtected(target)) {
        error = writeProtected;
        return false;
    }
    // A link someone else planted is not followed, and a pipe put in the
    // file's place is not waited on: both are refused below.
    FileTurns::Turn turn(target, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    const int file = turn.File();
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool refused = file >= 0 || errno == ELOOP || errno == ENXIO;
        error = refused ? notRegular : std::strerror(errno);
        return false;
    }
    // Its length once the turn is had is where the append begins. Cut back
    // should the append fail, throw or a signal end the program, and closed,
    // which ends the turn, in every case.
    EndingCleanup::Append append(turn.Release(), status.st_size);
    const WriteSome write = [&append](const char* bytes, std::size_t count) { return append.Write(bytes, count); };
    bool written = writeAll(write, text, error);
    // Synced as a replaced file is, so the added text is on the disk when the save is said.
    if (written && ::fsync(file) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (written) {
        append.Keep();
        return true;
    }
    // What went in part goes again, so the file ends where it ended, unless
    // another writer's text came after it: that text was perhaps said as saved.
    if (!append.CutBack()) kept = append.Followed() ? Kept::PartBeforeAnother : Kept::PartAtEnd;
    return false;
}

// A file of its own when none is at the path; should another save have made
// one meanwhile, the text goes at that one's end, so neither text is lost.
bool appendOrCreate(const std::string& path, const Pieces& text, std::string& error, Kept& kept) {
    kept = Kept::Nothing;
    std::string target;
    if (!finalTarget(path, target, error)) return false;
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0 || errno != ENOENT) return appendTo(path, text, error, kept);
    const Placement placed = writeBeside(path, text, Placing::WhereNone, error);
    if (placed != Placement::Taken) return placed == Placement::Placed;
    error.clear();
    return appendTo(path, text, error, kept);
}

}  // namespace

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    return replaceWhole(path, piecesOf(text), error);
}

bool ReplaceWhole(const std::string& path, const PackedBlocks& text, std::string& error) {
    return replaceWhole(path, piecesOf(text), error);
}

bool AppendTo(const std::string& path, const std::string& text, std::string& error, Kept& kept) {
    return appendTo(path, piecesOf(text), error, kept);
}

bool AppendTo(const std::string& path, const PackedBlocks& text, std::string& error, Kept& kept) {
    return appendTo(path, piecesOf(text), error, kept);
}

bool AppendOrCreate(const std::string& path, const PackedBlocks& text, std::string& error, Kept& kept) {
    return appendOrCreate(path, piecesOf(text), error, kept);
}

std::string NotSavedMessage(const std::string& failed, const std::string& path, const std::string& reason,
                            Kept kept) {
    const std::string failure = failed + " '" + path + "': " + reason + ". ";
    if (kept == Kept::PartAtEnd) return failure + "The part written stays at the file's end.";
    if (kept == Kept::PartBeforeAnother)
        return failure + "The part written stays in the file, before what another program added after it.";
    return failure + "Nothing was saved.";
}

Placement PlaceTemporary(int file, const std::string& temporary, const std::string& target, unsigned mode,
                         Placing placing) {
    // Synced before the rename: after a power cut the name must lead to the
    // old text or the new, never to a file whose blocks were not yet written.
    bool written = ::fchmod(file, static_cast<mode_t>(mode)) == 0 && ::fsync(file) == 0;
    int failure = written ? 0 : errno;
    if (::close(file) != 0 && written) {
        failure = errno;
        written = false;
    }
    if (!written) {
        errno = failure;
        return Placement::Failed;
    }
    // The last look before the rename: the file may have been protected while the text was made.
    if (IsWriteProtected(target)) return Placement::WriteProtected;
    if (placing == Placing::WhereNone) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return Placement::Placed;
        if (errno == EEXIST) return Placement::Taken;
        // A file system that cannot rename without replacing takes the plain rename.
        if (errno != EINVAL && errno != ENOSYS) return Placement::Failed;
    }
    return std::rename(temporary.c_str(), target.c_str()) == 0 ? Placement::Placed : Placement::Failed;
}

int MakeTemporary(const std::string& folder, const std::string& purpose, std::string& path) {
    // No folder is no place for the file: never the root folder.
    if (folder.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::string pattern = folder + "/" + TemporaryPrefix + purpose + "-XXXXXX";
    const int file = mkstemp(pattern.data());
    if (file >= 0) path = pattern;
    return file;
}

bool IsTemporaryName(const std::string& name, const std::string& purpose) {
    const std::string prefix = TemporaryPrefix;
    if (!name.starts_with(prefix) || name.size() < prefix.size() + randomLength + 2) return false;
    const std::size_t dash = name.size() - randomLength - 1;
    const std::string word = name.substr(prefix.size(), dash - prefix.size());
    if (name[dash] != '-' || !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), isLetterOrDigit))
        return false;
    if (!purpose.empty()) return word == purpose;
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

int RemoveLeftovers(const std::string& folder, double ageSeconds) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!IsTemporaryName(entry->path().filename().string())) continue;
        struct stat status {};
        // Another user's file of the same form was made by another user's run.
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid())
            continue;
        std::error_code timeError;
        const auto written = entry->last_write_time(timeError);
        if (timeError || std::chrono::duration<double>(now - written).count() < ageSeconds) continue;
        std::error_code removeError;
        if (fs::remove(entry->path(), removeError)) ++removed;
    }
    return removed;
}

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& purpose) {
    const int file = MakeTemporary(folder, purpose, path);
    if (file < 0) return;
    ::close(file);
    noted = EndingCleanup::Note(path);
}

TemporaryFile::~TemporaryFile() {
    EndingCleanup::Forget(noted);
    if (!kept && !path.empty()) std::remove(path.c_str());
}

}  // namespace TextFiles
