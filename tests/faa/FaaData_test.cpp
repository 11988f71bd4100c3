/*
 * Tests FaaData: the 28-day cycle dates under a test clock, CSV field and line splitting, reading
 * one member out of a zip archive within size and memory bounds, ListText's once-per-cycle
 * download and cache with its fallback to the previous cycle, and Contacts, which builds airport
 * and weather rows from two cached lists. Most tests build a FaaHome for scratch data and
 * temporary folders, and a FakeServices::Session whose routes answer the archive addresses. The
 * helpers in the anonymous namespace build good and spoilt archives. Memory tests run the read in
 * a child through PeakMemory and require peak growth under 100 MB.
 */
#include "faa/FaaData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "common/Strings.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "console/ScopedValue.h"
#include "fakes/FakeServices.h"
#include "faa/ChartAttachments.h"
#include "faa/FaaHome.h"
#include "net/WebData.h"
#include "support/FailingFiles.h"
#include "support/PeakMemory.h"
#include "support/PseudoTerminal.h"
#include "support/ZipFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t december13 = 1765584000;  // 2025-12-13 00:00 UTC
// The frequency archives of the cycle in force at december13 and of the cycle before it; ListText
// asks the second only when the first fails and nothing of the previous cycle is cached.
const char* const novemberFrq = "https://nfdc.faa.gov/webContent/28DaySub/extra/27_Nov_2025_FRQ_CSV.zip";
const char* const octoberFrq = "https://nfdc.faa.gov/webContent/28DaySub/extra/30_Oct_2025_FRQ_CSV.zip";
// dataHostRequests counts received targets that begin with this host followed by a slash.
const std::string dataHost = "nfdc.faa.gov";

// What every list of the FAA's data host says once the host did not answer: it rests, and the last attempt is not made.
const std::string notReached = "The FAA's site did not answer in time, so it is not asked again for a few minutes.";

// An answer that comes long after the stall limit of these tests' list downloads (1 s).
const FakeServices::Answer silent = FakeServices::Reply(200, "", 3000);

// The archive of the list for the cycle ("27_Nov_2025").
std::string archiveOf(const std::string& cycle, const std::string& list) {
    return "https://nfdc.faa.gov/webContent/28DaySub/extra/" + cycle + "_" + list + "_CSV.zip";
}

// Counts every request the fake server received for the data host, over all lists and cycles, so a
// test can check how many attempts a run of failures made.
int dataHostRequests(const FakeServices::Server& services) {
    int count = 0;
    for (const FakeServices::Received& request : services.Requests())
        count += request.Target.starts_with(dataHost + "/") ? 1 : 0;
    return count;
}

std::string fixture(const std::string& name) {
    // Each test reads the same fixture text again, so it can compare ListText's or Contacts'
    // result with the file.
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/faa/" + name);
}

// One repeated letter compresses to almost nothing, so the archive size is set by zipOf's noise
// member rather than by this one.
std::string member(std::size_t bytes) { return std::string(bytes, 'x'); }

