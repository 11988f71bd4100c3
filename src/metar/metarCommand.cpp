// metarCommand: the command's entry, its options, the choice of stations and
// the one request that fetches the reports of all of them.

#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"

#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "geo/TimeZoneLookup.h"
#include "net/Services.h"
#include "wxdecode/ReportStations.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// "metar --hours KTRI" gives the station to --hours: the notice that the
// latest report will do would be followed by no report at all, so the line is
// refused before anything is shown. Only a station of the loaded list counts:
// without one any word would pass for a station (abc, nan, 1,5), and those
// get the number notice and the latest report.
bool hoursHoldsStation(const ParsedCommand& command) {
    if (!command.Has("hours")) return false;
    const std::string value = command.Value("hours", "");
    if (ParsedCommand::IsNumber(value) || !StationTable::StationIsListed(value)) return false;
    ShellFormat::Warn("Option --hours requires a number of hours, but the station '" + value +
                      "' was given. Put the number after it: metar --hours 6 " + Strings::ToUpper(value) + ".");
    return true;
}

}  // namespace

void InterpretMETARCommand(ParsedCommand& command) {
    if (hoursHoldsStation(command)) return;
    CommandState run;
    IdentifyFlagsAndArguments(run, command);
    if (!ReadDecodeOptions(run, command)) return;
    if (!ReportStations::ChooseStations(command, "metar", run.stationList, run.askedFor)) return;
    if (command.Has("summary")) PrintSummary(run.askedFor);
    else Retrieve_METAR_XML(run, Strings::Join(run.askedFor, ","));
}

void IdentifyFlagsAndArguments(CommandState& run, const ParsedCommand& command) {
    run.showDecoded = command.Has("decode");
    run.showXML = command.Has("xml");
    run.numberOfHours = command.Has("hours") ? command.Value("hours", "0") : "0";
    if (!ParsedCommand::IsNumber(run.numberOfHours)) {
        ShellFormat::Warn("Option --hours requires a number; showing the latest observation only.");
        run.numberOfHours = "0";
        return;
    }
    const double hours = ParsedCommand::ToDouble(run.numberOfHours);
    if (hours > 96) {
        ShellFormat::Warn("The weather service keeps 96 hours of reports; showing the last 96 hours.");
        run.numberOfHours = "96";
    } else if (hours < 0) {
        ShellFormat::Warn("Option --hours cannot be negative; showing the latest observation only.");
        run.numberOfHours = "0";
    } else {
        // Sent as the number read, in plain digits, as every command sends a
        // typed number: " 6", +6, 6.0 and 6e0 all ask for 6.
        run.numberOfHours = NumberText::PlainDigits(run.numberOfHours);
    }
}

bool ReadDecodeOptions(CommandState& run, const ParsedCommand& command) {
    if (!ReportStations::ReadRunwayOptions(command, "metar", run.METARRunwayHeading, run.METARRunwayText,
                                           run.METARAllRunways, run.METARLimit))
        return false;
    if (command.Has("runway") || command.Has("limit")) run.showDecoded = true;
    run.skipForecast = command.Has("notaf");
    return true;
}

void BuildURL(CommandState& run, const std::string& ids) {
    run.theURL = std::string(Services::AviationWeather) + "/api/data/metar?ids=" + ReportStations::EncodedIds(ids) +
                 "&format=xml&taf=true&hours=" + ReportStations::EncodedQueryValue(run.numberOfHours);
}

void Retrieve_METAR_XML(CommandState& run, const std::string& ids) {
    // Reports, their decoding and their places' time zones are only shown.
    Cancel::ForScreenOnly screenOnly;
    BuildURL(run, ids);
    if (ReportStations::FetchReports(run.theURL, ids, PrintNoReport, run.METAR_XML)) Process_METAR_XML(run);
    // A report shown without its local time is not taken for one of a place
    // without a zone: why is said once, under all the reports.
    TimeZoneLookup::TellFailure("");
}

}  // namespace metarCommand
