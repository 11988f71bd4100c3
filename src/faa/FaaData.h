#pragma once
// FaaData: the FAA's 28-day data cycle: its arithmetic (the start of a cycle
// in the computer's local time zone and the texts that name it), the list
// archives with their per-cycle cache of one member, and the airport contacts
// read from them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/WebRequest.h"

namespace FaaData {

// The start (Unix seconds, read in the local zone) of the cycle that many steps before the one in force now.
double CycleStart(std::int64_t offset);
// The date of an instant in the local zone as year-month-day (2026-10-29).
std::string DateText(double unixTime);
// "effective " + the current cycle's date + ", next cycle " + the date 28 days later.
std::string CycleSpan();

// The stall limit of a list's download, in seconds: no data for this long
// ends it as a time-out, and the FAA's data host then rests as every helper
// host does (WebData::Resting); tests shorten it.
inline long StallSeconds = WebRequest::TimeoutSeconds;

// The member's text for the cycle in force, else for the previous cycle,
// else "" (downloads the list's archive when the cache file is missing, under
// the busy notice). The cause receives why the list could not be had (""
// when it was), in one sentence: the cycle in force's, when the previous
// cycle could not stand in for it either.
std::string ListText(const std::string& list, const std::string& member, std::string& cause);
// The same without the cause.
std::string ListText(const std::string& list, const std::string& member);
// ListText would download the list's archive now: no copy of the cycle in
// force is kept and the FAA's data host does not rest. A line asks its other
// helpers ahead of such a wait, so that their waits overlap with it.
bool Downloads(const std::string& list, const std::string& member);
// The bytes of the first entry of the zip archive whose path ends with the
// member name (letter case ignored), or "".
std::string TextFromZip(const std::string& archivePath, const std::string& member);
// The fields of one CSV line: quotes switch quoting and are never copied.
std::vector<std::string> Fields(const std::string& line);
// The longest line taken for a record: hundreds of times the longest FAA
// record (a few hundred bytes).
inline constexpr std::size_t RecordLimit = 65536;
// Hands over each line of a list (line ends CR LF, LF or CR) that is no
// longer than RecordLimit as a view into its text, lines split as
// Strings::Lines splits them; a longer line is passed over, so no line is
// ever copied or split whatever its length, and a list of tens of megabytes is
// read in no more memory than it takes itself. Ctrl+C ends a long list,
// and the pass over a long line in it, within a megabyte of reading.
void EachLine(std::string_view text, const std::function<void(std::string_view)>& each);
// The airport's contact and weather-phone rows, each "label|value"; the
// error says so when a list they come from could not be had, and why (the
// first failing list's cause).
std::vector<std::string> Contacts(const std::string& identifier, std::string& error);
// Contacts would download one of its lists now (Downloads).
bool ContactsDownload();
// The text with its first character upper case and the rest lower case.
std::string Titled(const std::string& text);

}  // namespace FaaData
