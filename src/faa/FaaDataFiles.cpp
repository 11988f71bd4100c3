// The list archives of the FAA 28-day files, their per-cycle cache, the CSV
// field rule and the airport contacts drawn from two of the lists.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "faa/ChartAttachments.h"
#include "faa/ChartDownload.h"
#include "faa/FaaData.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "platform/ArchiveLibrary.h"
#include "platform/Folders.h"

namespace FaaData {

namespace {

namespace fs = std::filesystem;

// The most a member may inflate to: far above the largest real list member
// (the frequency list is about 8 MB), far below what would exhaust memory.
constexpr std::size_t memberLimit = std::size_t{64} << 20;
constexpr std::size_t readPiece = 1048576;
// Bytes of a list gone through between two looks for Ctrl+C.
constexpr std::size_t cancelPiece = 1048576;
// Fewer bytes than this are no list archive of the FAA's.
constexpr std::int64_t smallestArchive = 1000;
// A member shorter than this is no list.
constexpr std::size_t smallestMember = 100;

// What the busy notice says while a list archive downloads.
const char* const downloadNotice = "Downloading the FAA's data files";
// Why a list is not had, beside the words of a failed fetch (WebData) and of a
// missing temporary folder (ChartAttachments).
const char* const noDataFolder = "No folder for the program's files is available.";
const char* const keptUnreadable = "The copy kept on this computer could not be read.";
const char* const keptEmpty = "The copy kept on this computer is empty.";

const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CycleDate {
    int year = 0, month = 0, day = 0;
};

CycleDate localDate(double unixTime) {
    const auto seconds = static_cast<std::time_t>(std::floor(unixTime));
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string stampOf(const CycleDate& date) {
    char text[40];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

std::string remoteAddress(const std::string& list, const CycleDate& date) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d_%s_%04d_", date.day, monthNames[date.month - 1], date.year);
    return std::string(Services::Nfdc) + "/webContent/28DaySub/extra/" + name + list + "_CSV.zip";
}

std::string cachePrefix(const std::string& list, const std::string& member) {
    std::string stem = member;
    if (Strings::EndsWithNoCase(stem, ".csv")) stem.resize(stem.size() - 4);
    return "faa_" + Strings::ToLower(list) + "_" + Strings::ToLower(stem) + "_";
}

std::string cacheNameOf(const std::string& prefix, const CycleDate& date) { return prefix + stampOf(date) + ".csv"; }

void removeOlderCaches(const std::string& folder, const std::string& prefix, const std::string& cacheName,
                       const std::string& list) {
    std::error_code failed;
    for (const auto& item : fs::directory_iterator(folder, failed)) {
        const std::string name = item.path().filename().string();
        const bool olderCycle = Strings::StartsWithNoCase(name, prefix) && !Strings::EqualsNoCase(name, cacheName);
        const bool legacyFrequencies =
            Strings::EqualsNoCase(list, "FRQ") && Strings::StartsWithNoCase(name, "faa_frequencies_");
        if (olderCycle || legacyFrequencies) {
            std::error_code ignored;
            fs::remove_all(item.path(), ignored);
        }
    }
}

// The whole data of the current entry; "" when a read fails (a cut or spoilt
// archive) or the data would grow past memberLimit (an archive made to
// inflate without end), so that no part of a member is ever taken for all of it.
std::string memberText(archive* handle) {
    // Room for the most a member may hold, whatever size its header claims:
    // the text never moves while it grows, and only what is written takes
    // memory. It is not shrunk at the end either, which would copy it whole.
    std::string text;
    text.reserve(memberLimit);
    std::string piece(readPiece, '\0');
    for (;;) {
        const la_ssize_t got = ArchiveLibrary::Get().read_data(handle, piece.data(), piece.size());
        if (got == 0) return text;
        if (got < 0 || text.size() + static_cast<std::size_t>(got) > memberLimit) return "";
        text.append(piece.data(), static_cast<std::size_t>(got));
    }
}

// The first CR or LF of the text from the start on (its size when none),
// looked for a piece at a time: Ctrl+C is looked for after every cancelPiece
// bytes gone through since checked, within a line of any length too.
std::size_t lineEnd(std::string_view text, std::size_t start, std::size_t& checked) {
    for (std::size_t from = start;;) {
        const std::size_t until = std::min(text.size(), std::max(from, checked + cancelPiece));
        const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from),
                                        text.begin() + static_cast<std::ptrdiff_t>(until),
                                        [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t end = static_cast<std::size_t>(found - text.begin());
        if (end < until || until == text.size()) return end;
        checked = from = until;
        Cancel::Check();
    }
}

struct ArchiveReader {
    archive* handle = ArchiveLibrary::Get().read_new();
    ~ArchiveReader() { ArchiveLibrary::Get().read_free(handle); }
};

// Downloads a list's archive into the file under the busy notice; false with
// the cause in the words of a failed fetch. The FAA's data host is a helper:
// while it rests after a time-out nothing is asked of it, and a time-out of
// its own starts its rest, so the lists of a line are never waited for one
// after another behind a host that does not answer. Ctrl+C passes on.
bool downloadArchive(const std::string& address, const std::string& file, std::string& cause) {
    if (WebData::Resting(address)) {
        cause = WebData::NotAsked(address);
        return false;
    }
    ChartDownload::Request request;
    request.Address = address;
    request.Destination = file;
    request.Marker = "PK";
    request.MinimumBytes = smallestArchive;
    request.LimitMicros = ChartDownload::LongestMicros;
    request.StallSeconds = StallSeconds;
    request.Notice = downloadNotice;
    ChartDownload::Outcome outcome;
    try {
        outcome = ChartDownload::Receive(request);
    } catch (const CancelledException& cancelled) {
        Cancel::Rethrow(cancelled);
    } catch (const std::exception& fault) {
        cause = ChartDownload::FaultText(fault);
        return false;
    }
    switch (outcome.Kind) {
        case ChartDownload::Result::Saved: return true;
        case ChartDownload::Result::TimedOut: cause = ChartDownload::TookTooLong; break;
        case ChartDownload::Result::Failed:
            if (outcome.Failure.TimedOut) WebData::NoteTimedOut(address);
            cause = WebData::FailureText(address, outcome.Failure);
            break;
        // The answer's body went to the file, which is gone: the status alone is said.
        case ChartDownload::Result::BadStatus: cause = WebData::StatusError(address, outcome.Status, ""); break;
        case ChartDownload::Result::NotTheFile: cause = WebData::UnreadableFrom(address); break;
        case ChartDownload::Result::WriteProtected: cause = TextFiles::WriteProtectedReason(file) + "."; break;
    }
    return false;
}

// Where a list's member is kept: the product folder and its cache files' prefix.
struct ListPlace {
    std::string list, member, folder, prefix;
};

// The member of the cycle that many steps back, from its kept copy or
// downloaded; "" with the cause when it could not be had, and olderMayServe
// set when a download failed, so that the cycle before may still serve.
std::string cycleText(const ListPlace& place, std::int64_t offset, std::string& cause, bool& olderMayServe) {
    const CycleDate date = localDate(CycleStart(offset));
    const std::string cacheName = cacheNameOf(place.prefix, date);
    const std::string cache = Folders::Join(place.folder, cacheName);
    if (fs::exists(cache)) {
        std::string text;
        if (!TextFiles::ReadWhole(cache, text)) {
            cause = keptUnreadable;
            return "";
        }
        if (text.empty()) cause = keptEmpty;
        return text;
    }
    // The archive is only ours while it is read: a folder of the user's
    // own under the temporary folder keeps other users from swapping it.
    const TextFiles::TemporaryFile zip(Folders::PrivateTemporary(), "faa");
    if (zip.Path().empty()) {
        cause = ChartAttachments::NoTemporaryFolder;
        return "";
    }
    olderMayServe = true;
    const std::string address = remoteAddress(place.list, date);
    if (!downloadArchive(address, zip.Path(), cause)) return "";
    std::string text = TextFromZip(zip.Path(), place.member);
    if (text.size() < smallestMember) {
        cause = WebData::UnreadableFrom(address);
        return "";
    }
    // Written beside the cache and renamed into place, so a cut-off write
    // never leaves a short file that would serve the whole cycle. A cache
    // that cannot be written (a full disk) costs only the next download: the
    // list fetched whole is used all the same.
    std::string error;
    if (TextFiles::ReplaceWhole(cache, text, error))
        removeOlderCaches(place.folder, place.prefix, cacheName, place.list);
    return text;
}

}  // namespace

std::string ListText(const std::string& list, const std::string& member) {
    std::string ignored;
    return ListText(list, member, ignored);
}

std::string ListText(const std::string& list, const std::string& member, std::string& cause) {
    cause.clear();
    try {
        if (Folders::ApplicationData().empty()) {
            cause = noDataFolder;
            return "";
        }
        const ListPlace place{list, member, Folders::QuillwingFolder(), cachePrefix(list, member)};
        for (std::int64_t offset = 0; offset <= 1; ++offset) {
            std::string cycleCause;
            bool olderMayServe = false;
            std::string text = cycleText(place, offset, cycleCause, olderMayServe);
            if (!text.empty()) {
                cause.clear();
                return text;
            }
            // The cycle before only stands in: when it fails too, what is
            // said is why the cycle in force could not be had.
            if (cause.empty()) cause = cycleCause;
            if (!olderMayServe) return "";
        }
    } catch (const CancelledException& cancelled) {
        // The download looks for Ctrl+C (and for a quit paging): a stop is no missing list.
        Cancel::Rethrow(cancelled);
    } catch (const std::exception& fault) {
        if (cause.empty()) cause = ChartDownload::FaultText(fault);
    }
    return "";
}

bool Downloads(const std::string& list, const std::string& member) {
    if (Folders::ApplicationData().empty()) return false;
    const CycleDate date = localDate(CycleStart(0));
    const std::string cache = Folders::Join(Folders::QuillwingFolder(), cacheNameOf(cachePrefix(list, member), date));
    return !fs::exists(cache) && !WebData::Resting(remoteAddress(list, date));
}

std::string TextFromZip(const std::string& archivePath, const std::string& member) {
    try {
        ArchiveReader reader;
        ArchiveLibrary::Get().read_support_filter_all(reader.handle);
        ArchiveLibrary::Get().read_support_format_all(reader.handle);
        if (ArchiveLibrary::Get().read_open_filename(reader.handle, archivePath.c_str(), 10240) != ARCHIVE_OK) return "";
        archive_entry* entry = nullptr;
        while (ArchiveLibrary::Get().read_next_header(reader.handle, &entry) == ARCHIVE_OK) {
            const char* path = ArchiveLibrary::Get().entry_pathname(entry);
            if (path == nullptr || !Strings::EndsWithNoCase(path, member)) continue;
            return memberText(reader.handle);
        }
    } catch (const std::exception&) {
    }
    return "";
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string current;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.push_back(std::exchange(current, std::string()));
        else
            current += c;
    }
    fields.push_back(current);
    return fields;
}

void EachLine(std::string_view text, const std::function<void(std::string_view)>& each) {
    std::size_t start = 0;
    std::size_t checked = 0;
    for (;;) {
        const std::size_t end = lineEnd(text, start, checked);
        if (end - start <= RecordLimit) each(text.substr(start, end - start));
        if (end == text.size()) return;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

std::string Titled(const std::string& text) {
    std::string lower = Strings::ToLower(text);
    if (!lower.empty()) lower[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0])));
    return lower;
}

