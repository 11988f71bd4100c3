/*
 * Prints the help summary: four titled blocks of commands, then a closing list of notes. Each
 * block body is a fixed text of lines, each holding a command word, tabs and a description.
 * writeBody splits a body at its newlines and passes each line through fittedLine. fittedLine
 * measures the line with its tabs expanded to stops eight columns apart. A line wider than the
 * window has only its description wrapped, with the later rows indented under the description
 * column. The notes are wrapped as ordinary prose instead.
 */
#include "app/helpCommand.h"

#include <string>
#include <vector>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace helpCommand {
namespace {

// The bodies hold tabs on purpose: they line the descriptions up on the
// terminal's tab stops.
const char* const weather =
    "  airsigmet\tGet U.S. SIGMETs.\n"
    "  areafcst\tGet Alaska area forecasts.\n"
    "  chart\t\tOpen weather charts and maps in your web browser.\n"
    "  cwa\t\tGet Center Weather Advisories issued by NWS Center Weather Service Units (CWSUs). \n"
    "  fcstdisc\tGet U.S. forecast discussions.\n"
    "  gairmet\tGet U.S. graphical AIRMETs.\n"
    "  isigmet\tGet international SIGMETs.\n"
    "  metar\t\tGet METARs for one or more stations.\n"
    "  mis\t\tGet meteorological information statements.\n"
    "  pirep\t\tGet pilot reports.\n"
    "  taf\t\tGet TAFs for one or more stations.\n"
    "  windtemp\tGet winds and temperatures aloft forecasts.\n"
    "  wx\t\tGet information about a weather station.";

const char* const navigation =
    "  aircraft\tSave information about your aircraft for fuel and route.\n"
    "  airport\tGet airport information.\n"
    "  airportdata\tManage which airports and weather stations are in the searchable database.\n"
    "  distance\tCalculate the distance and direction between airports / stations, or along a route.\n"
    "  feature\tGet information about geographical features.\n"
    "  find\t\tFind facilities by searching country, state, location name and facility id codes.\n"
    "  fuel\t\tEstimate fuel requirements.\n"
    "  info\t\tGet information about an airport, navaid, fix or weather station.\n"
    "  obstacle\tGet information about obstacles.\n"
    "  route\t\tCreate and manage routes.";

const char* const tools =
    "  abb\t\tLook up FAA abbreviation.\n"
    "  convert\tConvert a number to other units.\n"
    "  dataset\tSave lists of commands to run together and save the output in one file.\n"
    "  time/now/Z\tShow the current UTC / Zulu time";

const char* const interface =
    "  about\t\tInformation about this application.\n"
    "  clear/clr/cls\tClear the screen.\n"
    "  contribute\tSupport the development of Quillwing.\n"
    "  export\tSave information to disk.\n"
    "  help\t\tSee this summary of commands.\n"
    "  history\tShow or search the command history.\n"
    "  man\t\tGet more information about a command.\n"
    "  prefs\t\tShow or change your preferences: units, time display, colours, home airport and pager.";

const char* const notes =
    "  - Commands often require arguments, and many have options. \n"
    "  - To get more information about how to use a command, use the 'man' (manual page) command. Example: "
    "'man find'\n"
    "  - Options use UNIX style: -d (short), -dx (combined), -h 4 or --hours 4 (with a value), and --hours=4 "
    "also works.";

// Tab stops are taken to be eight columns apart whenever a line's width on screen is measured.
constexpr std::size_t tabStop = 8;

// The columns a line takes on the screen, its tabs moved to the next tab stop.
std::size_t screenColumns(const std::string& line) {
    std::size_t column = 0;
    for (char c : line) {
        // A tab jumps to the next multiple of eight, so "  abb" is 5 columns, its first tab moves
        // to 8 and its second to 16. UTF-8 continuation bytes (10xxxxxx) add no column, so a
        // character of several bytes counts once.
        if (c == '\t') column = (column / tabStop + 1) * tabStop;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    }
    return column;
}

// The line as it fits the window: a description too long for it goes on under
// itself, so the word column stays clear and no word is cut by the window.
std::vector<std::string> fittedLine(const std::string& line, std::size_t width) {
    // A width of 0 means no window width is known, and the line is left whole.
    if (width == 0 || screenColumns(line) <= width) return {line};
    std::size_t lastTab = line.rfind('\t');
    // A line with no tab has no description column to keep, so it is fitted as plain text.
    if (lastTab == std::string::npos) return TextUtil::FitToWindow(line);
    std::string lead = line.substr(0, lastTab + 1);
    std::size_t column = screenColumns(lead);
    // room is what lies right of the description column. For example, with a width of 40 and a
    // lead of "  airportdata" plus its tab, the column is 16 and room is 24. If the column reaches
    // the window's edge, room falls to 1 rather than 0.
    std::int64_t room = static_cast<std::int64_t>(width > column ? width - column : 1);
    std::vector<std::string> pieces = TextUtil::WrapWords(line.substr(lastTab + 1), room);
    pieces.front().insert(0, lead);
    // Later rows get spaces rather than tabs, as many as the column the lead ends at, so they
    // start under the description's first letter.
    for (std::size_t i = 1; i < pieces.size(); ++i) pieces[i].insert(0, std::string(column, ' '));
    return pieces;
}

void writeBody(const char* body) {
    const std::size_t width = static_cast<std::size_t>(TextUtil::WindowWidth());
    for (const std::string& line : Strings::Split(body, '\n'))
        for (const std::string& piece : fittedLine(line, width)) ConsoleOut::WriteLine(piece);
}

void block(const char* title, const char* body) {
    ShellFormat::PrintCyanBold(title);
    ConsoleOut::WriteLine();
    writeBody(body);
    ConsoleOut::WriteLine("");
}

}  // namespace

void ShowHelpText() {
    ConsoleOut::WriteLine("");
    block("WEATHER:", weather);
    block("NAVIGATION:", navigation);
    block("TOOLS:", tools);
    block("INTERFACE:", interface);
    ShellFormat::PrintCyanBold("NOTES:");
    ConsoleOut::WriteLine();
    TextUtil::PrintWrapped(notes);
}

}  // namespace helpCommand
