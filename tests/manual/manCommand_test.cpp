/*
 * Runs man command lines through the parser with the console output captured and compares what
 * they print. Alone, man lists the page words wrapped with a two-blank indent. With a word or
 * alias, it prints that word's page with outputs plus a newline. With an unknown word, it prints a
 * warning. printedBy must begin the capture before the command runs and end it after, since
 * EndCapture returns only what was printed in between.
 */
#include "manual/manCommand.h"

#include <gtest/gtest.h>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "manual/ManPages.h"

namespace {

std::string printedBy(const std::string& line) {
    ParsedCommand command = CommandParser::Parse(line);
    ConsoleOut::BeginCapture(true);
    manCommand::InterpretManCommand(command);
    return ConsoleOut::EndCapture();
}

TEST(ManCommand, AloneListsThePages) {
    EXPECT_EQ(printedBy("man"),
              "What manual page do you want? Example: man find\n\n"
              "Manual pages are available for: abb, about, aircraft, airport, airportdata, airsigmet, areafcst,\n"
              "  chart, clear, contribute, convert, cwa, dataset, distance, exit, export, fcstdisc, feature, find,\n"
              "  fuel, gairmet, help, history, info, isigmet, man, metar, mis, obstacle, pirep, prefs, route, taf,\n"
              "  terms, time, update, website, windtemp, wx\n");
}

TEST(ManCommand, ShowsThePageOfAWordOrAlias) {
    struct Case { const char* line; const char* page; };
    // Case and aliases resolve to a page: QUIT to exit, cls to clear, data to airportdata and ? to
    // help. With two words, only the first word's page is shown.
    const Case cases[] = {{"man metar", "metar"}, {"man QUIT", "exit"}, {"man cls", "clear"},
                          {"man data", "airportdata"}, {"man ?", "help"}, {"man taf metar", "taf"}};
    for (const Case& c : cases) {
        std::string printed = printedBy(c.line);
        // Colours are stripped and CR LF becomes LF on both sides, so only the visible text is
        // compared.
        EXPECT_EQ(Strings::ReplaceAll(ConsoleOut::StripColors(printed), "\r\n", "\n"),
                  Strings::ReplaceAll(ConsoleOut::StripColors(ManPages::ManPageWithOutputs(c.page)), "\r\n", "\n") + "\n")
            << c.line;
    }
}

TEST(ManCommand, WarnsWhenThereIsNoPage) {
    // The warning quotes the word as typed, and METARS is not taken for metar.
    for (const char* word : {"bogus", "METARS"})
        EXPECT_EQ(ConsoleOut::StripColors(printedBy(std::string("man ") + word)),
                  std::string("No manual entry for '") + word + "'. Use 'help' to see available commands.\n");
}

}  // namespace
