#pragma once
// LongAnswers: real XML and JSON answers made long, for the tests of how much an
// answer near the size cap costs: the reports or forecasts of a real answer
// repeated, the rest of it as it is.

#include <cstddef>
#include <functional>
#include <string>

#include "common/Strings.h"
#include "support/ProgramRun.h"

namespace LongAnswers {

// Count copies of a text, one after another.
inline std::string Copies(std::size_t count, const std::string& text) {
    std::string all;
    all.reserve(count * text.size());
    for (std::size_t i = 0; i < count; ++i) all += text;
    return all;
}

// The answer in the file with everything from its first element of that name
// to the end of its last repeated to about that many bytes; each copy is
// first handed to change with its number.
inline std::string Repeated(const std::string& path, const std::string& name, std::size_t bytes,
                            const std::function<std::string(const std::string&, std::size_t)>& change = {}) {
    const std::string answer = ProgramRun::ReadFile(path);
    const std::string end = "</" + name + ">";
    const std::size_t first = answer.find("<" + name + ">");
    const std::size_t last = answer.rfind(end) + end.size();
    const std::string elements = answer.substr(first, last - first);
    std::string text = answer.substr(0, first);
    text.reserve(bytes + answer.size());
    for (std::size_t copy = 0; text.size() + elements.size() < bytes; ++copy)
        text += change ? change(elements, copy) : elements;
    return text + answer.substr(last);
}

inline const std::string kiadReports = std::string(QUILLWING_TESTS_DIR) + "/fixtures/reports/KIAD_METAR_History.xml";

// Real METARs: the hours of one airport (KIAD).
inline std::string Reports(std::size_t bytes) { return Repeated(kiadReports, "METAR", bytes); }

// The identifier of the station of that number among the made-up ones: KAAA, KAAB, ...
inline std::string StationName(std::size_t number) {
    return std::string("KA") + static_cast<char>('A' + number / 26 % 26) + static_cast<char>('A' + number % 26);
}

// Real METARs of that many stations, as the service answers the hours of
// many airports: the hours of KIAD, each copy for the next station, named in
// its reports' texts and station elements alike.
inline std::string ReportsOfStations(std::size_t bytes, std::size_t stations) {
    return Repeated(kiadReports, "METAR", bytes, [&](const std::string& elements, std::size_t copy) {
        return Strings::ReplaceAll(elements, "KIAD", StationName(copy % stations));
    });
}

inline const std::string jsonAnswers = std::string(QUILLWING_TESTS_DIR) + "/fixtures/services/aviationweather.gov/api/data/";

// The records of a JSON answer of the fake services (a file of jsonAnswers)
// repeated to about that many bytes, each copy's records of the station
// named for the next of that many stations.
inline std::string JsonRecordsOfStations(const std::string& file, const std::string& station, std::size_t bytes,
                                         std::size_t stations) {
    const std::string answer = ProgramRun::ReadFile(jsonAnswers + file);
    const std::string records = answer.substr(1, answer.rfind(']') - 1);
    std::string text = "[";
    text.reserve(bytes + records.size());
    for (std::size_t copy = 0; text.size() + records.size() < bytes; ++copy)
        text += (copy > 0 ? "," : "") + Strings::ReplaceAll(records, station, StationName(copy % stations));
    return text + "]";
}

// Real METARs of that many stations in the service's JSON shape: the latest
// reports of KTRI, KATL and KBOS repeated to about that many bytes, each
// copy's KTRI named for the next station.
inline std::string JsonReportsOfStations(std::size_t bytes, std::size_t stations) {
    return JsonRecordsOfStations("metar?format=json&ids=KTRI,KATL,KBOS", "KTRI", bytes, stations);
}

// Real TAFs of that many stations in the service's JSON shape: the forecasts
// of KORD, KBOS and KMCI repeated to about that many bytes, each copy's KORD
// named for the next station.
inline std::string JsonForecastsOfStations(std::size_t bytes, std::size_t stations) {
    return JsonRecordsOfStations("taf?format=json&ids=KORD,KBOS,KMCI", "KORD", bytes, stations);
}

// Real TAFs of that many stations, as the service answers the forecasts of
// many airports: the eleven forecasts of KPHL of one day, each copy for the
// next station, named in its raw texts and station elements alike.
inline std::string ForecastsOfStations(std::size_t bytes, std::size_t stations) {
    return Repeated(std::string(QUILLWING_TESTS_DIR) + "/fixtures/taf/KPHL_TAF_XML.xml", "TAF", bytes,
                    [&](const std::string& elements, std::size_t copy) {
                        return Strings::ReplaceAll(elements, "KPHL", StationName(copy % stations));
                    });
}

// Real TAFs: the forecast of KTRI that the fake services answer with.
inline std::string Forecasts(std::size_t bytes) {
    return Repeated(std::string(QUILLWING_TESTS_DIR) +
                        "/fixtures/services/aviationweather.gov/api/data/taf?format=xml&ids=KTRI",
                    "TAF", bytes);
}

}  // namespace LongAnswers
