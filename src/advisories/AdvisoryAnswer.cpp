#include "advisories/AdvisoryAnswer.h"

#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AdvisoryAnswer {

bool ReadArray(const std::string& body, std::vector<nlohmann::json>& elements) {
    elements.clear();
    nlohmann::json parsed = JsonUtil::Parse(body);
    // A cut-off, error page or absurdly deep text parses as "discarded", and an
    // object or a bare value is no list of advisories: none may read as "none in effect".
    if (!parsed.is_array()) return false;
    elements.reserve(parsed.size());
    for (auto& element : parsed) elements.push_back(std::move(element));
    return true;
}

bool Read(const std::string& body, std::vector<nlohmann::json>& elements) {
    if (ReadArray(body, elements)) return true;
    PrintUnreadable();
    return false;
}

void PrintUnreadable() {
    WebData::LastError = UnreadableText;
    WebData::PrintFailure();
}

}  // namespace AdvisoryAnswer
