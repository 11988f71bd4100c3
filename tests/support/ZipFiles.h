#pragma once
// ZipFiles: zip archives made in a test's set-up, the way the FAA packs its
// 28-day list files.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ZipFiles {

// The bytes of a zip archive holding the entries (path inside, content) in
// order, deflated as the FAA packs them, or stored as they are.
std::string Make(const std::vector<std::pair<std::string, std::string>>& entries, bool deflated = true);

// The bytes of a deflated zip archive whose one entry is the byte repeated
// size times, written piece by piece: a small archive that inflates far.
std::string MakeRepeated(const std::string& path, char byte, std::size_t size);

}  // namespace ZipFiles
