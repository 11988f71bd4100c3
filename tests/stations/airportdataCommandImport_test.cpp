/*
 * Tests reading the downloaded station list, importing it into the Stations table, and downloading
 * it. Single Station elements are parsed through readElement to check field by field how values
 * are read, bounded or marked unknown. Imports run through ParseAndSave with output captured
 * (imported) or shown on a simulated 100-column terminal (importedOnScreen), and are judged by the
 * rows left in the table. The cancellation and database-error cases check that a failed write
 * rolls back and leaves no transaction open. The download tests use the fake services fixture to
 * check what is saved, kept or reported.
 */
#include <gtest/gtest.h>


#include <filesystem>

#include "common/Strings.h"
#include "common/Xml.h"
#include "console/StationTable.h"
#include "support/FailingFiles.h"
#include "support/ScreenOutput.h"
#include "support/ShellTestSupport.h"
#include "fakes/FakeServices.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "stations/StationTestSupport.h"
#include "stations/airportdataCommandParts.h"

using StationTest::ListOf;
using StationTest::StationElement;
using Lines = std::vector<std::string>;

namespace {

// The stations of one Station element read from a small document.
std::optional<Station> readElement(const std::string& element) {
    std::string document = ListOf(element);
    Xml::Document tree = Xml::Document::Parse(document);
    EXPECT_TRUE(tree.IsOpen()) << element;
    if (!tree.IsOpen()) return std::nullopt;
    std::vector<const _xmlNode*> stations = Xml::Descendants(tree.Root(), "Station");
    // When the document has no Station element, a null node is passed on, as the check on
    // ParseStationNode(nullptr) expects.
    return airportdataCommand::ParseStationNode(stations.empty() ? nullptr : stations.front());
}

std::string imported(const std::string& countries) {
    return ShellTest::Printed([&] { airportdataCommand::ParseAndSave(countries); });
}

// What an import writes on the screen of a terminal, where nothing captures it.
std::string importedOnScreen(const std::string& countries) {
    // ScreenOutput of width 100 stands for a terminal; output goes to it directly rather than into
    // a capture.
    ScreenOutput screen(100);
    airportdataCommand::ParseAndSave(countries);
    // Flush pushes any buffered console text out before Take reads the screen; without it the last
    // progress line could be missing.
    ConsoleOut::Flush();
    return screen.Take();
}

// The warnings and plain lines of an import, without the progress line.
Lines messagesOf(const std::string& text) {
    Lines messages;
    for (const std::string& line : StationTest::LinesOf(text))
        if (line.find("Importing station data") == std::string::npos) messages.push_back(line);
    return messages;
}

std::string readFile(const std::string& path) { return ProgramRun::ReadFile(path); }

const std::string stationListAddress = "https://aviationweather.gov/data/cache/stations.cache.xml";

}  // namespace

