// metarCommand: the command's entry, its options, the choice of stations and
// the one request that fetches the reports of all of them.

#include "metar/metarCommand.h"

#include "command/ParsedCommand.h"
#include "command/commonFunctions.h"
#include "common/RunState.h"
#include "common/Strings.h"
#include "common/WholeNumber.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// After a fault and before each test case, the command starts as new.
[[maybe_unused]] const bool stateRegistered = RunState::Register([] {
    Run = {};
    Last = {};
});

// "metar --hours KTRI" gives the station to --hours: the notice that the
// latest report will do would be followed by no report at all, so the line is
// refused before anything is shown.
bool hoursHoldsStation(const ParsedCommand& command) {
    if (!command.Has("hours")) return false;
    const std::string value = command.Value("hours", "");
    if (ParsedCommand::IsNumber(value) || !commonFunctions::StationIsKnown(Strings::ToUpper(value))) return false;
    ShellFormat::Warn("Option --hours requires a number of hours, but the station '" + value +
                      "' was given. Put the number after it: metar --hours 6 " + Strings::ToUpper(value) + ".");
    return true;
}

}  // namespace

void InterpretMETARCommand(ParsedCommand& command) {
    Run = {};
    if (hoursHoldsStation(command)) return;
    IdentifyFlagsAndArguments(command);
    if (!ReadDecodeOptions(command)) return;
    if (!ChooseStations(command, "metar", Run.stationList)) return;

    std::vector<std::string> accepted;
    for (const std::string& station : Run.stationList) {
        if (commonFunctions::StationIsKnown(station)) accepted.push_back(station);
        else commonFunctions::PrintStationNotFound(station);
    }
    if (accepted.empty()) return;
    Run.askedFor = accepted;

    if (command.Has("summary")) PrintSummary(accepted);
    else Retrieve_METAR_XML(Strings::Join(accepted, ","));
}

void IdentifyFlagsAndArguments(const ParsedCommand& command) {
    Run.showDecoded = command.Has("decode");
    Run.showXML = command.Has("xml");
    Run.numberOfHours = command.Has("hours") ? command.Value("hours", "0") : "0";
    if (!ParsedCommand::IsNumber(Run.numberOfHours)) {
        ShellFormat::Warn("Option --hours requires a number; showing the latest observation only.");
        Run.numberOfHours = "0";
        return;
    }
    const double hours = ParsedCommand::ToDouble(Run.numberOfHours);
    if (hours > 96) {
        ShellFormat::Warn("The weather service keeps 96 hours of reports; showing the last 96 hours.");
        Run.numberOfHours = "96";
    } else if (hours < 0) {
        ShellFormat::Warn("Option --hours cannot be negative; showing the latest observation only.");
        Run.numberOfHours = "0";
    } else {
        // The service counts whole hours; a value as typed (1e-300, 2.50, 1,0) would go out as it stands.
        Run.numberOfHours = std::to_string(WholeNumber::Rounded(hours).value_or(0));
    }
}

bool ReadDecodeOptions(const ParsedCommand& command) {
    if (!ReadRunwayOptions(command, "metar", Run.METARRunwayHeading, Run.METARRunwayText, Run.METARAllRunways,
                           Run.METARLimit))
        return false;
    if (command.Has("runway") || command.Has("limit")) Run.showDecoded = true;
    Run.skipForecast = command.Has("notaf");
    return true;
}

void BuildURL(const std::string& ids) {
    Last.theURL = std::string(Services::AviationWeather) + "/api/data/metar?ids=" + EncodedIds(ids) +
                  "&format=xml&taf=true&hours=" + EncodedQueryValue(Run.numberOfHours);
}

void Retrieve_METAR_XML(const std::string& ids) {
    BuildURL(ids);
    const std::string body = WebData::Fetch(Last.theURL);
    if (!WebData::LastError.empty()) {
        WebData::PrintFailure();
        return;
    }
    if (Strings::Trim(body).empty()) {
        TextUtil::PrintWrapped("No recent METAR has been reported by " +
                               Strings::ReplaceAll(Strings::ToUpper(ids), ",", ", ") +
                               ". The weather service answered normally; the station has not reported lately.");
        return;
    }
    Last.METAR_XML = body;
    Process_METAR_XML();
}

}  // namespace metarCommand
