// metarCommand: the command's entry, its options, the choice of stations and
// the one request that fetches the reports of all of them.

#include "metar/metarCommand.h"

#include "command/ParsedCommand.h"
#include "command/commonFunctions.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

void warn(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

}  // namespace

void InterpretMETARCommand(ParsedCommand& command) {
    IdentifyFlagsAndArguments(command);
    if (!ReadDecodeOptions(command)) return;
    if (!ChooseStations(command, "metar", stationList)) return;

    std::vector<std::string> accepted;
    for (const std::string& station : stationList) {
        if (commonFunctions::StationIsKnown(station)) accepted.push_back(station);
        else commonFunctions::PrintStationNotFound(station);
    }
    if (accepted.empty()) return;
    askedFor = accepted;

    if (command.Has("summary")) PrintSummary(accepted);
    else Retrieve_METAR_XML(Strings::Join(accepted, ","));
}

void IdentifyFlagsAndArguments(const ParsedCommand& command) {
    showDecoded = command.Has("decode");
    showXML = command.Has("xml");
    numberOfHours = command.Has("hours") ? command.Value("hours", "0") : "0";
    if (!ParsedCommand::IsNumber(numberOfHours)) {
        warn("Option --hours requires a number; showing the latest observation only.");
        numberOfHours = "0";
        return;
    }
    const double hours = ParsedCommand::ToDouble(numberOfHours);
    if (hours > 96) {
        warn("The weather service keeps 96 hours of reports; showing the last 96 hours.");
        numberOfHours = "96";
    } else if (hours < 0) {
        warn("Option --hours cannot be negative; showing the latest observation only.");
        numberOfHours = "0";
    }
}

bool ReadDecodeOptions(const ParsedCommand& command) {
    METARRunwayHeading = -1;
    METARAllRunways = false;
    METARRunwayText.clear();
    METARLimit = 0;
    if (!ReadRunwayOptions(command, "metar", METARRunwayHeading, METARRunwayText, METARAllRunways, METARLimit))
        return false;
    if (command.Has("runway") || command.Has("limit")) showDecoded = true;
    skipForecast = command.Has("notaf");
    return true;
}

void BuildURL(const std::string& ids) {
    theURL = std::string(Services::AviationWeather) + "/api/data/metar?ids=" + EncodedIds(ids) +
             "&format=xml&taf=true&hours=" + EncodedQueryValue(numberOfHours);
}

void Retrieve_METAR_XML(const std::string& ids) {
    BuildURL(ids);
    const std::string body = WebData::Fetch(theURL);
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
    METAR_XML = body;
    Process_METAR_XML();
}

}  // namespace metarCommand