TEST(StationElement, ReadsEveryFieldOfTheList) {
    struct Case {
        const char* element;
        const char* id;
        const char* iata;
        const char* faa;
        double lat, lon;
        std::int64_t metres, feet;
        const char* site;
        const char* state;
        const char* country;
        bool metar, taf;
    };
    // A station the list gives no position is not at 0,0.
    const double U = StationTable::UnknownCoordinate;
    // Whole metres are cut toward zero (4411.9 gives 4411, -2.9 gives -2), and feet follow from
    // the whole metres, as 1000 m gives 3281 ft and 1 m gives 3 ft. Unreadable or too-large
    // elevations (abc, nan, 9001, 1000000) become 9999 m and 32806 ft, and a missing one gives 0.
    // Numbers may have spaces around them, but text fields such as " Spaced " are kept as written.
    // A repeated station_id keeps the later value, and separate site_type elements add their flags
    // together.
    const Case cases[] = {
        {"<Station><station_id>KTRI</station_id><iata_id>TRI</iata_id><faa_id>TRI</faa_id><latitude>36.48</latitude>"
         "<longitude>-82.399</longitude><elevation_m>456</elevation_m><site>Bristol/Tri-Cities Arpt</site>"
         "<state>TN</state><country>US</country><site_type><METAR/><TAF/></site_type></Station>",
         "KTRI", "TRI", "TRI", 36.48, -82.399, 456, 1496, "Bristol/Tri-Cities Arpt", "TN", "US", true, true},
        {"<Station><station_id>KDEN</station_id><elevation_m>1640.0</elevation_m><country>US</country>"
         "<site_type><METAR/></site_type></Station>",
         "KDEN", "", "", U, U, 1640, 5380, "", "", "US", true, false},
        {"<Station><elevation_m>1500</elevation_m><site_type><TAF/></site_type></Station>",
         "", "", "", U, U, 1500, 4921, "", "", "", false, true},
        {"<Station><elevation_m>-2</elevation_m></Station>", "", "", "", U, U, -2, -6, "", "", "", false, false},
        {"<Station><elevation_m>438.0</elevation_m></Station>", "", "", "", U, U, 438, 1437, "", "", "", false, false},
        {"<Station><elevation_m>-2.9</elevation_m></Station>", "", "", "", U, U, -2, -6, "", "", "", false, false},
        {"<Station><elevation_m>1</elevation_m></Station>", "", "", "", U, U, 1, 3, "", "", "", false, false},
        {"<Station><elevation_m>1000</elevation_m></Station>", "", "", "", U, U, 1000, 3281, "", "", "", false, false},
        {"<Station><elevation_m>abc</elevation_m></Station>", "", "", "", U, U, 9999, 32806, "", "", "", false, false},
        {"<Station><elevation_m>1000000</elevation_m></Station>", "", "", "", U, U, 9999, 32806, "", "", "", false, false},
        {"<Station><elevation_m>9001</elevation_m></Station>", "", "", "", U, U, 9999, 32806, "", "", "", false, false},
        {"<Station><elevation_m>nan</elevation_m></Station>", "", "", "", U, U, 9999, 32806, "", "", "", false, false},
        {"<Station><elevation_m>4411.9</elevation_m></Station>", "", "", "", U, U, 4411, 14472, "", "", "", false, false},
        {"<Station><latitude>-90</latitude><longitude>180</longitude></Station>",
         "", "", "", -90, 180, 0, 0, "", "", "", false, false},
        {"<Station><latitude> 47.294 </latitude><longitude>-53.993</longitude></Station>",
         "", "", "", 47.294, -53.993, 0, 0, "", "", "", false, false},
        {"<Station><site_type><NEXRAD/><rawinsonde/><WFO_office/></site_type></Station>",
         "", "", "", U, U, 0, 0, "", "", "", false, false},
        {"<Station><site_type><METAR/></site_type><site_type><TAF/></site_type></Station>",
         "", "", "", U, U, 0, 0, "", "", "", true, true},
        {"<Station><station_id>OLD</station_id><station_id>NEW</station_id><site> Spaced </site></Station>",
         "NEW", "", "", U, U, 0, 0, " Spaced ", "", "", false, false},
        {"<Station><station_id>ktri</station_id><site>AT&amp;T Field</site><state/><iata_id></iata_id></Station>",
         "ktri", "", "", U, U, 0, 0, "AT&T Field", "", "", false, false},
        {"<Station><site><![CDATA[Kept <as> written]]></site><unknown>x</unknown></Station>",
         "", "", "", U, U, 0, 0, "Kept <as> written", "", "", false, false},
    };
    for (const Case& c : cases) {
        std::optional<Station> station = readElement(c.element);
        ASSERT_TRUE(station.has_value()) << c.element;
        EXPECT_EQ(station->station_id, c.id) << c.element;
        EXPECT_EQ(station->iata_id, c.iata) << c.element;
        EXPECT_EQ(station->faa_id, c.faa) << c.element;
        EXPECT_DOUBLE_EQ(station->latitude, c.lat) << c.element;
        EXPECT_DOUBLE_EQ(station->longitude, c.lon) << c.element;
        EXPECT_EQ(station->elevation_m, c.metres) << c.element;
        EXPECT_EQ(station->elevation_ft, c.feet) << c.element;
        EXPECT_EQ(station->site, c.site) << c.element;
        EXPECT_EQ(station->state, c.state) << c.element;
        EXPECT_EQ(station->country, c.country) << c.element;
        EXPECT_EQ(station->METAR, c.metar) << c.element;
        EXPECT_EQ(station->TAF, c.taf) << c.element;
    }
    // A null node yields no station and empty text instead of failing.
    EXPECT_FALSE(airportdataCommand::ParseStationNode(nullptr).has_value());
    EXPECT_EQ(airportdataCommand::NodeText(nullptr), "");
}

