// The report of an airport: identity, contacts, the location block,
// frequencies, runways and current reports.
#include <cmath>

#include "airports/AirportFrequencies.h"
#include "airports/RunwayWinds.h"
#include "airports/infoCommandParts.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "faa/FaaData.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "net/WebData.h"

namespace infoCommand {

namespace {

constexpr double feetPerMetre = 3.28084;

std::string text(const nlohmann::json& record, const std::string& key, const std::string& fallback = "") {
    return JsonUtil::Text(record, key, fallback);
}

std::string codeWord(const std::string& code, std::initializer_list<std::pair<const char*, const char*>> table,
                     const std::string& fallback) {
    const std::string upper = Strings::ToUpper(code);
    for (const auto& [key, word] : table)
        if (upper == key) return word;
    return fallback;
}

void addIdentityRows(std::vector<std::string>& rows, const nlohmann::json& airport, const nlohmann::json* station) {
    AddRow(rows, "Identifiers", "ICAO " + text(airport, "icaoId") + "   IATA " + text(airport, "iataId", "-") +
                                    "   FAA " + text(airport, "faaId", "-"));
    if (station != nullptr && !text(*station, "wmoId").empty()) AddRow(rows, "", "WMO " + text(*station, "wmoId"));
    AddRow(rows, "Region", Strings::Trim(text(airport, "state") + " " + text(airport, "country")));
    AddRow(rows, "Ownership", OwnerName(text(airport, "owner")));
}

// The contact rows, and the warning that stands under them when a list of
// theirs could not be had.
RowsWarning addContactRows(std::vector<std::string>& rows, const nlohmann::json& airport) {
    RowsWarning warning;
    for (const std::string& contact : FaaData::Contacts(text(airport, "faaId"), warning.text)) {
        const std::vector<std::string> parts = Strings::Split(contact, '|');
        AddRow(rows, parts[0], parts.size() > 1 ? parts[1] : "");
    }
    warning.after = rows.size();
    return warning;
}

void addFacilityRows(std::vector<std::string>& rows, const nlohmann::json& airport) {
    AddRow(rows, "Tower", text(airport, "tower").empty() ? "No" : "Yes");
    if (!text(airport, "beacon").empty()) AddRow(rows, "Beacon", "Yes");
    const std::string passengers = text(airport, "passengers");
    if (!passengers.empty() && ParsedCommand::IsNumber(passengers))
        AddRow(rows, "Passengers",
               TextUtil::WithCommas(passengers) + " thousand (traffic figure supplied with the airport data)");
}

// The frequencies fill columns top to bottom, as many as fit in 100 characters.
void printFrequencyGrid(const std::vector<std::string>& frequencyRows) {
    std::vector<std::string> entries;
    std::size_t longest = 0;
    for (const std::string& row : frequencyRows) {
        const std::vector<std::string> parts = Strings::Split(row, '|');
        entries.push_back(parts[0] + "  " + (parts.size() > 1 ? parts[1] : ""));
        longest = std::max(longest, Strings::CharLength(entries.back()));
    }
    const std::size_t width = longest + 4;
    const std::size_t columns = std::min(std::max<std::size_t>(100 / width, 1), entries.size());
    const std::size_t lines = (entries.size() + columns - 1) / columns;
    for (std::size_t r = 0; r < lines; ++r) {
        std::string line = "    ";
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t index = c * lines + r;
            if (index >= entries.size()) continue;
            const bool more = (c + 1) * lines + r < entries.size() && c + 1 < columns;
            line += more ? TextUtil::PadRight(entries[index], static_cast<std::int64_t>(width)) : entries[index];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        ConsoleOut::WriteLine(line);
    }
}

// The frequencies section of an airport: the FAA file's rows are read before
// the location block, so that the community file, needed only without them,
// is asked beside that block's helpers.
struct Frequencies {
    bool wanted = false;
    // The FAA file's rows have been read (its list may first have to be downloaded).
    bool read = false;
    std::vector<std::string> rows;
    std::string note;
    // Why the FAA file could not be had ("" when it was).
    std::string faaFailure;
};

void readFaaFrequencies(Frequencies& frequencies, const nlohmann::json& airport) {
    if (!frequencies.wanted || frequencies.read) return;
    frequencies.rows = AirportFrequencies::FromFaa(
        AirportFrequencies::FaaIdentifier(text(airport, "icaoId"), text(airport, "faaId")), frequencies.note,
        frequencies.faaFailure);
    frequencies.read = true;
}

// The FAA file's rows when its list is at hand; else they are read later,
// beside the other lists.
Frequencies faaFrequenciesAtHand(CommandState& run, const nlohmann::json& airport) {
    Frequencies frequencies;
    frequencies.wanted = Wants(run, "freq");
    if (frequencies.wanted && !AirportFrequencies::FaaListDownloads()) readFaaFrequencies(frequencies, airport);
    return frequencies;
}

// The community file may be needed: the FAA file's rows are none, or not read yet.
bool needsCommunity(const Frequencies& frequencies) { return frequencies.wanted && frequencies.rows.empty(); }

// The lists of the FAA's data host may keep the line waiting on their
// downloads. The location block's helpers, and the community file while the
// FAA's frequencies may not serve, are asked before them, so that their waits
// overlap with the lists' instead of following them.
void askAheadOfTheLists(CommandState& run, const nlohmann::json& airport, const Frequencies& frequencies) {
    const bool listsWait = (Wants(run, "contacts") && FaaData::ContactsDownload()) ||
                           (frequencies.wanted && !frequencies.read);
    AskLocationHelpers(run, JsonUtil::Number(airport, "lat", 0), JsonUtil::Number(airport, "lon", 0), listsWait);
    if (needsCommunity(frequencies)) WebData::AskAhead({AirportFrequencies::CommunityAddressToAsk()});
}

// The FAA file's rows, read after the contacts when its list had to be
// downloaded; the community file asked for in case is let go when they serve.
void readFaaFrequenciesLast(Frequencies& frequencies, const nlohmann::json& airport) {
    readFaaFrequencies(frequencies, airport);
    if (!needsCommunity(frequencies)) WebData::LetGo(Services::AirportFrequencies);
}

// The frequencies, with why neither list served under them; a cause the
// report has said above (the contacts' lists come from the FAA's data host
// too) is not said again.
void printFrequencies(Frequencies& frequencies, const nlohmann::json& airport, const std::string& saidAbove) {
    std::string error;
    if (needsCommunity(frequencies)) {
        std::string communityError;
        frequencies.rows = AirportFrequencies::FromCommunity(text(airport, "icaoId"), text(airport, "freqs"),
                                                             communityError, frequencies.note);
        error = AirportFrequencies::FailureText(frequencies.faaFailure, communityError, saidAbove);
    }
    const std::vector<std::string>& rows = frequencies.rows;
    const std::string& note = frequencies.note;
    if (!rows.empty()) {
        ConsoleOut::WriteLine("  Frequencies (MHz):");
        printFrequencyGrid(rows);
        for (const std::string& piece : Strings::Split(note, '\n')) {
            const std::string trimmed = Strings::Trim(piece);
            if (trimmed.empty()) continue;
            ShellFormat::PrintGray("    " + trimmed);
            ConsoleOut::WriteLine();
        }
    }
    if (!error.empty()) ShellFormat::WarnThenLineEnd("  " + error);
}

std::string runwaySize(const std::string& dimension) {
    const std::vector<std::string> parts = Strings::Split(dimension, 'x');
    if (parts.size() >= 2 && ParsedCommand::IsNumber(parts[0]) && ParsedCommand::IsNumber(parts[1]))
        return TextUtil::Fixed(std::round(ParsedCommand::ToDouble(parts[0])), 0) + " x " +
               TextUtil::Fixed(std::round(ParsedCommand::ToDouble(parts[1])), 0) + " ft";
    return dimension;
}

std::string threeDigits(long value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03ld", ((value % 360) + 360) % 360);
    return digits;
}

std::string runwayHeading(const nlohmann::json& runway) {
    if (text(runway, "alignment").empty()) return "";
    const long a = std::lround(JsonUtil::Number(runway, "alignment", 0));
    return "true heading " + threeDigits(a) + "\u00B0 / " + threeDigits(a + 180) + "\u00B0";
}

void printRunways(CommandState& run, const nlohmann::json& airport) {
    const nlohmann::json* runways = JsonUtil::Member(airport, "runways");
    if (runways == nullptr || !runways->is_array() || runways->empty() || !Wants(run, "runways")) return;
    ConsoleOut::WriteLine("  Runways:");
    std::vector<std::string> rows;
    for (const nlohmann::json& runway : *runways)
        rows.push_back(TextUtil::Row(text(runway, "id"), runwaySize(text(runway, "dimension")),
                                     SurfaceName(text(runway, "surface")), runwayHeading(runway)));
    for (const std::string& line : TextUtil::AlignColumns(rows, "LLLL", 2)) ConsoleOut::WriteLine("    " + line);
}

}  // namespace

void PrintAirportHeading(const nlohmann::json& airport) {
    ConsoleOut::WriteLine();
    const std::string title = text(airport, "icaoId") + " - " + Strings::Trim(text(airport, "name"));
    ConsoleOut::WriteLine(ShellFormat::Formatted(title, true, false, ShellColor::Green, ShellColor::Black) + "   (" +
                          Strings::ToLower(AirportKind(text(airport, "type"))) + ")");
}

void PrintAirport(CommandState& run, const nlohmann::json& airport, const nlohmann::json* station) {
    std::vector<std::string> rows;
    PrintAirportHeading(airport);
    Frequencies frequencies = faaFrequenciesAtHand(run, airport);
    askAheadOfTheLists(run, airport, frequencies);
    if (Wants(run, "ident")) addIdentityRows(rows, airport, station);
    RowsWarning contactsWarning;
    if (Wants(run, "contacts")) contactsWarning = addContactRows(rows, airport);
    if (Wants(run, "ident")) addFacilityRows(rows, airport);
    readFaaFrequenciesLast(frequencies, airport);
    PrintLocation(run, rows, JsonUtil::Number(airport, "lat", 0), JsonUtil::Number(airport, "lon", 0),
                  JsonUtil::Number(airport, "elev", 0) * feetPerMetre, text(airport, "magdec"),
                  text(airport, "icaoId"), contactsWarning);
    printFrequencies(frequencies, airport, contactsWarning.text);
    printRunways(run, airport);
    PrintReports(run, text(airport, "icaoId"), station);
}

void AddRow(std::vector<std::string>& rows, const std::string& label, const std::string& value) {
    if (Strings::IsBlank(value)) return;
    rows.push_back(TextUtil::Row(label, value));
}

std::string AirportKind(const std::string& code) {
    return codeWord(code,
                    {{"ARP", "Airport"}, {"HEL", "Heliport"}, {"SPB", "Seaplane base"}, {"GLD", "Glider port"},
                     {"ULT", "Ultralight field"}, {"BAL", "Balloonport"}},
                    code);
}

std::string OwnerName(const std::string& code) {
    if (code.empty()) return "";
    return codeWord(code, {{"P", "Public"}, {"R", "Private"}}, "Code " + code);
}

std::string SurfaceName(const std::string& code) {
    return codeWord(code,
                    {{"A", "Asphalt"}, {"C", "Concrete"}, {"T", "Turf"}, {"G", "Gravel"}, {"D", "Dirt"},
                     {"W", "Water"}, {"S", "Sand"}},
                    code);
}

void PrintRunwayOnly(const CommandState& run, const nlohmann::json& airport) {
    std::vector<nlohmann::json> runways;
    const nlohmann::json* member = JsonUtil::Member(airport, "runways");
    if (member != nullptr && member->is_array()) runways.assign(member->begin(), member->end());
    RunwayWinds::PrintRunwayWinds(airport, runways, run.runwayFilter);
}

}  // namespace infoCommand
