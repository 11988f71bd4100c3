/*
 * Builds the PDF of captured output in two passes over the same drawing code. Generate picks a
 * layout from the widest line of all texts, then runs the header and sections with
 * Document::counting set, which lays out boxes and pages without drawing, and refuses the PDF
 * above MaxPages. The second pass draws for real: header, sections, then footers on every page,
 * the outline, the appended charts, and the final save. Document carries the Pdf, layout, font
 * handles and vertical cursor that every drawing helper shares. Ctrl+C is checked at each new
 * page, at each footer page and before the save.
 */
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <utility>

#include "common/Errors.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "common/Version.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "export/OutputPDF.h"
#include "faa/ChartAttachments.h"
#include "geo/timeCommand.h"
#include "platform/Clock.h"
#include "platform/Pdf.h"

namespace OutputPDF {
namespace {

// Colours are 0xRRGGBB, as SGR colours are given to ForeColorOf and BackColorOf.
constexpr std::uint32_t boxColor = 0x1B2430, accentColor = 0x1F6FB2, bandColor = 0xE8EDF4, titleColor = 0x12355B;
constexpr std::uint32_t footerColor = 0x6B7683;

#ifdef QUILLWING_TEST_HOOKS
// Tests hold the program at its first look while a PDF is made
// (QUILLWING_TEST_HOLD_PDF set): it stops itself, so that a key typed while
// it is stopped comes during the making, however fast the machine makes it.
void holdWhenAsked() {
    // Read once per process; std::exchange clears it, so only the first look of the run stops the
    // program.
    static bool due = std::getenv("QUILLWING_TEST_HOLD_PDF") != nullptr;
    if (std::exchange(due, false)) std::raise(SIGSTOP);
}
#endif

// The one document being written and where drawing has got to. While
// counting, the pages are laid out without being drawn (nor the PDF made):
// how many the document would have.
struct Document {
    Pdf pdf;
    Layout layout;
    std::string kindText;
    std::string generatedUTC;
    // Font handles stay -1 until loadFonts sets them in the drawing pass; the counting pass never
    // uses them.
    int fontBody = -1, fontBold = -1, fontMono = -1, fontMonoBold = -1;
    // Distance from the top of the page, growing downward: the header band starts at 0 and the
    // footer sits near pageHeight.
    double cursorY = 0;
    int pageNumber = 0;
    bool counting = false;