TEST(StationElement, APositionOffTheGlobeIsMarkedUnknown) {
    // The station stays listed, so its identifier is still known; taken as 0,0
    // it showed up 5,037 NM east of KTRI in every near list.
    const double U = StationTable::UnknownCoordinate;
    struct Case {
        const char* position;
        double lat, lon;
    };
    // Each coordinate is judged on its own: a bad latitude leaves a good longitude in place. NaN,
    // infinities, hex notation, words, empty text and values past ±90 or ±180 are all marked
    // unknown, while the bounds themselves (-90, -180) are accepted.
    const Case cases[] = {
        {"<latitude>nan</latitude><longitude>10</longitude>", U, 10},
        {"<latitude>10</latitude><longitude>inf</longitude>", 10, U},
        {"<latitude>0x1p4</latitude>", U, U},
        {"<latitude>north</latitude>", U, U},
        {"<latitude>90.5</latitude><longitude>-180</longitude>", U, -180},
        {"<latitude>-90</latitude><longitude>-180.01</longitude>", -90, U},
        {"<latitude>1e300</latitude>", U, U},
        {"<latitude></latitude><longitude></longitude>", U, U},
        {"<longitude>-inf</longitude>", U, U},
    };
    for (const Case& c : cases) {
        const std::string element = std::string("<Station><station_id>KXYZ</station_id>") + c.position +
                                    "<country>US</country></Station>";
        std::optional<Station> station = readElement(element);
        ASSERT_TRUE(station.has_value()) << element;
        EXPECT_EQ(station->station_id, "KXYZ");
        EXPECT_DOUBLE_EQ(station->latitude, c.lat) << element;
        EXPECT_DOUBLE_EQ(station->longitude, c.lon) << element;
    }
}

TEST(StationImport, EntitiesAndOutsideFilesStayUnread) {
    StationTest::Home home;
    std::string secretPath = home.Data().Folder() + "/secret.txt";
    std::ofstream(secretPath) << "SECRET";
    // The DOCTYPE declares one entity read from a file and one defined inline. Neither may be
    // expanded into the site field.
    home.WriteList("<?xml version=\"1.0\"?>\n<!DOCTYPE response [\n<!ENTITY outside SYSTEM \"file://" + secretPath +
                   "\">\n<!ENTITY inside \"EXPANDED\">\n]>\n<response><data>"
                   "<Station><station_id>KAAA</station_id><site>&outside;</site><country>US</country></Station>"
                   "<Station><station_id>KBBB</station_id><site>&inside;</site><country>US</country></Station>"
                   "</data></response>");
    imported("");
    StationTest::Rows rows = StationTest::Home::AllRows();
    ASSERT_EQ(rows.size(), 2u);
    // Column 7 of a row is the site; it stays empty for both stations, and both are still
    // imported.
    EXPECT_EQ(rows[0][7], "");
    EXPECT_EQ(rows[1][7], "");
}

