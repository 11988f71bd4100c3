/*
 * Keeps the fixed tables of the command language and answers lookups against them. Canonical trims
 * and lowers a word and resolves an alias, and IsKnown tests that canonical form against the
 * command words. Suggest measures EditDistance from a typed word to every command word and to a
 * few aliases, and keeps the nearest one within a reach set by the word's length. OptionSpec hands
 * the parser the option text of a word. Every table is constant, so no call depends on the order
 * of another.
 */
#include "command/CommandRegistry.h"

#include "common/Strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace CommandRegistry {
namespace {

// The entries must be lower case, because IsKnown compares the canonical form exactly. The count
// in the type must equal the number of entries: fewer would leave empty words in the array, and an
// empty canonical word would match them.
constexpr std::array<std::string_view, 39> commandWords = {
    "abb",      "about",    "aircraft", "airport",    "airportdata", "airsigmet", "areafcst", "chart",
    "clear",    "contribute", "convert", "cwa",       "dataset",     "distance",  "exit",     "export",
    "fcstdisc", "feature",  "find",     "fuel",       "gairmet",     "help",      "history",  "info",
    "isigmet",  "man",      "metar",    "mis",        "obstacle",    "pirep",     "prefs",    "route",
    "taf",      "terms",    "time",     "update",     "website",     "windtemp",  "wx"};

// Alias keys are lower case because Canonical compares them after lowering, and each target must
// be a command word. Resolution is a single step, so an alias that named another alias would go no
// further.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> aliases = {{
    {"cls", "clear"}, {"clr", "clear"}, {"quit", "exit"}, {"now", "time"}, {"date", "time"},
    {"zulu", "time"}, {"utc", "time"}, {"z", "time"}, {"data", "airportdata"}, {"stationinfo", "info"},
    {"?", "help"}}};

// Aliases worth proposing for a typo; "z", "stationinfo" and "?" are too far
// from anything a user mistypes to help.
constexpr std::array<std::string_view, 8> suggestedAliases = {"clr", "cls", "quit", "now", "date", "zulu", "utc", "data"};

// Each word's options: "a|all" is a letter and a word, a lone letter or word is
// a short-only or long-only option, "=" asks for a value, "?" allows one, and a
// leading "!" ends the command's own options at its first plain argument.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> optionSpecs = {{
    {"abb", "a|all,c|contains="},
    {"about", "v|version,l|log"},
    {"aircraft", "y|type=,s|speed=,b|burn=,f|fuel=,r|reserve=,t|taxi=,c|ceiling=,l|altitude=,n|notes=,clear=,off,"
                 "yes,climb="},
    {"airport", "j|json,d|diagram,plates,departures,arrivals,minimums,all,charts,o|output=,n|near=,route=,r|radius=,"
                "limit=,runway?,ident,contacts,freq,runways,position,sun,forecast,airspace,nearby,nearest,wx,"
                "variation,from=,brief"},
    {"airportdata", "a|loadall,c|current,d|download,l|load,r|remove,removeall,yes"},
    {"airsigmet", "t|type=,z|hazard=,l|level=,n|near=,r|radius=,route=,s|state=,limit=,j|json"},
    {"areafcst", "r|region="},
    {"chart", "l|list,f|find=,d|diagram=,s|sectional?,geotiff,o|open,openlast,folder,p|print"},
    {"convert", "c,f,m,km,mi,mph,kt,ft,sm,nm,mps"},
    {"cwa", "z|hazard=,n|near=,r|radius=,route=,s|state=,limit=,j|json"},
    {"dataset", "description=,last=,a|append,i|insert=,d|remove,replace=,export,o|output=,stop,yes,pdf"},
    {"distance", "route=,s|speed=,aircraft="},
    {"export", "!o|output=,a|append,m|man,p|pdf,live,open,openlast,folder,yes"},
    {"fcstdisc", "f|full,l|list,s|state=,n|near=,r|radius="},
    {"feature", "b|bbox=,n|near=,r|radius=,limit=,route=,type=,j|json"},
    {"find", "c|country=,i|id=,l|location=,s|state=,n|near=,r|radius=,limit="},
    {"fuel", "d|distance=,s|speed=,b|burn=,w|wind=,r|reserve=,t|taxi=,o|onboard=,route=,a|aircraft="},
    {"gairmet", "p|product=,z|hazard=,f|fore=,m|map,maponly,o|open,print,route=,s|state=,a|airports,n|near=,"
                "r|radius=,l|altitude=,at=,j|json"},
    {"history", "c|clear,s|search="},
    {"info", "j|json,d|diagram,plates,departures,arrivals,minimums,all,charts,o|output=,n|near=,route=,r|radius=,"
             "limit=,ident,contacts,freq,runways,position,sun,forecast,airspace,nearby,nearest,wx,navfreq,metar,"
             "reports,variation,from=,brief"},
    {"isigmet", "z|hazard=,l|level=,s|summary"},
    {"metar", "d|decode,h|hours=,x|xml,r|runway?,limit=,notaf,summary,route=,n|near=,radius=,count="},
    {"mis", "j|json"},
    {"obstacle", "b|bbox=,n|near=,r|radius=,m|minheight=,limit=,route=,type=,j|json,sort=,reverse"},
    {"pirep", "a|altitude=,b|bbox=,d|distance=,e|decoded,decode,h|hours=,i|intensity=,n|near=,r|radius=,route=,"
              "s|state=,type=,limit=,j|json"},
    {"route", "r|replace,a|append,i|insert=,d|remove,t|depart=,l|altitude=,s|speed=,aircraft=,yes,weather"},
    {"taf", "d|decode,x|xml,a|at=,r|runway?,limit=,summary,route=,n|near=,radius=,count="},
    {"website", "p|print"},
    {"windtemp", "d|decode,l|level=,f|fcst=,altitude=,at="},
    {"wx", "j|json,n|near=,r|radius=,limit=,ident,position,sun,forecast,airspace,nearby,nearest,variation,from=,"
           "metar,reports,wx,brief"},
}};

}  // namespace

