#include "console/Pager.h"

#include "console/ConsoleOut.h"

// Until paging is built, every line is allowed and nothing pauses.
namespace ConsoleOut {

bool PageAllows(const std::string&, bool) { return true; }

}  // namespace ConsoleOut

namespace Pager {

void Reset() {}

}  // namespace Pager