TEST(StationImport, WritesOneRowPerChosenStationInDocumentOrder) {
    StationTest::Home home;
    home.WriteList(ListOf(
        "<Station><station_id>KTRI</station_id><iata_id>TRI</iata_id><faa_id>TRI</faa_id><latitude>36.48</latitude>"
        "<longitude>-82.399</longitude><elevation_m>456.0</elevation_m><site>Bristol/Tri-Cities Arpt</site>"
        "<state>TN</state><country>US</country><site_type><METAR/><TAF/></site_type></Station>"
        "<Station><station_id>CWAR</station_id><latitude>47.294</latitude><longitude>-53.993</longitude>"
        "<elevation_m>6</elevation_m><site>Argentia/Bristol Fld</site><state>NL</state><country>CA</country>"
        "<site_type><METAR/></site_type></Station>"
        "<Station><station_id>NOCO</station_id><site>No country</site></Station>"
        "<Station><station_id>EMPT</station_id><site>Empty country</site><country></country></Station>"
        "<wrapper><Station><station_id>DEEP</station_id><country>us</country></Station></wrapper>"
        "<Station><station_id>KTRI</station_id><country>US</country></Station>"));
    // An empty country list imports every station that has a country, so NOCO (no element) and
    // EMPT (empty element) are skipped. DEEP is found inside its wrapper, and KTRI is written
    // twice, in document order.
    std::string output = imported("");
    StationTest::Rows expected = {
        {"KTRI", "TRI", "TRI", "36.48", "-82.399", "456", "1496", "Bristol/Tri-Cities Arpt", "TN", "US", "1", "1",
         "text", "text"},
        {"CWAR", "", "", "47.294", "-53.993", "6", "19", "Argentia/Bristol Fld", "NL", "CA", "1", "0", "text", "text"},
        // No position given: the unknown-position mark, not 0,0.
        {"DEEP", "", "", "999.99", "999.99", "0", "0", "", "", "us", "0", "0", "text", "text"},
        {"KTRI", "", "", "999.99", "999.99", "0", "0", "", "", "US", "0", "0", "text", "text"},
    };
    // The second KTRI keeps only its own fields; nothing is merged from the first. Its country and
    // DEEP's lowercase "us" are stored as read.
    EXPECT_EQ(StationTest::Home::AllRows(), expected);

    // The flags read as set for every reader's test, and only for the stations that issue the product.
    Sqlite::Statement flags(AppDatabase::Connection(),
                            "SELECT COUNT(*) FROM Stations WHERE METAR = 1 AND Lower(METAR) IN ('true', '1', 'yes')");
    ASSERT_TRUE(flags.Step());
    // Exactly two rows pass both a numeric and a text test of the METAR flag: KTRI and CWAR, the
    // two stations that issue it.
    EXPECT_EQ(flags.Int(0), 2);
    Sqlite::Statement nulls(AppDatabase::Connection(),
                            "SELECT COUNT(*) FROM Stations WHERE iata_id IS NULL OR faa_id IS NULL OR site IS NULL OR "
                            "state IS NULL");
    ASSERT_TRUE(nulls.Step());
    // Fields absent from the element are stored as empty text, never as NULL.
    EXPECT_EQ(nulls.Int(0), 0);
}

TEST(StationImport, StationsPlacedOffTheGlobeAreWrittenWithTheUnknownMark) {
    StationTest::Home home;
    home.WriteList(ListOf(StationElement("KTRI", "US") +
                          "<Station><station_id>KNAN</station_id><latitude>nan</latitude><longitude>-82.4</longitude>"
                          "<country>US</country></Station>"
                          "<Station><station_id>KHEX</station_id><latitude>36.4</latitude><longitude>0x1p4</longitude>"
                          "<country>US</country></Station>" +
                          StationElement("KHIGH", "US", "<elevation_m>1000000</elevation_m>")));
    const std::string output = imported("US");
    // Their identifiers stay known; only the position is not.
    EXPECT_EQ(StationTest::Home::Identifiers(), (std::vector<std::string>{"KTRI", "KNAN", "KHEX", "KHIGH"}));
    const StationTest::Rows rows = StationTest::Home::AllRows();
    // Row 1 is KNAN and row 2 is KHEX; 999.99 is how the unknown coordinate is written, and the
    // valid coordinate beside it is kept.
    EXPECT_EQ(rows[1][3] + " " + rows[1][4], "999.99 -82.4");
    EXPECT_EQ(rows[2][3] + " " + rows[2][4], "36.4 999.99");
    // The later elevation of the element wins; one no station can have is not known.
    EXPECT_EQ(rows.back()[5], "9999");
    EXPECT_EQ(output.find("No stations were found"), std::string::npos) << output;
}

