/*
 * Tests AirportFrequencies: labels and ranks for FAA use codes and community type codes, FromFaa
 * reading a cycle's FRQ file, ForAirport choosing between FAA rows and the community list plus the
 * caller's record, and the wording FailureText builds. FrequencyHome fixes the clock, clears
 * WebData's cache and writes the fixed cycle's FAA file into the fake home, so it is built before
 * any lookup. FakeServices sessions route each address to canned answers and count requests.
 * Results are "frequency|label" strings, and notes and errors come back through string references
 * that the tests preset to see when they are overwritten.
 */
#include "airports/AirportFrequencies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "faa/FaaHome.h"
#include "common/Strings.h"
#include "console/Busy.h"
#include "fakes/FakeServices.h"
#include "net/WebData.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t september20 = 1789862400;  // 2026-09-20 00:00 UTC, cycle of 2026-09-03
// The community list's address, routed in each session and counted to tell whether a download
// happened.
const char* const community = "https://davidmegginson.github.io/ourairports-data/airport-frequencies.csv";

// Reads a fixture below the tests directory that QUILLWING_TESTS_DIR names at build time.
std::string fixture(const std::string& path) {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/" + path);
}

// A home whose FAA frequency file of the cycle holds the given text.
class FrequencyHome : public FaaHome {
public:
    // Fixing the clock picks the cycle named in the file written below, and clearing WebData's
    // cache keeps one test's downloads from serving the next; an empty text writes no FAA file, so
    // the FAA side has to go to the network.
    explicit FrequencyHome(const std::string& frq) {
        SetClock(september20);
        WebData::ClearCache();
        if (!frq.empty()) Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20260903.csv", frq);
    }
    // Clears the cache again so cached answers do not leak into later tests.
    ~FrequencyHome() { WebData::ClearCache(); }
    std::string CommunityFile() const { return Folder() + "/airport-frequencies.csv"; }
    // The file's times are set back by age seconds from the fixed clock through utime, so a test
    // can place the file just inside or just past the age at which it is fetched again.
    void WriteCommunity(const std::string& text, std::int64_t age) const {
        Home().WriteFile(".local/share/Quillwing/airport-frequencies.csv", text);
        utimbuf times{};
        times.actime = times.modtime = static_cast<time_t>(september20 - age);
        utime(CommunityFile().c_str(), &times);
    }
};

// One FRQ line with the columns this module reads; the others stay empty.
std::string frqLine(const std::string& id, const std::string& site, const std::string& freq,
                    const std::string& sector, const std::string& use, const std::string& hours = "",
                    const std::string& remark = "") {
    // Fields are indexed from zero: hours 6, identifier 7, site type 9, frequency 17, sector 18,
    // use 19 and remark 20, 21 fields in all; values are quoted without escaping, and each line
    // ends in CRLF.
    std::vector<std::string> f(21, "\"\"");
    f[6] = "\"" + hours + "\"";
    f[7] = "\"" + id + "\"";
    f[9] = "\"" + site + "\"";
    f[17] = "\"" + freq + "\"";
    f[18] = "\"" + sector + "\"";
    f[19] = "\"" + use + "\"";
    f[20] = "\"" + remark + "\"";
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line + "\r\n";
}

// A network's sign-in page that carries the address asked for, the list's
// first column among its words.
FakeServices::Answer signInNamingTheList() {
    // The fixture page gets the community address and the list's first column name in place of
    // another address, so the page contains text a list check might look for and must still be
    // rejected.
    return FakeServices::Reply(200, Strings::ReplaceAll(fixture("unreadable/sign_in_page.html"),
                                                        "https://aviationweather.gov/",
                                                        std::string(community) + "?columns=airport_ident"));
}

// A list's text in a web page's media type: a proxy's page, whatever it holds.
FakeServices::Answer listAsWebPage() {
    // The body is a well-formed list with one KTRI row, so only the text/html media type can make
    // it unreadable.
    FakeServices::Answer answer = FakeServices::Reply(200, "\"airport_ident\"\n1,2,\"KTRI\",\"TWR\",\"\",120.1\n");
    answer.Headers.emplace_back("Content-Type", "text/html");
    return answer;
}

}  // namespace

