#pragma once
// Altitude: the altitude texts that planning and weather commands accept
// ("8000", "8,000 ft", "FL080").

#include <string>

namespace Altitude {

// True for an altitude from 0 to 60000 ft. Whenever the cleaned text is a
// number its feet are written, also when out of range; otherwise untouched.
bool ParseAltitude(const std::string& text, double& feet);

}  // namespace Altitude
