#pragma once
// ManualSamples: the stored output of each manual example line, so that
// manual pages show realistic output without the network and without
// touching the user's saved aircraft, routes or datasets.

#include <string>
#include <vector>

namespace ManualSamples {

// The stored output of the example line, one element per console line; known
// is set to whether an entry matched the whole line (the line is compared
// exactly as received). An empty array when nothing matched.
std::vector<std::string> Find(const std::string& example, bool& known);

// The command line shown in place of an example whose stored output was
// captured with other arguments; "" for every other line.
std::string ShownAs(const std::string& example);

// The table functions, one per command word with stored outputs; each
// compares the whole line with its keys in order and sets known.
std::vector<std::string> Samples_abb(const std::string& example, bool& known);
std::vector<std::string> Samples_about(const std::string& example, bool& known);
std::vector<std::string> Samples_aircraft(const std::string& example, bool& known);
std::vector<std::string> Samples_airport(const std::string& example, bool& known);
std::vector<std::string> Samples_airportdata(const std::string& example, bool& known);
std::vector<std::string> Samples_airsigmet(const std::string& example, bool& known);
std::vector<std::string> Samples_areafcst(const std::string& example, bool& known);
std::vector<std::string> Samples_chart(const std::string& example, bool& known);
std::vector<std::string> Samples_convert(const std::string& example, bool& known);
std::vector<std::string> Samples_cwa(const std::string& example, bool& known);
std::vector<std::string> Samples_dataset(const std::string& example, bool& known);
std::vector<std::string> Samples_distance(const std::string& example, bool& known);
std::vector<std::string> Samples_fcstdisc(const std::string& example, bool& known);
std::vector<std::string> Samples_feature(const std::string& example, bool& known);
std::vector<std::string> Samples_find(const std::string& example, bool& known);
std::vector<std::string> Samples_fuel(const std::string& example, bool& known);
std::vector<std::string> Samples_gairmet(const std::string& example, bool& known);
std::vector<std::string> Samples_history(const std::string& example, bool& known);
std::vector<std::string> Samples_info(const std::string& example, bool& known);
std::vector<std::string> Samples_isigmet(const std::string& example, bool& known);
std::vector<std::string> Samples_metar(const std::string& example, bool& known);
std::vector<std::string> Samples_mis(const std::string& example, bool& known);
std::vector<std::string> Samples_obstacle(const std::string& example, bool& known);
std::vector<std::string> Samples_pirep(const std::string& example, bool& known);
std::vector<std::string> Samples_route(const std::string& example, bool& known);
std::vector<std::string> Samples_taf(const std::string& example, bool& known);
std::vector<std::string> Samples_time(const std::string& example, bool& known);
std::vector<std::string> Samples_windtemp(const std::string& example, bool& known);
std::vector<std::string> Samples_wx(const std::string& example, bool& known);

}  // namespace ManualSamples