// Pins the mapping from FAA use texts to labels: known codes become words, case is ignored, some
// mixes of known and unknown codes keep the unknown one, and others come out empty or as the raw
// text.
TEST(FaaUse, LabelsOfTheFaaUseTexts) {
    struct Case { const char* use; const char* label; };
    const Case cases[] = {
        {"APCH/P DEP/P", "Approach, Departure"}, {"GND/P DP", ""},       {"DP", "DP"},
        {"RAMP CTL", "Ramp control"},             {"ramp ctl", "Ramp control"},
        {"LCL/P RWY 27", "LCL/P RWY 27"},         {"LCL/P LCL/S", "Tower, Tower"},
        {"APCH/P DEP/P IC", "Approach, Departure, IC"},                  {"CD/P", "Clearance delivery"},
        {"lcl/p", "Tower"},                       {"APCH STAR", ""},      {"", ""},
        {"ATIS  GND", "ATIS  GND"},               {"EMERG", "Emergency"}, {"TRI ASOS", "TRI ASOS"},
    };
    for (const auto& c : cases) EXPECT_EQ(AirportFrequencies::FaaUse(c.use), c.label) << c.use;
}

// Unknown and empty labels get the last rank, 8; case is ignored, and a comma list such as
// "UNICOM, CTAF" takes the rank of its leading label.
TEST(FaaUse, RanksOfLabels) {
    struct Case { const char* label; int rank; };
    const Case cases[] = {
        {"ATIS", 1}, {"D-ATIS", 1}, {"ASOS (weather broadcast)", 1}, {"Clearance delivery", 2},
        {"Pre-taxi clearance", 2}, {"Ramp control", 3}, {"Ground", 3}, {"Tower", 4}, {"CTAF", 5},
        {"UNICOM, CTAF", 5}, {"MULTICOM", 5}, {"Approach", 6}, {"Approach / departure", 6},
        {"Departure", 7}, {"Emergency", 8}, {"IC", 8}, {"", 8}, {"tower", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(AirportFrequencies::SortRank(c.label), c.rank) << c.label;
}

TEST(FaaFrequencies, TheRealRowsOfTriCities) {
    FrequencyHome home(fixture("faa/FRQ.csv"));
    // Presetting both strings shows that FromFaa overwrites them: failure ends empty, and the
    // lower-case "tri" still finds the rows.
    std::string note = "unchanged", failure = "earlier";
    // Rows are ordered by rank, then by frequency: Ground 121.700 comes before 348.600, and at
    // rank 8 the order is 121.500, 122.200, 243.000.
    const std::vector<std::string> expected = {
        "118.250|ATIS, TRI ASOS",
        "121.700|Ground",
        "348.600|Ground",
        "257.800|Tower",
        "119.500|CTAF, Tower",
        "122.950|UNICOM",
        "125.500|Approach, Departure, TRSA (bearing 228-046)",
        "128.050|Approach",
        "134.425|Approach, Departure, IC, TRSA (bearing 047-227)",
        "317.500|Approach, Departure, TRSA (bearing 228-046)",
        "349.000|Approach, Departure, IC, TRSA (bearing 047-227)",
        "121.500|Emergency",
        "122.200|BRISTOL RCO",
        "243.000|Emergency",
    };
    EXPECT_EQ(AirportFrequencies::FromFaa("tri", note, failure), expected);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(note, "Source: FAA (effective 2026-09-03, next cycle 2026-10-01). Verify with current charts.\n"
                    "Tower hours: 0600-0000 (local time).");
}

TEST(FaaFrequencies, LinesThatAreLeftOut) {
    // Each line tests one reason a row is merged or dropped: the two Tower uses on 118.3 merge,
    // their hours are collected, and the remark that repeats in another case is kept once; a
    // sector shaped like a bearing gets "bearing"; RCO OUTLET, NDB, a padded identifier, another
    // airport's row, an empty or non-numeric frequency and a use whose label is empty leave no
    // row.
    std::string frq = frqLine("TRI", "AIRPORT", "118.3", "", "LCL/P", "24", "Remark one") +
                      frqLine("TRI", "AIRPORT", "118.3", "", "LCL/S", "0600-2200", "REMARK ONE") +
                      frqLine("TRI", "AIRPORT", "118.3", "360-090", "LCL/P") +
                      frqLine("TRI", "AIRPORT", "118.3", "RWY 09", "GND/P") +
                      frqLine("TRI", "AIRPORT", "118.3", "360-0900", "GND/P") +
                      frqLine("TRI", "HELIPORT", "38.1", "", "CTAF") +
                      frqLine("TRI", "RCO", "122.2", "", "RDO") +
                      frqLine("TRI", "RCO OUTLET", "122.3", "", "RDO") +
                      frqLine("TRI", "NDB", "382", "", "TRI NDB") +
                      frqLine(" TRI", "AIRPORT", "120.1", "", "LCL/P") +
                      frqLine("GCY", "AIRPORT", "120.2", "", "\"TRI\"") +
                      frqLine("TRI", "AIRPORT", "", "", "LCL/P") +
                      frqLine("TRI", "AIRPORT", "abc", "", "LCL/P") +
                      frqLine("TRI", "AIRPORT", "124.1", "", "GND/P DP") +
                      frqLine("TRI", "ASOS", "119.925", "", "ATIS");
    // The row has every column up to the use, yet no 120.500 row appears in the result, so a line
    // one field short is skipped.
    frq += "\"x\",\"x\",\"x\",\"x\",\"x\",\"x\",\"\",\"TRI\",\"x\",\"AIRPORT\",\"\",\"\",\"\",\"\",\"\",\"\","
           "\"\",\"120.5\",\"\",\"LCL/P\"\n";  // 20 fields
    FrequencyHome home(frq);
    std::string note, failure;
    // 38.1 comes out as 038.100, so frequencies are padded to three digits before the point; the
    // heliport and ASOS sites count as the airport's, and the ASOS row labelled ATIS ranks first.
    const std::vector<std::string> expected = {
        "119.925|ATIS",
        "118.300|Ground (RWY 09)",
        "118.300|Ground (360-0900)",
        "118.300|Tower",
        "118.300|Tower (bearing 360-090)",
        "038.100|CTAF",
        "122.200|RDO",
    };
    EXPECT_EQ(AirportFrequencies::FromFaa("TRI", note, failure), expected);
    // Hours from both Tower rows are joined, "24" reads as "24 hours", and the remark appears once
    // despite its upper-case twin.
    EXPECT_EQ(note, "Source: FAA (effective 2026-09-03, next cycle 2026-10-01). Verify with current charts.\n"
                    "Tower hours: 24 hours, 0600-2200 (local time).\nRemark one");
    // With no rows for an unknown or an empty identifier, the note must keep its earlier value.
    note = "kept";
    EXPECT_TRUE(AirportFrequencies::FromFaa("XYZ", note, failure).empty());
    EXPECT_TRUE(AirportFrequencies::FromFaa("", note, failure).empty());
    EXPECT_EQ(note, "kept");
}

TEST(FaaFrequencies, ARankComesFromTheFirstLabel) {
    // The two uses on 119.5 join into one row that takes Approach's rank, 6, so it sorts after
    // UNICOM at 5, although Tower alone would rank 4.
    FrequencyHome home(frqLine("TRI", "AIRPORT", "119.5", "", "APCH/P") + frqLine("TRI", "AIRPORT", "119.5", "", "LCL/P") +
                       frqLine("TRI", "AIRPORT", "118.1", "", "UNICOM"));
    std::string note, failure;
    EXPECT_EQ(AirportFrequencies::FromFaa("TRI", note, failure),
              (std::vector<std::string>{"118.100|UNICOM", "119.500|Approach, Tower"}));
}

// A description is added in parentheses only when it adds words; one equal to the code or to the
// label, ignoring case, or an empty one, is left off.
TEST(CommunityFrequencies, TypeLabels) {
    struct Case { const char* code; const char* description; const char* label; };
    const Case cases[] = {
        {"RDO", "RDO", "Radio"},         {"RDO", "NASHVILLE RDO", "Radio (NASHVILLE RDO)"},
        {"RDO", "", "Radio"},            {"OPS", "ops", "OPS"},
        {"OPS", "Operations", "OPS (Operations)"},                   {"ASOS", "", "ASOS (weather broadcast)"},
        {"unic", "UNICOM", "UNICOM"},    {"A/D", "", "Approach / departure"},
        {"twr", "TWR", "Tower"},         {"PTD", "", "Pre-taxi clearance"},
        {"OPS", "", "OPS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirportFrequencies::TypeLabel(c.code, c.description), c.label) << c.code << " " << c.description;
}

TEST(CommunityFrequencies, FaaRowsComeFirstAndTouchNothingElse) {
    FrequencyHome home(fixture("faa/FRQ.csv"));
    FakeServices::Session services;
    std::string error, note;
    // With FAA rows found, the front row comes from the FAA file, and the community file is
    // neither requested nor written to disk.
    const auto rows = AirportFrequencies::ForAirport("KTRI", "", "LCL/P,999.9", error, note);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "118.250|ATIS, TRI ASOS");
    EXPECT_TRUE(note.starts_with("Source: FAA ("));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(services.Requests().empty()) << "the community file is not fetched";
    EXPECT_FALSE(fs::exists(home.CommunityFile()));
}

TEST(CommunityFrequencies, WithoutFaaRowsTheRecordAndTheCommunityFile) {
    // There is no FAA file on disk, and both the current and the previous cycle's FAA downloads
    // answer 404, so rows come only from the record and the community list.
    FrequencyHome home("");
    FakeServices::Session services;
    services.Route(community, {FakeServices::Reply(200, fixture("frequencies/airport-frequencies.csv"))});
    services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/03_Sep_2026_FRQ_CSV.zip",
                   {FakeServices::Reply(404, "")});
    services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/06_Aug_2026_FRQ_CSV.zip",
                   {FakeServices::Reply(404, "")});
    std::string error, note;
    const std::vector<std::string> expected = {
        "118.250|ATIS",
        "121.700|Ground",
        "118.300|Tower",
        "119.500|CTAF, Tower",
        "122.950|UNICOM",
        "119.250|Approach",
        "125.500|Departure",
        "122.200|Radio (NASHVILLE RDO)",
    };
    // The record is a list of use-and-frequency pairs separated by semicolons; "X" without a
    // frequency and "GND,abc" leave no row, while CTAF 119.5 merges with the list's Tower on the
    // same frequency into "CTAF, Tower".
    EXPECT_EQ(AirportFrequencies::ForAirport("KTRI", "", "LCL/P,118.3;CTAF,119.5;X;GND,abc", error, note), expected);
    EXPECT_EQ(error, "");
    EXPECT_EQ(note, "Frequencies: the FAA airport record plus the OurAirports list (community-maintained; it can "
                    "lag the FAA). Verify with current charts.");
    // The downloaded list is kept byte for byte, and Busy::Context must be cleared once the lookup
    // ends.
    EXPECT_EQ(ProgramRun::ReadFile(home.CommunityFile()), fixture("frequencies/airport-frequencies.csv"));
    EXPECT_EQ(Busy::Context, "");
    // A second airport reads the kept file.
    services.ClearRequests();
    // A different airport, asked while the file is still young enough, is read from disk without
    // another request to the community address.
    EXPECT_FALSE(AirportFrequencies::ForAirport("KTYS", "TYS", "-", error, note).empty());
    EXPECT_EQ(services.CountOf(community), 0);
}

TEST(CommunityFrequencies, AgeOfTheKeptFile) {
    struct Case { const char* name; std::int64_t age; bool refreshed; };
    // 2,592,000 seconds is 30 days: the kept file is used at exactly that age and fetched again
    // one second later, when the fresh copy's 120.1 replaces the kept 118.3.
    const Case cases[] = {{"exactly 30 days", 2'592'000, false}, {"one second older", 2'592'001, true}};
    for (const auto& c : cases) {
        FrequencyHome home("");
        // An earlier cycle's FAA file with no matching rows lets the FAA side end without rows and
        // without an error while the current cycle answers 404.
        home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20260806.csv", "no rows here");
        FakeServices::Session services;
        services.Route(community, {FakeServices::Reply(200, "\"airport_ident\"\n1,2,\"KTRI\",\"TWR\",\"\",120.1\n")});
        services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/03_Sep_2026_FRQ_CSV.zip",
                       {FakeServices::Reply(404, "")});
        home.WriteCommunity("\"airport_ident\"\n1,2,\"KTRI\",\"TWR\",\"\",118.3\n", c.age);
        std::string error, note;
        const auto rows = AirportFrequencies::ForAirport("KTRI", "", "", error, note);
        EXPECT_EQ(rows, std::vector<std::string>{c.refreshed ? "120.100|Tower" : "118.300|Tower"}) << c.name;
        EXPECT_EQ(services.CountOf(community), c.refreshed ? 1 : 0) << c.name;
    }
}

