#include "faa/ChartAttachments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "faa/DiagramLookup.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace ChartAttachments {
namespace {

// What the chart files' temporary names say they are for.
const std::string filePurpose = "attachment";

// The chart type codes a reference of that kind can lead to.
std::vector<std::string> codesFor(const std::string& kind) {
    if (kind == "DEPARTURE") return {"DP", "ODP"};
    if (kind == "ARRIVAL") return {"STAR"};
    return {"IAP"};
}

bool isQueued(const std::string& title) {
    for (const std::string& queued : queue.attachmentTitles)
        if (Strings::EqualsNoCase(queued, title)) return true;
    return false;
}

// The download put the file in place with a rename, which replaces a link
// rather than following it; what is queued must be a plain file all the same.
bool isPlainFile(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// One reference: queues the charts of the list that it names; true when an item matched.
bool followOne(const std::string& name, const std::string& kind, const std::string& referrer) {
    const std::vector<std::string> accepted = codesFor(kind);
    const std::string want = NormalizedName(name);
    const std::vector<std::string> items = queue.catalogItems;
    std::vector<std::string> added;
    bool matched = false;
    for (const std::string& item : items) {
        const std::vector<std::string> fields = Strings::Split(item, '|');
        if (fields.size() < 3) continue;
        const std::string& code = fields[0];
        const std::string& chartName = fields[1];
        bool codeAccepted = false;
        for (const std::string& accept : accepted) codeAccepted = codeAccepted || Strings::EqualsNoCase(code, accept);
        if (!codeAccepted || !NormalizedName(chartName).starts_with(want)) continue;
        matched = true;
        if (isQueued(chartName)) continue;
        std::string error;
        if (AddAttachment(chartName, fields[2], error, "Referenced by " + referrer, ""))
            added.push_back(chartName);
        else
            ShellFormat::Warn(chartName + " (referred to by " + referrer + ") was not added: " + error);
    }
    if (!added.empty())
        ConsoleOut::WriteLine(referrer + " says 'Use " + name + " " + kind + "': added " + Strings::Join(added, ", ") +
                              ".");
    return matched;
}

}  // namespace

std::string AttachmentFolder() { return Folders::PrivateTemporary(); }

bool AddAttachment(const std::string& title, const std::string& url, std::string& error, const std::string& group,
                   const std::string& onlyFor) {
    try {
        TextFiles::TemporaryFile chart(AttachmentFolder(), filePurpose);
        if (chart.Path().empty()) {
            error = "No temporary folder is available.";
            return false;
        }
        const std::string& path = chart.Path();
        if (!DiagramLookup::SaveTo(url, path, error)) return false;
        if (!isPlainFile(path)) {
            error = "The downloaded chart is not a plain file.";
            return false;
        }
        // Copied and made room for first, so the four lists grow together or not at all.
        std::string file = path, name = title, parent = group, only = onlyFor;
        const std::size_t size = queue.attachmentFiles.size() + 1;
        queue.attachmentFiles.reserve(size);
        queue.attachmentTitles.reserve(size);
        queue.attachmentGroups.reserve(size);
        queue.attachmentOnlyFor.reserve(size);
        queue.attachmentFiles.push_back(std::move(file));
        queue.attachmentTitles.push_back(std::move(name));
        queue.attachmentGroups.push_back(std::move(parent));
        queue.attachmentOnlyFor.push_back(std::move(only));
        chart.Keep();
        return true;
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        error = "The file could not be kept (" + ExceptionClassName(std::current_exception()) + "): " + fault.what();
        return false;
    }
}

void SetCatalog(const std::vector<std::string>& items) { queue.catalogItems = items; }

bool HasAttachments() { return !queue.attachmentFiles.empty(); }

void ClearAttachments() {
    std::vector<std::string> paths = queue.attachmentFiles;
    // Only the program's own folder is searched for left-overs of earlier exports.
    const std::string folder = AttachmentFolder();
    if (!folder.empty()) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            if (TextFiles::IsTemporaryName(entry->path().filename().string(), filePurpose))
                paths.push_back(entry->path().string());
    }
    for (const std::string& path : paths) {
        std::error_code ignored;
        const fs::file_status status = fs::symlink_status(path, ignored);
        if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(path, ignored);
    }
    queue = Queue{};
    RunFlags::CollectAttachments = false;
}

std::string NormalizedName(const std::string& name) {
    std::string normal;
    for (char c : Strings::ToUpper(name))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) normal += c;
    return normal;
}

void FollowReferences(const std::string& text, const std::string& referrer) {
    if (queue.catalogItems.empty()) return;
    // A chart's name runs to at most a dozen words: a bound on the words tried
    // keeps the search linear on pages of capitals after a "See".
    static const Regex reference(
        R"(\b(?:[Uu]se|[Ss]ee)\s++([A-Z][A-Z0-9()/\-]*+(?:\s++[A-Z0-9()/\-]++){0,11}?)\s++(DEPARTURE|ARRIVAL|APPROACH)\b)");
    std::set<std::string> handled;
    for (const RegexMatch& match : reference.FindAll(text)) {
        const std::string name = Strings::Trim(match.Group(1));
        const std::string kind = match.Group(2);
        if (!handled.insert(NormalizedName(name) + "|" + kind).second) continue;
        if (!followOne(name, kind, referrer))
            ShellFormat::Warn(referrer + " refers to " + name + " " + kind +
                              ", but no chart of that name is in the airport's chart list.");
    }
}

}  // namespace ChartAttachments