TEST(StationImport, ShowsTheProgressLineRewrittenInPlaceOnlyOnATerminal) {
    StationTest::Home home;
    home.WriteList(ListOf(StationElement("KAAA", "US") + StationElement("KBBB", "US") + StationElement("KCCC", "US")));
    // On a terminal the import prints a blank line, then rewrites one progress line in place with
    // \r after each station, and ends it with a newline. 1 of 3 shows 33% and 2 of 3 shows 67%.
    EXPECT_EQ(importedOnScreen("US"),
              "\n\rImporting station data: 1 / 3 (33%)\rImporting station data: 2 / 3 (67%)"
              "\rImporting station data: 3 / 3 (100%)\n");
    const std::string finalLine = "\nImporting station data: 3 / 3 (100%)\n";
    // Captured output gets only the blank line and the final state of the progress line.
    EXPECT_EQ(imported("US"), finalLine) << "captured for an export or a dataset";
    // A ScreenOutput without a width stands for a file or a pipe, which gets the same final line
    // as a capture.
    ScreenOutput file;
    airportdataCommand::ParseAndSave("US");
    ConsoleOut::Flush();
    EXPECT_EQ(file.Take(), finalLine) << "a file or a pipe";
}

TEST(StationImport, WritesTheProgressLineOncePerWholePercent) {
    StationTest::Home home;
    std::string stations;
    for (int i = 0; i < 1000; ++i) stations += StationElement("K" + std::to_string(1000 + i), "US");
    home.WriteList(ListOf(stations));
    std::vector<std::string> lines = Strings::Split(importedOnScreen("US"), '\r');
    // Splitting at \r gives 103 pieces: the leading newline, one update for each whole percent
    // from 0 to 100, and the final line. 1000 updates are reduced to these 101.
    ASSERT_EQ(lines.size(), 103u) << "the blank line first, then 0% to 100%, then the whole count";
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_NE(lines[static_cast<std::size_t>(percent) + 1].find("(" + std::to_string(percent) + "%)"), std::string::npos)
            << lines[static_cast<std::size_t>(percent) + 1];
    // Counts in the final line use thousands separators.
    EXPECT_EQ(lines.back(), "Importing station data: 1,000 / 1,000 (100%)\n");
    EXPECT_EQ(StationTest::Home::Identifiers().size(), 1000u);
}

TEST(StationImport, ReplacesOnlyTheRowsOfTheImportedCountries) {
    struct Case {
        const char* countries;
        Lines messages;
        std::vector<std::string> ids;
    };
    // Country codes are matched without regard to case or surrounding spaces (" ca " matches
    // "ca"). Old rows are removed for every requested country once at least one of them has
    // stations in the list, which is why OLDXX goes in the "US XX" case. When none has stations,
    // nothing changes. A blank list replaces every old row.
    const Case cases[] = {
        {"US", {""}, {"OLDCA", "OLDXX", "NEWUS1", "NEWUS2"}},
        {"us ca", {""}, {"OLDXX", "NEWUS1", "NEWCA", "NEWUS2"}},
        {"US XX", {"", "No stations were found for XX in the downloaded list."}, {"OLDCA", "NEWUS1", "NEWUS2"}},
        // Nothing to load: the refusals alone, without the blank line that ends the loading notice.
        {"XX YY",
         {"No stations were found for XX in the downloaded list.",
          "No stations were found for YY in the downloaded list."},
         {"OLDUS", "OLDCA", "OLDXX"}},
        {"", {""}, {"NEWUS1", "NEWCA", "NEWUS2"}},
        {"  ", {""}, {"NEWUS1", "NEWCA", "NEWUS2"}},
    };
    for (const Case& c : cases) {
        StationTest::Home home;
        StationTest::Home::Add({"OLDUS", "", "", 1, 1, 0, "Old", "", "US"});
        StationTest::Home::Add({"OLDCA", "", "", 1, 1, 0, "Old", "", "CA"});
        StationTest::Home::Add({"OLDXX", "", "", 1, 1, 0, "Old", "", "XX"});
        home.WriteList(ListOf(StationElement("NEWUS1", "US") + StationElement("NEWCA", " ca ") +
                              StationElement("NEWUS2", "US")));
        // The "" in an expected list is the blank line before the progress line, which messagesOf
        // removes.
        EXPECT_EQ(messagesOf(imported(c.countries)), c.messages) << "'" << c.countries << "'";
        EXPECT_EQ(StationTest::Home::Identifiers(), c.ids) << "'" << c.countries << "'";
    }
}

