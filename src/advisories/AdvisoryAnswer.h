#pragma once
// AdvisoryAnswer: the JSON answers of the advisory products, read as arrays.
// An answer that is not valid JSON, or whose top level is not an array, is a
// failure of the service, never an all-clear: it is reported like a failed
// request. A valid empty array is an ordinary answer with nothing in it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AdvisoryAnswer {

// The line that says an answer could not be read.
using WebData::UnreadableText;
// The elements of an answer that is a JSON array, in order (none for "[]"), and
// true; false, with the elements left empty and nothing printed, otherwise.
using JsonUtil::ReadArray;
// ReadArray, saying in yellow why nothing can be shown when it fails.
bool Read(const std::string& body, std::vector<nlohmann::json>& elements);
// Reports an unreadable answer as a failed fetch: it is printed with the note
// that nothing was learnt.
using WebData::PrintUnreadable;

}  // namespace AdvisoryAnswer
