#include "advisories/airsigmetCommand.h"

#include <string>
#include <vector>

#include "advisories/AdvisoryListing.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "net/JsonUtil.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"

namespace airsigmetCommand {
namespace {

const std::string noneInEffect = "No AIRMETs or SIGMETs are currently in effect";

bool checkOptions(const ParsedCommand& cmd) {
    return CommandParser::CheckChoice(cmd, "type", "sigmet,airmet") &&
           CommandParser::CheckChoice(cmd, "hazard", "conv,turb,ice,ifr") &&
           CommandParser::CheckNumber(cmd, "level") &&
           CommandParser::CheckCount(cmd, "limit");
}

// The keys in the order format, hazard, level, whatever the order typed; the
// checked level as the number read, in plain digits (1E3 asks for 1000).
std::string requestPath(const ParsedCommand& cmd, const std::string& format) {
    return "airsigmet?format=" + format +
           WebData::Param("hazard", Strings::ToLower(Strings::Trim(cmd.Value("hazard", "")))) +
           WebData::Param("level", NumberText::PlainDigits(cmd.Value("level", "")));
}

void showRaw(const ParsedCommand& cmd) {
    const std::string answer = TextAnswer::Retrieve(requestPath(cmd, "raw"), noneInEffect + ".");
    if (answer.empty()) return;
    std::vector<std::string> terms;
    if (cmd.Has("type")) terms.push_back("Type: " + Strings::ToUpper(cmd.Value("type", "")));
    const std::string blocks = WebData::FilterBlocks(answer, terms);
    if (!blocks.empty()) {
        WebData::PrintRaw(blocks);
        return;
    }
    // The product carries no AIRMETs any more; say where they went.
    if (Strings::ToLower(cmd.Value("type", "")) == "airmet")
        TextUtil::PrintWrapped(
            "No AIRMETs are currently in effect. The weather service now carries only SIGMETs here; AIRMETs are "
            "issued as G-AIRMETs (see 'gairmet').");
    else
        TextUtil::WriteLineFitted(noneInEffect + ".");
}

// The listing road: the advisories of the JSON product that pass --type and the area filter.
void showFromJson(const ParsedCommand& cmd) {
    const std::string wantedType = Strings::ToUpper(cmd.Value("type", ""));
    AdvisoryListing::Product product;
    product.path = requestPath(cmd, "json");
    product.emptyMessage = noneInEffect + ".";
    product.nothingSelected = noneInEffect;
    product.headingStart = "ADVISORIES ";
    product.rawMember = "rawAirSigmet";
    product.dropRepeatedText = true;
    product.wanted = [wantedType](const nlohmann::json& advisory) {
        return wantedType.empty() || Strings::ToUpper(JsonUtil::Text(advisory, "airSigmetType", "")) == wantedType;
    };
    AdvisoryListing::Show(cmd, product);
}

}  // namespace

void InterpretAirsigmetCommand(ParsedCommand& cmd) {
    if (!checkOptions(cmd)) return;
    if (AdvisoryListing::Chosen(cmd)) showFromJson(cmd);
    else showRaw(cmd);
}

}  // namespace airsigmetCommand