// Bytes that do not compress, so that an archive holding them stays large.
std::string noise(std::size_t bytes) {
    std::string text;
    // A fixed seed gives the same bytes on every run, so archive sizes, and the spot corruptZip
    // spoils, stay the same.
    unsigned state = 12345;
    for (std::size_t i = 0; i < bytes; ++i) {
        // One linear congruential step; the higher bits taken below vary more than the low ones.
        state = state * 1103515245u + 12345u;
        // Letters a to z only, spread so that compression cannot shrink the text much.
        text += static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

std::string zipOf(const std::string& path, const std::string& content) {
    // The FAA's archives are far larger than the 1,000 bytes a download needs.
    return ZipFiles::Make({{"README.txt", noise(2000)}, {path, content}});
}

// A frequency list that fills most of its archive, so that the middle of the archive is the member's data.
const std::string& longList() {
    // Built once and reused, so the truncated, corrupt and whole-archive cases all compare against
    // the same 300,000 bytes.
    static const std::string text = noise(300000);
    return text;
}

// The archive cut short, as a download that lost its end without knowing its length.
std::string truncatedZip() {
    const std::string zip = zipOf("CSV_Data/FRQ.csv", longList());
    // Keeps two thirds of the bytes, which ends inside the member's data because the list fills
    // most of the archive, and drops the archive's closing records.
    return zip.substr(0, zip.size() * 2 / 3);
}

// The archive with a run of bytes in the middle of the member spoilt.
std::string corruptZip() {
    std::string zip = zipOf("CSV_Data/FRQ.csv", longList());
    // Flips 64 bytes from the middle of the archive with XOR, which falls inside the member's
    // compressed data, so the member no longer inflates to what was stored.
    for (std::size_t i = zip.size() / 2; i < zip.size() / 2 + 64; ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5A);
    return zip;
}

// A small archive whose member inflates past what any list holds (64 MB).
std::string bombZip(std::size_t inflated) { return ZipFiles::MakeRepeated("CSV_Data/FRQ.csv", 'x', inflated); }

// Archives that hold no whole member: cut short, spoilt, or inflating past the limit.
struct BadArchive {
    // Names the case in failure messages.
    const char* name;
    std::string zip;
};
std::vector<BadArchive> badArchives() {
    // The bomb inflates to 80 MB, 16 MB past the 64 MB a list may hold.
    return {{"truncated", truncatedZip()}, {"corrupt", corruptZip()}, {"inflating past the limit", bombZip(std::size_t{80} << 20)}};
}

}  // namespace

// CycleSpan depends only on the clock set for tests; the 11:59:59 and 12:00:00 cases show the
// cycle turning at noon UTC on its first day.
TEST(FaaData, TheCycleSpanFollowsTheClock) {
    struct Case { const char* now; const char* span; };
    const Case cases[] = {
        {"2025-12-13T10:00:00Z", "effective 2025-11-27, next cycle 2025-12-25"},
        {"2026-11-09T15:39:00Z", "effective 2026-10-29, next cycle 2026-11-26"},
        {"2026-10-29T12:00:00Z", "effective 2026-10-29, next cycle 2026-11-26"},
        {"2026-10-29T11:59:59Z", "effective 2026-10-01, next cycle 2026-10-29"},
        {"2026-11-26T12:00:01Z", "effective 2026-11-26, next cycle 2026-12-24"},
    };
    for (const Case& c : cases) {
        std::chrono::system_clock::time_point when;
        ASSERT_TRUE(Clock::ParseIsoUtc(c.now, when));
        // Each case moves the program clock, so CycleSpan's result depends only on the case.
        Clock::SetNowForTests(when);
        EXPECT_EQ(FaaData::CycleSpan(), c.span) << c.now;
    }
    // Restores the real clock before the final check and for the tests that follow.
    Clock::ResetNowForTests();
    // With the real clock, 2419200 s is 28 × 86400, so one cycle before the current start is the
    // same date as CycleStart(1): a positive offset counts cycles backwards.
    EXPECT_EQ(FaaData::DateText(FaaData::CycleStart(0) - 2419200), FaaData::DateText(FaaData::CycleStart(1)));
}

TEST(FaaCycle, StartsEvery28DaysAtLocalNoon) {
    // FaaHome sets TZ to UTC, so local noon is 12:00 UTC in these cases.
    FaaHome home;
    struct Case { std::int64_t now; std::int64_t offset; const char* start; };
    // 1766663999 and 1766664000 differ by one second and straddle a cycle start, as do 1793275199
    // and 1793275200; offset 1 gives the cycle before the one in force.
    const Case cases[] = {
        {december13, 0, "2025-11-27"},       {december13, 1, "2025-10-30"},
        {1766663999, 0, "2025-11-27"},       {1766664000, 0, "2025-12-25"},
        {1793275200, 0, "2026-10-29"},       {1793275199, 0, "2026-10-01"},
        {1798675200, 0, "2026-12-24"},       {1789862400, 0, "2026-09-03"},
    };
    for (const auto& c : cases) {
        FaaHome::SetClock(c.now);
        EXPECT_EQ(FaaData::DateText(FaaData::CycleStart(c.offset)), c.start) << c.now << " offset " << c.offset;
    }
    FaaHome::SetClock(1766664000);
    // The remainder modulo 86400 is the number of seconds into the UTC day; 43200 is 12 hours.
    EXPECT_EQ(std::fmod(FaaData::CycleStart(0), 86400.0), 43200.0) << "the cycle begins at 12:00";
}

TEST(FaaCycle, SpanNamesTheEffectiveAndNextDates) {
    FaaHome home;
    FaaHome::SetClock(december13);
    // The span names the start of the cycle in force and the start of the one after it, 28 days
    // later.
    EXPECT_EQ(FaaData::CycleSpan(), "effective 2025-11-27, next cycle 2025-12-25");
}

TEST(FaaFields, QuotesSwitchAndAreNeverCopied) {
    struct Case { const char* line; std::vector<std::string> fields; };
    // Each double quote switches the quoted state and is not copied, so a doubled quote gives no
    // literal quote; commas inside quotes stay in the field; a trailing comma adds an empty field;
    // an empty line is one empty field; blanks around fields are kept.
    const Case cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"\"x \"\"y\"\" z\"", {"x y z"}},
        {"a,b,", {"a", "b", ""}},
        {"abc", {"abc"}},
        {"", {""}},
        {" a , b ", {" a ", " b "}},
    };
    for (const auto& c : cases) EXPECT_EQ(FaaData::Fields(c.line), c.fields) << c.line;
}

