/*
 * Builds an airport's ranked radio frequencies as "frequency|labels" rows. ForAirport tries
 * FromFaa first, which scans the FAA frequency list for lines naming the airport, turns each use
 * text into labels with FaaUse, and merges labels for each frequency and sector. When that gives
 * no rows, it falls back to FromCommunity, which merges the airport record's own frequencies with
 * the community list that ListText fetches. Both paths key rows by SortRank plus the formatted
 * frequency and order them with ranked. The community list is kept at CacheFile and fetched again
 * only when keptList finds it missing or older than communityLifetime.
 */
#include "airports/AirportFrequencies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Busy.h"
#include "console/ScopedValue.h"
#include "faa/FaaData.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "net/WebPage.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace AirportFrequencies {

namespace {

constexpr std::int64_t communityLifetime = 2'592'000;  // 30 days
// The FAA's list of frequencies and its member.
const char* const faaList = "FRQ";
const char* const faaMember = "FRQ.csv";

// Succeeds only when strtod consumes the whole text, so "118.3" gives true while "118.3 MHz" or ""
// gives false.
bool numeric(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string frequencyText(double megahertz) {
    char text[32];
    // Pads to seven characters with three decimals, so 118.3 becomes "118.300" and 7.5 becomes
    // "007.500"; the fixed width lets these texts sort in numeric order, which the rank keys rely
    // on.
    std::snprintf(text, sizeof text, "%07.3f", megahertz);
    return text;
}

// Labels are stored joined with '|', and the comparison ignores case, so "Tower" and "TOWER" count
// once.
bool containsLabel(const std::string& stored, const std::string& label) {
    for (const std::string& known : Strings::Split(stored, '|'))
        if (Strings::EqualsNoCase(known, label)) return true;
    return false;
}

// Keeps the order in which texts were first seen and drops empty texts and case-insensitive
// repeats; used for the hours and remarks of the FAA note.
void appendDistinct(std::vector<std::string>& list, const std::string& text) {
    if (text.empty()) return;
    for (const std::string& known : list)
        if (Strings::EqualsNoCase(known, text)) return;
    list.push_back(text);
}

// Rows sort by rank, then by frequency, through one text key.
std::vector<std::string> ranked(std::vector<std::pair<std::string, std::string>> keyed) {
    // The sort is stable, so rows with equal keys keep the order in which they were first met.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> rows;
    for (auto& [key, row] : keyed) rows.push_back(std::move(row));
    return rows;
}

// With no '|', find returns npos and substr takes the whole text.
std::string firstLabel(const std::string& stored) { return stored.substr(0, stored.find('|')); }

bool siteServed(const std::string& siteType) {
    // Only FAA lines whose upper-cased site type begins with one of these words, or is exactly
    // RCO, contribute rows.
    const std::string type = Strings::ToUpper(siteType);
    return type.starts_with("AIRPORT") || type.starts_with("HELIPORT") || type.starts_with("ASOS") ||
           type.starts_with("AWOS") || type == "RCO";
}

std::string sectorText(const std::string& field) {
    const std::string sector = Strings::Trim(field);
    // A seven-character field with a dash at index 3, such as "090-270", is read as a bearing
    // range and prefixed; any other sector text is kept as trimmed.
    if (sector.size() == 7 && sector[3] == '-') return "bearing " + sector;
    return sector;
}

std::string faaNote(const std::vector<std::string>& hours, const std::vector<std::string>& remarks) {
    // The note always opens with the source line; hours and remarks are added on their own lines
    // only when some were gathered.
    std::string note = "Source: FAA (" + FaaData::CycleSpan() + "). Verify with current charts.";
    if (!hours.empty()) {
        std::vector<std::string> words;
        // A bare "24" is spelled out; other hour texts pass through unchanged.
        for (const std::string& h : hours) words.push_back(h == "24" ? "24 hours" : h);
        note += "\nTower hours: " + Strings::Join(words, ", ") + " (local time).";
    }
    for (const std::string& remark : remarks) note += "\n" + remark;
    return note;
}

std::int64_t modificationTime(const std::string& path, bool& exists) {
    struct stat info {};
    // Only a regular file counts; a directory or a failed stat gives exists false and a time of 0.
    exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    return exists ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

// Whether the community file is kept, and whether it is missing or too old to serve.
struct KeptList {
    bool exists = false;
    // The defaults describe a missing file, which stays stale until keptList finds otherwise.
    bool stale = true;
};

KeptList keptList() {
    const std::string file = CacheFile();
    KeptList kept;
    // With no cache folder the path is empty, exists stays false and the list counts as stale.
    const std::int64_t modified = file.empty() ? 0 : modificationTime(file, kept.exists);
    // Example: a file written 31 days ago is 2,678,400 s old, which is above the 2,592,000 s
    // lifetime, so it is stale even though it exists.
    kept.stale = !kept.exists || Clock::UnixNow() - modified > communityLifetime;
    return kept;
}

}  // namespace

std::vector<std::string> CsvFields(const std::string& line) { return FaaData::Fields(line); }

std::string FaaListText(std::string& cause) { return FaaData::ListText(faaList, faaMember, cause); }

bool FaaListDownloads() { return FaaData::Downloads(faaList, faaMember); }

std::string FaaUse(const std::string& use) {
    if (use.empty()) return "";
    const std::vector<std::string> words = Strings::Split(use, ' ');
    // A use of two or more words that ends in DP or STAR gives "", so FromFaa drops that line.
    if (words.size() >= 2) {
        const std::string last = Strings::ToUpper(words.back());
        if (last == "DP" || last == "STAR") return "";
    }
    // Suffixed codes and plain codes map to the same label.
    static const std::map<std::string, std::string> table = {
        {"ATIS", "ATIS"},       {"D-ATIS", "D-ATIS"},   {"CD/P", "Clearance delivery"},
        {"CD/S", "Clearance delivery"},                 {"CD", "Clearance delivery"},
        {"GND/P", "Ground"},    {"GND/S", "Ground"},    {"GND", "Ground"},
        {"LCL/P", "Tower"},     {"LCL/S", "Tower"},     {"LCL", "Tower"},
        {"APCH/P", "Approach"}, {"APCH/S", "Approach"}, {"APCH", "Approach"},
        {"DEP/P", "Departure"}, {"DEP/S", "Departure"}, {"DEP", "Departure"},
        {"CTAF", "CTAF"},       {"UNICOM", "UNICOM"},   {"EMERG", "Emergency"},
        {"IC", "IC"},           {"TRSA", "TRSA"},       {"PRM", "PRM"},
        {"FINAL", "FINAL"},
    };
    std::vector<std::string> labels;
    bool unlisted = false;
    // Each word is looked up upper-cased. A single unknown word makes the whole original text the
    // result, so "GND/P XYZ" returns "GND/P XYZ", while "GND/P LCL" gives "Ground, Tower".
    for (const std::string& word : words) {
        const auto found = table.find(Strings::ToUpper(word));
        if (found == table.end())
            unlisted = true;
        else
            labels.push_back(found->second);
    }
    // Checked after the loop, so "RAMP CTL" wins even though neither of its words is in the table.
    if (Strings::ToUpper(use) == "RAMP CTL") return "Ramp control";
    if (unlisted) return use;
    return Strings::Join(labels, ", ");
}

int SortRank(const std::string& label) {
    // Labels are matched by case-insensitive prefix in the order below, and the first matching
    // group decides the rank.
    const auto begins = [&](std::initializer_list<const char*> prefixes) {
        for (const char* prefix : prefixes)
            if (Strings::StartsWithNoCase(label, prefix)) return true;
        return false;
    };
    // Ranks are single digits, so putting one in front of a frequency text keeps the key order
    // right: "1127.650" sorts before "4118.300".
    if (begins({"ATIS", "D-ATIS", "ASOS", "AWOS"})) return 1;
    if (begins({"Clearance", "Pre"})) return 2;
    if (begins({"Ground", "Ramp"})) return 3;
    if (begins({"Tower"})) return 4;
    if (begins({"CTAF", "UNICOM", "MULTICOM"})) return 5;
    if (begins({"Approach"})) return 6;
    if (begins({"Departure"})) return 7;
    return 8;
}

std::vector<std::string> FromFaa(const std::string& identifier, std::string& note, std::string& failure) {
    // failure is cleared first, so it stays "" whenever the list text was had, even when no line
    // matches.
    failure.clear();
    if (identifier.empty()) return {};
    const std::string text = FaaListText(failure);
    // An empty text means FaaListText failed and set failure, so no rows come back.
    if (text.empty()) return {};
    const std::string id = Strings::ToUpper(identifier);
    // The quoted identifier is only a quick substring filter; a line that passes it is still
    // parsed and checked on field 7.
    const std::string search = "\"" + id + "\"";
    // Keyed by the upper-cased frequency|sector so that sectors differing only in case merge; the
    // value keeps the first-seen spelling and the '|'-joined labels, and keys records the
    // first-seen order.
    std::map<std::string, std::pair<std::string, std::string>> table;  // upper-case key: key, labels
    std::vector<std::string> keys;
    std::vector<std::string> hours;
    std::vector<std::string> remarks;
    // Lines are looked at where they stand in the list, which may be tens of megabytes.
    FaaData::EachLine(text, [&](std::string_view line) {
        if (!Strings::ContainsNoCase(line, search)) return;
        const std::vector<std::string> f = CsvFields(std::string(line));
        // Lines with fewer than 21 fields, another identifier in field 7, or a site type that
        // siteServed rejects are skipped, since the quoted search may match some other column.
        if (f.size() < 21 || Strings::ToUpper(f[7]) != id || !siteServed(f[9])) return;
        double megahertz = 0;
        if (!numeric(Strings::Trim(f[17]), megahertz)) return;
        const std::string label = FaaUse(Strings::Trim(f[19]));
        if (label.empty()) return;
        // Example: 118.3 MHz with sector "090-270" gives the key "118.300|bearing 090-270"; with
        // no sector the key ends in a bare '|'.
        const std::string key = frequencyText(megahertz) + "|" + sectorText(f[18]);
        auto found = table.find(Strings::ToUpper(key));
        if (found == table.end()) {
            table.emplace(Strings::ToUpper(key), std::make_pair(key, label));
            keys.push_back(Strings::ToUpper(key));
        } else if (!containsLabel(found->second.second, label)) {
            found->second.second += "|" + label;
        }
        // Hours and remarks are gathered from every accepted line of the airport, not for each
        // frequency separately.
        appendDistinct(hours, Strings::Trim(f[6]));
        appendDistinct(remarks, Strings::Trim(f[20]));
    });
    if (keys.empty()) return {};
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& upper : keys) {
        const auto& [key, labels] = table.at(upper);
        // Every stored key contains a '|', so bar is never npos here.
        const std::size_t bar = key.find('|');
        const std::string frequency = key.substr(0, bar);
        const std::string sector = key.substr(bar + 1);
        // Example row: "121.900|Ground, Tower (bearing 090-270)"; an empty sector adds no
        // parentheses.
        std::string row = frequency + "|" + Strings::Join(Strings::Split(labels, '|'), ", ");
        if (!sector.empty()) row += " (" + sector + ")";
        // The rank comes from the first label only, so a frequency first seen as Ground and later
        // as Tower ranks 3.
        keyed.emplace_back(std::to_string(SortRank(firstLabel(labels))) + frequency, row);
    }
    // note is set only when rows are returned; on the empty returns above it keeps whatever the
    // caller passed in.
    note = faaNote(hours, remarks);
    return ranked(std::move(keyed));
}

std::string TypeLabel(const std::string& code, const std::string& description) {
    const std::string upper = Strings::ToUpper(code);
    static const std::map<std::string, std::string> table = {
        {"ATIS", "ATIS"},           {"D-ATIS", "D-ATIS"},     {"CLD", "Clearance delivery"},
        {"GND", "Ground"},          {"TWR", "Tower"},         {"LCL/P", "Tower"},
        {"LCL/S", "Tower"},         {"LCL", "Tower"},         {"CTAF", "CTAF"},
        {"UNIC", "UNICOM"},         {"MULTICOM", "MULTICOM"}, {"APP", "Approach"},
        {"DEP", "Departure"},       {"A/D", "Approach / departure"},
        {"FSS", "Flight service"},  {"AFIS", "Flight information (AFIS)"},
        {"RMP", "Ramp"},            {"EMR", "Emergency"},     {"PTD", "Pre-taxi clearance"},
    };
    // Table codes win. RDO and ASOS/AWOS get fixed wording. Any other code is upper-cased and
    // followed by its description when that differs, so ("xyz", "Relay") gives "XYZ (Relay)".
    if (const auto found = table.find(upper); found != table.end()) return found->second;
    if (upper == "RDO")
        return !description.empty() && Strings::ToUpper(description) != "RDO" ? "Radio (" + description + ")"
                                                                                : "Radio";
    if (upper == "ASOS" || upper == "AWOS") return upper + " (weather broadcast)";
    if (!description.empty() && Strings::ToUpper(description) != upper) return upper + " (" + description + ")";
    return upper;
}

void AddLabel(std::map<std::string, std::string>& table, std::vector<std::string>& keys, double megahertz,
              const std::string& label) {
    // Unlike FromFaa, this keys by frequency alone, so entries for 121.9 from the record and from
    // the community list merge into one row.
    const std::string key = frequencyText(megahertz);
    const auto found = table.find(key);
    if (found == table.end()) {
        table.emplace(key, label);
        keys.push_back(key);
    } else if (!containsLabel(found->second, label)) {
        found->second += "|" + label;
    }
}

std::string CacheFile() {
    const std::string appData = Folders::ApplicationData();
    // With no application data folder the result is "", which keptList treats as a missing file.
    if (appData.empty()) return "";
    return Folders::Join(Folders::Join(appData, "Quillwing"), "airport-frequencies.csv");
}

// Asks only when the kept copy is stale, the same test ListText makes before it fetches.
std::string CommunityAddressToAsk() { return keptList().stale ? Services::AirportFrequencies : ""; }

std::string ListText(std::string& error) {
    const std::string file = CacheFile();
    // Staleness is judged once here; a fresh copy skips the network and is read from disk below.
    const KeptList kept = keptList();
    if (kept.stale) {
        WebData::Answer fetched;
        {
            // The busy context is restored when this block ends, before the answer is examined.
            ScopedValue context(Busy::Context, "Downloading the airport frequency list");
            fetched = WebData::Fetch(Services::AirportFrequencies);
        }
        std::string body = std::move(fetched.Body);
        // The list names its columns; a web page (a network's sign-in page)
        // is never kept as the list, whatever words it holds.
        if (!WebPage::Is(body, fetched.ContentType) && Strings::ContainsNoCase(body, "airport_ident")) {
            // Written beside the old file and renamed, so an interrupted write
            // never leaves a cut-off list that would be trusted for 30 days.
            std::string ignored;
            if (!file.empty()) {
                // The folder call comes before the write; a write failure goes into ignored and
                // does not stop the fetched body from being returned.
                Folders::QuillwingFolder();
                TextFiles::ReplaceWhole(file, body, ignored);
            }
            // The fresh body is returned directly rather than read back from disk, so a failed
            // write still serves this call.
            return body;
        }
        // Why, as the fetch says it; an answer that is no list is one that could not be read.
        const std::string why =
            fetched.Error.empty() ? WebData::Refused(fetched.Address, WebData::UnreadableFrom(fetched.Address))
                                  : fetched.Error;
        // When an old copy exists the failure is not reported: control falls through and the stale
        // file is served instead.
        if (!kept.exists) {
            error = "The airport frequency list could not be downloaded. " + why;
            return "";
        }
    }
    std::string text;
    if (!TextFiles::ReadWhole(file, text)) {
        error = "The airport frequency list could not be read.";
        return "";
    }
    return text;
}

std::vector<std::string> ForAirport(const std::string& icaoId, const std::string& faaId,
                                    const std::string& recordFreqs, std::string& error, std::string& note) {
    std::string faaFailure;
    // With no FAA code, "KSEA" is searched as "SEA"; a non-empty FAA code is used as given.
    std::vector<std::string> rows = FromFaa(FaaIdentifier(icaoId, faaId), note, faaFailure);
    if (!rows.empty()) return rows;
    // The community path runs whenever the FAA path gave no rows, whether it failed or simply had
    // no match.
    rows = FromCommunity(icaoId, recordFreqs, error, note);
    // With saidAbove empty, the FAA cause is spelled out whenever both sources failed.
    error = FailureText(faaFailure, error, "");
    return rows;
}

std::string FailureText(const std::string& faaFailure, const std::string& communityError,
                        const std::string& saidAbove) {
    // A community file that served makes up for the FAA's, as its note says.
    if (communityError.empty() || faaFailure.empty()) return communityError;
    const std::string faa = "The FAA frequency list could not be retrieved";
    // When the caller's earlier text already contains the FAA cause, it is referred to rather than
    // repeated.
    if (saidAbove.find(faaFailure) != std::string::npos) return faa + ", for the reason said above. " + communityError;
    return faa + ". " + faaFailure + " " + communityError;
}

std::string FaaIdentifier(const std::string& icaoId, const std::string& faaId) {
    if (!faaId.empty()) return faaId;
    // Only a four-character code that begins with K, in either case, is shortened; "EGLL" or "K1A"
    // pass through.
    return Strings::CharLength(icaoId) == 4 && Strings::StartsWithNoCase(icaoId, "K") ? icaoId.substr(1) : icaoId;
}

std::vector<std::string> FromCommunity(const std::string& icaoId, const std::string& recordFreqs, std::string& error,
                                       std::string& note) {
    std::map<std::string, std::string> table;
    std::vector<std::string> keys;
    // recordFreqs holds ';'-separated "code,frequency" entries such as "TWR,118.3;GND,121.9", with
    // "" or "-" meaning none. Record entries are added first, so their labels lead and decide the
    // rank of a shared frequency.
    if (!recordFreqs.empty() && recordFreqs != "-") {
        for (const std::string& entry : Strings::Split(recordFreqs, ';')) {
            const std::vector<std::string> parts = Strings::Split(entry, ',');
            const std::string code = Strings::Trim(parts[0]);
            const std::string frequency = parts.size() > 1 ? Strings::Trim(parts[1]) : "";
            double megahertz = 0;
            // An entry without a numeric frequency is skipped.
            if (numeric(frequency, megahertz)) AddLabel(table, keys, megahertz, TypeLabel(code, ""));
        }
    }
    const std::string text = ListText(error);
    // The two-source note is set only when the community list was had; otherwise note is left
    // untouched and error says why.
    if (!text.empty()) {
        note = "Frequencies: the FAA airport record plus the OurAirports list (community-maintained; it can lag "
               "the FAA). Verify with current charts.";
        const std::string icao = Strings::ToUpper(icaoId);
        FaaData::EachLine(text, [&](std::string_view line) {
            // The raw ICAO text filters lines quickly; field 2, upper-cased, must still equal it
            // exactly.
            if (!Strings::ContainsNoCase(line, icaoId)) return;
            const std::vector<std::string> f = CsvFields(std::string(line));
            // Fields used: 2 airport code, 3 type code, 4 description, 5 megahertz.
            if (f.size() < 6 || Strings::ToUpper(f[2]) != icao) return;
            double megahertz = 0;
            if (!numeric(Strings::Trim(f[5]), megahertz)) return;
            AddLabel(table, keys, megahertz, TypeLabel(Strings::Trim(f[3]), Strings::Trim(f[4])));
        });
    }
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& key : keys) {
        const std::string& labels = table.at(key);
        // Unlike FromFaa rows, these rows carry no sector part.
        keyed.emplace_back(std::to_string(SortRank(firstLabel(labels))) + key,
                           key + "|" + Strings::Join(Strings::Split(labels, '|'), ", "));
    }
    return ranked(std::move(keyed));
}

}  // namespace AirportFrequencies
