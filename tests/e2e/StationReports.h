#pragma once
// StationReports: a METAR answer of many stations for whole-program runs, and
// the position query each station's time zone is asked for with.

#include <string>
#include <vector>

#include "common/Strings.h"
#include "support/ProgramRun.h"

namespace StationReports {

// Metars of that many stations, each somewhere else: the real report of KTRI,
// named for the station and moved a degree west for each; the names and the
// "latitude=..&longitude=.." of each station are appended to the lists.
inline std::string Of(int count, std::vector<std::string>& names, std::vector<std::string>& places) {
    const std::string answer = ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) +
                                                    "/fixtures/services/aviationweather.gov/api/data/"
                                                    "metar?format=xml&hours=0&ids=KTRI&taf=true");
    const std::size_t first = answer.find("<METAR>");
    const std::size_t last = answer.rfind("</METAR>") + std::string("</METAR>").size();
    const std::string report = answer.substr(first, last - first);
    std::string reports;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string("KA") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
        const std::string longitude = "-" + std::to_string(60 + i) + ".41";
        reports += Strings::ReplaceAll(Strings::ReplaceAll(report, "KTRI", name), "-82.41", longitude);
        names.push_back(name);
        places.push_back("latitude=36.48&longitude=" + longitude);
    }
    return answer.substr(0, first) + reports + answer.substr(last);
}

}  // namespace StationReports
