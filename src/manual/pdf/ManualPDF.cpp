/*
 * Builds the PDF command reference. Every command's manual entry, with its examples' outputs, is
 * composed first, then laid out through Writer, a cursor that moves down fixed US Letter pages.
 * Generate writes the cover, terms and guide pages, reserves an empty contents page, then writes
 * each command's entry and the index. Only after that does it fill in the contents, because the
 * page numbers it lists are known only once the entries are placed. Footers come last for the same
 * reason, since each one names the total page count. A cancel passes out of Generate, while other
 * exceptions become a warning and false.
 */
#include "manual/pdf/ManualPDF.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <stdexcept>
#include <vector>

#include "command/CommandRegistry.h"
#include "common/Errors.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "common/Version.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "console/termsCommand.h"
#include "export/OutputPDF.h"
#include "manual/ManExamples.h"
#include "manual/ManPages.h"
#include "platform/Clock.h"
#include "platform/Pdf.h"

namespace ManualPDF {
namespace {

// Sizes are in PDF points, and 612 by 792 is a US Letter page. The text column is 612 − 2 × 46 =
// 520 points wide.
constexpr double pageWidth = 612, pageHeight = 792;
// Here y grows downward from the top of the page. Body text must end above 792 − 60 = 732, which
// leaves room for the footer rule at 746.
constexpr double marginX = 46, topMargin = 46, bottomMargin = 60;
constexpr double textWidth = pageWidth - 2 * marginX;
constexpr double boxFontSize = 7;
constexpr std::uint32_t ink = 0x1F2933, gray = 0x6B7683, band = 0x1F4E79, boxBack = 0x1E1E1E, boxInk = 0xE6E6E6;
const std::string title = "Command reference manual";

// "2026-11-09 15:40Z": the generation time in UTC.
std::string generatedUtc() {
    // Minutes only; gmtime_r keeps the conversion in UTC whatever the computer's zone.
    std::time_t now = static_cast<std::time_t>(Clock::UnixNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%MZ", &utc);
    return text;
}

// Text in the characters the standard fonts can show.
std::string safe(const std::string& text) {
    std::string result;
    // Each character, counted by Strings::Characters so a multi-byte one is a single piece, is
    // replaced by what OutputPDF::SafeCharacter gives for it. Width measures the same mapped text
    // that Put draws, so measured and drawn widths agree.
    for (std::string_view character : Strings::Characters(text)) result += OutputPDF::SafeCharacter(character);
    return result;
}

// The pages and the pen: a cursor that moves down the page and starts a new
// page when the next piece does not fit.
class Writer {
public:
    explicit Writer(Pdf& pdf) : pdf(pdf) {}

    // A negative id counts as a failure; Generate then stops before any page is drawn.
    bool LoadFonts() {
        body = pdf.SetFont("Helvetica", false);
        bold = pdf.SetFont("Helvetica", true);
        mono = pdf.SetFont("Courier", false);
        monoBold = pdf.SetFont("Courier", true);
        return body >= 0 && bold >= 0 && mono >= 0 && monoBold >= 0;
    }

    // The count after Append includes the new page, so it is that page's number counted from 1, as
    // footers counts pages. The cursor restarts at the top margin.
    int NewPage() {
        OutputPDF::CheckMaking();
        pdf.Append();
        cursorY = topMargin;
        return pdf.GetPageCount();
    }
    // A new page starts when a piece of this height would cross the bottom margin.
    void Ensure(double height) {
        if (cursorY + height > pageHeight - bottomMargin) NewPage();
    }
    // Font, size and colour are set on every call, since other calls change them in between.
    void Put(double x, double y, const std::string& text, int font, double size, std::uint32_t color) {
        pdf.ChangeFont(font);
        pdf.ChangeFontSize(size);
        pdf.SetFillColor(color);
        pdf.WriteText(x, y, safe(text));
    }
    double Width(const std::string& text, int font, double size) {
        pdf.ChangeFont(font);
        pdf.ChangeFontSize(size);
        return pdf.GetTextWidth(safe(text));
    }
    // Words gathered into lines no wider than the width.
    std::vector<std::string> Wrap(const std::string& text, int font, double size, double width) {
        // Text is split on single blanks, and the empty words left by repeated blanks are skipped.
        // A word wider than the width still gets a line of its own. Empty text gives one empty
        // line, so contents can always read lines[0].
        std::vector<std::string> lines;
        std::string line;
        for (const std::string& word : Strings::Split(text, ' ')) {
            if (word.empty()) continue;
            std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && Width(longer, font, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.empty() || lines.empty()) lines.push_back(line);
        return lines;
    }
    void Paragraph(const std::string& text, double x, int font, double size, std::uint32_t color) {
        // Lines run from x to the right margin and are spaced 1.4 times the size apart, which is
        // 12.6 points at size 9. Each line is checked against the page foot on its own, so a
        // paragraph may break across pages.
        for (const std::string& line : Wrap(text, font, size, pageWidth - marginX - x)) {
            Ensure(size * 1.4);
            Put(x, cursorY, line, font, size, color);
            cursorY += size * 1.4;
        }
    }
    void Heading(const std::string& text) {
        // Asks for 40 points, although the heading itself takes 8 + 16 = 24, so a heading is not
        // left at a page foot without room for a line under it.
        Ensure(40);
        cursorY += 8;
        Put(marginX, cursorY, text, bold, 11, band);
        cursorY += 16;
    }
    void Fill(double x, double y, double width, double height, std::uint32_t color) {
        pdf.SetFillColor(color);
        pdf.Rectangle(x, y, width, height);
    }
    // Console lines in a dark terminal box; long lines wrap with an indent of two.
    void TerminalBox(const std::vector<std::string>& lines) {
        // Rows are 7 × 1.38 = 9.66 points high. A Courier character is 0.6 of the size wide, so
        // the 520 − 16 = 504 points inside the box hold 504 / 4.2 = 120 characters. A continuation
        // row takes 118 characters after its two blanks.
        const double lineHeight = boxFontSize * 1.38;
        const std::size_t columns = static_cast<std::size_t>((textWidth - 16) / (0.6 * boxFontSize));
        std::vector<std::string> rows;
        for (const std::string& line : lines) {
            std::vector<std::string_view> characters = Strings::Characters(line);
            std::size_t at = 0;
            // The do-while gives an empty console line one row, so blank lines of the output stay
            // in the box.
            do {
                std::size_t take = std::min(characters.size() - at, at == 0 ? columns : columns - 2);
                std::string row = at == 0 ? "" : "  ";
                for (std::size_t i = at; i < at + take; ++i) row += characters[i];
                rows.push_back(row);
                at += take;
            } while (at < characters.size());
        }
        // Makes room for the 4-point top strip and the first row together, so a box never starts
        // with its strip alone at a page foot.
        Ensure(lineHeight + 8);
        Fill(marginX, cursorY, textWidth, 4, boxBack);
        cursorY += 4;
        for (const std::string& row : rows) {
            // A box that crosses a page continues on the next one with a fresh top strip. Every
            // row fills its own background, so the dark area stays unbroken.
            if (cursorY + lineHeight > pageHeight - bottomMargin) {
                NewPage();
                Fill(marginX, cursorY, textWidth, 4, boxBack);
                cursorY += 4;
            }
            Fill(marginX, cursorY, textWidth, lineHeight, boxBack);
            Put(marginX + 8, cursorY + 1.5, row, mono, boxFontSize, boxInk);
            cursorY += lineHeight;
        }
        // The 4-point bottom strip, then 8 points of space before whatever follows.
        Fill(marginX, cursorY, textWidth, 4, boxBack);
        cursorY += 12;
    }

    Pdf& pdf;
    int body = -1, bold = -1, mono = -1, monoBold = -1;
    double cursorY = topMargin;
};

// Drawn at fixed positions on the first page rather than through the cursor; the band covers the
// full width of the top 260 points.
void cover(Writer& w, const std::string& generated) {
    w.NewPage();
    w.Fill(0, 0, pageWidth, 260, band);
    w.Put(marginX, 120, "QUILLWING", w.bold, 40, 0xFFFFFF);
    w.Put(marginX, 180, title, w.body, 20, 0xFFFFFF);
    w.Put(marginX, 320, "Version " + Version::CurrentAppVersion(), w.body, 14, ink);
    w.Put(marginX, 344, "Generated " + generated, w.body, 12, gray);
    w.Put(marginX, 400, "Aviation information at the command line: weather, airports, charts and routes.", w.body, 11,
          ink);
}

void terms(Writer& w) {
    w.NewPage();
    w.Put(marginX, w.cursorY, "TERMS OF USE", w.bold, 16, band);
    w.cursorY += 28;
    w.Paragraph(termsCommand::Introduction(), marginX, w.body, 9, ink);
    std::vector<std::string> headings = termsCommand::Headings(), bodies = termsCommand::Bodies();
    // Headings and bodies are paired up to the shorter list's length.
    for (std::size_t i = 0; i < headings.size() && i < bodies.size(); ++i) {
        w.cursorY += 6;
        w.Ensure(30);
        w.Put(marginX, w.cursorY, headings[i], w.bold, 9.5, ink);
        w.cursorY += 13;
        w.Paragraph(bodies[i], marginX, w.body, 8.5, ink);
    }
}

void guide(Writer& w) {
    w.NewPage();
    w.Put(marginX, w.cursorY, "HOW TO READ THIS MANUAL", w.bold, 16, band);
    w.cursorY += 28;
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"The command line", "Type a command word, then its arguments and options, and press return, for example "
                             "\"metar -d KTRI KATL\". Options have a short form of one letter after one dash (-d) "
                             "and a long form after two dashes (--decode); a value follows the option after a blank "
                             "or an equals sign (--hours 6, --hours=6). Put text with blanks in double quotes."},
        {"Help on any command", "\"man WORD\", \"help WORD\" and \"WORD --help\" show the manual page of a command. "
                                "--explain adds explanations to what metar, taf, route show, aircraft, dataset "
                                "show and the lists of fcstdisc and chart print; see \"man man\"."},
        {"A manual entry", "Each entry gives the command's name and summary, its synopsis (every option in square "
                           "brackets, then what the command takes), one line per option, notes, and examples."},
        {"Examples", "Each example line is followed by what it prints, in a dark box as on the screen. The outputs "
                     "were recorded at one time, or were run live when this manual was made with --live."},
        {"Aliases", "Some commands have a second name: quit for exit, cls for clear, now, date, zulu, utc and z "
                    "for time, data for airportdata, stationinfo for info and ? for help."},
    };
    for (const auto& [heading, text] : parts) {
        w.Ensure(40);
        w.Put(marginX, w.cursorY, heading, w.bold, 10.5, ink);
        w.cursorY += 15;
        w.Paragraph(text, marginX, w.body, 9.5, ink);
        w.cursorY += 8;
    }
}

// One command's entry from a new page; its first page.
int entry(Writer& w, const ManPageEntry& page) {
    // The entry's first page number is returned for the contents, the index and the bookmarks.
    int first = w.NewPage();
    // A 30-point band holds the command name; the cursor then moves 42 points, past the band and a
    // 12-point gap.
    w.Fill(marginX, w.cursorY, textWidth, 30, band);
    w.Put(marginX + 10, w.cursorY + 7, page.CommandName, w.bold, 16, 0xFFFFFF);
    w.cursorY += 42;
    w.Paragraph(page.Summary, marginX, w.body, 10.5, ink);
    if (!page.Aliases.empty()) w.Paragraph("Also typed as: " + Strings::Join(page.Aliases, ", "), marginX, w.body, 9, gray);
    w.Heading("SYNOPSIS");
    w.Paragraph(page.Synopsis, marginX, w.mono, 8.5, ink);
    w.Heading("OPTIONS");
    if (page.OptionFlags.empty()) w.Paragraph("None besides --help and --explain, which every command takes.", marginX,
                                               w.body, 9, ink);
    for (std::size_t i = 0; i < page.OptionFlags.size(); ++i) {
        w.Ensure(14);
        w.Put(marginX, w.cursorY, page.OptionFlags[i], w.monoBold, 8.5, ink);
        // Option texts start 170 points in. A flag text wider than 165 points would run into its
        // text, so in that case the text starts one 12-point line lower.
        double textX = marginX + 170;
        if (w.Width(page.OptionFlags[i], w.monoBold, 8.5) > 165) w.cursorY += 12;
        w.Paragraph(page.OptionTexts[i], textX, w.body, 9, ink);
    }
    if (!page.Notes.empty()) {
        w.Heading("NOTES");
        for (const std::string& note : page.Notes) w.Paragraph(note, marginX, w.body, 9, ink);
    }
    w.Heading("EXAMPLES");
    for (std::size_t i = 0; i < page.Examples.size(); ++i) {
        w.Ensure(24);
        w.Put(marginX, w.cursorY, page.Examples[i], w.monoBold, 9, ink);
        w.cursorY += 13;
        // An example without output gets only 4 points of space.
        if (!page.ExampleOutputs[i].empty()) w.TerminalBox(page.ExampleOutputs[i]);
        else w.cursorY += 4;
    }
    return first;
}

void contents(Writer& w, int contentsPage, const std::vector<ManPageEntry>& pages, const std::vector<int>& firstPages,
              int indexPage) {
    // The rows are drawn onto the page reserved in Generate, with a y of their own starting at the
    // top margin rather than the writer's cursor. All rows go on that one page.
    w.pdf.EditPage(contentsPage);
    double y = topMargin;
    w.Put(marginX, y, "CONTENTS", w.bold, 16, band);
    y += 30;
    auto row = [&](const std::string& left, const std::string& right, int font) {
        w.Put(marginX, y, left, font, 9.5, ink);
        // Page numbers are right-aligned to the right margin by measuring their width.
        w.Put(pageWidth - marginX - w.Width(right, w.body, 9.5), y, right, w.body, 9.5, ink);
        y += 15.5;
    };
    row("Terms of use", "2", w.body);
    row("How to read this manual", "3", w.body);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The summary's first line only, so every row keeps its page number in view.
        std::string text = pages[i].CommandName + "  -  " + pages[i].Summary;
        // Wrapped 40 points narrower than the column to leave room for the number. A summary that
        // needs more than one line shows its first line followed by " ...".
        std::vector<std::string> lines = w.Wrap(text, w.body, 9.5, textWidth - 40);
        row(lines.size() > 1 ? lines[0] + " ..." : lines[0], std::to_string(firstPages[i]), w.body);
    }
    row("Index", std::to_string(indexPage), w.body);
    w.pdf.EndPage();
}

// Command words, aliases and options, alphabetically, each with its page.
int index(Writer& w, const std::vector<ManPageEntry>& pages, const std::vector<int>& firstPages) {
    // Keyed by the lowercased term so the order ignores case, while the value keeps the term as
    // written along with its page. A multimap keeps terms whose lowercase forms are the same.
    std::multimap<std::string, std::pair<std::string, int>> terms;
    auto add = [&](const std::string& term, int page) { terms.emplace(Strings::ToLower(term), std::make_pair(term, page)); };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        add(pages[i].CommandName, firstPages[i]);
        for (const std::string& alias : pages[i].Aliases) add(alias + " (" + pages[i].CommandName + ")", firstPages[i]);
        for (const std::string& flags : pages[i].OptionFlags) {
            // The long form is the text after the last blank, with any value part cut off. So "-h,
            // --hours=VALUE" gives "--hours", "--level[=VALUE]" gives "--level", and "-d", which
            // has no blank, stays whole.
            std::string longForm = flags.substr(flags.rfind(' ') == std::string::npos ? 0 : flags.rfind(' ') + 1);
            longForm = longForm.substr(0, longForm.find_first_of("=["));
            add(longForm + " (" + pages[i].CommandName + ")", firstPages[i]);
        }
    }
    int first = w.NewPage();
    w.Put(marginX, w.cursorY, "INDEX", w.bold, 16, band);
    w.cursorY += 28;
    const double column = textWidth / 2;
    double x = marginX;
    double top = w.cursorY;
    for (const auto& [key, term] : terms) {
        // There are two columns of 260 points. When the left one is full, the right one starts
        // again at the height of the column tops. When that is full too, a new page starts, with
        // no heading repeated.
        if (w.cursorY + 11 > pageHeight - bottomMargin) {
            if (x == marginX) {
                x += column;
                w.cursorY = top;
            } else {
                w.NewPage();
                x = marginX;
                top = w.cursorY;
            }
        }
        std::string pageText = std::to_string(term.second);
        w.Put(x, w.cursorY, term.first, w.body, 8, ink);
        // Right-aligned 14 points short of the column's right edge.
        w.Put(x + column - 14 - w.Width(pageText, w.body, 8), w.cursorY, pageText, w.body, 8, ink);
        w.cursorY += 11;
    }
    return first;
}

