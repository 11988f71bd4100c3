#pragma once
// AreaSearch: the items of a data-service product in an area, as the feature
// and obstacle commands search them: the area, the fetch, the filters of place
// and type, and the answers that stand instead of a table.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "geo/AreaFilter.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"

class ParsedCommand;

namespace AreaSearch {

// What a command searches for.
struct Kind {
    std::string command;  // the command word, also its manual page
    std::string product;  // the data-service product
    std::string things;   // the items in the command's messages, "obstacles"
    // Which records of an answer are items of the kind: a list of records of
    // another kind (reports, say) is no list of items, never an empty one.
    GeoTools::RecordTest isItem;
};

// One run: its area, its type filter and what it found.
struct Search {
    Kind kind;
    // --route: its corridor.
    bool byRoute = false;
    AreaFilter::Area route{};
    // --bbox or --near: the query box; --near: the centre of the circle and its radius.
    GeoTools::SearchBox area{};
    std::vector<std::string> typeList{};
    std::vector<std::string> typesSeen{};   // distinct, in order of first appearance
    std::vector<nlohmann::json> kept{};     // as received, in the service's order
};

// Where a point lies: its distances in NM and the route's text for it.
struct Distances {
    double centre = 0;
    double route = 0;
    std::string routeText;
};

// The corridor of --route (refused with --near or --bbox), else the box and
// centre of --near or --bbox; false after a refusal or a message.
bool ChooseArea(const ParsedCommand& cmd, Search& search);
// False after asking for an area when there is neither a route nor a box.
bool HasArea(const Search& search);
// The product's items in the area (the records isItem takes); false when the
// service failed, answered nothing or sent no list of items (already reported).
bool FetchItems(const Search& search, std::vector<nlohmann::json>& items);
// Whether the item names its position: a lat or lon member, whatever its
// figure (one that no place can have is shown as missing). A record of
// another kind, or of none, without either is no item of a place.
bool NamesPosition(const nlohmann::json& item);
// Adds the type to the types seen when it is not among them yet.
void NoteType(Search& search, const std::string& type);
// Whether the type passes the --type filter.
bool TypeWanted(const Search& search, const std::string& type);
// Whether the point lies in the corridor or the circle, and its distances.
bool Contains(const Search& search, double lat, double lon, Distances& distances);
// The distance and compass direction from the centre, "7.2 nm ENE".
std::string FromCentre(const Search& search, double lat, double lon, double distance);
// The number of rows shown: the smaller of --limit (50 by default) and the count.
std::size_t ShownRows(const ParsedCommand& cmd, std::size_t count);
// What stands instead of the table: with --json the kept items as one compact
// JSON array, else, when nothing was kept, why; false when neither applies.
bool PrintJsonOrNothingKept(const ParsedCommand& cmd, const Search& search);

}  // namespace AreaSearch
