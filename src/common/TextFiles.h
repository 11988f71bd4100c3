#pragma once
// TextFiles: the program's own small files (preferences, pager settings, the
// error log, the station list), read whole and replaced whole; texts added at
// the end of a file of any size; the one message of a save that failed; and
// the one name form of the temporary files the program makes anywhere.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class PackedBlocks;

namespace TextFiles {

// The file's bytes as they are; false when it is no regular file or cannot be opened.
bool ReadWhole(const std::string& path, std::string& text);

// How much of the record of consent is read, and of a settings file larger
// than the program ever writes: far more than it ever writes in one. A file
// grown beyond it, by mistake or on purpose, must not take the memory or the
// time of every start.
inline constexpr std::size_t SettingsReach = 64 * 1024;
// What reading a settings file found: all of it, nothing there, only its
// head (it is larger than SettingsLimit), or nothing usable.
enum class SettingsRead { Read, Missing, Head, Unusable };
// The largest settings file (the preferences, the pager's) read whole: the
// program writes a few hundred bytes in one.
inline constexpr std::uintmax_t SettingsLimit = 4 * 1024 * 1024;
// Reads a settings file whole; a larger one gives its first lines within
// SettingsReach as ReadHead does, and no regular file or one that cannot be
// read gives Unusable and no text. Only a file read whole may be rewritten
// from what was read. A pipe is never waited on.
SettingsRead ReadSettings(const std::string& path, std::string& text);
// Which save of a file was read: ReplaceWhole puts a new file in the old
// one's place, so another save gives another stamp even when its text is the
// same; a change of the file's permissions does not. All zero for no file.
struct Stamp {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t modifiedSeconds = 0;
    std::intmax_t modifiedNanoseconds = 0;
    std::intmax_t size = 0;
    bool operator==(const Stamp&) const = default;
};
// The same, with the stamp of the file read (untouched when it is Unusable).
SettingsRead ReadSettings(const std::string& path, std::string& text, Stamp& stamp);
// Why a settings file whose reading found this may not be replaced: only its
// head was read, or nothing usable. "" when it may (it was read whole or missing).
std::string UnheldReason(SettingsRead found);
// The file's first lines within the reach: a longer file is cut after its
// last line end within it, so no line is read in part. False as ReadWhole.
bool ReadHead(const std::string& path, std::size_t reach, std::string& text);
// A record the program keeps of one path or address (the last chart, the
// last export): its text as saved, blanks and all, without a line end at its
// end (a record written by hand); "" for white space alone, which records
// nothing. False when it cannot be read, and when it holds no path: a NUL or
// a line end inside it, which no path or address the program writes holds
// (binary junk, a file of another program's in its place).
bool ReadRecord(const std::string& path, std::string& text);

// Writes the text to a new file beside the target, syncs it and renames it
// over the target, so a crash, a power cut or a failed write leaves the old
// file whole; a signal that ends the program meanwhile removes the new file.
// The file keeps its permissions (a new one gets 0644); a link of the user's
// own is followed, so the link stays and the file it points to gets the text.
// Temporary files that killed saves left in the folder go first. A target
// that is there and no regular file (a device, a pipe, a socket) is never
// replaced, nor one that is write-protected when the text is ready to take
// its place. Saves of the file by other runs of the program take turns with
// it: it holds the turn of the file at the name (FileTurns) from before its
// write until after its rename, so no append writes into a file being
// replaced. False with the reason in error when any step fails, worded to
// follow the file's name ("it is write-protected", "No space left on device").
bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error);
// The same for a text of megabytes, written a block at a time.
bool ReplaceWhole(const std::string& path, const PackedBlocks& text, std::string& error);

// What a save that failed left of its text in the file: nothing, or the part
// of an append written so far, which could not be cut back: at the file's
// end, or before what a program that takes no turns added after it.
enum class Kept { Nothing, PartAtEnd, PartBeforeAnother };

// Adds the text at the end of a file that is there, without reading what it
// holds, so a file of any size costs only the text added. Saves of the file
// by other runs of the program take turns with it (FileTurns): theirs go
// whole before or after it, never inside it. What the file held stays byte
// for byte: a write that fails part way (a full disk), or that a signal ends,
// is cut back to the old end, unless another writer's text came after it,
// which is never removed. A file that is no regular one or is write-protected
// is refused as ReplaceWhole refuses it. False with the reason in error and
// what stays of the text in kept.
bool AppendTo(const std::string& path, const std::string& text, std::string& error, Kept& kept);
// The same for a text of megabytes, written a block at a time.
bool AppendTo(const std::string& path, const PackedBlocks& text, std::string& error, Kept& kept);