    // Does nothing while counting, so the counting pass can call the same drawing code without a
    // PDF being made.
    void Put(double x, double y, const std::string& text, int font, double size, std::uint32_t colour) {
        if (counting) return;
        pdf.ChangeFont(font);
        pdf.ChangeFontSize(size);
        pdf.SetFillColor(colour);
        pdf.WriteText(x, y, text);
    }
    // Font and size are set before measuring so that GetTextWidth measures this text as it will be
    // drawn; x is the right edge.
    void PutRight(double x, double y, const std::string& text, int font, double size, std::uint32_t colour) {
        pdf.ChangeFont(font);
        pdf.ChangeFontSize(size);
        Put(x - pdf.GetTextWidth(text), y, text, font, size, colour);
    }
    void FillBox(double x, double y, double width, double height, std::uint32_t colour) {
        if (counting) return;
        pdf.SetFillColor(colour);
        pdf.Rectangle(x, y, width, height);
    }
    // Unlike Put and FillBox it ignores counting; drawFooters, which runs only in the drawing
    // pass, is its one caller.
    void HorizontalLine(double x1, double x2, double y, std::uint32_t colour, double width) {
        pdf.SetStrokeColor(colour);
        pdf.SetLineWidth(width);
        pdf.MoveTo(x1, y);
        pdf.LineTo(x2, y);
        pdf.StrokePath();
    }
    void NewPage() {
        // The cancel check comes before the page is appended, so a cancel never leaves a
        // half-begun page.
        CheckMaking();
        if (!counting) pdf.Append();
        ++pageNumber;
        cursorY = layout.topMargin;
    }
};

void drawHeader(Document& doc, const std::string& title, const std::vector<std::string>& headerLines) {
    const Layout& l = doc.layout;
    doc.FillBox(0, 0, l.pageWidth, 78, titleColor);
    doc.FillBox(0, 78, l.pageWidth, 4, accentColor);
    doc.Put(l.marginX, 18, "QUILLWING  -  " + Strings::ToUpper(doc.kindText), doc.fontBold, 9, 0x9DC3E8);
    const double room = l.pageWidth - 2 * l.marginX;
    const auto length = static_cast<double>(Strings::CharLength(title));
    // Shrinks the title to fit in Courier's 0.6-em cells: in portrait, room is 520, so 40
    // characters give 21.7, capped at 17, and 100 characters give 8.67.
    double size = title.empty() ? 17 : std::min(17.0, room / (0.6 * length));
    std::string shown = title;
    if (size < 9) {
        // Below 9 pt the title is cut at 9 pt instead (5.4 = 0.6 x 9 per cell): floor(520 / 5.4) -
        // 3 = 93 characters plus "...".
        shown = Strings::CharLeft(title, static_cast<std::size_t>(std::floor(room / 5.4)) - 3) + "...";
        size = 9;
    }
    doc.Put(l.marginX, 38, shown, doc.fontMonoBold, size, 0xFFFFFF);
    // Starts the header lines below the 78-pt band and its 4-pt accent stripe.
    doc.cursorY = 96;
    for (const std::string& line : headerLines) {
        doc.Put(l.marginX, doc.cursorY, line, doc.fontBody, 9.5, 0x1E2630);
        doc.cursorY += 14;
    }
    doc.cursorY += 6;
}

// One row of cells, in runs of equal style: the background painted, the text on it.
void drawRuns(Document& doc, const Row& row, double x, double y) {
    const Layout& l = doc.layout;
    const auto cells = static_cast<std::int64_t>(row.cellChars.size());
    std::int64_t column = row.indent;
    std::int64_t i = 0;
    while (i < cells) {
        // Runs are split on the packed style, so two cells with equal codes always join the same
        // run.
        const std::uint16_t packed = row.cellStyles[static_cast<std::size_t>(i)];
        const std::int64_t code = row.StyleOf(i);
        std::string text;
        std::int64_t k = 0;
        for (; i < cells && row.cellStyles[static_cast<std::size_t>(i)] == packed; ++i, ++k) text += row.Character(i);
        const double left = x + static_cast<double>(column) * l.cellWidth;
        // For example, code 1044031 gives bold 1, background 44 and foreground 31.
        const std::int64_t background = (code / 1000) % 1000;
        // Backgrounds 49 and 40 are not painted, so the dark box colour shows behind them.
        if (background != 49 && background != 40)
            doc.FillBox(left, y - 1, static_cast<double>(k) * l.cellWidth, l.lineHeight, BackColorOf(background));
        // A blank run still gets its background but no text.
        if (!Strings::IsBlank(text))
            doc.Put(left, y, text, code / 1000000 > 0 ? doc.fontMonoBold : doc.fontMono, l.fontSize,
                    ForeColorOf(code % 1000));
        column += k;
    }
}

// Draws one section; the page on which it begins (its title band's page when
// it has one). Its rows are drawn as they are made, one at a time, and the
// text is let go once drawn.
int drawSection(Document& doc, const std::string& title, PackedBlocks& text) {
    const Layout& l = doc.layout;
    const int startPage = doc.pageNumber;
    // The rows are counted first so that each box can be sized before any of its rows is drawn;
    // with none, nothing is drawn, not even the title.
    const std::int64_t rows = RowCount(text, l.maxColumns);
    if (rows == 0) return startPage;
    const double limit = l.pageHeight - l.bottomMargin;
    int beginsOn = startPage;
    if (!title.empty()) {
        // The title band needs 22 + 4 pt plus room for up to 4 rows and padding, so a title never
        // ends a page alone.
        if (doc.cursorY + 44 + static_cast<double>(std::min<std::int64_t>(4, rows)) * l.lineHeight > limit) doc.NewPage();
        doc.FillBox(l.marginX, doc.cursorY, l.pageWidth - 2 * l.marginX, 22, bandColor);
        doc.FillBox(l.marginX, doc.cursorY, 3, 22, accentColor);
        doc.Put(l.marginX + 12, doc.cursorY + 6, title, doc.fontBold, 10, titleColor);
        beginsOn = doc.pageNumber;
        doc.cursorY += 22 + 4;
    }
    // The rows go in boxes, one on each page they reach: boxed counts the rows
    // given a box so far, left those its box still takes, y where the next is drawn.
    std::int64_t boxed = 0, left = 0;
    double y = 0;
    const auto nextBox = [&] {
        // 16 pt is the box's padding, 8 above the rows and 8 below. In portrait, with a 732-pt
        // limit and the cursor at 46, room is 670, so floor(670 / 12.98) = 51 rows fit.
        double room = limit - doc.cursorY - 16;
        // With less than three rows of room, the box starts on a new page instead.
        if (room < 3 * l.lineHeight) {
            doc.NewPage();
            room = limit - doc.cursorY - 16;
        }
        const std::int64_t fit = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(room / l.lineHeight)));
        left = std::min(fit, rows - boxed);
        const double height = static_cast<double>(left) * l.lineHeight + 16;
        doc.FillBox(l.marginX, doc.cursorY, l.pageWidth - 2 * l.marginX, height, boxColor);
        doc.FillBox(l.marginX, doc.cursorY, 3, height, accentColor);
        y = doc.cursorY + 8;
        doc.cursorY += height;
        boxed += left;
    };
    if (doc.counting) {
        while (boxed < rows) nextBox();
    } else {
        ForEachRow(text, l.maxColumns, [&](const Row& row) {
            if (left == 0) nextBox();
            drawRuns(doc, row, l.marginX + 12, y);
            y += l.lineHeight;
            --left;
        });
        // Frees the section's text once drawn, as Generate takes the texts by value.
        text.Clear();
    }
    doc.cursorY += 16;
    return beginsOn;
}

