// metarCommand: the command's entry, its options, the choice of stations and
// the one request that fetches the reports of all of them.

#include "metar/metarCommand.h"

#include "command/ParsedCommand.h"
#include "command/commonFunctions.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoToolsArea.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

void warn(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

bool usesArea(const ParsedCommand& command) {
    return command.Has("route") || command.Has("near") || command.Has("radius") || command.Has("count");
}

}  // namespace

bool ChooseStations(const ParsedCommand& command, const std::string& commandName, std::vector<std::string>& stations) {
    const std::string manual = " See 'man " + commandName + "'.";
    stations = command.StationList();
    if (usesArea(command)) {
        if (!stations.empty() && (command.Has("route") || command.Has("near"))) {
            warn("Give stations, or --route, or --near, not a mixture." + manual);
            return false;
        }
        std::vector<std::string> chosen;
        const bool forecasts = commandName == "taf";
        if (!GeoTools::StationsForPlaces(command, !forecasts, forecasts, chosen)) return false;
        stations = chosen;
    }
    if (stations.empty()) {
        warn("Specify one or more stations, for example: " + commandName + " KTRI." + manual);
        return false;
    }
    return true;
}

std::string EncodedQueryValue(const std::string& value) {
    const std::string parameter = WebData::Param("v", value);
    return parameter.empty() ? "" : parameter.substr(3);
}

std::string EncodedIds(const std::string& ids) {
    std::vector<std::string> pieces = Strings::Split(ids, ',');
    for (std::string& piece : pieces) piece = EncodedQueryValue(piece);
    return Strings::Join(pieces, ",");
}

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

bool ReadRunwayOptions(const ParsedCommand& command, const std::string& commandName, double& heading,
                       std::string& runway, bool& allRunways, double& limit) {
    const std::string manual = " See 'man " + commandName + "'.";
    if (command.Has("runway")) {
        const std::string value = command.Value("runway", "");
        if (value.empty()) {
            allRunways = true;
        } else {
            double parsedHeading = 0;
            std::string name;
            if (!WeatherDecode::ParseRunway(value, parsedHeading, name)) {
                warn("--runway needs a runway number from 1 to 36, for example --runway 27 or --runway 09L." + manual);
                return false;
            }
            heading = parsedHeading;
            runway = name;
        }
    }
    if (command.Has("limit")) {
        const std::string value = command.Value("limit", "");
        if (!ParsedCommand::IsNumber(value) || command.DoubleValue("limit", 0) <= 0) {
            warn("--limit needs a crosswind in knots greater than zero, for example --limit 15." + manual);
            return false;
        }
        if (heading < 0 && !allRunways) {
            warn("--limit is used with --runway." + manual);
            return false;
        }
        limit = command.DoubleValue("limit", 0);
    }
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
