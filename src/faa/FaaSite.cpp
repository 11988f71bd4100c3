#include "faa/FaaSite.h"

#include "common/Strings.h"
#include "net/WebData.h"

namespace FaaSite {

// A page without the agency's name (a network's sign-in page) holds nothing
// of the FAA's, even when it holds no chart: it is never a page without charts.
bool IsFaaPage(const std::string& body) { return Strings::ContainsNoCase(body, "Federal Aviation Administration"); }

std::string Unreadable(const std::string& what, const std::string& address) {
    return Strings::FirstUpper(what) + " could not be looked up. " + WebData::UnreadableFrom(address);
}

}  // namespace FaaSite
