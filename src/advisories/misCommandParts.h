#pragma once
// What the mis command's source shares with its tests: the request path and
// the words for a unit without a statement.

#include <string>

namespace misCommand {

// The data-service path for one unit ("" for all units) in the format word.
std::string RequestPath(const std::string& format, const std::string& unit);
// What is printed when the service has no statement for the unit ("" for all).
std::string EmptyAnswerMessage(const std::string& unit);

}  // namespace misCommand
