/*
 * Runs the cwa command: the options are checked first, then AdvisoryListing::Chosen picks the
 * road. The raw road fetches the text product and prints the blocks that mention the typed units.
 * The listing road hands AdvisoryListing a Product whose wanted test keeps advisories by their
 * cwsu member. Both roads share one request path, built from the hazard alone.
 */
#include "advisories/cwaCommand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "advisories/AdvisoryListing.h"
#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "net/JsonUtil.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"

namespace cwaCommand {
namespace {

const std::string noneInEffect = "No Center Weather Advisories are currently in effect";

bool checkOptions(const ParsedCommand& cmd) {
    return CommandParser::CheckChoice(cmd, "hazard", "ts,turb,ice,ifr,pcpn,unk") &&
           CommandParser::CheckCount(cmd, "limit");
}

// The units are not sent: the service knows no such key.
std::string requestPath(const ParsedCommand& cmd, const std::string& format) {
    return "cwa?format=" + format + WebData::Param("hazard", Strings::ToLower(Strings::Trim(cmd.Value("hazard", ""))));
}

void showRaw(const ParsedCommand& cmd) {
    const std::string answer = TextAnswer::Retrieve(requestPath(cmd, "raw"), noneInEffect + ".");
    if (answer.empty()) return;
    const std::vector<std::string> units = cmd.StationList();
    const std::string blocks = WebData::FilterBlocks(answer, units);
    if (!blocks.empty()) WebData::PrintRaw(blocks);
    else ConsoleOut::WriteLine("No Center Weather Advisories match '" + Strings::Join(units, " ") + "'.");
}

// The listing road: the advisories of the JSON product issued by the given
// units (any unit when none is given) that pass the area filter.
void showFromJson(const ParsedCommand& cmd) {
    const std::vector<std::string> units = cmd.StationList();
    AdvisoryListing::Product product;
    product.path = requestPath(cmd, "json");
    product.emptyMessage = noneInEffect + ".";
    product.nothingSelected = noneInEffect;
    // Without units the end stays empty, so the nothing-selected line closes right after the area
    // description.
    if (!units.empty()) product.nothingSelectedEnd = " for " + Strings::Join(units, " ");
    product.headingStart = "CENTER WEATHER ADVISORIES ";
    product.rawMember = "rawText";
    // The advisory's unit is upper-cased before the exact match against the typed list; an
    // advisory without cwsu gives an empty unit, which is kept when no units were typed.
    product.wanted = [units](const nlohmann::json& advisory) {
        const std::string unit = Strings::ToUpper(JsonUtil::Text(advisory, "cwsu", ""));
        return units.empty() || std::find(units.begin(), units.end(), unit) != units.end();
    };
    AdvisoryListing::Show(cmd, product);
}

}  // namespace

void InterpretCwaCommand(ParsedCommand& cmd) {
    if (!checkOptions(cmd)) return;
    if (AdvisoryListing::Chosen(cmd)) showFromJson(cmd);
    else showRaw(cmd);
}

}  // namespace cwaCommand