TEST(FaaZip, ReadsTheFirstEntryEndingWithTheMember) {
    FaaHome home;
    const std::string path = home.Home().Path() + "/list.zip";
    // Only the first member whose name ends with the wanted name, ignoring letter case, is read:
    // frq.CSV matches FRQ.csv, the README does not, and the later other/FRQ.csv is never reached.
    home.Home().WriteFile("list.zip", ZipFiles::Make({{"CSV_Data/FRQ_README.txt", "readme"},
                                                      {"CSV_Data/frq.CSV", "first"},
                                                      {"other/FRQ.csv", "second"}}));
    EXPECT_EQ(FaaData::TextFromZip(path, "FRQ.csv"), "first");
    // A member that is absent, a file that does not exist, and a file that is not a zip all give
    // the same empty result.
    EXPECT_EQ(FaaData::TextFromZip(path, "APT_CON.csv"), "");
    EXPECT_EQ(FaaData::TextFromZip(home.Home().Path() + "/missing.zip", "FRQ.csv"), "");
    home.Home().WriteFile("not.zip", "this is no archive at all");
    EXPECT_EQ(FaaData::TextFromZip(home.Home().Path() + "/not.zip", "FRQ.csv"), "");
}

TEST(FaaZip, ACutSpoiltOrEndlessMemberGivesNothing) {
    FaaHome home;
    // Each bad archive yields nothing at all, not the part that could be inflated.
    for (const BadArchive& c : badArchives()) {
        home.Home().WriteFile("list.zip", c.zip);
        EXPECT_EQ(FaaData::TextFromZip(home.Home().Path() + "/list.zip", "FRQ.csv"), "") << c.name;
    }
    home.Home().WriteFile("list.zip", zipOf("CSV_Data/FRQ.csv", longList()));
    EXPECT_EQ(FaaData::TextFromZip(home.Home().Path() + "/list.zip", "FRQ.csv"), longList()) << "the whole archive";
    // Exactly 64 MB (64 << 20) is accepted, so the limit includes its own size; the 80 MB bomb in
    // badArchives is refused.
    home.Home().WriteFile("list.zip", bombZip(std::size_t{64} << 20));
    EXPECT_EQ(FaaData::TextFromZip(home.Home().Path() + "/list.zip", "FRQ.csv").size(), std::size_t{64} << 20)
        << "exactly the limit is still a list";
}

TEST(FaaZip, AnEndlessMemberIsReadInBoundedMemory) {
    FaaHome home;
    // 256 MB inflated, from an archive of about 250 KB; reading it may take
    // the 64 MB a list may have and a little more, not the whole.
    home.Home().WriteFile("bomb.zip", bombZip(std::size_t{256} << 20));
    const std::string archive = home.Home().Path() + "/bomb.zip";
    // The read runs in a child process so that its peak memory is measured apart from this test's.
    const PeakMemory::Outcome reading =
        PeakMemory::OfChild([&] { return static_cast<long>(FaaData::TextFromZip(archive, "FRQ.csv").size()); });
    ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
    ASSERT_GE(reading.growthKilobytes, 0) << "the child could not report";
    // A member past the limit gives an empty result, so the size reported is 0.
    EXPECT_EQ(reading.result, 0);
    // Under 100 MB of growth, well below the 256 MB a whole inflation would need.
    EXPECT_LT(reading.growthKilobytes, 100 * 1024) << "peak growth " << reading.growthKilobytes << " KB";
}

TEST(FaaListText, AnArchiveThatCannotBeReadWholeCachesNothing) {
    for (const BadArchive& c : badArchives()) {
        // With and without a previous cycle cached: in both, the bad archive must write no cache
        // and leave the earlier one alone.
        for (const bool previousCached : {true, false}) {
            FaaHome home;
            FaaHome::SetClock(december13);
            FakeServices::Session services;
            services.Route(novemberFrq, {FakeServices::Reply(200, c.zip)});
            // When nothing older is cached, ListText asks the previous cycle, which fails here, so
            // the result is empty.
            services.Route(octoberFrq, {FakeServices::Reply(404, "")});
            // Cache files are named faa_, the list in lower case, the member's stem in lower case,
            // and the cycle start as yyyymmdd, with .csv.
            if (previousCached) home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20251030.csv", "previous cycle");
            EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv"), previousCached ? "previous cycle" : "") << c.name;
            EXPECT_FALSE(fs::exists(home.Folder() + "/faa_frq_frq_20251127.csv")) << c.name;
            EXPECT_EQ(fs::exists(home.Folder() + "/faa_frq_frq_20251030.csv"), previousCached) << c.name;
            // The archive is downloaded into a per-user folder under TMPDIR named with the user
            // id; a failed read must remove it too.
            EXPECT_TRUE(fs::is_empty(home.Home().Path() + "/tmp/quillwing-" + std::to_string(getuid()))) << c.name;
            // Busy::Context names work in progress and must be cleared again after a failed read.
            EXPECT_EQ(Busy::Context, "") << c.name;
        }
    }
}

