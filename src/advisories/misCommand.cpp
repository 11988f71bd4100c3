#include "advisories/misCommand.h"
#include "advisories/misCommandParts.h"

#include <vector>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/TextUtil.h"
#include "net/ArrayAnswer.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"

namespace misCommand {
namespace {

// The statements of the unit in the format asked for, ready to print; "" after saying why there are none.
std::string statements(const std::string& format, const std::string& unit) {
    if (format != "json") return TextAnswer::Retrieve(RequestPath(format, unit), EmptyAnswerMessage(unit));
    WebData::Answer answer;
    if (!WebData::Retrieve(RequestPath(format, unit), EmptyAnswerMessage(unit), answer)) return "";
    // A JSON answer is printed as received, an empty list too, but only when
    // it is the service's list: anything else is a failure.
    std::vector<nlohmann::json> statements;
    return ArrayAnswer::Read(answer, statements) ? std::move(answer.Body) : "";
}

}  // namespace

std::string RequestPath(const std::string& format, const std::string& unit) {
    return "mis?format=" + format + WebData::Param("loc", Strings::ToLower(Strings::Trim(unit)));
}

std::string EmptyAnswerMessage(const std::string& unit) {
    std::string message = "No Meteorological Information Statements are currently in effect";
    if (!unit.empty())
        message += " for " + unit + ". If that is not a CWSU identifier (ZKC, ZTL, ZNY ...), check the spelling";
    return message + ".";
}

void InterpretMisCommand(const ParsedCommand& command) {
    std::vector<std::string> units = command.StationList();
    const std::string format = command.Has("json") ? "json" : "text";
    // No unit named asks the service once for every unit.
    if (units.empty()) units.emplace_back();

    for (const std::string& unit : units) {
        const std::string answer = statements(format, unit);
        if (answer.empty()) continue;
        if (!unit.empty()) TextUtil::Heading("METEOROLOGICAL INFORMATION STATEMENT - " + unit);
        WebData::PrintRaw(answer);
    }
}

}  // namespace misCommand
