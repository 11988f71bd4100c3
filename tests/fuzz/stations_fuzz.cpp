// Feeds arbitrary bytes to the reading of station list elements (the list comes
// from the network) and to the abbreviation look-up and weather-group decoder:
// nothing may crash or trip a sanitizer, and every elevation read stays whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/Xml.h"
#include "stations/abbCommand.h"
#include "stations/abbCommandParts.h"
#include "stations/airportdataCommandParts.h"

namespace {

void readStations(const Xml::Document& document) {
    for (const _xmlNode* node : Xml::Descendants(document.Root(), "Station")) {
        const std::optional<Station> station = airportdataCommand::ParseStationNode(node);
        if (station && station->elevation_ft != station->elevation_m * 3281 / 1000) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    abbCommand::BuildAbbreviationsDictionary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    abbCommand::Meanings(text);
    abbCommand::DecodeWeatherGroup(text);

    Xml::Document document = Xml::Document::Parse(text);
    if (document.IsOpen()) readStations(document);
    return 0;
}
