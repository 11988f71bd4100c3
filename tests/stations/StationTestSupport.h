#pragma once
// Helpers for the station tests: a temporary home whose database holds the
// Stations table, rows put in or read back as text, and the station list file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "fakes/FakeServices.h"
#include "geo/GeoTools.h"
#include "net/WebData.h"
#include "stations/airportdataCommandParts.h"
#include "support/ShellTestSupport.h"

namespace StationTest {

using Rows = std::vector<std::vector<std::string>>;

// A station row to put into the table directly; the flags as the import writes them.
struct Row {
    std::string station_id, iata_id, faa_id;
    double latitude = 0, longitude = 0;
    std::int64_t elevation_m = 0;
    std::string site, state, country;
    bool metar = false, taf = false;
};

// A temporary home with the program's database open and its Stations table empty.
class Home {
public:
    Home() {
        ShellTest::OpenDatabase();
        Cancel::Requested = false;
        Cancel::UndoNote.clear();
    }
    ~Home() {
        Cancel::Requested = false;
        Cancel::UndoNote.clear();
    }

    std::string ListPath() const { return data.Folder() + "/stationList.xml"; }
    const ShellTest::DataHome& Data() const { return data; }

    void WriteList(const std::string& content) const { std::ofstream(ListPath(), std::ios::binary) << content; }

    static void Add(const Row& row) {
        Sqlite::Statement insert(AppDatabase::Connection(),
                                 "INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, elevation_m, "
                                 "elevation_ft, site, state, country, METAR, TAF) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?)");
        insert.BindAll(row.station_id, row.iata_id, row.faa_id, row.latitude, row.longitude, row.elevation_m,
                       row.elevation_m * 3281 / 1000, row.site, row.state, row.country,
                       std::int64_t{row.metar ? 1 : 0}, std::int64_t{row.taf ? 1 : 0});
        insert.Run();
    }

    // Every row in table order, each column as its text (and its type for the flags).
    static Rows AllRows() {
        Sqlite::Statement query(AppDatabase::Connection(),
                                "SELECT station_id, iata_id, faa_id, latitude, longitude, elevation_m, elevation_ft, "
                                "site, state, country, METAR, TAF, typeof(METAR), typeof(station_id) FROM Stations "
                                "ORDER BY rowid");
        Rows rows;
        while (query.Step()) {
            std::vector<std::string> row;
            for (int column = 0; column < 14; ++column) row.push_back(query.Text(column));
            rows.push_back(row);
        }
        return rows;
    }

    // The identifiers of the rows in table order.
    static std::vector<std::string> Identifiers() {
        std::vector<std::string> ids;
        for (const auto& row : AllRows()) ids.push_back(row[0]);
        return ids;
    }

    // Whether the connection sits outside any transaction.
    static bool OutsideTransaction() { return sqlite3_get_autocommit(AppDatabase::Connection().Handle()) != 0; }

private:
    ShellTest::DataHome data;
};

// A test with the fake services and a temporary home; no answer is cached
// before or after it, and no earlier failure keeps web access offline.
class ServicesTest : public ::testing::Test {
protected:
    FakeServices::Session services;
    Home home;

    void SetUp() override {
        WebData::ClearCache();
        WebData::ResetConnectionState();
    }
    void TearDown() override { WebData::ClearCache(); }
};

// A services test whose Stations table holds the whole fixture station list,
// with place look-ups reading it.
class LoadedListTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        home.WriteList(ProgramRun::ReadFile(FakeServices::TestFixtures() +
                                            "/aviationweather.gov/data/cache/stations.cache.xml"));
        ShellTest::Printed([] { airportdataCommand::ParseAndSave(""); });
    }
};

// A station list document holding the given Station elements.
inline std::string ListOf(const std::string& stations) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.0\"><data num_results=\"0\">" + stations +
           "</data></response>\n";
}

// One Station element in the shape of the service's list.
inline std::string StationElement(const std::string& id, const std::string& country, const std::string& extra = "") {
    return "<Station><station_id>" + id + "</station_id><latitude>36.48</latitude><longitude>-82.4</longitude>" +
           "<elevation_m>456.0</elevation_m><site>Site " + id + "</site><state>TN</state><country>" + country +
           "</country>" + extra + "<site_type><METAR/></site_type></Station>";
}

// The lines of printed text, without the empty piece after the last line end.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines = Strings::Split(Strings::ReplaceAll(text, "\r\n", "\n"), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Messages wrap at the capture width; a wrapped line goes on with two blanks.
inline std::vector<std::string> Unwrapped(const std::vector<std::string>& lines) {
    std::vector<std::string> joined;
    for (const std::string& line : lines) {
        if (!joined.empty() && line.rfind("  ", 0) == 0 && line.find_first_not_of(' ') == 2 &&
            joined.back().size() > 90)
            joined.back() += " " + line.substr(2);
        else
            joined.push_back(line);
    }
    return joined;
}

}  // namespace StationTest