// A new copy on each call, so callers may sort or edit it without touching the table.
std::vector<std::string> CommandNames() { return {commandWords.begin(), commandWords.end()}; }

std::string Canonical(std::string_view word) {
    // Trimming comes before the alias lookup, so " Quit " becomes "exit". Only a whole word
    // matches an alias, and an unknown word comes back lowered.
    std::string canonical = Strings::ToLower(Strings::Trim(word));
    for (const auto& [alias, command] : aliases)
        if (canonical == alias) return std::string(command);
    return canonical;
}

// An alias counts as known, since it is resolved before the search.
bool IsKnown(std::string_view word) {
    std::string canonical = Canonical(word);
    return std::find(commandWords.begin(), commandWords.end(), canonical) != commandWords.end();
}

// A two-row Levenshtein table over characters: previous holds row j-1 and current holds row j.
// Each cell takes the cheapest of a deletion, an insertion or a substitution, and a substitution
// is free for equal characters. After the last swap the final row sits in previous, which is why
// the result is read from there. An empty first text gives the length of the second, and "metr"
// against "metar" gives 1.
std::int64_t EditDistance(std::string_view first, std::string_view second) {
    const auto a = Strings::Characters(first);
    const auto b = Strings::Characters(second);
    std::vector<std::int64_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t k = 0; k <= b.size(); ++k) previous[k] = static_cast<std::int64_t>(k);
    for (std::size_t j = 1; j <= a.size(); ++j) {
        current[0] = static_cast<std::int64_t>(j);
        for (std::size_t k = 1; k <= b.size(); ++k) {
            std::int64_t cost = a[j - 1] == b[k - 1] ? 0 : 1;
            current[k] = std::min({previous[k] + 1, current[k - 1] + 1, previous[k - 1] + cost});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::string Suggest(std::string_view word) {
    std::string typed = Strings::ToLower(Strings::Trim(word));
    if (typed.empty()) return "";
    // 99 is above any reach allowed below, so it only marks that nothing has been found yet. The
    // strict comparison keeps the earlier candidate on a tie, so command words win over aliases.
    std::int64_t bestDistance = 99;
    std::string_view best;
    auto consider = [&](std::string_view candidate) {
        std::int64_t distance = EditDistance(typed, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    };
    for (auto candidate : commandWords) consider(candidate);
    for (auto candidate : suggestedAliases) consider(candidate);
    // Words of up to four characters may be off by one edit and longer ones by two. So "metr"
    // reaches "metar" at distance 1, while "hlep" is 2 from "help" and gets no suggestion.
    std::int64_t limit = Strings::CharLength(typed) <= 4 ? 1 : 2;
    return bestDistance <= limit ? std::string(best) : "";
}

// Matches the command word ignoring case but does not resolve aliases. Words with no entry, such
// as clear or help, get the empty text.
std::string OptionSpec(std::string_view word) {
    for (const auto& [command, options] : optionSpecs)
        if (Strings::EqualsNoCase(word, command)) return std::string(options);
    return "";
}

}  // namespace CommandRegistry
