// The station database: importing a station list of 10,000 stations into the
// Stations table, and a find by name over those rows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "command/CommandParser.h"
#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "platform/Folders.h"
#include "stations/findCommand.h"
#include "stations/airportdataCommandParts.h"
#include "support/ShellTestSupport.h"

namespace {

// Used three times: for the number of Station elements generated, for the list's num_results
// attribute and for the items each import iteration counts, so all three always agree.
constexpr int stationCount = 10000;

// A list in the shape of the service's stations.cache.xml, the same on every run.
std::string generatedList() {
    static const char* const countries[] = {"US", "US", "US", "US", "US", "US", "CA", "GB", "DE", "AU", "MX", "BR"};
    static const char* const states[] = {"TN", "VA", "NC", "CO", "WA", "HI", "SD", "NY", "TX", "CA"};
    static const char* const words[] = {"Municipal", "Regional", "County", "Intl", "Field", "Arpt", "Bristol",
                                        "Springfield", "Greenville", "Fairview", "Madison", "Georgetown"};
    // The fixed seed makes the list the same on every run. Adding, removing or reordering a
    // random() draw in the loop changes every station after it.
    std::mt19937 random(20251109);
    std::uniform_real_distribution<double> latitude(-60, 75), longitude(-180, 180), elevation(-10, 3500);
    std::string list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "version=\"1.0\">\n<request_index>1</request_index>\n<data_source name=\"stations\"/>\n<request "
        "type=\"retrieve\"/>\n<errors/>\n<warnings/>\n<time_taken_ms>5</time_taken_ms>\n<data num_results=\"" +
        std::to_string(stationCount) + "\">\n";
    for (int i = 0; i < stationCount; ++i) {
        // Ids run from K10000 to K19999, so each is unique. The iata_id is digits 1 to 3 of the id
        // for every third station: i = 0 gives "K10000" and iata "100", and many stations share
        // it. US stations get the id without its K as their faa_id.
        std::string id = "K" + std::to_string(10000 + i);
        // Six of the twelve entries are US, so about half the stations are US and get an faa_id
        // and a state.
        const char* country = countries[random() % std::size(countries)];
        bool us = std::string(country) == "US";
        // The site joins two words, for example "Fairview Madison", so some station names contain
        // "fairview", which the find benchmark searches for.
        std::string site = std::string(words[random() % std::size(words)]) + " " + words[random() % std::size(words)];
        char position[64];
        std::snprintf(position, sizeof position, "<latitude>%.4f</latitude><longitude>%.4f</longitude>",
                      latitude(random), longitude(random));
        list += "<Station><station_id>" + id + "</station_id><iata_id>" + (i % 3 == 0 ? id.substr(1, 3) : "") +
                "</iata_id><faa_id>" + (us ? id.substr(1) : "") + "</faa_id><wmo_id>" + std::to_string(70000 + i) +
                "</wmo_id>" + position + "<elevation_m>" + std::to_string(static_cast<int>(elevation(random))) +
                ".0</elevation_m><site>" + site + "</site><state>" + (us ? states[random() % std::size(states)] : "") +
                "</state><country>" + country + "</country><site_type><METAR/>" + (i % 2 == 0 ? "<TAF/>" : "") +
                "</site_type></Station>\n";
    }
    return list + "</data>\n</response>\n";
}

// A home of its own with the generated list in place and the database open.
void prepareHome() {
    // Both benchmarks call this, and the static flag lets only the first call build the home, so
    // the find benchmark reuses the database the import filled.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The process id in the folder name keeps runs apart, and remove_all clears anything left by
    // an earlier run with the same id.
    std::string home = (std::filesystem::temp_directory_path() / ("quillwing-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // The list file and the database below are both placed through Folders::QuillwingFolder, which
    // is called only after this variable is set.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::ofstream(Folders::Join(Folders::QuillwingFolder(), airportdataCommand::StationListFile)) << generatedList();
    bool created = false;
    AppDatabase::Open(Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite"), created);
    // Creates the Stations table on the just-opened connection before any import writes to it.
    AppDatabase::Connection().Exec(StationTable::StationsTable);
}

void ImportTenThousandStations(benchmark::State& state) {
    prepareHome();
    // Each iteration imports the same list file again. The console output is captured rather than
    // shown, so terminal writing is not timed.
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        airportdataCommand::ParseAndSave("");
        ConsoleOut::EndCapture();
    }
    // Five iterations, for example, report 50,000 stations processed.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * stationCount);
}
BENCHMARK(ImportTenThousandStations)->Unit(benchmark::kMillisecond);

void FindByNameOverTenThousandRows(benchmark::State& state) {
    prepareHome();
    // Imports once before timing so the find runs over the 10,000 rows, and parses the command
    // once so only the find itself is timed.
    ConsoleOut::BeginCapture(true);
    airportdataCommand::ParseAndSave("");
    ConsoleOut::EndCapture();
    ParsedCommand command = CommandParser::Parse("find fairview");
    for (auto _ : state) {
        ConsoleOut::BeginCapture(true);
        findCommand::InterpretFindCommand(command);
        // Keeps the captured output alive so the find's writing is not optimised away.
        benchmark::DoNotOptimize(ConsoleOut::EndCapture());
    }
}
BENCHMARK(FindByNameOverTenThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
