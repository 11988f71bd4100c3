#pragma once
// ArrayAnswer: the data service's JSON answers that are lists (advisories,
// pilot reports, report summaries, facilities), read as arrays. A web page (by
// its media type), an answer that is not valid JSON, or whose top level is not
// an array, is a failure of the service, never an all-clear: it is reported
// like a failed request and taken out of the response cache, so the next line
// asks again (WebData::Refused). A valid empty array is an ordinary answer
// with nothing in it.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "net/WebData.h"

namespace ArrayAnswer {

// The elements of an answer that is a JSON array, in order (none for "[]"), and
// true; otherwise false, with the elements left empty, after reporting the
// answer as a failed fetch (WebData::PrintUnreadable, or WebData::PrintTooLarge
// for an answer of more values than may be read).
bool Read(const WebData::Answer& answer, std::vector<nlohmann::json>& elements);
// Which objects of a list are records of the kind asked for (a METAR record
// without its time is no report, an airport without its position no
// airport); nullptr takes every object.
using ReportTest = std::function<bool(const nlohmann::json&)>;
// The records of an answer that lists them (the one reading of every command
// that shows one): its elements that are objects isReport takes, in order,
// any other value (null, a text, a list, an object of another kind) passed
// over; none for a blank answer or "[]". Like Read, false after reporting an
// answer that is no list, and also one that lists values but not one record.
bool ReadRecords(const WebData::Answer& answer, std::vector<nlohmann::json>& records,
                 const ReportTest& isReport = nullptr);
// The same, handing each record to take as it is read (JsonUtil::ReadEach), so
// only the records take keeps are held; after false, drop them.
bool ReadEachRecord(const WebData::Answer& answer, const std::function<bool(nlohmann::json&)>& take,
                    const ReportTest& isReport = nullptr);
// The records as ReadRecords takes them, and "", printing nothing: for a
// reader that says its failure later. Else none, and the words of why the
// answer tells nothing (WebData::UnreadableText or TooLargeText), the answer
// refused as ReadRecords refuses it.
std::string RecordsOrWhy(const WebData::Answer& answer, std::vector<nlohmann::json>& records,
                         const ReportTest& isReport = nullptr);

}  // namespace ArrayAnswer
