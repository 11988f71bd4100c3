#pragma once
// WFOList: the built-in table of the National Weather Service forecast offices
// that issue area forecast discussions.

#include <string>
#include <vector>

namespace WFOList {

// Every office as "identifier|city|state|latitude|longitude", in table order.
std::vector<std::string> OfficeRecords();

// Whether the code (blanks and letter case ignored, a leading K of a four-letter
// code dropped) is the identifier of an office.
bool IsOffice(const std::string& code);

}  // namespace WFOList