TEST(FaaListText, DownloadsOncePerCycleAndKeepsTheMember) {
    FaaHome home;
    FaaHome::SetClock(december13);
    FakeServices::Session services;
    const std::string text = fixture("FRQ.csv");
    services.Route(novemberFrq, {FakeServices::Reply(200, zipOf("CSV_Data/FRQ.csv", text))});
    home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20251030.csv", "older cycle");
    home.Home().WriteFile(".local/share/Quillwing/faa_frequencies_2025.csv", "legacy");
    home.Home().WriteFile(".local/share/Quillwing/faa_apt_apt_con_20251030.csv", "other list");

    EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv"), text);
    // The second call must be served from the cycle's cache file, not the network.
    EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv"), text);
    EXPECT_EQ(services.CountOf(novemberFrq), 1) << "the cache serves the cycle";
    EXPECT_EQ(home.Home().ReadFile(".local/share/Quillwing/faa_frq_frq_20251127.csv"), text);
    // Storing the new cycle removes the same list's older cycle file and the legacy frequency
    // file, but not other lists' files.
    EXPECT_FALSE(fs::exists(home.Folder() + "/faa_frq_frq_20251030.csv"));
    EXPECT_FALSE(fs::exists(home.Folder() + "/faa_frequencies_2025.csv"));
    EXPECT_TRUE(fs::exists(home.Folder() + "/faa_apt_apt_con_20251030.csv"));
    EXPECT_TRUE(fs::is_empty(home.Home().Path() + "/tmp/quillwing-" + std::to_string(getuid())))
        << "the archive is removed after reading";
    EXPECT_EQ(Busy::Context, "");
}

TEST(FaaListText, AnOtherListLeavesTheLegacyFrequencyFiles) {
    FaaHome home;
    FaaHome::SetClock(december13);
    FakeServices::Session services;
    services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/27_Nov_2025_APT_CSV.zip",
                   {FakeServices::Reply(200, zipOf("APT_CON.csv", fixture("APT_CON.csv")))});
    home.Home().WriteFile(".local/share/Quillwing/faa_frequencies_2025.csv", "legacy");
    EXPECT_EQ(FaaData::ListText("APT", "APT_CON.csv"), fixture("APT_CON.csv"));
    // The legacy frequency file is removed only when the frequency list is stored, not when any
    // other list is.
    EXPECT_TRUE(fs::exists(home.Folder() + "/faa_frequencies_2025.csv"));
}

TEST(FaaListText, FallsBackToThePreviousCycleCache) {
    FaaHome home;
    FaaHome::SetClock(december13);
    FakeServices::Session services;
    // The current cycle is not yet published; the previous cycle's cache stands in.
    services.Route(novemberFrq, {FakeServices::Reply(404, "not yet")});
    home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20251030.csv", "previous cycle");
    EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv"), "previous cycle");
    EXPECT_EQ(services.CountOf(novemberFrq), 1);
    // The previous cycle is never downloaded when its cache already exists.
    EXPECT_EQ(services.CountOf(octoberFrq), 0);
    // A fallback does not write the current cycle's cache, so the next call tries the network
    // again.
    EXPECT_FALSE(fs::exists(home.Folder() + "/faa_frq_frq_20251127.csv"));
}

TEST(FaaListText, ACachedCycleIsUsedWithoutTheNetworkEvenWhenEmpty) {
    FaaHome home;
    FaaHome::SetClock(december13);
    FakeServices::Session services;
    // An empty cache file still counts as the cycle's list; its existence, not its content,
    // decides.
    home.Home().WriteFile(".local/share/Quillwing/faa_frq_frq_20251127.csv", "");
    EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv"), "");
    EXPECT_TRUE(services.Requests().empty());
}

