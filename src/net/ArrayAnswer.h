#pragma once
// ArrayAnswer: the data service's JSON answers that are lists (advisories,
// pilot reports, report summaries), read as arrays. An answer that is not
// valid JSON, or whose top level is not an array, is a failure of the service,
// never an all-clear: it is reported like a failed request. A valid empty
// array is an ordinary answer with nothing in it.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ArrayAnswer {

// The elements of an answer that is a JSON array, in order (none for "[]"), and
// true; otherwise false, with the elements left empty, after reporting the
// answer as a failed fetch (JsonUtil::ReadArray, then WebData::PrintUnreadable,
// or WebData::PrintTooLarge for an answer of more values than may be read).
bool Read(const std::string& body, std::vector<nlohmann::json>& elements);
// The same, handing each element to take as it is read (JsonUtil::ReadEach),
// so only the elements take keeps are held; after false, drop them.
bool ReadEach(const std::string& body, const std::function<bool(nlohmann::json&)>& take);
// Which objects of a list are reports (a METAR record without its time is
// none); nullptr takes every object.
using ReportTest = std::function<bool(const nlohmann::json&)>;
// The records of an answer that lists reports (the one reading of every
// command that shows one): its elements that are objects isReport takes, in
// order, any other value (null, a text, a list, an object that is no report)
// passed over; none for a blank answer or "[]". Like Read, false after
// reporting an answer that is no list, and also one that lists values but not
// one record.
bool ReadRecords(const std::string& body, std::vector<nlohmann::json>& records, const ReportTest& isReport = nullptr);
// The same, handing each record to take as it is read (as ReadEach).
bool ReadEachRecord(const std::string& body, const std::function<bool(nlohmann::json&)>& take,
                    const ReportTest& isReport = nullptr);

}  // namespace ArrayAnswer