void footers(Writer& w, const std::string& generated) {
    // Runs once every page exists, so each footer can state the total; the cover gets a footer
    // too.
    const int total = w.pdf.GetPageCount();
    // The rule lies at 792 − 46 = 746, below the 732 where body text stops, and the two footer
    // lines are set 7 and 19 points below it.
    const double f = pageHeight - 46;
    for (int p = 1; p <= total; ++p) {
        OutputPDF::CheckMaking();
        w.pdf.EditPage(p);
        w.pdf.SetStrokeColor(0xC9D1DA);
        w.pdf.SetLineWidth(0.5);
        w.pdf.MoveTo(marginX, f);
        w.pdf.LineTo(pageWidth - marginX, f);
        w.pdf.StrokePath();
        w.Put(marginX, f + 7, "Quillwing " + Version::CurrentAppVersion() + " - " + title + " - generated " + generated,
              w.body, 8, gray);
        std::string number = "Page " + std::to_string(p) + " of " + std::to_string(total);
        w.Put(pageWidth - marginX - w.Width(number, w.body, 8), f + 7, number, w.body, 8, gray);
        w.Put(marginX, f + 19, OutputPDF::FooterDisclaimer, w.body, 7.5, gray);
        w.pdf.EndPage();
    }
}

// Every command's page with its examples' outputs, live or stored.
std::vector<ManPageEntry> composePages() {
    std::vector<ManPageEntry> pages;
    // Progress lines show only while examples run live, and ShowProgress returns to its earlier
    // value when composing ends.
    ScopedValue progress(RunFlags::ShowProgress, RunFlags::LiveExamples);
    for (const std::string& word : CommandRegistry::CommandNames()) {
        // A cancel is noticed between commands, before any PDF file is created.
        Cancel::Check();
        pages.push_back(ManPages::Entry(word, true));
    }
    return pages;
}

}  // namespace

