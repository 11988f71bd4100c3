#pragma once
// distanceCommand: the `distance` command. A leg table of two or more places,
// typed or from a saved route: great-circle distances in NM, SM and km, the
// initial true course and, with a speed, the still-air time of each leg. The
// table and the route length also serve `route show` and `fuel`.

#include <string>
#include <vector>

class ParsedCommand;

namespace distanceCommand {

// Runs one `distance` line: the table, or one yellow message.
void InterpretDistanceCommand(ParsedCommand& cmd);
// Prints the leg table of the places (a TIME column when the speed is above 0);
// false, with nothing but the locate message printed, when a place cannot be found.
bool PrintLegs(const std::vector<std::string>& places, double speedKnots);
// The length of the route through the places in NM; -1 for fewer than two
// places or one that cannot be located.
double TotalDistanceNM(const std::vector<std::string>& places);
// A duration as whole hours and two-digit minutes: 1.5 hours read 1:30.
std::string HoursText(double hours);

}  // namespace distanceCommand