TEST(StationImport, LeavesTheTableAloneWhenThereIsNothingToRead) {
    struct Case {
        const char* name;
        std::optional<std::string> list;
        Lines messages;
    };
    // A missing file or a list without the country gives a fixed message. A page that is not
    // well-formed XML gives a single message starting "XML error: " with some detail after it.
    const Case cases[] = {
        {"no file", std::nullopt, {"Could not locate station data file."}},
        {"no station element", ListOf(""), {"No stations were found for US in the downloaded list."}},
        {"an HTML page", "<html><body><p>Service unavailable</body></html>", {}},
        {"not XML", "Service unavailable", {}},
        {"cut short", ListOf(StationElement("KAAA", "US")).substr(0, 90), {}},
    };
    for (const Case& c : cases) {
        StationTest::Home home;
        StationTest::Home::Add({"OLDUS", "", "", 1, 1, 0, "Old", "", "US"});
        if (c.list) home.WriteList(*c.list);
        Lines messages = messagesOf(imported("US"));
        if (c.messages.empty()) {
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0].rfind("XML error: ", 0), 0u) << c.name << ": " << messages[0];
            EXPECT_GT(messages[0].size(), std::string("XML error: ").size()) << c.name;
        } else {
            EXPECT_EQ(messages, c.messages) << c.name;
        }
        // In every case the old row stays, so nothing is deleted before the new list has been read
        // successfully.
        EXPECT_EQ(StationTest::Home::Identifiers(), std::vector<std::string>{"OLDUS"}) << c.name;
    }
}

TEST(StationImport, CtrlCWhileWritingLeavesTheTableAsItWas) {
    StationTest::Home home;
    StationTest::Home::Add({"OLDUS", "", "", 1, 1, 0, "Old", "", "US"});
    std::vector<Station> stations;
    // 250 rows pass the check made every 200 rows, so the pending cancellation is seen partway
    // through the write.
    for (int i = 0; i < 250; ++i) {
        Station station;
        station.station_id = "K" + std::to_string(1000 + i);
        station.country = "US";
        stations.push_back(station);
    }
    // The Ctrl+C is pending when the rows are written; it is looked for every 200 rows.
    Cancel::Requested = true;
    ConsoleOut::BeginCapture(true);
    bool cancelled = false;
    try {
        airportdataCommand::SaveStationArrayToDatabase(stations, "US");
    } catch (const CancelledException&) {
        cancelled = true;
    }
    std::string output = ConsoleOut::EndCapture();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(output, "") << "a capture gets only the final state of the progress line, never reached";
    // Cancelling during the write sets a note saying the table was restored after the rollback.
    EXPECT_EQ(Cancel::UndoNote, "The station database was left as it was.");
    EXPECT_EQ(StationTest::Home::Identifiers(), std::vector<std::string>{"OLDUS"});
    // No transaction may stay open after the cancellation, or later statements on the connection
    // would join it.
    EXPECT_TRUE(StationTest::Home::OutsideTransaction());
}