TEST(CommunityFrequencies, FailedDownloads) {
    // The host rested after a time-out: its answer is never asked.
    struct Case {
        const char* name;
        bool kept;
        FakeServices::Answer answer;
        bool resting;
        std::string error;
        const char* row;
    };
    const std::string failed = "The airport frequency list could not be downloaded. ";
    // With no kept file, the record's UNICOM row is the only row; a kept file that is 40 days old
    // is still used when the refresh fails, and then no error is reported.
    const Case cases[] = {
        {"no file, error status", false, FakeServices::Reply(500, "x"), false,
         failed + "The community frequency file's site returned an error (HTTP 500): x.", nullptr},
        {"no file, error page", false, FakeServices::Reply(200, "<html>busy</html>"), false,
         failed + "The community frequency file's site sent an answer that could not be read.", nullptr},
        {"no file, a sign-in page that names the list's column", false, signInNamingTheList(), false,
         failed + "The community frequency file's site sent an answer that could not be read.", nullptr},
        {"no file, the list sent as a web page", false, listAsWebPage(), false,
         failed + "The community frequency file's site sent an answer that could not be read.", nullptr},
        {"no file, a silent host", false, FakeServices::Reply(200, "\"airport_ident\"\n"), true,
         failed + "The community frequency file's site did not answer in time, so it is not asked again for a few "
                  "minutes.",
         nullptr},
        {"stale file, error page", true, FakeServices::Reply(200, "<html>busy</html>"), false, "", "118.300|Tower"},
    };
    for (const auto& c : cases) {
        // Rest marks left by earlier cases are forgotten first, so only the resting case skips the
        // request.
        WebData::ForgetSilentHelpers();
        if (c.resting) WebData::NoteTimedOut(community);
        FrequencyHome home("");
        home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20260806.csv", "no rows here");
        FakeServices::Session services;
        services.Route(community, {c.answer});
        services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/03_Sep_2026_FRQ_CSV.zip",
                       {FakeServices::Reply(404, "")});
        // 40 days is past the 30-day age, so a refresh is tried before the kept file is used.
        if (c.kept) home.WriteCommunity("\"airport_ident\"\n1,2,\"KTRI\",\"TWR\",\"\",118.3\n", 40 * 86400);
        std::string error, note = "caller's";
        const auto rows = AirportFrequencies::ForAirport("KTRI", "", "UNIC,122.95", error, note);
        std::vector<std::string> expected = {"122.950|UNICOM"};
        if (c.row) expected.insert(expected.begin(), c.row);
        EXPECT_EQ(rows, expected) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // The note is replaced only when the stale community file supplied rows; otherwise the
        // caller's note stays as it was.
        EXPECT_EQ(note.starts_with("caller's"), !c.kept) << c.name;
        if (!c.kept) {
            EXPECT_FALSE(fs::exists(home.CommunityFile())) << c.name << ": an error page is not kept";
        }
    }
}