// Runs after all pages exist because "Page n of N" needs the total; EditPage reopens each page.
void drawFooters(Document& doc) {
    const Layout& l = doc.layout;
    // At 746 pt in portrait, below the 732-pt limit the sections stop at, so the footer never
    // overlaps text.
    const double f = l.pageHeight - 46;
    for (int page = 1; page <= doc.pageNumber; ++page) {
        CheckMaking();
        doc.pdf.EditPage(page);
        doc.HorizontalLine(l.marginX, l.pageWidth - l.marginX, f, 0xD5DAE1, 0.75);
        doc.Put(l.marginX, f + 7,
                "Quillwing " + Version::CurrentAppVersion() + " - " + doc.kindText + " - generated " + doc.generatedUTC,
                doc.fontBody, 8, footerColor);
        doc.PutRight(l.pageWidth - l.marginX, f + 7,
                     "Page " + std::to_string(page) + " of " + std::to_string(doc.pageNumber), doc.fontBody, 8,
                     footerColor);
        doc.Put(l.marginX, f + 19, FooterDisclaimer, doc.fontBody, 7.5, footerColor);
        doc.pdf.EndPage();
    }
}

void addBookmarks(Document& doc, const std::string& title, const std::vector<std::string>& sectionTitles,
                  const std::vector<int>& pages) {
    const bool anyTitle =
        std::any_of(sectionTitles.begin(), sectionTitles.end(), [](const std::string& t) { return !t.empty(); });
    // With charts to follow, the output itself gets an entry above theirs.
    if (!anyTitle && !ChartAttachments::HasAttachments()) return;
    // The top entry is opened only when sections have titled entries beneath it; chart entries
    // added later come after it.
    const int top = doc.pdf.AddBookmark(title, -1, 1, anyTitle);
    if (!anyTitle) return;
    for (std::size_t i = 0; i < sectionTitles.size() && i < pages.size(); ++i)
        if (!sectionTitles[i].empty()) doc.pdf.AddBookmark(sectionTitles[i], top, pages[i], false);
}

bool loadFonts(Document& doc) {
    doc.fontBody = doc.pdf.SetFont("Helvetica", false);
    doc.fontBold = doc.pdf.SetFont("Helvetica", true);
    doc.fontMono = doc.pdf.SetFont("Courier", false);
    doc.fontMonoBold = doc.pdf.SetFont("Courier", true);
    // Fails if any of the four fonts could not be set.
    return std::min({doc.fontBody, doc.fontBold, doc.fontMono, doc.fontMonoBold}) >= 0;
}

// The pages of the document's own, laid out as write draws them.
int pageCount(Document& doc, const std::string& title, const std::vector<std::string>& headerLines,
              const std::vector<std::string>& sectionTitles, std::vector<PackedBlocks>& sectionTexts) {
    // NewPage leaves pageNumber at 1 for the first page; resetting it to 0 afterwards lets write's
    // first NewPage number its page 1 again.
    doc.counting = true;
    doc.NewPage();
    drawHeader(doc, title, headerLines);
    for (std::size_t i = 0; i < sectionTexts.size(); ++i)
        drawSection(doc, i < sectionTitles.size() ? sectionTitles[i] : "", sectionTexts[i]);
    const int pages = doc.pageNumber;
    doc.counting = false;
    doc.pageNumber = 0;
    return pages;
}