// Adds the text at the end of the file (AppendTo), or, when there is none,
// makes it as ReplaceWhole does; a file that another save put at the name
// while this text was written is never replaced: the text goes at its end.
bool AppendOrCreate(const std::string& path, const PackedBlocks& text, std::string& error, Kept& kept);

// The message of a save that failed, in one form wherever the program saves:
// what failed, the file, the system's reason and that nothing was saved
// ("Could not write the file 'PATH': No space left on device. Nothing was saved."),
// or, when part of the text stays, where it stays.
std::string NotSavedMessage(const std::string& failed, const std::string& path, const std::string& reason,
                            Kept kept = Kept::Nothing);

// A save that failed: the file and the reason, for a message that names both.
struct SaveRefusal {
    std::string file;
    std::string reason;
};

// What became of a finished temporary file handed to PlaceTemporary; Taken
// when a file was at the target that it was not to replace.
enum class Placement { Placed, WriteProtected, Failed, Taken };
// Whether a finished file goes over the file at the target or only where none is.
enum class Placing { Over, WhereNone };
// Puts a finished temporary file in the target's place: gives it the mode,
// syncs it to the disk, closes the descriptor and renames it over the target
// (or, WhereNone, only into a place no file holds), unless the target was
// write-protected meanwhile. The descriptor is closed in every case; a
// temporary that was not placed is the caller's to remove.
// Failed leaves the system's reason in errno.
Placement PlaceTemporary(int file, const std::string& temporary, const std::string& target, unsigned mode,
                         Placing placing = Placing::Over);

// Whether a file is at the path that its owner protected from being written:
// the system refuses this user to write it (its mode, an access list, a
// read-only disk), or its mode lets no one write it. The second holds the
// administrator too, whom the system lets write anything: a rename over the
// file, which needs only its folder, would otherwise replace what the shell's
// ">" refuses the user. A link is judged by the file it leads to; a path
// with nothing there is not protected.
bool IsWriteProtected(const std::string& path);
// The reason a save refuses such a file: "'PATH' is write-protected".
std::string WriteProtectedReason(const std::string& path);

// What is at the path, a link followed: file_type::not_found for nothing (a
// missing name, or a file where a folder should be); file_type::none when the
// system cannot tell (a folder on the way the user may not search, a loop of
// links, a name too long), with its reason in problem ("" otherwise), for what
// may well be there is never to be said missing.
std::filesystem::file_type TypeAt(const std::string& path, std::string& problem);

// Why the folder takes no new file, in the system's words ("Permission
// denied"); a missing folder is judged by the nearest one above it that is
// there, in which it would have to be made. "" when it takes one.
std::string FolderRefusal(const std::string& folder);

// The one name form of every temporary file the program makes: ".quillwing-",
// a word saying what it is for, "-" and six random letters or digits. No one
// names a file of their own so, and the start-up sweep removes this form only.
inline constexpr const char* TemporaryPrefix = ".quillwing-";
// How old a temporary file must be before a sweep takes it for a killed run's:
// an hour old, it belongs to no running save, download or export.
inline constexpr double LeftoverAgeSeconds = 3600;

// Makes a new, empty file of that form in the folder (never one that is
// there already), mode 0600; its open descriptor with its path in path, or
// -1 with errno set (also for the folder "").
int MakeTemporary(const std::string& folder, const std::string& purpose, std::string& path);

// Whether the name is of the program's temporary form, and for that purpose when one is given.
bool IsTemporaryName(const std::string& name, const std::string& purpose = "");

// Removes from the folder the program's temporary files that a killed run
// left, once older than the age in seconds; the number removed. Only plain
// files of the user's own in the temporary form go: never a link, a folder or
// a name someone chose.
int RemoveLeftovers(const std::string& folder, double ageSeconds);

// A temporary file of the program's form that lives as long as this object:
// removed at the end of the scope unless kept, and by a signal that ends the
// program while the object lives.
class TemporaryFile {
public:
    // Makes the file; Path() is "" when it cannot be made.
    TemporaryFile(const std::string& folder, const std::string& purpose);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path; }
    // Hands the file over to the caller, who removes it later.
    void Keep() noexcept { kept = true; }

private:
    std::string path;
    bool kept = false;
    // Its place among the files a signal's end removes.
    int noted = -1;
};

}  // namespace TextFiles