TEST(StationImport, CtrlCWhileReadingChangesNothingAndTheNextImportStartsClean) {
    StationTest::Home home;
    StationTest::Home::Add({"OLDUS", "", "", 1, 1, 0, "Old", "", "US"});
    home.WriteList(ListOf(StationElement("NEWUS", "US")));
    // A pending cancellation stops the import while reading, before any row is touched, so
    // ParseAndSave throws out of the capture.
    Cancel::Requested = true;
    EXPECT_THROW(imported("US"), CancelledException);
    // The exception skipped the normal end of the capture Printed began, so the capture is closed
    // here.
    ConsoleOut::EndAllCaptures();
    // No note is set, because nothing had been written that needed undoing.
    EXPECT_EQ(Cancel::UndoNote, "");
    EXPECT_EQ(StationTest::Home::Identifiers(), std::vector<std::string>{"OLDUS"});
    EXPECT_TRUE(StationTest::Home::OutsideTransaction());

    Cancel::Requested = false;
    // Once the request is cleared, the same import succeeds, so the cancelled run left no state
    // behind that blocks it.
    imported("US");
    EXPECT_EQ(StationTest::Home::Identifiers(), std::vector<std::string>{"NEWUS"});
}

TEST(StationImport, ADatabaseErrorRollsBackAndLeavesNoOpenTransaction) {
    StationTest::Home home;
    StationTest::Home::Add({"OLDUS", "", "", 1, 1, 0, "Old", "", "US"});
    // The trigger refuses only KBAD, so KGOOD is inserted first and must then be rolled back.
    AppDatabase::Connection().Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON Stations WHEN NEW.station_id = 'KBAD' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    home.WriteList(ListOf(StationElement("KGOOD", "US") + StationElement("KBAD", "US")));
    Lines lines = StationTest::LinesOf(importedOnScreen("US"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "\rImporting station data: 1 / 2 (50%)");
    EXPECT_EQ(lines[2].rfind("Error: could not save the stations: the database '", 0), 0u) << lines[2];
    // The error names the database file, says it refused the change, and promises that nothing
    // changed; the table check below holds it to that.
    EXPECT_TRUE(lines[2].ends_with("QWG_Data.sqlite' refused the change. Nothing was changed.")) << lines[2];
    EXPECT_EQ(StationTest::Home::Identifiers(), std::vector<std::string>{"OLDUS"});
    EXPECT_TRUE(StationTest::Home::OutsideTransaction());

    // Later saves of other commands on the same connection are kept.
    AppDatabase::Connection().Exec("DROP TRIGGER refuse");
    AppDatabase::Connection().Exec("CREATE TABLE Later(x)");
    AppDatabase::Connection().Exec("INSERT INTO Later VALUES (1)");
    AppDatabase::Connection().Close();
    ASSERT_TRUE(ShellTest::OpenDatabase());
    Sqlite::Statement later(AppDatabase::Connection(), "SELECT COUNT(*) FROM Later");
    ASSERT_TRUE(later.Step());
    // The row written after the failure survives closing and reopening, which it would not do if
    // the failed import had left a transaction open on the connection.
    EXPECT_EQ(later.Int(0), 1);
}

class StationDownload : public StationTest::ServicesTest {
protected:
    std::string downloaded() {
        // DownloadStationList fetches from the fake services of the fixture; only its printed
        // output is returned.
        return ShellTest::Printed([] { airportdataCommand::DownloadStationList(); });
    }
};

TEST_F(StationDownload, KeepsTheAnswerByteForByte) {
    std::string body = readFile(FakeServices::TestFixtures() + "/aviationweather.gov/data/cache/stations.cache.xml");
    ASSERT_FALSE(body.empty());
    home.WriteList("earlier list");
    EXPECT_EQ(downloaded(), "Current station data downloaded.\n");
    // The saved file must equal the fixture's bytes exactly and replace the earlier list.
    EXPECT_EQ(readFile(home.ListPath()), body);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.Data().Folder()))
        if (entry.path().filename().string().rfind("stationList", 0) == 0) ++files;
    // Only one file starting with "stationList" may remain, so any temporary file used while
    // saving is gone afterwards.
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(StationDownload, AFailedDownloadKeepsTheEarlierList) {
    struct Case {
        const char* name;
        FakeServices::Answer answer;
        std::string message;
    };
    const Case cases[] = {
        {"not found", FakeServices::Reply(404, "Not found"), ""},
        {"empty body", FakeServices::Reply(200, ""), "Download error for station data. "},
        {"an HTML page", FakeServices::Reply(200, "<html><body>Maintenance</body></html>"),
         "Download error for station data. The answer was not a station list."},
        {"XML without stations", FakeServices::Reply(200, ListOf("")),
         "Download error for station data. The answer was not a station list."},
        {"cut short", FakeServices::Reply(200, ListOf(StationElement("KAAA", "US")).substr(0, 120)),
         "Download error for station data. The answer was not a station list."},
    };
    for (const Case& c : cases) {
        WebData::ClearCache();
        // Clearing the cache and the connection state keeps a previous case's answer or failure
        // from affecting this one.
        WebData::ResetConnectionState();
        services.Route(stationListAddress, {c.answer});
        home.WriteList(ListOf(StationElement("KOLD", "US")));
        Lines lines = StationTest::LinesOf(downloaded());
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // For the 404 only the fixed start of the message is checked, with some detail required
        // after it. An empty body prints just the start, ending in its space.
        if (c.message.empty()) {
            EXPECT_EQ(lines[0].rfind("Download error for station data. ", 0), 0u) << c.name;
            EXPECT_GT(lines[0].size(), std::string("Download error for station data. ").size()) << c.name;
        } else {
            EXPECT_EQ(lines[0], c.message) << c.name;
        }
        // Every failed download leaves the earlier list file untouched.
        EXPECT_EQ(readFile(home.ListPath()), ListOf(StationElement("KOLD", "US"))) << c.name;
    }
}