namespace {

// The lists of the contacts and of the weather stations' phones.
struct ListName {
    const char* list;
    const char* member;
};
constexpr ListName contactList{"APT", "APT_CON.csv"};
constexpr ListName stationList{"AWOS", "AWOS.csv"};

// The lines of a list's member that name the identifier in quotes; only
// those are split into fields, and the others are only looked at where they
// stand. The member is let go on return: one list in memory at a time, as
// each may be tens of megabytes. False, with the cause, when the list could not be had.
template <typename Each>
bool quotedLines(const ListName& name, const std::string& key, std::string& cause, Each each) {
    const std::string text = ListText(name.list, name.member, cause);
    EachLine(text, [&](std::string_view line) {
        if (Strings::ContainsNoCase(line, key)) each(Fields(std::string(line)));
    });
    return !text.empty();
}

}  // namespace

bool ContactsDownload() {
    return Downloads(contactList.list, contactList.member) || Downloads(stationList.list, stationList.member);
}

std::vector<std::string> Contacts(const std::string& identifier, std::string& error) {
    std::vector<std::string> rows;
    const std::string id = Strings::ToUpper(Strings::Trim(identifier));
    if (id.empty()) return rows;
    const std::string key = "\"" + id + "\"";
    std::string aptCause, awosCause;
    const bool contactsHad = quotedLines(contactList, key, aptCause, [&](const std::vector<std::string>& f) {
        if (f.size() < 16 || Strings::ToUpper(f[4]) != id) return;
        const std::string title = Strings::Trim(f[7]);
        const std::string name = Strings::Trim(f[8]);
        const std::string phone = Strings::Trim(f[15]);
        if (title.empty() || (name.empty() && phone.empty())) return;
        std::string value = name;
        if (!phone.empty()) value += (name.empty() ? "" : "   ") + phone;
        rows.push_back(Titled(title) + "|" + value);
    });
    const bool stationsHad = quotedLines(stationList, key, awosCause, [&](const std::vector<std::string>& f) {
        if (f.size() < 22 || Strings::ToUpper(f[1]) != id) return;
        const std::string first = Strings::Trim(f[20]);
        const std::string second = Strings::Trim(f[21]);
        if (first.empty() && second.empty()) return;
        std::string numbers = first;
        if (!second.empty()) numbers += (first.empty() ? "" : ", ") + second;
        rows.push_back("Weather phone|" + Strings::Trim(f[2]) + " " + numbers);
    });
    // One cause is said: the first list's when both failed.
    if (!contactsHad || !stationsHad)
        error = "The FAA contact data could not be retrieved. " + (contactsHad ? awosCause : aptCause);
    return rows;
}

}  // namespace FaaData
