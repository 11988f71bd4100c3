/*
 * Exercises the pirep command through AdvisoryTest: each line goes to
 * pirepCommand::InterpretPirepCommand, stations are added to the fixture's db, and canned service
 * answers are registered with Answer. The tests check refusals that stop before any request, the
 * fixed key order of the query, plain per-station listings, decoded listings used for areas,
 * limits and kinds, and the JSON listing. Area searches ask for a bounding box, keep only reports
 * whose position lies within the radius and add a distance and bearing. MatchesType is tested
 * directly on a PirepRun whose wantedKinds are filled by hand.
 */
#include "advisories/pirepCommand.h"
#include "advisories/pirepCommandParts.h"

#include <gtest/gtest.h>

#include "advisories/AdvisoryTestSupport.h"
#include "console/ConsoleOut.h"
#include "common/Strings.h"
#include "console/ShellFormat.h"
#include "geo/GeoTools.h"

namespace {

class Pirep : public AdvisoryTest {
protected:
    // Calls the base Run with the pirep interpreter, so cases pass only the line.
    std::string Run(const std::string& line) { return AdvisoryTest::Run(line, pirepCommand::InterpretPirepCommand); }
};

// A message that wrapping cut into lines, as one line again.
std::string oneLine(const std::string& printed) {
    // Each break followed by a two-space indent becomes one space, so "CWSU\n  identifier" reads
    // "CWSU identifier".
    std::string text = Strings::ReplaceAll(printed, "\n  ", " ");
    // Only a final '\n' is removed, so the result compares with message text that has no line end.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A full decoded block for VJI, sent as an answer and also expected verbatim in the output. Its
// position, 36.8251,-82.079, comes out 24.9 NM NE of 36.5,-82.4 in the area tests.
const std::string decodedVji =
    "PIREP Text: VJI UA /OV GZG/TM 1536/FL360/TP B737/TB CONS LGT CHOP/RM ZTLFD-15\n"
    "  Observed at 2026-11-09T15:36:00.000Z\n"
    "  Aircraft type: B737\n"
    "  Location: 36.8251 latitude, -82.079 longitude\n"
    "  Flight level: 360 (36,000ft)\n"
    "  Flight type: OTHER\n"
    "  Turbulence: Continuous Light Chop\n";

// Builds a minimal decoded block with text, type and location lines only. The location goes in
// unchecked, so tests can feed malformed or out-of-range positions.
std::string decodedBlock(const std::string& report, const std::string& location) {
    return "PIREP Text: " + report + "\n  Aircraft type: C172\n  Location: " + location + "\n";
}

TEST_F(Pirep, RefusalsComeBeforeAnyRequest) {
    // The database now holds a station, so --state has codes to check against and ZZ is refused as
    // unknown rather than as an empty database.
    db.Station("KTRI", 36.4797, -82.3989, "TN");
    struct Case { const char* line; const char* message; };
    // Validation order shows in the bbox cases: first the count of four numbers, then each
    // latitude, then each longitude. --type tolerates empty items and mixed case, and only the
    // unknown word is named. The equals form --hours=-2 is read like a separate value.
    const Case cases[] = {
        {"pirep -i extreme KORD", "Invalid value 'extreme' for --intensity. Valid values: lgt, mod, sev."},
        {"pirep -a high KORD", "Option --altitude requires a number, but 'high' was given."},
        {"pirep -a 1e9 KORD", "Option --altitude is out of range: '1e9' was given."},
        {"pirep -d far KORD", "Option --distance requires a number, but 'far' was given."},
        {"pirep -h many KORD", "Option --hours requires a number, but 'many' was given."},
        // A comma outside groups of three makes no number, rather than ten or a hundred times one.
        {"pirep -d 1,5 KORD", "Option --distance requires a number, but '1,5' was given."},
        {"pirep -h 1,00 KORD", "Option --hours requires a number, but '1,00' was given."},
        {"pirep -a 10,00,000 KORD", "Option --altitude requires a number, but '10,00,000' was given."},
        {"pirep -a 1,000e3 KORD", "Option --altitude requires a number, but '1,000e3' was given."},
        {"pirep --limit 0 KORD", "Option --limit must be greater than zero, but '0' was given."},
        {"pirep --limit x KORD", "Option --limit requires a number, but 'x' was given."},
        {"pirep --type TURB,,Ice,turbulence KORD",
         "Invalid value 'turbulence' for --type. Valid values: turb, ice, cloud, wx, wind, temp, shear, urgent."},
        {"pirep -d 0 KORD", "Option --distance must be greater than zero, but '0' was given."},
        {"pirep --hours=-2 KORD", "Option --hours cannot be negative, but '-2' was given."},
        {"pirep --bbox 1,2,3", "--bbox requires four numbers: lat0,lon0,lat1,lon1"},
        {"pirep --bbox 95,0,1,1", "--bbox: 95 is not a valid latitude (-90 to 90). The box is lat0,lon0,lat1,lon1."},
        {"pirep --bbox 10,200,1,1",
         "--bbox: 200 is not a valid longitude (-180 to 180). The box is lat0,lon0,lat1,lon1."},
        {"pirep --near KTRI --route home", "Use only one of --near, --route and --state. See 'man pirep'."},
        {"pirep -r 30 KORD", "--radius is used together with --near or --route. See 'man pirep'."},
        {"pirep -r 0 --near 36.5,-82.4", "Option --radius must be greater than zero, but '0' was given."},
        {"pirep --near 95,0", "Could not locate '95,0'."},
        {"pirep --route nowhere", "Route 'nowhere' not found. Use 'route list' to see saved routes."},
        {"pirep --state T", "'T' is not a two-letter state code, for example TN or CA."},
        {"pirep --state ,", "--state needs a state code, for example: --state TN"},
        {"pirep --state ZZ",
         "'ZZ' is not a state or province code of any station in the database. Use two letters, for example TN. "
         "'find --state XX' searches the stations by state."},
        {"pirep", "Specify one or more stations, or --bbox, --near, --route or --state. See 'man pirep'."},
        {"pirep KORD --near 36.5,-82.4",
         "Give stations, or --bbox, or one of --near, --route and --state, not a mixture. See 'man pirep'."},
        {"pirep --bbox 36,-90,42,-80 --state TN",
         "Give stations, or --bbox, or one of --near, --route and --state, not a mixture. See 'man pirep'."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oneLine(Run(c.line)), c.message) << c.line;
        // An empty target list shows that the refusal came before any request.
        EXPECT_TRUE(Targets().empty()) << c.line;
    }
}

TEST_F(Pirep, StateNeedsTheStationDatabase) {
    // With no stations loaded, --state is refused before any request, unlike the ZZ case where the
    // database has stations.
    EXPECT_EQ(oneLine(Run("pirep --state TN")),
              "--state needs the station database, which is empty. Load it first: see 'man airportdata'.");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(Pirep, RequestsKeepTheirKeysInOneOrder) {
    struct Case { const char* line; std::string query; };
    // Keys always go in this order: format, age, level, inten, then id with distance or bbox.
    // Defaults are age 6 and distance 100. --limit and --type switch to format=decoded without -e,
    // and --json overrides --decoded. Numbers are rewritten in plain digits: 1,000 and 1e3 become
    // 1000, +50.0 becomes 50, 2.50 becomes 2.5, -0 becomes 0, and 1e-300 is written in full. The
    // station is uppercased, the intensity lowercased, and bbox commas become %2C.
    const Case cases[] = {
        {"pirep KORD", "format=raw&age=6&id=KORD&distance=100"},
        {"pirep -d 50 -h 3 KORD", "format=raw&age=3&id=KORD&distance=50"},
        {"pirep -a 30000 KORD", "format=raw&age=6&level=30000&id=KORD&distance=100"},
        {"pirep -i lgt -d 200 KATL", "format=raw&age=6&inten=lgt&id=KATL&distance=200"},
        {"pirep KATL -i SEV -h 0 -a 9000", "format=raw&age=0&level=9000&inten=sev&id=KATL&distance=100"},
        {"pirep -d 1500 KORD", "format=raw&age=6&id=KORD&distance=1500"},
        {"pirep --decoded KORD", "format=decoded&age=6&id=KORD&distance=100"},
        {"pirep -e KORD", "format=decoded&age=6&id=KORD&distance=100"},
        {"pirep --decode kord", "format=decoded&age=6&id=KORD&distance=100"},
        {"pirep -i mod --bbox 36,-90,42,-80", "format=raw&age=6&inten=mod&bbox=36%2C-90%2C42%2C-80"},
        {"pirep --bbox \" 36, -90 ,42,-80\"", "format=raw&age=6&bbox=36%2C-90%2C42%2C-80"},
        {"pirep --limit 5 KORD", "format=decoded&age=6&id=KORD&distance=100"},
        {"pirep --type TURB,,Ice KORD", "format=decoded&age=6&id=KORD&distance=100"},
        {"pirep --json --decoded KORD", "format=json&age=6&id=KORD&distance=100"},
        // Values are trimmed and encoded, so none can add a key of its own.
        {"pirep -h \" 3 \" -d \" 50\" KORD", "format=raw&age=3&id=KORD&distance=50"},
        {"pirep \"K&R=1\"", "format=raw&age=6&id=K%26R%3D1&distance=100"},
        // Numbers go as the numbers read, in plain digits.
        {"pirep -d 1,000 KORD", "format=raw&age=6&id=KORD&distance=1000"},
        {"pirep -d 1e3 KORD", "format=raw&age=6&id=KORD&distance=1000"},
        {"pirep -d +50.0 KORD", "format=raw&age=6&id=KORD&distance=50"},
        {"pirep -h 1E1 KORD", "format=raw&age=10&id=KORD&distance=100"},
        {"pirep -h 2.50 KORD", "format=raw&age=2.5&id=KORD&distance=100"},
        {"pirep -h 1e-300 KORD", "format=raw&age=0." + std::string(299, '0') + "1&id=KORD&distance=100"},
        {"pirep -h -0 KORD", "format=raw&age=0&id=KORD&distance=100"},
        {"pirep -a 1E3 KORD", "format=raw&age=6&level=1000&id=KORD&distance=100"},
        {"pirep -a \"12,500\" KORD", "format=raw&age=6&level=12500&id=KORD&distance=100"},
        {"pirep -a -1,000 KORD", "format=raw&age=6&level=-1000&id=KORD&distance=100"},
        {"pirep --limit 5 -d 2e2 KORD", "format=decoded&age=6&id=KORD&distance=200"},
    };
    for (const Case& c : cases) {
        Run(c.line);
        const std::vector<std::string> targets = Targets();
        // Each line names one station or one box, so the first target is the request being
        // checked.
        ASSERT_FALSE(targets.empty()) << c.line;
        EXPECT_EQ(targets.front(), "aviationweather.gov/api/data/pirep?" + c.query) << c.line;
    }
}

TEST_F(Pirep, TheDistanceReadIsTheOneShown) {
    db.Station("KORD", 41.9786, -87.9048, "IL");
    Answer("pirep?format=raw&age=6&id=KORD&distance=1000", "");
    // The heading shows the distance as it was read, with grouping, so 1e3 appears as "1,000 sm".
    EXPECT_EQ(oneLine(Run("pirep -d 1e3 KORD")), "No pilot reports found within 1,000 sm of KORD.");
}

TEST_F(Pirep, PlainListingShowsEachStationUnderItsHeading) {
    db.Station("KORD", 41.9786, -87.9048, "IL");
    db.Station("KATL", 33.6297, -84.4422, "GA");
    // The trailing CR LF and the blank line are trimmed, so only the two reports are printed.
    Answer("pirep?format=raw&age=6&id=KORD&distance=100",
           "BIV UA /OV PMM275040/TM 1502/FL140/TP E75L/TB NEG\n"
           "PIA UA /OV PIA/TM 0952/FL370/TP B38M/TB CONS LGT CAT\r\n\n");
    Answer("pirep?format=raw&age=6&id=KATL&distance=100", " \n");
    // KXYZ is reported in its place and not requested, which is why only two targets are made for
    // three stations; a blank answer gives the "none found" line.
    EXPECT_EQ(Run("pirep KORD KXYZ KATL"),
              "PILOT REPORTS WITHIN 100 SM OF KORD\n"
              "BIV UA /OV PMM275040/TM 1502/FL140/TP E75L/TB NEG\n"
              "PIA UA /OV PIA/TM 0952/FL370/TP B38M/TB CONS LGT CAT\n"
              "\n"
              "Station 'KXYZ' not found in the station list. Check the identifier.\n"
              "No pilot reports found within 100 sm of KATL.\n");
    EXPECT_EQ(Targets().size(), 2u);

    Answer("pirep?format=raw&age=6&id=KORD&distance=1500", "");
    EXPECT_EQ(Run("pirep -d 1500 KORD"), "No pilot reports found within 1,500 sm of KORD.\n");
    Answer("pirep?format=raw&age=6&bbox=36,-90,42,-80", "");
    EXPECT_EQ(Run("pirep --bbox 36,-90,42,-80"), "No pilot reports found in that area.\n");
}

TEST_F(Pirep, PlainListingGoesOnAfterAFailedStation) {
    // No stations are loaded here, yet both KORD and KATL are requested and answered.
    Answer("pirep?format=raw&age=6&id=KORD&distance=100", "Not Found", 404);
    Answer("pirep?format=raw&age=6&id=KATL&distance=100", "ATL UA /OV SUG/TM 1139/FL300/TP BCS3/TB LGT");
    // In the plain listing a failed station prints the failure lines and the next station is still
    // listed, unlike the decoded listing tested last.
    EXPECT_EQ(Run("pirep KORD KATL"),
              "The weather service returned an error (HTTP 404): Not Found.\n"
              "No information was obtained, so this says nothing about actual conditions.\n"
              "PILOT REPORTS WITHIN 100 SM OF KATL\n"
              "ATL UA /OV SUG/TM 1139/FL300/TP BCS3/TB LGT\n"
              "\n");
}

TEST_F(Pirep, ReportKindsAreFoundByTheirGroups) {
    struct Case { const char* kinds; const char* report; bool matches; };
    // An empty kind list matches any report. A kind matches on its "/XX" group, and a bare group
    // with no value or a space before the slash still counts. NEG excludes the group, and /TBX is
    // not /TB. Shear is found in the RM remarks as LLWS, WIND SHEAR or the word WS, but not inside
    // NEWS. Urgent means a UUA report. Kinds and groups compare without case, and an unknown kind
    // matches nothing.
    const Case cases[] = {
        {"", "TRI UA /OV TRI/TM 1500/FL100/TP C172", true},
        {"turb", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB LGT", true},
        {"turb", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB NEG", false},
        {"turb", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB", true},
        {"turb", "TRI UA /OV TRI/TM 1500/FL100/TP C172 /TB MOD", true},
        {"turb", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TBX", false},
        {"ice", "TRI UA /OV TRI/TM 1500/FL100/TP C172/IC LGT RIME", true},
        {"ice", "TRI UA /OV TRI/TM 1500/FL100/TP C172/IC NEG", false},
        {"cloud", "TRI UA /OV TRI/TM 1500/FL100/TP C172/SK SKC", true},
        {"wx", "TRI UA /OV TRI/TM 1500/FL100/TP C172/WX FV05SM HZ", true},
        {"wind", "TRI UA /OV TRI/TM 1500/FL100/TP C172/WV 27045KT", true},
        {"temp", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TA M05", true},
        {"temp", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB LGT", false},
        {"shear", "TRI UA /OV TRI/TM 1500/FL100/TP C172/RM LLWS +/-15KT", true},
        {"shear", "TRI UA /OV TRI/TM 1500/FL100/TP C172/RM WIND SHEAR ON FINAL", true},
        {"shear", "TRI UA /OV TRI/TM 1500/FL100/TP C172/RM WS 010", true},
        {"shear", "TRI UA /OV TRI/TM 1500/FL100/TP C172/RM NEWS", false},
        {"urgent", "TRI UUA /OV TRI/TM 1500/FL100/TP C172/TB SEV", true},
        {"urgent", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB SEV", false},
        {"TURB,ice", "TRI UA /OV TRI/TM 1500/FL100/TP C172/ic mod", true},
        {"cloud,wx", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB LGT", false},
        {"lightning", "TRI UA /OV TRI/TM 1500/FL100/TP C172/TB LGT", false},
    };
    for (const Case& c : cases) {
        // A default PirepRun, so only wantedKinds affects the result.
        pirepCommand::PirepRun run;
        for (const std::string& kind : Strings::Split(c.kinds, ','))
            if (!kind.empty()) run.wantedKinds.push_back(kind);
        EXPECT_EQ(pirepCommand::MatchesType(run, c.report), c.matches) << c.kinds << ": " << c.report;
    }
}

TEST_F(Pirep, DecodedReportNearAPlace) {
    // An area search asks the service for a bounding box of 30 around the point and filters by
    // distance afterwards.
    const std::string path = "pirep?format=decoded&age=6" + WebData::Param("bbox", GeoTools::BoundingBox(36.5, -82.4, 30));
    // The body mixes in a malformed latitude, a double-dotted one, a block with no Location, CLT
    // outside 30 NM, and a lowercase copy of VJI at the exact centre. That copy is 0 NM away yet
    // absent from the output, so it counts as a repeat of the earlier VJI.
    Answer(path, "\n" + decodedVji +
                     decodedBlock("TRI UA /OV TRI/TM 1500/FL100/TP C172", ". latitude, -82.4 longitude") +
                     decodedBlock("TYS UA /OV TYS/TM 1501/FL100/TP C172", "1.2.3 latitude, 4 longitude") +
                     "PIREP Text: AVL UA /OV AVL/TM 1502/FL100/TP C172\n  Aircraft type: C172\n" +
                     decodedBlock("CLT UA /OV CLT/TM 1503/FL100/TP C172", "35.2 latitude, -80.9 longitude") +
                     decodedBlock("vji ua /ov gzg/tm 1536/fl360/tp b737/tb cons lgt chop/rm ztlfd-15",
                                  "36.5 latitude, -82.4 longitude"));
    // Only the report within the radius, as the service sent it, with its distance added.
    EXPECT_EQ(Run("pirep -e -n 36.5,-82.4 -r 30"),
              "PILOT REPORTS WITHIN 30 NM OF 36.5,-82.4\n" + decodedVji +
                  "  Distance: 24.9 NM NE of 36.5,-82.4\n"
                  "\n"
                  "1 pilot report.\n");
}

// A position that is no number would read as 0,0, right beside the place.
TEST_F(Pirep, APositionThatIsNoNumberCountsAsNone) {
    const std::string path = "pirep?format=decoded&age=6" + WebData::Param("bbox", GeoTools::BoundingBox(0.1, 0.1, 30));
    // The first two positions are no numbers. Read as 0,0 they would lie about 8.5 NM from
    // 0.1,0.1, well within 30, so they must be dropped. CCC is 0.1 degree north, which is 6.0 NM.
    Answer(path, decodedBlock("AAA UA /OV AAA/TM 1500/FL100/TP C172", ". latitude, . longitude") +
                     decodedBlock("BBB UA /OV BBB/TM 1500/FL100/TP C172", "1.2.3 latitude, 0.0.1 longitude") +
                     decodedBlock("CCC UA /OV CCC/TM 1500/FL100/TP C172", "0.2 latitude, 0.1 longitude"));
    // Without -e the raw line is printed with the distance and bearing appended after three
    // spaces.
    EXPECT_EQ(Run("pirep -n 0.1,0.1 -r 30"),
              "PILOT REPORTS WITHIN 30 NM OF 0.1,0.1\n"
              "CCC UA /OV CCC/TM 1500/FL100/TP C172   6.0 NM N of 0.1,0.1\n"
              "\n"
              "1 pilot report.\n");
}

// A position off the globe would reach the distance work as NaN, which no
// radius test refuses: it counts as none in the decoded text, and as a missing
// coordinate (0) in the JSON rows, where 0,-82.4 lies far from the place.
TEST_F(Pirep, APositionOffTheGlobeCountsAsMissing) {
    const std::string box = WebData::Param("bbox", GeoTools::BoundingBox(36.5, -82.4, 30));
    // A 1 followed by 300 zeros, 1e300, which is far beyond any latitude or longitude.
    const std::string huge = "1" + std::string(300, '0');
    Answer("pirep?format=decoded&age=6" + box,
           decodedBlock("AAA UA /OV AAA/TM 1500/FL100/TP C172", huge + " latitude, -82.4 longitude") +
               decodedBlock("BBB UA /OV BBB/TM 1500/FL100/TP C172", "90.5 latitude, -82.4 longitude") +
               decodedBlock("CCC UA /OV CCC/TM 1500/FL100/TP C172", "36.5 latitude, -" + huge + " longitude") +
               decodedBlock("DDD UA /OV DDD/TM 1500/FL100/TP C172", "36.6 latitude, -82.4 longitude"));
    EXPECT_EQ(Run("pirep -n 36.5,-82.4 -r 30"),
              "PILOT REPORTS WITHIN 30 NM OF 36.5,-82.4\n"
              "DDD UA /OV DDD/TM 1500/FL100/TP C172   6.0 NM N of 36.5,-82.4\n"
              "\n"
              "1 pilot report.\n");
    // Each value for AAA's lat must drop it: huge or NaN-like numbers and strings, 90.5, and null.
    // DDD is always kept.
    for (const char* latitude : {"1e300", "-1e300", "3e15", "\"1e300\"", "\"nan\"", "\"inf\"", "90.5", "null"}) {
        Answer("pirep?format=json&age=6" + box,
               std::string(R"([{"rawOb":"AAA UA /OV AAA/TM 1500/FL100/TP C172","lat":)") + latitude +
                   R"(,"lon":-82.4},{"rawOb":"DDD UA /OV DDD/TM 1500/FL100/TP C172","lat":36.6,"lon":-82.4}])");
        // Kept rows come back re-written with their keys in alphabetical order, lat, lon, rawOb,
        // not in the order received.
        EXPECT_EQ(Run("pirep --json -n 36.5,-82.4 -r 30"),
                  R"([{"lat":36.6,"lon":-82.4,"rawOb":"DDD UA /OV DDD/TM 1500/FL100/TP C172"}])"
                  "\n")
            << latitude;
    }
}

// The first occurrence of a report decides, even when the area leaves it out.
TEST_F(Pirep, ARepeatedReportCountsOnlyAtItsFirstOccurrence) {
    db.Station("KORD", 41.9786, -87.9048, "IL");
    // The first FAR at latitude 45 is about 180 NM from KORD, so it is out. Its identical copy
    // inside the radius is then ignored as a repeat. NEAR sits 0.0286 degree south of 41.9786,
    // which is about 1.7 NM.
    Answer("pirep?format=decoded&age=6" + WebData::Param("bbox", GeoTools::BoundingBox(41.9786, -87.9048, 10)),
           decodedBlock("FAR UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "45 latitude, -87.9 longitude") +
               decodedBlock("FAR UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "41.95 latitude, -87.9 longitude") +
               decodedBlock("NEAR UA /OV ORD/TM 1400/FL100/TP C172/TB LGT", "41.95 latitude, -87.9 longitude"));
    EXPECT_EQ(Run("pirep --near KORD -r 10"),
              "PILOT REPORTS WITHIN 10 NM OF KORD\n"
              "NEAR UA /OV ORD/TM 1400/FL100/TP C172/TB LGT   1.7 NM S of KORD\n"
              "\n"
              "1 pilot report.\n");
}

TEST_F(Pirep, RawLinesCarryTheirPlaceInGray) {
    const std::string path = "pirep?format=decoded&age=6" + WebData::Param("bbox", GeoTools::BoundingBox(36.5, -82.4, 30));
    Answer(path, decodedVji);
    // RunRaw keeps the colour codes, so the distance suffix, including its three leading spaces,
    // can be matched as gray on black.
    const std::string printed = RunRaw("pirep -n 36.5,-82.4 -r 30", pirepCommand::InterpretPirepCommand);
    EXPECT_NE(printed.find("VJI UA /OV GZG/TM 1536/FL360/TP B737/TB CONS LGT CHOP/RM ZTLFD-15" +
                           ShellFormat::Colourise("   24.9 NM NE of 36.5,-82.4", ShellColor::Gray, ShellColor::Black) +
                           "\n"),
              std::string::npos)
        << printed;
}

TEST_F(Pirep, ListingWithoutAnAreaKeepsTheOrderReceivedAndCutsToTheLimit) {
    Answer("pirep?format=decoded&age=6&id=KORD&distance=100",
           decodedBlock("ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "41.9 latitude, -87.9 longitude") +
               decodedBlock("MDW UA /OV MDW/TM 1450/FL100/TP C172/TB MOD", "41.7 latitude, -87.7 longitude") +
               decodedBlock("RFD UA /OV RFD/TM 1440/FL100/TP C172/TB LGT", "42.2 latitude, -89.1 longitude"));
    // With no area the reports keep the order received, not distance order, and --limit 2 keeps
    // the first two.
    EXPECT_EQ(Run("pirep --limit 2 KORD"),
              "PILOT REPORTS WITHIN 100 SM OF KORD\n"
              "ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT\n"
              "MDW UA /OV MDW/TM 1450/FL100/TP C172/TB MOD\n"
              "\n"
              "2 pilot reports.\n");
    // When no report is of the kind asked for, the message names that kind.
    EXPECT_EQ(Run("pirep --limit 9 KORD --type wx"), "No pilot reports found of the kind wx.\n");
    EXPECT_EQ(Run("pirep --type TURB,ice KORD --decoded --limit 1"),
              "PILOT REPORTS WITHIN 100 SM OF KORD\n"
              "PIREP Text: ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT\n"
              "  Aircraft type: C172\n"
              "  Location: 41.9 latitude, -87.9 longitude\n"
              "\n"
              "1 pilot report.\n");
}

TEST_F(Pirep, AFractionalLimitCountsWholeReports) {
    Answer("pirep?format=decoded&age=6&id=KORD&distance=100",
           decodedBlock("ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "41.9 latitude, -87.9 longitude") +
               decodedBlock("MDW UA /OV MDW/TM 1450/FL100/TP C172/TB MOD", "41.7 latitude, -87.7 longitude") +
               decodedBlock("RFD UA /OV RFD/TM 1440/FL100/TP C172/TB LGT", "42.2 latitude, -89.1 longitude"));
    struct Case { const char* limit; const char* count; };
    // A fractional limit rounds down to whole reports: 2.5 keeps 2 and 1.9 keeps 1. 3.99 keeps 3,
    // and only three are sent anyway.
    const Case cases[] = {{"2.5", "2 pilot reports."}, {"1.9", "1 pilot report."}, {"3.99", "3 pilot reports."},
                          {"1e0", "1 pilot report."}};
    for (const auto& c : cases) {
        const std::string printed = Run(std::string("pirep --limit ") + c.limit + " KORD");
        EXPECT_TRUE(printed.ends_with(std::string(c.count) + ConsoleOut::LineEnd)) << c.limit << ":\n" << printed;
    }
    // Above zero but under one whole report, the refusal asks for a whole number.
    for (const char* limit : {"0.5", "1e-300"})
        EXPECT_EQ(Run(std::string("pirep --limit ") + limit + " KORD"),
                  std::string("Option --limit needs a whole number of at least 1, but '") + limit + "' was given." +
                      ConsoleOut::LineEnd)
            << limit;
    // -0 counts as zero and gets the "greater than zero" refusal, not the whole-number one used
    // for 0.5.
    EXPECT_EQ(Run("pirep --limit -0 KORD"),
              std::string("Option --limit must be greater than zero, but '-0' was given.") + ConsoleOut::LineEnd);
}

TEST_F(Pirep, StationsOfTheListingAreCheckedFirstAndAllNamedInTheHeading) {
    db.Station("KORD", 41.9786, -87.9048, "IL");
    Answer("pirep?format=decoded&age=6&id=KORD&distance=100",
           decodedBlock("ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "41.9 latitude, -87.9 longitude"));
    // The unknown station is reported before the listing, yet the heading names every typed
    // station, uppercased.
    EXPECT_EQ(Run("pirep --limit 3 KORD,kxyz"),
              "Station 'KXYZ' not found in the station list. Check the identifier.\n"
              "PILOT REPORTS WITHIN 100 SM OF KORD KXYZ\n"
              "ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT\n"
              "\n"
              "1 pilot report.\n");
    // When the only station is unknown, nothing is requested, as the empty Targets below shows.
    EXPECT_EQ(Run("pirep --json KXYZ"), "Station 'KXYZ' not found in the station list. Check the identifier.\n");
    EXPECT_TRUE(Targets().empty());
}

TEST_F(Pirep, JsonListsTheKeptReportsOnOneLine) {
    Answer("pirep?format=json&age=6&id=KORD&distance=100",
           R"([{"rawOb":"ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT","lat":41.9,"lon":-87.9},null,7,)"
           R"({"rawOb":"ord ua /ov ord/tm 1500/fl100/tp c172/tb lgt","lat":1,"lon":1},)"
           R"({"rawOb":"MDW UA /OV MDW/TM 1450/FL100/TP C172/IC NEG","lat":"41.7","lon":"-87.7","temp":null},)"
           R"({"rawOb":"RFD UA /OV RFD/TM 1440/FL100/TP C172/TB MOD","lat":42.2,"lon":-89.1}])");
    EXPECT_EQ(Run("pirep --json KORD --limit 2"),
              R"([{"lat":41.9,"lon":-87.9,"rawOb":"ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT"},)"
              R"({"lat":"41.7","lon":"-87.7","rawOb":"MDW UA /OV MDW/TM 1450/FL100/TP C172/IC NEG","temp":null}])"
              "\n");
    // Turbulence keeps ORD and RFD, while MDW's "IC NEG" later makes the ice search come up empty.
    EXPECT_EQ(Run("pirep --json KORD --type turb"),
              R"([{"lat":41.9,"lon":-87.9,"rawOb":"ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT"},)"
              R"({"lat":42.2,"lon":-89.1,"rawOb":"RFD UA /OV RFD/TM 1440/FL100/TP C172/TB MOD"}])"
              "\n");
    EXPECT_EQ(Run("pirep --json KORD --type ice"), "No pilot reports found of the kind ice.\n");
    Answer("pirep?format=json&age=6&id=KORD&distance=100", "[]");
    // An empty list gives the plain "none found" line, with no kind named.
    EXPECT_EQ(Run("pirep --json KORD"), "No pilot reports found.\n");
}

TEST_F(Pirep, AnUnreadableJsonAnswerIsAFailure) {
    // A list of values of which not one is a report (one carries its text) is no answer of reports either.
    for (const char* body : {"<html>Bad Gateway</html>", "{\"rawOb\":\"ORD UA\"}", "[{\"rawOb\":\"ORD UA\"",
                             "[null]", "[\"ORD UA\"]", "[{\"error\":\"busy\"}]"}) {
        Answer("pirep?format=json&age=6&id=KORD&distance=100", body);
        EXPECT_EQ(Run("pirep --json KORD"),
                  "The weather service sent an answer that could not be read.\n"
                  "No information was obtained, so this says nothing about actual conditions.\n")
            << body;
    }
}

TEST_F(Pirep, OneFailedRequestSpoilsTheWholeListing) {
    Answer("pirep?format=decoded&age=6&id=KORD&distance=100",
           decodedBlock("ORD UA /OV ORD/TM 1500/FL100/TP C172/TB LGT", "41.9 latitude, -87.9 longitude"));
    Answer("pirep?format=decoded&age=6&id=KATL&distance=100", "Internal Server Error", 500);
    Answer("pirep?format=decoded&age=6&id=KBNA&distance=100", "");
    // The decoded listing collects every station before printing, so KATL's 500 suppresses even
    // KORD's report.
    EXPECT_EQ(Run("pirep --limit 5 KORD KATL KBNA"),
              "The weather service returned an error (HTTP 500): Internal Server Error.\n"
              "No information was obtained, so this says nothing about actual conditions.\n");
    // Two targets for three stations: KBNA is never requested once KATL has failed.
    EXPECT_EQ(Targets().size(), 2u);
}

}  // namespace
