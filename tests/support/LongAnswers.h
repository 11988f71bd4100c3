#pragma once
// LongAnswers: real XML answers made long, for the tests of how much an
// answer near the size cap costs: the reports or forecasts of a real answer
// repeated, the rest of it as it is.

#include <cstddef>
#include <string>

#include "support/ProgramRun.h"

namespace LongAnswers {

// The answer in the file with everything from its first element of that name
// to the end of its last repeated to about that many bytes.
inline std::string Repeated(const std::string& path, const std::string& name, std::size_t bytes) {
    const std::string answer = ProgramRun::ReadFile(path);
    const std::string end = "</" + name + ">";
    const std::size_t first = answer.find("<" + name + ">");
    const std::size_t last = answer.rfind(end) + end.size();
    const std::string elements = answer.substr(first, last - first);
    std::string text = answer.substr(0, first);
    text.reserve(bytes + answer.size());
    while (text.size() + elements.size() < bytes) text += elements;
    return text + answer.substr(last);
}

// Real METARs: the hours of one airport (KIAD).
inline std::string Reports(std::size_t bytes) {
    return Repeated(std::string(QUILLWING_TESTS_DIR) + "/fixtures/reports/KIAD_METAR_History.xml", "METAR", bytes);
}

// Real TAFs: the forecast of KTRI that the fake services answer with.
inline std::string Forecasts(std::size_t bytes) {
    return Repeated(std::string(QUILLWING_TESTS_DIR) +
                        "/fixtures/services/aviationweather.gov/api/data/taf?format=xml&ids=KTRI",
                    "TAF", bytes);
}

}  // namespace LongAnswers
