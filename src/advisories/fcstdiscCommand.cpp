/*
 * Runs the fcstdisc command: --list, --state and --near go to ListOffices; otherwise each typed
 * office is normalised, checked against the office table and turned into a request address. All
 * addresses are fetched in one batch by FetchMany, and the answers are read back by position, so
 * offices and addresses must keep the same length and order. Each answer then prints its
 * discussion, a note for a blank body, or its own failure.
 */
#include "advisories/fcstdiscCommand.h"
#include "advisories/fcstdiscCommandParts.h"

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/Services.h"
#include "net/TextAnswer.h"
#include "net/WebData.h"
#include "stations/WFOList.h"

namespace fcstdiscCommand {
namespace {

// What one run asks for: the accepted offices and, at the same places, their addresses.
struct Request {
    std::vector<std::string> offices;
    std::vector<std::string> addresses;
    std::string type;
};

Request officesAsked(const ParsedCommand& command) {
    Request request;
    // With --full the type sent is af, otherwise afd; every address of the run uses this one type.
    request.type = command.Has("full") ? "af" : "afd";
    // Repeats stay: an office named twice is shown twice, in the order typed.
    for (const std::string& typed : command.StationList()) {
        std::string office = OfficeIdentifier(typed);
        if (!WFOList::IsOffice(office)) {
            ShellFormat::Warn("'" + office + "' is not a forecast office. Use 'fcstdisc --list' to see the offices.");
            continue;
        }
        request.offices.push_back(office);
        request.addresses.push_back(RequestAddress(office, request.type));
    }
    return request;
}

void printDiscussion(const std::string& office, const std::string& body) {
    if (Strings::IsBlank(body)) {
        ConsoleOut::WriteLine("No forecast discussion has been issued by " + office + " in the last six hours.");
        return;
    }
    TextUtil::Heading("FORECAST DISCUSSION - " + office);
    WebData::PrintRaw(body);
    ConsoleOut::WriteLine();
}

}  // namespace

std::string OfficeIdentifier(const std::string& typed) {
    std::string office = Strings::ToUpper(Strings::Trim(typed));
    // A three-letter identifier gains a leading K, so ' mrx' becomes 'KMRX'; any other length
    // stays as typed, trimmed and upper-cased.
    return office.size() == 3 ? "K" + office : office;
}

std::string RequestAddress(const std::string& office, const std::string& type) {
    // Param leads with "&"; the office is the first key of this product's query.
    return std::string(Services::AviationWeather) + "/api/data/fcstdisc?" +
           WebData::Param("cwa", Strings::Trim(office)).substr(1) + WebData::Param("type", type);
}

void InterpretFcstdiscCommand(const ParsedCommand& command) {
    if (command.Has("list") || command.Has("state") || command.Has("near")) {
        ListOffices(command);
        return;
    }
    if (command.StationList().empty()) {
        ShellFormat::Warn(
            "Specify a Weather Forecast Office, for example: fcstdisc KMRX. To see the offices, use fcstdisc "
            "--list.");
        return;
    }
    const Request request = officesAsked(command);
    // When every typed office was rejected, the warnings already printed are the whole output and
    // no fetch is made.
    if (request.offices.empty()) return;

    const std::vector<WebData::Answer> answers = WebData::FetchMany(request.addresses);
    // The loop takes answers[i] as the answer for offices[i], matching the order in which the
    // addresses were passed.
    for (std::size_t i = 0; i < request.offices.size(); ++i) {
        // One office's failure is that office's alone; the others still print.
        if (!answers[i].Error.empty()) {
            WebData::PrintFailure(answers[i].Error);
            continue;
        }
        std::string discussion;
        if (TextAnswer::Read(answers[i], discussion)) printDiscussion(request.offices[i], discussion);
    }
}

}  // namespace fcstdiscCommand