// When the cycle before cannot stand in either (the FAA's site no longer has
// it), the cause named is the cycle in force's.
TEST(FaaListText, RefusesShortMembersAndAnswersThatAreNoArchive) {
    struct Case { const char* name; std::string body; int status; std::string expected; std::string cause; };
    // 100 bytes is accepted and 99 refused, so a member needs at least 100 bytes.
    const std::string good = member(100);
    const std::string unreadable = "The FAA's site sent an answer that could not be read.";
    const Case cases[] = {
        {"member of 100 bytes", zipOf("FRQ.csv", good), 200, good, ""},
        {"member of 99 bytes", zipOf("FRQ.csv", member(99)), 200, "", unreadable},
        {"no such member", zipOf("APT.csv", good), 200, "", unreadable},
        {"not a zip", "<html>" + member(2000), 200, "", unreadable},
        {"short answer", "PK" + member(900), 200, "", unreadable},
        {"error status", zipOf("FRQ.csv", good), 500, "", "The FAA's site returned an error (HTTP 500)."},
        {"a maintenance page", "<html><body>Down for maintenance</body></html>", 503, "",
         "The FAA's site returned an error (HTTP 503)."},
    };
    for (const auto& c : cases) {
        FaaHome home;
        FaaHome::SetClock(december13);
        FakeServices::Session services;
        services.Route(novemberFrq, {FakeServices::Reply(c.status, c.body)});
        // The previous cycle answers 404, so each failing case asks it once; the cause reported is
        // still the current cycle's.
        services.Route(octoberFrq, {FakeServices::Reply(404, "")});
        std::string cause;
        // This overload of ListText also reports why the list could not be had, empty on success.
        EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv", cause), c.expected) << c.name;
        EXPECT_EQ(cause, c.cause) << c.name;
        // The current cycle's cache exists only when a list was returned.
        EXPECT_EQ(fs::exists(home.Folder() + "/faa_frq_frq_20251127.csv"), !c.expected.empty()) << c.name;
        EXPECT_EQ(services.CountOf(octoberFrq), c.expected.empty() ? 1 : 0) << c.name;
        EXPECT_EQ(Busy::Context, "") << c.name;
    }
}

TEST(FaaData, EachLineSplitsAsTheLinesOfATextAre) {
    for (const char* text : {"", "a", "a\n", "a\r\nb\rc\n\nd", "\r\r\n", "\n\n"}) {
        std::vector<std::string> lines;
        // EachLine must give exactly the lines Strings::Lines gives, for LF, CRLF and lone CR
        // endings, empty text and trailing empty lines.
        FaaData::EachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, Strings::Lines(text)) << "'" << text << "'";
    }
}

TEST(FaaData, EachLinePassesOverLinesLongerThanAnyRecord) {
    // A line of exactly RecordLimit bytes is still a record.
    const std::string longest(FaaData::RecordLimit, 'x');
    struct Case { std::string text; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\n" + longest + "\r\nb", {"a", longest, "b"}},
        {"a\n" + longest + "x\r\nb", {"a", "b"}},
        {longest + "x", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        FaaData::EachLine(c.text, [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text.size() << " bytes";
    }
}

// The airport contacts member of one matching line of 50 MB, as a hostile
// list could hold, then the airport's one real contact.
struct LongLineHome {
    FaaHome home;
    FakeServices::Session services;
    LongLineHome() {
        FaaHome::SetClock(december13);
        // std::size_t{50} << 20 is 50 MB of one letter inside a quoted field.
        home.Home().WriteFile(".local/share/Quillwing/faa_apt_apt_con_20251127.csv",
                              "\"TRI\",\"" + std::string(std::size_t{50} << 20, 'y') + "\"\r\n" +
                                  "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"MANAGER\",\"NAME\""
                                  ",\"\",\"\",\"\",\"\",\"\",\"\",\"555\"\r\n");
        home.Home().WriteFile(".local/share/Quillwing/faa_awos_awos_20251127.csv", fixture("AWOS.csv"));
    }
};

TEST(FaaContacts, AMatchingLineOfFiftyMegabytesIsPassedOverInLittleMemory) {
    LongLineHome home;
    const PeakMemory::Outcome reading = PeakMemory::OfChild([] {
        std::string error;
        const std::vector<std::string> rows = FaaData::Contacts("TRI", error);
        // Returns 1 only if the one real row comes back, with the role title-cased and three
        // blanks before the phone, and no error.
        return rows == std::vector<std::string>{"Manager|NAME   555"} && error.empty() ? 1L : 0L;
    });
    ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
    ASSERT_GE(reading.growthKilobytes, 0) << "the child could not report";
    EXPECT_EQ(reading.result, 1) << "the airport's real contact, and nothing of the long line";
    // Growth stays under 100 MB, so the 50 MB line was not copied into a row or a field list.
    EXPECT_LT(reading.growthKilobytes, 100 * 1024);
}

TEST(FaaContacts, CtrlCEndsTheReadOfALongList) {
    LongLineHome home;
    PseudoTerminal::Console console(24, 80, false);
    // Cancel::Begin starts watching the terminal; the Ctrl+C typed below must stop Contacts with
    // CancelledException.
    Cancel::Begin();
    console.Type("\x03");
    std::string error;
    EXPECT_THROW(FaaData::Contacts("TRI", error), CancelledException);
    // Cancel::Finish ends the watch; Acknowledge reports that the cancellation was seen.
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
}

TEST(FaaData, CtrlCEndsThePassOverOneLongLine) {
    // One line of megabytes that ends the list: no line after it is reached,
    // so only a look for Ctrl+C within the line sees the key.
    const std::string text(std::size_t{8} << 20, 'y');
    PseudoTerminal::Console console(24, 80, false);
    Cancel::Begin();
    console.Type("\x03");
    std::vector<std::string> lines;
    EXPECT_THROW(FaaData::EachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); }),
                 CancelledException);
    Cancel::Finish();
    EXPECT_TRUE(Cancel::Acknowledge());
    // The throw comes before the one long line is passed on.
    EXPECT_TRUE(lines.empty());
}

