// Feeds arbitrary bytes to the reading of station list elements (the list comes
// from the network) and to the abbreviation look-up and weather-group decoder:
// nothing may crash or trip a sanitizer, and every elevation read stays whole.
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stations/abbCommand.h"
#include "stations/stationCommand.h"

namespace {

void readStations(const xmlNode* node) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(node->name), "Station") == 0) {
            Station station = *stationCommand::ParseStationNode(node);
            if (station.elevation_ft != station.elevation_m * 3281 / 1000) std::abort();
        }
        readStations(node->children);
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

    xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "stations.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document != nullptr) {
        readStations(xmlDocGetRootElement(document));
        xmlFreeDoc(document);
    }
    return 0;
}