TEST(CommunityFrequencies, WhenNeitherListServesBothCausesAreNamed) {
    const std::string faaFailed = "The FAA frequency list could not be retrieved. ";
    const std::string communityFailed = "The airport frequency list could not be downloaded. ";
    struct Case {
        const char* name;
        FakeServices::Answer faa, community;
        std::string error;
    };
    // Both FAA cycles get the same answer; the error names the FAA cause before the community
    // cause, and when the earlier cycle's file is on disk only the community cause appears.
    const Case cases[] = {
        {"both answer 404", FakeServices::Reply(404, ""), FakeServices::Reply(404, ""),
         faaFailed + "The FAA's site returned an error (HTTP 404). " + communityFailed +
             "The community frequency file's site returned an error (HTTP 404)."},
        {"both send a network's sign-in page", FakeServices::Reply(200, fixture("unreadable/sign_in_page.html")),
         FakeServices::Reply(200, fixture("unreadable/sign_in_page.html")),
         faaFailed + "The FAA's site sent an answer that could not be read. " + communityFailed +
             "The community frequency file's site sent an answer that could not be read."},
        {"only the community file fails", FakeServices::Reply(404, ""), FakeServices::Reply(404, ""), ""},
    };
    for (const auto& c : cases) {
        FrequencyHome home("");
        // The FAA's list of the cycle before serves, without the airport's rows.
        if (c.error.empty()) home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20260806.csv", "no rows here");
        FakeServices::Session services;
        for (const char* cycle : {"03_Sep_2026", "06_Aug_2026"})
            services.Route(std::string("https://nfdc.faa.gov/webContent/28DaySub/extra/") + cycle + "_FRQ_CSV.zip",
                           {c.faa});
        services.Route(community, {c.community});
        std::string error, note;
        const auto rows = AirportFrequencies::ForAirport("KTRI", "", "UNIC,122.95", error, note);
        EXPECT_EQ(rows, std::vector<std::string>{"122.950|UNICOM"}) << c.name;
        EXPECT_EQ(error, c.error.empty() ? communityFailed + "The community frequency file's site returned an error "
                                                             "(HTTP 404)."
                                         : c.error)
            << c.name;
    }
}