bool write(Document& doc, const std::string& file, const std::string& title,
           const std::vector<std::string>& headerLines, const std::vector<std::string>& sectionTitles,
           std::vector<PackedBlocks>& sectionTexts) {
    if (!doc.pdf.CreateNewPDF(file)) {
        ShellFormat::Warn(TextFiles::NotSavedMessage("Could not create the PDF", file, doc.pdf.GetErrorMessage()));
        return false;
    }
    doc.pdf.SetPageWidth(doc.layout.pageWidth);
    doc.pdf.SetPageHeight(doc.layout.pageHeight);
    doc.pdf.SetDocInfo(Pdf::Info::Title, "Quillwing - " + title);
    doc.pdf.SetDocInfo(Pdf::Info::Subject, doc.kindText + ", generated " + doc.generatedUTC);
    doc.pdf.SetDocInfo(Pdf::Info::Creator, "Quillwing " + Version::CurrentAppVersion());
    // The first page is appended before the fonts are set, and before the header is drawn on it.
    doc.NewPage();
    if (!loadFonts(doc)) {
        ShellFormat::Warn("Could not load the PDF fonts: " + doc.pdf.GetErrorMessage());
        return false;
    }
    drawHeader(doc, title, headerLines);
    std::vector<int> pages;
    for (std::size_t i = 0; i < sectionTexts.size(); ++i)
        pages.push_back(drawSection(doc, i < sectionTitles.size() ? sectionTitles[i] : "", sectionTexts[i]));
    // Ends the page still being drawn before drawFooters reopens each page in turn.
    doc.pdf.EndPage();
    drawFooters(doc);
    addBookmarks(doc, title, sectionTitles, pages);
    // Charts are appended after the footers, so their pages get no footer and are not counted in
    // "of N".
    ImportAttachments(doc.pdf);
    // The last look: a key typed from here on comes while the finished file is
    // put in place, which nothing stops, and the save settles it.
    CheckMaking();
    if (!doc.pdf.CloseFile()) {
        ShellFormat::Warn(TextFiles::NotSavedMessage("Could not finish the PDF", file, doc.pdf.GetErrorMessage()));
        return false;
    }
    return true;
}

}  // namespace

bool Generate(const std::optional<std::string>& file, const std::string& title, const std::string& kind,
              const std::vector<std::string>& headerLines, const std::vector<std::string>& sectionTitles,
              std::vector<PackedBlocks> sectionTexts, const std::string& textAdvice) {
    // No file given: false, with no message.
    if (!file) return false;
    Document doc;
    doc.kindText = kind;
    // Keeps the first 16 characters of the UTC time, to the minute.
    doc.generatedUTC = timeCommand::ProvideTime().substr(0, 16) + "Z";
    std::int64_t longestOfAll = 0;
    for (const PackedBlocks& text : sectionTexts) longestOfAll = std::max(longestOfAll, LongestLine(text));
    doc.layout = ChooseLayout(longestOfAll);
    // Refused before the document takes the memory of its pages.
    if (const int pages = pageCount(doc, title, headerLines, sectionTitles, sectionTexts); pages > MaxPages) {
        ShellFormat::Warn(TooManyPages(pages, false, textAdvice));
        return false;
    }
    try {
        return write(doc, *file, title, headerLines, sectionTitles, sectionTexts);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::Warn("Could not create the PDF (" + ExceptionClassName(std::current_exception()) +
                          "): " + error.what());
        return false;
    }
}

void CheckMaking() {
#ifdef QUILLWING_TEST_HOOKS
    holdWhenAsked();
#endif
    Cancel::Check();
}

std::string TooManyPages(std::int64_t pages, bool atLeast, const std::string& textAdvice) {
    // For 1600 pages, atLeast false, and the default advice: "The PDF would have 1600 pages, more
    // than the 1500 a PDF may have, so it was not made. Leave out --pdf to save the output as
    // text."
    return "The PDF would have " + std::string(atLeast ? "at least " : "") + std::to_string(pages) +
           " pages, more than the " + std::to_string(MaxPages) + " a PDF may have, so it was not made. " + textAdvice;
}

std::string RunLine() {
    // Both the UTC time and the local time are cut to minutes.
    return "Run " + timeCommand::ProvideTime().substr(0, 16) + "Z (" + Clock::LocalDateTimeText().substr(0, 16) +
           " on the computer that made it)";
}

}  // namespace OutputPDF