TEST_F(StationDownload, AListThatCannotBeSavedIsReported) {
    // A file where the program's folder should be: nothing can be created in it.
    std::filesystem::remove_all(home.Data().Folder());
    // A plain file stands where the data folder should be, so the list file cannot be created.
    std::ofstream(home.Data().Folder()) << "not a folder";
    // Long messages wrap onto lines indented by two spaces; joining them back makes a single line
    // to check.
    Lines lines = StationTest::LinesOf(Strings::ReplaceAll(downloaded(), "\n  ", " "));
    ASSERT_EQ(lines.size(), 1u);
    const std::string start = "Could not save the station data to '" + home.ListPath() + "': ";
    EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), start.size() + std::string(". Nothing was saved.").size()) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(". Nothing was saved.")) << lines[0];
}

// On a full disk the file is named, and what stays is said: the earlier list
// when there was one, else nothing.
TEST_F(StationDownload, AFullDiskNamesTheFileAndWhatWasKept) {
    const std::string earlier = ListOf(StationElement("KOLD", "US"));
    const std::string failed = "Could not save the station data to '" + home.ListPath() + "': File too large. ";
    for (const bool hadList : {true, false}) {
        WebData::ClearCache();
        // The list is removed at the start of each pass, so the pass without a list really starts
        // without one.
        std::filesystem::remove(home.ListPath());
        if (hadList) home.WriteList(earlier);
        std::string printed;
        {
            // Past the earlier list's size and short of the new one's, a write fails as on a full disk.
            FailingFiles::SizeLimit full(earlier.size() + 100);
            printed = downloaded();
        }
        // The size limit ends with its block, before the file is read back. The message names the
        // file, gives the reason, then says whether the earlier list was kept.
        EXPECT_EQ(StationTest::LinesOf(Strings::ReplaceAll(printed, "\n  ", " ")),
                  Lines{failed + (hadList ? "The station list downloaded before was kept." : "Nothing was saved.")})
            << hadList;
        // When there was no earlier list, the file reads back as empty.
        EXPECT_EQ(readFile(home.ListPath()), hadList ? earlier : "") << hadList;
    }
}

TEST_F(StationDownload, TheNextImportReadsTheDownloadedList) {
    downloaded();
    std::string output = imported("CA");
    // The fixture list holds two CA stations, and the import after a download reads that new file.
    EXPECT_EQ(StationTest::Home::Identifiers(), (std::vector<std::string>{"CWAR", "CYYZ"}));
    EXPECT_NE(output.find("2 / 2 (100%)"), std::string::npos);
}
