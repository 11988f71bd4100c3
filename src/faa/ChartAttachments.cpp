#include "faa/ChartAttachments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "faa/DiagramLookup.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace ChartAttachments {
namespace {

// What the chart files' temporary names say they are for.
const std::string filePurpose = "attachment";

// The queue of the innermost Collecting scope alive; none outside every scope.
Queue* active = nullptr;

// The chart type codes a reference of that kind can lead to.
std::vector<std::string> codesFor(const std::string& kind) {
    if (kind == "DEPARTURE") return {"DP", "ODP"};
    if (kind == "ARRIVAL") return {"STAR"};
    return {"IAP"};
}

bool isQueued(const std::string& title) {
    for (const Chart& queued : Queued())
        if (Strings::EqualsNoCase(queued.title, title)) return true;
    return false;
}

// Deletes a file of the program's, a plain one or a link (never what it points to).
void deleteFile(const std::string& path) {
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(path, ignored);
}

// Deletes the chart files that earlier runs left behind; only the program's
// own folder is searched for them.
void deleteLeftOvers() {
    const std::string folder = AttachmentFolder();
    if (folder.empty()) return;
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (TextFiles::IsTemporaryName(entry->path().filename().string(), filePurpose))
            paths.push_back(entry->path().string());
    for (const std::string& path : paths) deleteFile(path);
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
    const std::vector<std::string> items = active->catalogItems;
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

// Only the outermost scope looks for left-over files: inside it, the files of
// the enclosing queues are not left over.
Collecting::Collecting(Queue& owned) : queue(owned), enclosing(active) {
    if (enclosing == nullptr) deleteLeftOvers();
    active = &queue;
}

Collecting::~Collecting() {
    for (const Chart& chart : queue.charts) deleteFile(chart.file);
    if (enclosing == nullptr) deleteLeftOvers();
    queue = Queue{};
    active = enclosing;
}

std::string AttachmentFolder() { return Folders::PrivateTemporary(); }

bool AddAttachment(const std::string& title, const std::string& url, std::string& error, const std::string& group,
                   const std::string& onlyFor) {
    if (active == nullptr) throw std::logic_error("A chart was queued while no PDF was being made.");
    try {
        TextFiles::TemporaryFile chart(AttachmentFolder(), filePurpose);
        if (chart.Path().empty()) {
            error = NoTemporaryFolder;
            return false;
        }
        const std::string& path = chart.Path();
        if (!DiagramLookup::SaveTo(url, path, error)) return false;
        if (!isPlainFile(path)) {
            error = "The downloaded chart is not a plain file.";
            return false;
        }
        active->charts.push_back({path, title, group, onlyFor});
        chart.Keep();
        return true;
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        error = "The file could not be kept (" + ExceptionClassName(std::current_exception()) + "): " + fault.what();
        return false;
    }
}

void SetCatalog(const std::vector<std::string>& items) {
    if (active != nullptr) active->catalogItems = items;
}

bool HasAttachments() { return !Queued().empty(); }

const std::vector<Chart>& Queued() {
    static const std::vector<Chart> none;
    return active != nullptr ? active->charts : none;
}

std::string NormalizedName(const std::string& name) {
    std::string normal;
    for (char c : Strings::ToUpper(name))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) normal += c;
    return normal;
}

void FollowReferences(const std::string& text, const std::string& referrer) {
    if (active == nullptr || active->catalogItems.empty()) return;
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
