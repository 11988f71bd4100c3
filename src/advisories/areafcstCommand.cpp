#include "advisories/areafcstCommand.h"
#include "advisories/areafcstCommandParts.h"

#include "command/CommandParser.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"

namespace areafcstCommand {

std::vector<std::string> RegionsOf(const ParsedCommand& command) {
    std::vector<std::string> regions;
    // A region is one word of the service; blanks around a quoted one mean nothing.
    auto add = [&](const std::string& text) { regions.push_back(Strings::ToLower(Strings::Trim(text))); };
    if (command.Has("region")) add(command.Value("region", ""));
    for (const std::string& argument : command.Args) add(argument);
    if (regions.empty()) regions = Strings::Split(RegionChoices, ',');
    return regions;
}

std::string RequestPath(const std::string& region) {
    // The region key always stands in the path, even for a region the service would not know.
    std::string param = WebData::Param("region", region);
    return "areafcst?format=raw" + (param.empty() ? std::string("&region=") : param);
}

void InterpretAreafcstCommand(const ParsedCommand& command) {
    const std::vector<std::string> regions = RegionsOf(command);
    // Every region is checked before the first request, so a typo costs no fetch.
    for (const std::string& region : regions)
        if (!CommandParser::CheckChoice(region, RegionChoices, "region")) return;

    for (const std::string& region : regions) {
        std::string answer =
            TextAnswer::Retrieve(RequestPath(region), "No area forecast is available for " + region + ".");
        if (answer.empty()) continue;
        TextUtil::Heading("AREA FORECAST - " + Strings::ToUpper(region));
        WebData::PrintRaw(answer);
        ConsoleOut::WriteLine();
    }
}

}  // namespace areafcstCommand
