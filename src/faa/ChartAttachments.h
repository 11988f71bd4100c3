#pragma once
// ChartAttachments: the FAA chart PDFs queued while an output PDF is being
// made, to be appended at its end: the queue of downloaded chart files, the
// airport's chart list for following references between charts, and the
// clean-up of the temporary chart files. It sits here, beside the chart
// look-ups, so that the chart and airport commands can queue charts while
// RunFlags::CollectAttachments is set.

#include <string>
#include <vector>

namespace ChartAttachments {

// The queue (four parallel lists, entry i of each for the i-th chart queued)
// and the chart list handed over last ("TYPE|name|address" items).
struct Queue {
    std::vector<std::string> attachmentFiles;
    std::vector<std::string> attachmentTitles;
    std::vector<std::string> attachmentGroups;
    std::vector<std::string> attachmentOnlyFor;
    std::vector<std::string> catalogItems;
};
inline Queue queue;

// Downloads the chart into a new temporary file and queues it; false with the
// reason (the queue unchanged). Ctrl+C raises CancelledException.
bool AddAttachment(const std::string& title, const std::string& url, std::string& error, const std::string& group,
                   const std::string& onlyFor);
// Replaces the chart list that references are looked up in.
void SetCatalog(const std::vector<std::string>& items);
// Whether at least one chart is queued.
bool HasAttachments();
// Deletes the queued files and left-over chart files, empties the queue and
// the chart list, and clears RunFlags::CollectAttachments.
void ClearAttachments();
// Queues the charts of the chart list that the text ("Use ... DEPARTURE")
// refers to, and says what it did; referrer is the title of the text's chart.
void FollowReferences(const std::string& text, const std::string& referrer);
// The name in capitals with everything but A to Z and 0 to 9 removed.
std::string NormalizedName(const std::string& name);
// The folder the chart files are kept in ("" when none can be had).
std::string AttachmentFolder();

}  // namespace ChartAttachments
