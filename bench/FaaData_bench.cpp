// The FAA frequency file: a list member of real size (60,000 rows, about 8 MB
// like the cycle of 2026-09-03) read out of its zip archive, then one
// airport's rows picked from it. The baseline reads the same member from the
// per-cycle cache file, as every call after the first download does; the
// ratio shows what the archive costs on top.
// Target: reading the member from its zip and picking one airport's rows in
// at most 300 ms.
// ContactsOfOneLongMatchingLine/12 and /48: the contacts of an airport whose
// list holds one matching line of 12 or 48 MB; the second should take about
// 4 times the first, as the baseline ReadingTheSameListWhole does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "airports/AirportFrequencies.h"
#include "common/TextFiles.h"
#include "faa/FaaData.h"
#include "support/ZipFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int rowCount = 60000;

// Rows in the layout of the real file; one facility in 200 rows is TRI.
std::string frequencyFile() {
    static const char* const uses[] = {"LCL/P", "GND/P", "ATIS", "APCH/P DEP/P", "CTAF", "UNICOM", "EMERG"};
    std::mt19937 random(20260903);
    std::string text = "\"EFF_DATE\",\"FACILITY\",\"FAC_NAME\",\"FACILITY_TYPE\",\"ARTCC_OR_FSS_ID\",\"CPDLC\","
                       "\"TOWER_HRS\",\"SERVICED_FACILITY\",\"SERVICED_FAC_NAME\",\"SERVICED_SITE_TYPE\","
                       "\"LAT_DECIMAL\",\"LONG_DECIMAL\",\"SERVICED_CITY\",\"SERVICED_STATE\",\"SERVICED_COUNTRY\","
                       "\"TOWER_OR_COMM_CALL\",\"PRIMARY_APPROACH_RADIO_CALL\",\"FREQ\",\"SECTORIZATION\","
                       "\"FREQ_USE\",\"REMARK\"\r\n";
    for (int i = 0; i < rowCount; ++i) {
        const std::string id = i % 200 == 0 ? "TRI" : "A" + std::to_string(10000 + i / 8);
        const double frequency = 118.0 + (random() % 1800) * 0.01;
        text += "\"2026/09/03\",\"" + id + "\",\"SOME FIELD NAME\",\"ATCT\",\"\",\"\",\"0600-2200\",\"" + id +
                "\",\"SOME FIELD NAME\",\"AIRPORT\",36.47520888,-82.407415,\"SOME CITY\",\"TN\",\"US\","
                "\"SOME CALL\",\"SOME APPROACH\",\"" + std::to_string(frequency).substr(0, 7) + "\",\"\",\"" +
                uses[i % 7] + "\",\"\"\r\n";
    }
    return text;
}

// A private data folder whose cache of the cycle in force holds the file.
struct Home {
    std::string root;
    std::string zip;
    Home() {
        char pattern[] = "/tmp/quillwing-bench-XXXXXX";
        root = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        const std::string text = frequencyFile();
        fs::create_directories(root + "/data/Quillwing");
        zip = root + "/FRQ_CSV.zip";
        std::ofstream(zip, std::ios::binary) << ZipFiles::Make({{"CSV_Data/FRQ.csv", text}});
        std::ofstream(CacheFile("faa_frq_frq_"), std::ios::binary) << text;
    }
    ~Home() { fs::remove_all(root); }

    // The cache file of a list member for the cycle in force.
    std::string CacheFile(const std::string& prefix) const {
        const std::string stamp = FaaData::DateText(FaaData::CycleStart(0));
        return root + "/data/Quillwing/" + prefix + stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) +
               ".csv";
    }
};

Home& home() {
    static Home made;
    return made;
}

void FrequencyFileFromZipThenOneAirport(benchmark::State& state) {
    const std::string& zip = home().zip;
    for (auto _ : state) {
        const std::string text = FaaData::TextFromZip(zip, "FRQ.csv");
        std::string note, failure;
        benchmark::DoNotOptimize(text.size());
        benchmark::DoNotOptimize(AirportFrequencies::FromFaa("TRI", note, failure));
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
}
BENCHMARK(FrequencyFileFromZipThenOneAirport)->Unit(benchmark::kMillisecond);

void FrequencyFileFromCacheThenOneAirport(benchmark::State& state) {
    home();
    for (auto _ : state) {
        std::string note, failure;
        benchmark::DoNotOptimize(AirportFrequencies::FromFaa("TRI", note, failure));
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
}
BENCHMARK(FrequencyFileFromCacheThenOneAirport)->Unit(benchmark::kMillisecond);

// The airport contacts member as one line of that many megabytes naming the
// airport in quotes (a hostile list), then the airport's contact; the weather
// stations member empty. Returns the contacts member's cache file.
std::string longLineLists(std::int64_t megabytes) {
    const std::string contacts = home().CacheFile("faa_apt_apt_con_");
    std::ofstream(contacts, std::ios::binary)
        << "\"TRI\",\"" << std::string(static_cast<std::size_t>(megabytes) << 20, 'y') << "\"\r\n"
        << "\"d\",\"1\",\"A\",\"TN\",\"TRI\",\"X\",\"US\",\"MANAGER\",\"NAME\",\"\",\"\",\"\",\"\",\"\",\"\",\"555\"\r\n";
    std::ofstream(home().CacheFile("faa_awos_awos_"), std::ios::binary) << "";
    return contacts;
}

void ContactsOfOneLongMatchingLine(benchmark::State& state) {
    longLineLists(state.range(0));
    for (auto _ : state) {
        std::string error;
        if (FaaData::Contacts("TRI", error).size() != 1) state.SkipWithError("the contact was not found");
    }
}
BENCHMARK(ContactsOfOneLongMatchingLine)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

// The baseline: the same member read whole from its cache file.
void ReadingTheSameListWhole(benchmark::State& state) {
    const std::string contacts = longLineLists(state.range(0));
    for (auto _ : state) {
        std::string text;
        if (!TextFiles::ReadWhole(contacts, text)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(ReadingTheSameListWhole)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
