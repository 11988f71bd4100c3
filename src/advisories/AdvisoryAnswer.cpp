/*
 * Reads an answer body as a JSON array and prints the unreadable-answer notice on failure.
 */
#include "advisories/AdvisoryAnswer.h"

#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AdvisoryAnswer {

bool Read(const std::string& body, std::vector<nlohmann::json>& elements) {
    if (JsonUtil::ReadArray(body, elements)) return true;
    WebData::PrintUnreadable();
    return false;
}

}  // namespace AdvisoryAnswer
