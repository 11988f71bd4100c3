// gairmetCommand: the report of the advisories that apply: grouped by hazard,
// by route leg or by place, with counts and age notes; or the rows as JSON.

#include <algorithm>
#include <charconv>

#include "advisories/gairmetCommandParts.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "wxdecode/DataNotes.h"

namespace gairmetCommand {
namespace {

// One hazard heading: the hazard codes it covers (the second slot is for a code that shares the
// heading and is null otherwise), its rank in the listing and its title.
struct Group {
    const char* codes[2];
    int order;
    const char* title;
};

// Lookups scan this table in order; FZLVL and M_FZLVL share rank 8 and the FREEZING LEVEL title,
// so both land under one heading.
const Group groups[] = {
    {{"ICE", nullptr}, 1, "ICING"},
    {{"TURB-HI", nullptr}, 2, "TURBULENCE, HIGH LEVEL"},
    {{"TURB-LO", nullptr}, 3, "TURBULENCE, LOW LEVEL"},
    {{"IFR", nullptr}, 4, "IFR CONDITIONS"},
    {{"MT_OBSC", nullptr}, 5, "MOUNTAIN OBSCURATION"},
    {{"LLWS", nullptr}, 6, "LOW-LEVEL WIND SHEAR"},
    {{"SFC_WND", nullptr}, 7, "STRONG SURFACE WINDS"},
    {{"FZLVL", "M_FZLVL"}, 8, "FREEZING LEVEL"},
};

// Returns the first group with a non-null code equal to the hazard, ignoring case, so "ice" finds
// ICING; an unknown code such as "CONVECTIVE" gives null.
const Group* groupOf(const std::string& hazard) {
    for (const Group& group : groups)
        for (const char* code : group.codes)
            if (code != nullptr && Strings::EqualsNoCase(hazard, code)) return &group;
    return nullptr;
}

// A count as the report writes it: digits grouped with commas.
std::string countText(std::size_t count) { return TextUtil::WithCommas(std::to_string(count)); }

// The entries in the order they are listed.
using Listing = std::vector<const ListingEntry*>;

// The bars around the number keep leg 1 from matching inside "|12|" or "|21|", so every number in
// legSet must be bar-delimited.
bool entryReaches(const ListingEntry& entry, std::size_t number) {
    return entry.legSet.find("|" + std::to_string(number) + "|") != std::string::npos;
}

// Copies the matched rows into one array and prints it compactly on a single line; no headline,
// count or notes are added.
void printJson(const GairmetRun& run) {
    nlohmann::json rows = nlohmann::json::array();
    for (const nlohmann::json& row : run.matchedAdvisories) rows.push_back(row);
    // A text that is not valid UTF-8 must not stop the output.
    ConsoleOut::WriteLine(rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Only a single valid time is shown; with none or several nothing is printed. Hour 0 reads
// "(current).", hour 6 reads "(6 h forecast).".
void printValidity(const GairmetRun& run) {
    if (run.validTimes.size() != 1) return;
    const std::string hour =
        run.shownForecastHour == 0 ? " (current)." : " (" + std::to_string(run.shownForecastHour) + " h forecast).";
    ShellFormat::PrintGray("Valid " + run.validTimes.front() + hour + ConsoleOut::LineEnd);
}

// Near mode uses the line prepared for it; other place modes name the place label.
std::string noneLine(const GairmetRun& run) {
    if (run.placeMode == "near") return run.nearNoneLine;
    if (!run.placeMode.empty()) return "No current G-AIRMET applies to " + run.placeLabel + ".";
    // Without a place only the altitude can have left nothing.
    return "No current G-AIRMET includes " + TextUtil::Fixed(run.altitudeFeet, 0) + " ft.";
}

// Prints a heading each time the group changes, so each group's entries must be adjacent in the
// order; the sort key puts them together.
void printGroups(const Listing& order) {
    std::string lastTitle;
    for (const ListingEntry* entry : order) {
        if (entry->group != lastTitle) {
            ConsoleOut::WriteLine();
            TextUtil::Heading(entry->group);
            lastTitle = entry->group;
        }
        TextUtil::PrintWrapped(entry->text);
    }
}

// Leg n joins place n-1 to place n, so three waypoints give legs 1 and 2 and a single place gives
// none. One advisory can be listed under several legs.
void printLegs(const GairmetRun& run, const Listing& order) {
    for (std::size_t n = 1; n < run.placeLats.size(); ++n) {
        ConsoleOut::WriteLine();
        // Distance between the two waypoints, printed rounded to whole nautical miles.
        const double length =
            GeoTools::DistanceNM(run.placeLats[n - 1], run.placeLons[n - 1], run.placeLats[n], run.placeLons[n]);
        TextUtil::Heading("LEG " + std::to_string(n) + ": " + run.placeNames[n - 1] + " > " + run.placeNames[n] + " (" +
                          TextUtil::Fixed(length, 0) + " NM)");
        bool printed = false;
        for (const ListingEntry* entry : order) {
            if (!entryReaches(*entry, n)) continue;
            TextUtil::PrintWrapped(entry->text);
            printed = true;
        }
        if (!printed) ConsoleOut::WriteLine("  No G-AIRMET covers this leg.");
    }
}

// Places are numbered from 1, matching the numbers in legSet. placeLines holds one tab-separated
// piece per place, and the k-th piece, when present and not empty, is printed under the advisory
// text.
void printPlaces(const GairmetRun& run, const Listing& order) {
    for (std::size_t k = 1; k <= run.placeNames.size(); ++k) {
        ConsoleOut::WriteLine();
        TextUtil::Heading(run.placeNames[k - 1]);
        bool printed = false;
        for (const ListingEntry* entry : order) {
            if (!entryReaches(*entry, k)) continue;
            TextUtil::PrintWrapped(entry->text);
            const std::vector<std::string> places = Strings::Split(entry->placeLines, '\t');
            if (k <= places.size() && !places[k - 1].empty()) TextUtil::PrintWrapped(places[k - 1]);
            printed = true;
        }
        if (!printed) ConsoleOut::WriteLine("  No G-AIRMET within " + RadiusText(run.radiusNM) + " NM.");
    }
}

// With a place the count is relative, for example "3 of 41 G-AIRMET advisories apply.", followed
// by a gray reminder about altitudes.
void printCount(const GairmetRun& run) {
    if (run.placeMode.empty()) {
        ConsoleOut::WriteLine(countText(run.entries.size()) + " G-AIRMET advisories.");
        return;
    }
    ConsoleOut::WriteLine(countText(run.entries.size()) + " of " + countText(run.advisories.size()) +
                          " G-AIRMET advisories apply.");
    std::string note = "Check each advisory's altitudes against the altitude you plan to fly.";
    if (run.placeMode == "route") note += " Route legs are taken as straight lines between waypoints.";
    ShellFormat::PrintGray(note + ConsoleOut::LineEnd);
}

}  // namespace

// Unknown hazards get 99 and sort after every known group.
int GroupOrder(const std::string& hazard) {
    const Group* group = groupOf(hazard);
    return group != nullptr ? group->order : 99;
}

// Unknown hazards are titled by their own code.
std::string GroupTitle(const std::string& hazard) {
    const Group* group = groupOf(hazard);
    return group != nullptr ? group->title : hazard;
}

// Puts the leading number, zero-padded to three digits, in front of the tag, so numbers of up to
// three digits compare as numbers: "7A" gives "0077A" and "12B" gives "01212B". A tag with no
// leading digits gets "000".
std::string TagSortKey(const std::string& tag) {
    std::size_t digits = 0;
    while (digits < tag.size() && tag[digits] >= '0' && tag[digits] <= '9') ++digits;
    std::int64_t number = 0;
    std::from_chars(tag.data(), tag.data() + digits, number);
    std::string key = std::to_string(number);
    if (key.size() < 3) key.insert(0, 3 - key.size(), '0');
    return key + tag;
}

// The JSON form replaces the whole text report. The text form prints the headline, the validity,
// and then either the no-advisory line or the sorted listing.
void PrintReport(const GairmetRun& run, bool asJson) {
    if (asJson) {
        printJson(run);
        return;
    }
    if (run.placeMode == "near") ConsoleOut::WriteLine(run.nearHeadline);
    else if (!run.placeMode.empty()) ConsoleOut::WriteLine("Advisories that apply to: " + run.placeLabel);
    printValidity(run);
    if (run.entries.empty()) {
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine(noneLine(run));
        // The data notes are printed even when nothing applies.
        DataNotes::PrintGairmetNotes(run.newestIssue, run.latestExpiry, run.firstExpiry);
        return;
    }
    Listing order;
    // The order holds pointers into run.entries, which stays unchanged for the whole call;
    // stable_sort keeps the original order among equal keys.
    for (const ListingEntry& entry : run.entries) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const ListingEntry* a, const ListingEntry* b) { return a->sortKey < b->sortKey; });
    // Route mode lists by leg, legMode by place, and any other mode by hazard group.
    if (run.placeMode == "route") printLegs(run, order);
    else if (run.legMode) printPlaces(run, order);
    else printGroups(order);
    ConsoleOut::WriteLine();
    printCount(run);
    DataNotes::PrintGairmetNotes(run.newestIssue, run.latestExpiry, run.firstExpiry);
}

}  // namespace gairmetCommand
