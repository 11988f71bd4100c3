/*
 * Looks up an airport's FAA terminal-procedure charts and downloads them. CurrentCycle reads the
 * current chart cycle from the FAA search page and keeps it, with the time it was read, in the
 * shared cycle state for a day; Find and Listing both ask it first, then fetch the results page
 * for that cycle and search its body. Rows turns a results page into "TYPE|name|address" items,
 * and SaveTo fetches one address as a PDF through ChartDownload::Save. A pattern that runs over
 * its limit is reported like an unreadable page.
 */
#include "faa/DiagramLookup.h"

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "faa/ChartDownload.h"
#include "faa/FaaData.h"
#include "faa/FaaSite.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "prefs/TimeTools.h"

namespace DiagramLookup {
namespace {

// The cycle read is reused for a day (86400 s) before the search page is fetched again.
constexpr double cycleLifetimeSeconds = 86400;
// A single chart may take at most 60 s to download, and an answer under 100 bytes is not taken for
// a PDF.
constexpr std::int64_t downloadLimitMicros = 60000000;
constexpr std::int64_t smallestPdf = 100;

const std::string searchPath = "/air_traffic/flight_info/aeronav/digital_products/dtpp/search/";

// The chart file server's host as a pattern that matches only that host.
std::string chartHostPattern() {
    const std::string server = Services::AeroNav;
    return Regex::Escape(server.substr(server.find("://") + 3));
}

// A chart link's PDF address: the link up to its last ".pdf" before any "#",
// when it lies on the chart file server; "" for any other link.
std::string chartAddress(const std::string& link) {
    const std::string server = std::string(Services::AeroNav) + "/";
    if (!Strings::StartsWithNoCase(link, server)) return "";
    const std::string beforeFragment = link.substr(0, link.find('#'));
    const std::size_t pdf = Strings::ToLower(beforeFragment).rfind(".pdf");
    // The ".pdf" is looked for case-blind but cut from the link as written; it must come after the
    // server's slash and at least one character. For server + "x.pdf#p=1", pdf is the server's
    // length plus 1 and server + "x.pdf" is returned.
    if (pdf == std::string::npos || pdf <= server.size()) return "";
    return beforeFragment.substr(0, pdf + 4);
}

std::string identifierOf(const std::string& airport) { return Strings::ToUpper(Strings::Trim(airport)); }

std::string resultsAddress(const std::string& identifier, const std::string& query) {
    // The first character is dropped because "?" already precedes the first parameter; an empty
    // identifier leaves "ident=" with no value.
    const std::string ident = identifier.empty() ? "&ident=" : WebData::Param("ident", identifier);
    return std::string(Services::Faa) + searchPath + "results/?" + ident.substr(1) + query;
}

// What needs the cycle could not be looked up without it, and why.
std::string withoutCycle(const std::string& what, const std::string& cause) {
    return "The FAA's current chart cycle could not be found, so " + what + " could not be looked up. " + cause;
}

}  // namespace

std::string CurrentCycle(std::string& cause) {
    cause.clear();
    // An empty cache or one read a day or more ago is fetched anew; a failed fetch leaves the old
    // value in place but returns "" with its cause.
    if (!cycle.cachedCycle.empty() && TimeTools::NowUnix() - cycle.cycleReadAt < cycleLifetimeSeconds)
        return cycle.cachedCycle;
    const std::string address = std::string(Services::Faa) + searchPath;
    const WebData::Answer fetched = WebData::Fetch(address);
    if (!fetched.Error.empty()) {
        cause = fetched.Error;
        return "";
    }
    // Takes the four digits of the option marked selected, e.g. value="1234" selected gives
    // "1234".
    static const Regex selected(R"re(value="(\d{4})"\s*selected)re", true, Regex::OverLimit::Raise);
    RegexMatch match;
    bool found = false;
    try {
        found = selected.Search(fetched.Body, match);
    } catch (const RegexLimitException&) {
        // A page too tangled to search is read as one without the cycle.
    }
    // A page without its cycle selected is no search page of the FAA's (an empty one included).
    if (!found) {
        cause = WebData::UnreadableFrom(address);
        return "";
    }
    cycle.cachedCycle = match.Group(1);
    cycle.cycleReadAt = TimeTools::NowUnix();
    return cycle.cachedCycle;
}

// The cause is dropped: with no cycle the line is "" rather than an error.
std::string CycleLine() {
    std::string ignored;
    const std::string number = CurrentCycle(ignored);
    if (number.empty()) return "";
    return "FAA chart cycle " + number + " (" + FaaData::CycleSpan() + ")";
}

bool Find(const std::string& airport, std::string& address, std::string& error) {
    address.clear();
    error.clear();
    const std::string identifier = identifierOf(airport);
    // A blank or all-space airport fails before any fetch.
    if (identifier.empty()) {
        error = "No airport was given.";
        return false;
    }
    std::string cause;
    const std::string number = CurrentCycle(cause);
    if (number.empty()) {
        error = withoutCycle("the airport diagram", cause);
        return false;
    }
    const std::string search = resultsAddress(identifier, "&diagrams=1&cycle=" + number);
    const WebData::Answer fetched = WebData::Fetch(search);
    if (!fetched.Error.empty()) {
        error = "The FAA's airport diagram search could not be reached. " + fetched.Error;
        return false;
    }
    const std::string& body = fetched.Body;
    static const Regex diagram("https://" + chartHostPattern() +
                                   R"(/d-tpp/\d+/[0-9A-Za-z]+ad\.pdf(#nameddest=\([^)]*\))?)",
                               true, Regex::OverLimit::Raise);
    RegexMatch match;
    bool found = false;
    bool searched = true;
    try {
        found = diagram.Search(body, match);
    } catch (const RegexLimitException&) {
        searched = false;
    }
    // A body that could not be searched, or that has no diagram and is no FAA page, is reported
    // unreadable; only a recognised FAA page without a match means the airport has no diagram.
    if (!searched || (!found && !FaaSite::IsFaaPage(body))) {
        error = FaaSite::Unreadable("the airport diagram", search);
        return false;
    }
    if (!found) {
        error = identifier + " has no airport diagram in the FAA's terminal procedures (cycle " + number +
                "). Diagrams are published for certain U.S. airports only.";
        return false;
    }
    // The whole match keeps any "#nameddest" fragment; SaveTo strips it before fetching.
    address = match.Group(0);
    return true;
}

std::vector<std::string> Listing(const std::string& airport, std::string& error) {
    error.clear();
    std::vector<std::string> items;
    // Unlike Find, an empty identifier is not refused; it is sent as an empty ident parameter.
    const std::string identifier = identifierOf(airport);
    std::string cause;
    const std::string number = CurrentCycle(cause);
    if (number.empty()) {
        error = withoutCycle("the charts", cause);
        return items;
    }
    const std::string search = resultsAddress(identifier, "&cycle=" + number);
    const WebData::Answer fetched = WebData::Fetch(search);
    if (!fetched.Error.empty()) {
        error = "The FAA's chart search could not be reached. " + fetched.Error;
        return items;
    }
    const std::string& body = fetched.Body;
    bool searched = true;
    try {
        items = Rows(body);
    } catch (const RegexLimitException&) {
        searched = false;
    }
    // Items are returned even when an error is set, which happens only when none were found or the
    // page could not be searched.
    if (!searched || (items.empty() && !FaaSite::IsFaaPage(body)))
        error = FaaSite::Unreadable("the charts", search);
    else if (items.empty())
        error = identifier + " has no charts in the FAA's terminal procedures (cycle " + number +
                "). They are published for certain U.S. airports only.";
    return items;
}

std::vector<std::string> Rows(const std::string& page) {
    // The link is taken whole and tested afterwards: a pattern that looked for
    // ".pdf" inside it would go back over the rest of the page at every ".pdf"
    // of a link left unclosed.
    static const Regex row(R"re(<td>\s*([A-Z]{2,4})\s*</td>\s*<td>\s*<a href="([^"]*)">([^<]+)</a>)re", true,
                           Regex::OverLimit::Raise);
    std::vector<std::string> items;
    for (const RegexMatch& match : row.FindAll(page, Cancel::Check)) {
        // Rows whose link is not a PDF on the chart file server are skipped.
        const std::string address = chartAddress(match.Group(2));
        if (address.empty()) continue;
        const std::string name = Strings::ReplaceAll(Strings::Trim(match.Group(3)), "&amp;", "&");
        // E.g. type "IAP", name "A &amp; B", link server + "x.pdf" give "IAP|A & B|" followed by
        // that address.
        items.push_back(match.Group(1) + "|" + name + "|" + address);
    }
    return items;
}

bool SaveTo(const std::string& address, const std::string& file, std::string& error) {
    ChartDownload::Request request;
    // The fragment names a place inside the PDF; it is never sent.
    request.Address = address.substr(0, address.find('#'));
    request.Destination = file;
    request.Marker = "%PDF";
    request.EndMarker = ChartDownload::PdfEnd;
    request.MinimumBytes = smallestPdf;
    request.LimitMicros = downloadLimitMicros;
    // Shorter network slices than the default 50 ms, so Ctrl+C is looked for more often.
    request.SliceMilliseconds = 20;
    // The texts are, in order, for a time-out and for an answer that is not a whole PDF.
    return ChartDownload::Save(request, {"The FAA server did not answer in time.", "The answer was not a PDF file."},
                               error);
}

}  // namespace DiagramLookup