TEST(FaaListText, AMemberNearTheLimitIsReadInLittleMemory) {
    FaaHome home;
    FaaHome::SetClock(december13);
    // An empty weather list is cached, so only the contacts archive is downloaded.
    home.Home().WriteFile(".local/share/Quillwing/faa_awos_awos_20251127.csv", "");
    FakeServices::Session services;
    const std::size_t nearLimit = std::size_t{63} << 20;
    // 63 MB of newlines, 1 MB under the limit, and every line empty, so no contact is found.
    const std::string zip = ZipFiles::MakeRepeated("CSV_Data/APT_CON.csv", '\n', nearLimit);
    services.Route("https://nfdc.faa.gov/webContent/28DaySub/extra/27_Nov_2025_APT_CSV.zip",
                   {FakeServices::Reply(200, zip)});
    std::string error;
    // No rows, but the download writes the member to the cache.
    EXPECT_EQ(FaaData::Contacts("TRI", error), std::vector<std::string>{}) << "downloaded and cached";
    const std::string cache = home.Folder() + "/faa_apt_apt_con_20251127.csv";
    // The cache file holds the member byte for byte.
    ASSERT_EQ(fs::file_size(cache), nearLimit);
    // The airport's contact on the last line of the cached member.
    std::ofstream(cache, std::ios::app) << "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"MANAGER\",\"NAME\""
                                           ",\"\",\"\",\"\",\"\",\"\",\"\",\"555\"";
    // The same archive is written locally so TextFromZip can read it without the network.
    home.Home().WriteFile("list.zip", zip);
    const std::string archive = home.Home().Path() + "/list.zip";

    // Each read in a child of its own: the member out of its archive, and the cached member line by line.
    const PeakMemory::Outcome inflated =
        PeakMemory::OfChild([&] { return static_cast<long>(FaaData::TextFromZip(archive, "APT_CON.csv").size()); });
    const PeakMemory::Outcome cached = PeakMemory::OfChild([] {
        std::string error;
        return static_cast<long>(FaaData::Contacts("TRI", error).size());
    });
    for (const auto& [name, reading] : {std::pair{"from the archive", inflated}, std::pair{"from the cache", cached}}) {
        ASSERT_NE(reading.growthKilobytes, -2) << "the system did not let the child's peak memory start afresh";
        ASSERT_GE(reading.growthKilobytes, 0) << name << ": the child could not report";
        EXPECT_LT(reading.growthKilobytes, 100 * 1024) << name << ": peak growth " << reading.growthKilobytes << " KB";
    }
    // The whole 63 MB member is returned, yet peak growth stayed under 100 MB.
    EXPECT_EQ(inflated.result, static_cast<long>(nearLimit));
    // The one contact appended after 63 MB of empty lines is found.
    EXPECT_EQ(cached.result, 1);
}

