// OutputPDF: the queued FAA chart PDFs appended at the end of the document,
// with their outline entries; charts that cover many airports give only the
// pages about the airport, whose text is searched for references to more charts.
#include <map>

#include "common/Errors.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "export/OutputPDF.h"
#include "faa/ChartAttachments.h"
#include "platform/Pdf.h"

namespace OutputPDF {
namespace {

std::vector<std::int64_t> everyPage(std::int64_t pageCount) {
    std::vector<std::int64_t> pages;
    for (std::int64_t page = 1; page <= pageCount; ++page) pages.push_back(page);
    return pages;
}

// The part of a page's text about the airport: from its marker to the next
// place heading ("BRISTOL, TN"), or to the page's end.
std::string airportSection(const std::string& pageText, std::size_t markerAt, std::size_t markerLength) {
    static const Regex heading(R"((?m)^[A-Z][A-Z .'/\-]*, [A-Z]{2}( \(CON'T\))?\s*$)");
    const std::string section = pageText.substr(markerAt);
    RegexMatch match;
    if (heading.Search(section, match, markerLength)) return section.substr(0, match.Start());
    return section;
}

std::size_t findNoCase(const std::string& text, const std::string& part) {
    return Strings::ToUpper(text).find(Strings::ToUpper(part));
}

// The chart file being imported, closed however its import ends (a cancel
// between pages, a page that fails), so the next chart never meets it open.
class ImportedChart {
public:
    explicit ImportedChart(Pdf& pdf) : pdf(pdf) {}
    ~ImportedChart() { Close(); }
    ImportedChart(const ImportedChart&) = delete;
    ImportedChart& operator=(const ImportedChart&) = delete;

    void Close() {
        if (!open) return;
        open = false;
        pdf.CloseImportFile();
    }

private:
    Pdf& pdf;
    bool open = true;
};

// The outline entry of a chart, under its group's entry (made by the group's first chart).
void addOutline(Pdf& pdf, std::map<std::string, int>& groups, const std::string& title, const std::string& group,
                int first) {
    int parent = -1;
    if (!group.empty()) {
        auto found = groups.find(group);
        if (found == groups.end()) found = groups.emplace(group, pdf.AddBookmark(group, -1, first, false)).first;
        parent = found->second;
    }
    pdf.AddBookmark(title, parent, first, false);
}

void importOne(Pdf& pdf, std::map<std::string, int>& groups, const ChartAttachments::Chart& queued) {
    const std::string& title = queued.title;
    const std::string& onlyFor = queued.onlyFor;
    if (pdf.OpenImportFile(queued.file) < 0) {
        ShellFormat::Warn("Could not add " + title + " to the PDF: " + pdf.GetErrorMessage());
        return;
    }
    ImportedChart chart(pdf);
    const int first = pdf.GetPageCount() + 1;
    const std::int64_t count = pdf.GetInPageCount();
    bool found = false;
    std::string text;
    const std::vector<std::int64_t> pages = PagesToImport(queued.file, count, onlyFor, found, text);
    if (!onlyFor.empty() && !found) {
        ShellFormat::Warn(title + " has no page about " + onlyFor + ", so it was left out.");
        return;
    }
    for (std::int64_t page : pages) {
        // A long chart can be stopped between its pages.
        Cancel::Check();
        if (pdf.ImportPDFPage(static_cast<int>(page)) < 0)
            ShellFormat::Warn("Could not add page " + std::to_string(page) + " of " + title +
                              " to the PDF: " + pdf.GetErrorMessage());
    }
    chart.Close();
    // An entry can only point at a page that came.
    if (pdf.GetPageCount() >= first) addOutline(pdf, groups, title, queued.group, first);
    if (!text.empty()) ChartAttachments::FollowReferences(text, title);
}

}  // namespace

void ImportAttachments(Pdf& pdf) {
    std::map<std::string, int> groups;
    const std::vector<ChartAttachments::Chart>& queued = ChartAttachments::Queued();
    // The queue grows while it is worked through (references), so its length is
    // read anew each time and its chart copied before the import.
    for (std::size_t i = 0; i < queued.size(); ++i) {
        const ChartAttachments::Chart chart = queued[i];
        try {
            importOne(pdf, groups, chart);
        } catch (const CancelledException&) {
            throw;
        } catch (const std::exception& fault) {
            ShellFormat::Warn("Could not add " + chart.title + " to the PDF (" +
                              ExceptionClassName(std::current_exception()) + "): " + fault.what());
        } catch (...) {
            ShellFormat::Warn("Could not add " + chart.title + " to the PDF (" +
                              ExceptionClassName(std::current_exception()) + "): ");
        }
    }
}

std::vector<std::int64_t> PagesToImport(const std::string& file, std::int64_t pageCount, const std::string& onlyFor,
                                        bool& found, std::string& text) {
    found = false;
    text.clear();
    if (onlyFor.empty()) return everyPage(pageCount);
    std::vector<std::int64_t> pages = {1};
    const std::string marker = "(" + onlyFor + ")";
    try {
        Pdf working;
        if (working.CreateNewPDF("") && working.OpenImportFile(file) >= 0) {
            for (std::int64_t page = 1; page <= pageCount; ++page) {
                Cancel::Check();
                working.ImportPDFPage(static_cast<int>(page));
            }
            for (std::int64_t page = 1; page <= pageCount; ++page) {
                Cancel::Check();
                std::string pageText;
                if (!working.ExtractText(static_cast<int>(page), pageText)) continue;
                const std::size_t at = findNoCase(pageText, marker);
                if (at == std::string::npos) continue;
                found = true;
                if (page > 1) pages.push_back(page);
                text += "\n" + airportSection(pageText, at, marker.size());
            }
            working.CloseImportFile();
        }
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        ShellFormat::Warn("The pages could not be read (" + ExceptionClassName(std::current_exception()) +
                          "): " + fault.what());
    }
    return found ? pages : everyPage(pageCount);
}

}  // namespace OutputPDF
