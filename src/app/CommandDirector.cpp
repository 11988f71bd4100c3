#include "app/CommandDirector.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>

#include "advisories/airsigmetCommand.h"
#include "advisories/areafcstCommand.h"
#include "advisories/cwaCommand.h"
#include "advisories/fcstdiscCommand.h"
#include "advisories/gairmetCommand.h"
#include "advisories/isigmetCommand.h"
#include "advisories/misCommand.h"
#include "advisories/pirepCommand.h"
#include "aircraft/aircraftCommand.h"
#include "airports/infoCommand.h"
#include "app/Quillwing.h"
#include "app/aboutCommand.h"
#include "app/helpCommand.h"
#include "command/CommandParser.h"
#include "command/CommandRegistry.h"
#include "command/NestedRun.h"
#include "command/ParsedCommand.h"
#include "command/drillCommand.h"
#include "command/historyCommand.h"
#include "common/AppDatabase.h"
#include "common/Errors.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ScopedValue.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "console/termsCommand.h"
#include "datasets/datasetCommand.h"
#include "export/exportCommand.h"
#include "faa/chartCommand.h"
#include "faa/featureCommand.h"
#include "faa/obstacleCommand.h"
#include "geo/distanceCommand.h"
#include "geo/timeCommand.h"
#include "manual/manCommand.h"
#include "metar/metarCommand.h"
#include "net/WebData.h"
#include "net/contributeCommand.h"
#include "net/updateCommand.h"
#include "net/websiteCommand.h"
#include "platform/Terminal.h"
#include "prefs/Prefs.h"
#include "prefs/prefsCommand.h"
#include "routes/fuelCommand.h"
#include "routes/routeCommand.h"
#include "stations/abbCommand.h"
#include "stations/findCommand.h"
#include "stations/airportdataCommand.h"
#include "taf/tafCommand.h"
#include "winds/windtempCommand.h"
#include "wxdecode/convertCommand.h"