// FailureText drops an FAA cause when the community list served, and gives the FAA cause once: if
// the text said above already gives the same cause, it points back to that text instead.
TEST(CommunityFrequencies, AFailureOfTheFaaListSaidAboveIsNotSaidAgain) {
    const std::string faaCause = "The FAA's site returned an error (HTTP 404).";
    const std::string community = "The airport frequency list could not be downloaded. The community frequency "
                                  "file's site returned an error (HTTP 404).";
    struct Case { std::string faa, community, saidAbove, expected; };
    const Case cases[] = {
        {"", "", "", ""},
        {faaCause, "", "", ""},
        {"", community, "", community},
        {faaCause, community, "", "The FAA frequency list could not be retrieved. " + faaCause + " " + community},
        {faaCause, community, "The FAA contact data could not be retrieved. " + faaCause,
         "The FAA frequency list could not be retrieved, for the reason said above. " + community},
        {faaCause, community, "The FAA contact data could not be retrieved. The copy kept on this computer is empty.",
         "The FAA frequency list could not be retrieved. " + faaCause + " " + community},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirportFrequencies::FailureText(c.faa, c.community, c.saidAbove), c.expected)
            << c.faa << " | " << c.community << " | " << c.saidAbove;
}

TEST(CommunityFrequencies, FaaIdentifierAsked) {
    struct Case { const char* icao; const char* faa; bool found; };
    // Only TRI's rows are in the FAA file: KTRI and ktri reach them through the K rule.
    const Case cases[] = {{"KTRI", "", true}, {"ktri", "", true}, {"PANC", "", false}, {"K1A", "", false},
                          {"XXXX", "TRI", true}};
    for (const auto& c : cases) {
        FrequencyHome home(frqLine("TRI", "AIRPORT", "118.3", "", "LCL/P") + frqLine("PANC", "AIRPORT", "1", "", "x") +
                           frqLine("K1A", "AIRPORT", "1", "", "x"));
        // A fresh header-only community file stops any download, so rows can come only from the
        // FAA file.
        home.WriteCommunity("\"airport_ident\"\n", 0);
        FakeServices::Session services;
        std::string error, note;
        // An FAA identifier that is given wins over an ICAO code that would not match on its own.
        const auto rows = AirportFrequencies::ForAirport(c.icao, c.faa, "", error, note);
        EXPECT_EQ(rows == std::vector<std::string>{"118.300|Tower"}, c.found) << c.icao;
    }
}