bool Generate(const std::string& file) {
    if (RunFlags::LiveExamples) {
        ShellFormat::PrintGray("Running the examples of every command to show their output; this takes a few minutes.");
        ConsoleOut::WriteLine();
    }
    std::vector<ManPageEntry> pages = composePages();
    // Taken once, so the cover, the document subject and every footer show the same minute.
    const std::string generated = generatedUtc();
    Pdf pdf;
    if (!pdf.CreateNewPDF(file)) {
        ShellFormat::WarnThenLineEnd(
            TextFiles::NotSavedMessage("Could not create the PDF", file, pdf.GetErrorMessage()));
        return false;
    }
    Writer w(pdf);
    try {
        pdf.SetPageWidth(pageWidth);
        pdf.SetPageHeight(pageHeight);
        pdf.SetDocInfo(Pdf::Info::Title, "Quillwing - " + title);
        pdf.SetDocInfo(Pdf::Info::Subject, title + ", generated " + generated);
        pdf.SetDocInfo(Pdf::Info::Creator, "Quillwing " + Version::CurrentAppVersion());
        if (!w.LoadFonts()) {
            ShellFormat::WarnThenLineEnd("Could not load the PDF fonts: " + pdf.GetErrorMessage());
            return false;
        }
        cover(w, generated);
        terms(w);
        guide(w);
        // Reserved empty here and filled in by contents once every entry's first page is known.
        const int contentsPage = w.NewPage();
        std::vector<int> firstPages;
        for (const ManPageEntry& page : pages) firstPages.push_back(entry(w, page));
        const int indexPage = index(w, pages, firstPages);
        // Closes the index's last page before contents reopens the reserved page through EditPage.
        pdf.EndPage();
        contents(w, contentsPage, pages, firstPages, indexPage);
        // One bookmark per command, at its entry's first page.
        for (std::size_t i = 0; i < pages.size(); ++i) pdf.AddBookmark(pages[i].CommandName, -1, firstPages[i], false);
        footers(w, generated);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::WarnThenLineEnd("Could not create the PDF (" + std::string(error.what()) + ").");
        return false;
    }
    // The last look, right before the file is written, as for the output PDF.
    OutputPDF::CheckMaking();
    if (!pdf.CloseFile()) {
        ShellFormat::WarnThenLineEnd(
            TextFiles::NotSavedMessage("Could not finish the PDF", file, pdf.GetErrorMessage()));
        return false;
    }
    return true;
}

}  // namespace ManualPDF
