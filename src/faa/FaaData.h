#pragma once
// FaaData: the FAA 28-day subscription files: the cycle in force, the list
// archives with their per-cycle cache of one member, and the airport contacts
// read from them.

#include <cstdint>
#include <string>
#include <vector>

namespace FaaData {

// Seconds since 1970 of the start of the cycle offset steps before the one in
// force now (0: the current cycle), in the local time zone.
std::int64_t CycleStart(std::int64_t offset);

// The local calendar date of an instant (seconds since 1970) as 2025-11-27.
std::string DateText(std::int64_t unixSeconds);

// "effective 2025-11-27, next cycle 2025-12-25" for the cycle in force.
std::string CycleSpan();

// The member's text for the cycle in force, else for the previous cycle,
// else "" (downloads the list's archive when the cache file is missing).
std::string ListText(const std::string& list, const std::string& member);

// The bytes of the first entry of the zip archive whose path ends with the
// member name (letter case ignored), or "".
std::string TextFromZip(const std::string& archivePath, const std::string& member);

// The fields of one CSV line: quotes switch quoting and are never copied.
std::vector<std::string> Fields(const std::string& line);

// The airport's contact and weather-phone rows, each "label|value".
std::vector<std::string> Contacts(const std::string& identifier);

// The text with its first character upper case and the rest lower case.
std::string Titled(const std::string& text);

}  // namespace FaaData
