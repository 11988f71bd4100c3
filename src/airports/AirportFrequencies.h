#pragma once
// AirportFrequencies: the radio frequencies of an airport, from the FAA
// frequency file first, else from the airport record and the community file.

#include <map>
#include <string>
#include <vector>

namespace AirportFrequencies {

// The airport's rows "000.000|labels", ranked; error receives why the
// community file failed (and the FAA file before it, FailureText), note the
// source of the rows.
std::vector<std::string> ForAirport(const std::string& icaoId, const std::string& faaId,
                                    const std::string& recordFreqs, std::string& error, std::string& note);

// The airport's rows from the FAA frequency file, ranked; note gets the source,
// tower hours and remarks when rows are returned, failure why the file could
// not be had ("" when it was).
std::vector<std::string> FromFaa(const std::string& identifier, std::string& note, std::string& failure);

// The could-not line of frequencies that the community file did not serve
// either: why the FAA file could not be had (its cause left out when the line
// has said it above), then the community file's error; "" when that file served.
std::string FailureText(const std::string& faaFailure, const std::string& communityError,
                        const std::string& saidAbove);

// The code the FAA frequency file is searched for: the FAA code, else the ICAO code without its K.
std::string FaaIdentifier(const std::string& icaoId, const std::string& faaId);

// The airport's rows from its record and the community file, ranked; error
// receives a community-file failure, note the source of the rows.
std::vector<std::string> FromCommunity(const std::string& icaoId, const std::string& recordFreqs, std::string& error,
                                       std::string& note);

// The community file's address when the kept copy is missing or too old, for
// asking it ahead; "" when the kept copy serves.
std::string CommunityAddressToAsk();

// The text of the FAA frequency file of the cycle in force (or the one
// before), or "" with why it could not be had.
std::string FaaListText(std::string& cause);
// FaaListText would download the FAA frequency file now (FaaData::Downloads).
bool FaaListDownloads();

// The community frequency file, downloaded at most every 30 days, or "" with error set.
std::string ListText(std::string& error);

// Where the community file is kept (it need not exist).
std::string CacheFile();

// The fields of one CSV line: quotes switch quoting and are never copied.
std::vector<std::string> CsvFields(const std::string& line);

// The label of an FAA use text ("APCH/P DEP/P" gives "Approach, Departure"); "" drops the line.
std::string FaaUse(const std::string& use);

// The order of a label in the list: 1 (ATIS, weather) to 8 (anything else).
int SortRank(const std::string& label);

// The label of a frequency type code of the record or the community file.
std::string TypeLabel(const std::string& code, const std::string& description);

// Adds a label to a frequency of the table, once; new frequencies join the key list.
void AddLabel(std::map<std::string, std::string>& table, std::vector<std::string>& keys, double megahertz,
              const std::string& label);

}  // namespace AirportFrequencies