TEST(FaaContacts, RowsOfTheAirportAndItsWeatherStation) {
    FaaHome home;
    FaaHome::SetClock(december13);
    home.Home().WriteFile(".local/share/Quillwing/faa_apt_apt_con_20251127.csv", fixture("APT_CON.csv"));
    home.Home().WriteFile(".local/share/Quillwing/faa_awos_awos_20251127.csv", fixture("AWOS.csv"));
    FakeServices::Session services;
    const std::vector<std::string> atl = {"Manager|BALRAM BHEODARI   404-530-6600",
                                          "Owner|CITY OF ATLANTA   404-530-6600"};
    struct Case { const char* identifier; std::vector<std::string> expected; };
    // Blanks around the identifier are trimmed and letter case is ignored; a four-letter form with
    // a K prefix does not match; an identifier found only in the weather list gives its weather
    // phone; a blank identifier gives nothing and no error.
    const Case cases[] = {
        {"ATL", atl},
        {" atl ", atl},
        {"KATL", {}},  // no prefix rule
        {"NBJ", {"Owner|U.S. NAVY"}},
        {"00U", {"Weather phone|AWOS-3 406-665-4241"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(FaaData::Contacts(c.identifier, error), c.expected) << c.identifier;
        EXPECT_EQ(error, "") << c.identifier;
    }
    // Both lists come from the cache, so no request is made.
    EXPECT_TRUE(services.Requests().empty());
}

// The contacts that could be had are shown, and the sentence says why the
// others could not, in the words of the other could-nots: one cause, the
// first failing list's. A silent host is asked once: its rest fails the
// other lists and cycles at once.
TEST(FaaContacts, SaysWhyAListCannotBeHad) {
    const std::string failed = "The FAA contact data could not be retrieved. ";
    const std::string notFound = "The FAA's site returned an error (HTTP 404).";
    const FakeServices::Answer missing = FakeServices::Reply(404, "Not found");
    const std::vector<std::string> atl = {"Manager|BALRAM BHEODARI   404-530-6600",
                                          "Owner|CITY OF ATLANTA   404-530-6600"};
    struct Case {
        const char* name;
        // The contacts list of the cycle is kept; else it is asked as the weather list is.
        bool contactsKept;
        FakeServices::Answer contacts, weather;
        bool temporaryFolder;
        std::string error;
        // How many requests reach the data host in the case.
        int asked;
    };
    const Case cases[] = {
        {"the weather list missing", true, missing, missing, true, failed + notFound, 2},
        {"both lists missing", false, missing, missing, true, failed + notFound, 4},
        {"a silent host", false, silent, silent, true, failed + notReached, 1},
        {"the contacts missing, then a silent host", false, missing, silent, true, failed + notFound, 3},
        {"no temporary folder", false, missing, missing, false, failed + ChartAttachments::NoTemporaryFolder, 0},
    };
    for (const Case& c : cases) {
        FaaHome home;
        FaaHome::SetClock(december13);
        // A one-second stall limit, restored when the scope ends, makes the 3000 ms silent answer
        // a time-out.
        ScopedValue stall(FaaData::StallSeconds, 1L);
        // Clears any rest left by an earlier case, so each case starts with the host allowed.
        WebData::ForgetSilentHelpers();
        FakeServices::Session services;
        if (c.contactsKept)
            home.Home().WriteFile(".local/share/Quillwing/faa_apt_apt_con_20251127.csv", fixture("APT_CON.csv"));
        // Removing the folder TMPDIR points at leaves no place to download into.
        if (!c.temporaryFolder) fs::remove_all(home.Home().Path() + "/tmp");
        // Each list has the same answer in both cycles.
        for (const char* cycle : {"27_Nov_2025", "30_Oct_2025"}) {
            services.Route(archiveOf(cycle, "APT"), {c.contacts});
            services.Route(archiveOf(cycle, "AWOS"), {c.weather});
        }
        std::string error;
        EXPECT_EQ(FaaData::Contacts("ATL", error), c.contactsKept ? atl : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(dataHostRequests(services), c.asked) << c.name;
    }
    // Clears the rest this test left, so later tests may reach the host.
    WebData::ForgetSilentHelpers();
}

// The FAA's data host rests after a time-out as the other helper hosts do:
// from line to line, until the helpers are forgotten after a fault.
TEST(FaaListText, ASilentDataHostRestsUntilForgotten) {
    FaaHome home;
    FaaHome::SetClock(december13);
    ScopedValue stall(FaaData::StallSeconds, 1L);
    WebData::ForgetSilentHelpers();
    FakeServices::Session services;
    const std::string text = fixture("FRQ.csv");
    // The first request goes unanswered in time; only a second request would get the archive.
    services.Route(novemberFrq, {silent, FakeServices::Reply(200, zipOf("CSV_Data/FRQ.csv", text))});
    for (int line = 0; line < 2; ++line) {
        // Each pass stands for a new command line; resetting the connection state does not end the
        // host's rest.
        WebData::ResetConnectionState();
        std::string cause;
        EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv", cause), "") << "line " << line;
        // Both passes report the rest, though only the first made a request.
        EXPECT_EQ(cause, notReached) << "line " << line;
    }
    EXPECT_EQ(dataHostRequests(services), 1) << "neither the previous cycle nor the next line asks";
    // Forgetting the silent helpers ends the rest, so the next call downloads the list.
    WebData::ForgetSilentHelpers();
    std::string cause;
    EXPECT_EQ(FaaData::ListText("FRQ", "FRQ.csv", cause), text);
    EXPECT_EQ(cause, "");
    // One stalled request and one that succeeded.
    EXPECT_EQ(services.CountOf(novemberFrq), 2);
}

// On a data disk that is full, the lists fetched whole are used all the same:
// only their keeping failed, so the next command downloads them again.
TEST(FaaContacts, ListsThatCannotBeKeptAreStillRead) {
    FaaHome home;
    FaaHome::SetClock(december13);
    // FullFolder mounts a full file system over the data folder, so cache writes fail.
    FailingFiles::FullFolder full(home.Folder());
    if (!full.Mounted()) GTEST_SKIP() << "a full file system is mounted by root only";
    FakeServices::Session services;
    const std::string apt = "https://nfdc.faa.gov/webContent/28DaySub/extra/27_Nov_2025_APT_CSV.zip";
    const std::string awos = "https://nfdc.faa.gov/webContent/28DaySub/extra/27_Nov_2025_AWOS_CSV.zip";
    services.Route(apt, {FakeServices::Reply(200, zipOf("APT_CON.csv", fixture("APT_CON.csv")))});
    services.Route(awos, {FakeServices::Reply(200, zipOf("AWOS.csv", fixture("AWOS.csv")))});
    for (const char* identifier : {"ATL", "00U"}) {
        std::string error;
        EXPECT_FALSE(FaaData::Contacts(identifier, error).empty()) << identifier;
        EXPECT_EQ(error, "") << identifier;
    }
    // Each Contacts call downloads both lists again because none could be cached.
    EXPECT_EQ(services.CountOf(apt), 2) << "nothing was kept, so each command fetches the list";
    EXPECT_EQ(services.CountOf(awos), 2);
    EXPECT_FALSE(fs::exists(home.Folder() + "/faa_apt_apt_con_20251127.csv"));
    EXPECT_FALSE(fs::exists(home.Folder() + "/faa_awos_awos_20251127.csv"));
}

TEST(FaaContacts, ShapesOfContactAndWeatherLines) {
    FaaHome home;
    FaaHome::SetClock(december13);
    const std::string pad = ",\"\",\"\",\"\",\"\",\"\",\"\"";  // fields 9 to 14
    // Of these contact lines, only the first becomes a row: one with no role, an owner with
    // neither name nor phone, TRI standing in a field other than the airport's, an unquoted TRI,
    // and a line cut after the name all give nothing.
    home.Home().WriteFile(".local/share/Quillwing/faa_apt_apt_con_20251127.csv",
                          "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"ASST MANAGER\",\"\"" + pad + ",\"555\"\n"
                          "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"\",\"NAME\"" + pad + ",\"555\"\n"
                          "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"OWNER\",\"\"" + pad + ",\"\"\n"
                          "\"d\",\"1\",\"A\",\"TN\",\"GCY\",\"TRI\",\"US\",\"MANAGER\",\"N\"" + pad + ",\"1\"\n"
                          "\"d\",\"1\",\"A\",\"TN\",TRI,\"X\",\"US\",\"MANAGER\",\"N\"" + pad + ",\"2\"\n"
                          "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"MANAGER\",\"N\"\n");
    std::string awos;
    const auto awosLine = [](const std::string& type, const std::string& first, const std::string& second) {
        // Weather lines: the station type is the third field and the two phones are the 21st and
        // 22nd.
        std::string line = "\"d\",\"TRI\",\"" + type + "\"";
        for (int i = 3; i < 20; ++i) line += ",\"\"";
        return line + ",\"" + first + "\",\"" + second + "\"\n";
    };
    // Two phones are joined with a comma, one phone stands alone, an empty type leaves a leading
    // blank, and a line with no phone is dropped.
    awos += awosLine("ASOS", "P1", "P2") + awosLine("ASOS", "", "P2") + awosLine("", "P1", "") +
            awosLine("ASOS", "", "");
    home.Home().WriteFile(".local/share/Quillwing/faa_awos_awos_20251127.csv", awos);
    // With no name, the role is followed directly by the phone.
    const std::vector<std::string> expected = {"Asst manager|555", "Weather phone|ASOS P1, P2",
                                               "Weather phone|ASOS P2", "Weather phone| P1"};
    std::string error;
    EXPECT_EQ(FaaData::Contacts("TRI", error), expected);
    EXPECT_EQ(error, "");
}

TEST(FaaContacts, Titled) {
    // Titled keeps the first letter upper case and lowers the rest, blanks included.
    EXPECT_EQ(FaaData::Titled("MANAGER"), "Manager");
    EXPECT_EQ(FaaData::Titled("ASST MANAGER"), "Asst manager");
    EXPECT_EQ(FaaData::Titled(""), "");
}
