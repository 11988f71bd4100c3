#pragma once
// Station: one station of the aviation weather service's station list, the
// in-memory form of one row of the Stations table; only the import makes it.

#include <cstdint>
#include <string>

class Station {
public:
    std::string station_id;
    std::string iata_id;
    std::string faa_id;
    double latitude = 0;
    double longitude = 0;
    std::int64_t elevation_m = 0;
    std::int64_t elevation_ft = 0;
    std::string site;
    std::string state;
    std::string country;
    bool METAR = false;
    bool TAF = false;
};
