#pragma once
// What the sources of the dataset command share among themselves.

#include <cstdint>
#include <string>

namespace datasetCommand {

// A count typed as text: true with its whole-number part when it passes the number test.
bool WholeNumber(const std::string& text, std::int64_t& number);

}  // namespace datasetCommand