namespace CommandDirector {
namespace {

using Entry = std::function<void(ParsedCommand&)>;

struct Dispatch {
    const char* word;
    Entry entry;
};

// The manual page of a word, for --help and for help with an argument.
void showPage(const std::string& word) { manCommand::ShowPage(word); }

// The screen and its scroll-back, cursor at the top; a full reset of the
// terminal would also drop settings the user made in it.
void clearScreen() {
    if (!Terminal::ScreenControlAllowed()) return;
    ConsoleOut::WriteDirect("\x1b[H\x1b[2J\x1b[3J");
    ConsoleOut::Flush();
}

// The entry of every command word, in the order they are compared; a test
// holds it to the command table word for word.
const std::vector<Dispatch>& dispatchTable() {
    static const std::vector<Dispatch> table = {
        {"abb", abbCommand::InterpretAbbCommand},
        {"about", aboutCommand::About},
        {"aircraft", aircraftCommand::InterpretAircraftCommand},
        {"areafcst", areafcstCommand::InterpretAreafcstCommand},
        {"clear", [](ParsedCommand&) { clearScreen(); }},
        {"terms", [](ParsedCommand&) { termsCommand::Terms(); }},
        {"contribute", [](ParsedCommand&) { contributeCommand::Contribute(); }},
        {"update", updateCommand::InterpretUpdateCommand},
        {"website", websiteCommand::InterpretWebsiteCommand},
        {"convert", convertCommand::InterpretConvertCommand},
        {"dataset", datasetCommand::InterpretDatasetCommand},
        {"export", exportCommand::InterpretExportCommand},
        {"distance", distanceCommand::InterpretDistanceCommand},
        {"fcstdisc", fcstdiscCommand::InterpretFcstdiscCommand},
        {"exit", [](ParsedCommand&) { App().CloseDBAndQuit(); }},
        {"find", findCommand::InterpretFindCommand},
        {"gairmet", gairmetCommand::InterpretGairmetCommand},
        {"help",
         [](ParsedCommand& command) {
             if (command.Args.empty()) helpCommand::ShowHelpText();
             else showPage(command.Args[0]);
         }},
        {"history", historyCommand::InterpretHistoryCommand},
        {"man", manCommand::InterpretManCommand},
        {"isigmet", isigmetCommand::InterpretIsigmetCommand},
        {"metar", metarCommand::InterpretMETARCommand},
        {"mis", misCommand::InterpretMisCommand},
        {"prefs", prefsCommand::InterpretPrefsCommand},
        {"airportdata", airportdataCommand::InterpretStationsCommand},
        {"route", routeCommand::InterpretRouteCommand},
        {"fuel", fuelCommand::InterpretFuelCommand},
        {"taf", tafCommand::InterpretTAFCommand},
        {"pirep", pirepCommand::InterpretPirepCommand},
        {"airsigmet", airsigmetCommand::InterpretAirsigmetCommand},
        {"cwa", cwaCommand::InterpretCwaCommand},
        {"chart", chartCommand::InterpretChartCommand},
        {"feature", featureCommand::InterpretFeatureCommand},
        {"obstacle", obstacleCommand::InterpretObstacleCommand},
        {"info", infoCommand::InterpretInfoCommand},
        {"airport", [](ParsedCommand& command) { infoCommand::InterpretKindCommand(command, "airport"); }},
        {"wx", [](ParsedCommand& command) { infoCommand::InterpretKindCommand(command, "station"); }},
        {"time",
         [](ParsedCommand& command) {
             if (command.Args.empty()) timeCommand::PrintTime();
             else timeCommand::PrintPlaces(command);
         }},
        {"windtemp", windtempCommand::InterpretWindtempCommand},
    };
    return table;
}

#ifdef QUILLWING_TEST_HOOKS
// Tests make one command word fail unexpectedly (QUILLWING_TEST_FAULT=word)
// to exercise the fault report; the message tells whether the line explains.
void faultWhenAsked(const std::string& word) {
    const char* faulty = std::getenv("QUILLWING_TEST_FAULT");
    if (faulty != nullptr && word == faulty)
        throw RuntimeException("TestFaultException", RunFlags::Explaining ? "raised on request, explaining" : "raised on request");
}
#endif

}  // namespace

void Interpret(const std::string& line) {
    // Typed, piped or a dataset's step, every line comes through here.
    const bool partOfLine = std::exchange(NestedRun::PartOfLine, false);
    if (TypedText::TooLong(line)) {
        ShellFormat::WarnThenLineEnd("This command line has " + TextUtil::OverLongLine(line) + ". Nothing was run.");
        return;
    }
    // A service that could not be reached is offline for the rest of its line; the next line tries again,
    // but for a helper that timed out, which rests for some minutes (WebData). A part of a line is no next line.
    if (!partOfLine) WebData::ResetConnectionState();
    AppDatabase::BeginLine();
    Busy::Period busy("Working");
    // A nested line leaves the flags of the line around it as they were.
    ScopedValue explaining(RunFlags::Explaining);
    ScopedValue liveExamples(RunFlags::LiveExamples);
    for (const std::string& token : CommandParser::Tokenize(line))
        if (Strings::ToLower(token) == "--explain") RunFlags::Explaining = true;
    if (CommandParser::UnclosedQuote)
        ShellFormat::WarnThenLineEnd("A quotation mark is opened but never closed. Nothing was run.");
    else RunCommand(line);
}

void RunCommand(const std::string& line) {
    if (Strings::IsBlank(line)) return;
    ParsedCommand command = CommandParser::Parse(line);
    if (command.Name.empty()) return;
#ifdef QUILLWING_TEST_HOOKS
    // A long command of test builds, so Ctrl+C can be tested before real long commands exist.
    if (command.Name == "drill") {
        drillCommand::InterpretDrillCommand(command);
        return;
    }
#endif
    if (!CommandRegistry::IsKnown(command.Name)) {
        std::string suggestion = CommandRegistry::Suggest(command.Name);
        if (suggestion.empty())
            ShellFormat::WarnThenLineEnd("Command '" + command.Name +
                                         "' not recognized. Use 'help' to see available commands.");
        else
            ShellFormat::WarnThenLineEnd("Command '" + command.Name + "' not recognized. Did you mean '" + suggestion +
                                         "'? Use 'help' to see available commands.");
        return;
    }
    if (command.Has("help")) {
        showPage(command.Name);
        return;
    }
    if (!command.Errors.empty()) {
        for (const std::string& error : command.Errors) ShellFormat::WarnThenLineEnd(error);
        ShellFormat::WarnThenLineEnd("Use 'man " + command.Name + "' to see the available options.");
        return;
    }
#ifdef QUILLWING_TEST_HOOKS
    faultWhenAsked(command.Name);
#endif
    Prefs::ApplyCommandDefaults(command);
    for (const Dispatch& row : dispatchTable()) {
        if (command.Name == row.word) {
            row.entry(command);
            return;
        }
    }
    // A known word without a row is a fault of the program, reported as one.
    throw std::logic_error("the command word '" + command.Name + "' has no entry in the dispatcher");
}

std::vector<std::string> DispatchedWords() {
    std::vector<std::string> words;
    for (const Dispatch& row : dispatchTable()) words.push_back(row.word);
    return words;
}

}  // namespace CommandDirector
