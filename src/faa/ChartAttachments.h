#pragma once
// ChartAttachments: the FAA chart PDFs queued while an output PDF is being
// made, to be appended at its end. The export that makes the PDF owns the
// queue and opens it to the chart and airport commands with a Collecting
// scope; the functions below work on the queue of the scope that lives (the
// innermost one). It sits here, beside the chart look-ups, so that those
// commands can queue charts while RunFlags::CollectAttachments is set.

#include <string>
#include <vector>

namespace ChartAttachments {

// One queued chart: its downloaded file, the title of its outline entry, the
// group entry it goes under ("" for none), and the airport whose pages alone
// are taken from it ("" for all pages).
struct Chart {
    std::string file, title, group, onlyFor;
};

// The charts queued for one output PDF, in the order queued, and the chart
// list handed over last ("TYPE|name|address" items).
struct Queue {
    std::vector<Chart> charts;
    std::vector<std::string> catalogItems;
};

// The one door to an export's queue: while it lives the functions below work
// on the queue given. When it ends, however it ends, the queued chart files
// are deleted, the queue is emptied, and an enclosing scope's queue is worked
// on again. The outermost scope also deletes the chart files that earlier runs
// left behind, when it starts and when it ends.
class Collecting {
public:
    explicit Collecting(Queue& queue);
    ~Collecting();
    Collecting(const Collecting&) = delete;
    Collecting& operator=(const Collecting&) = delete;

private:
    Queue& queue;
    Queue* enclosing;
};

// Why no chart can be queued when there is no folder for the chart files.
inline constexpr const char* NoTemporaryFolder = "No temporary folder is available.";

// Downloads the chart into a new temporary file and queues it; false with the
// reason (the queue unchanged). Ctrl+C raises CancelledException. Only while a
// Collecting scope lives (std::logic_error otherwise).
bool AddAttachment(const std::string& title, const std::string& url, std::string& error, const std::string& group,
                   const std::string& onlyFor);
// Replaces the chart list that references are looked up in.
void SetCatalog(const std::vector<std::string>& items);
// Whether at least one chart is queued.
bool HasAttachments();
// The queued charts (none outside a Collecting scope); the list grows while
// references are followed, so a reader reads its length anew.
const std::vector<Chart>& Queued();
// Queues the charts of the chart list that the text ("Use ... DEPARTURE")
// refers to, and says what it did; referrer is the title of the text's chart.
void FollowReferences(const std::string& text, const std::string& referrer);
// The name in capitals with everything but A to Z and 0 to 9 removed.
std::string NormalizedName(const std::string& name);
// The folder the chart files are kept in ("" when none can be had).
std::string AttachmentFolder();

}  // namespace ChartAttachments
