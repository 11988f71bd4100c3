#include "advisories/AdvisoryAnswer.h"

#include "net/WebData.h"

namespace AdvisoryAnswer {

bool ReadArray(const std::string& body, std::vector<nlohmann::json>& elements) {
    elements.clear();
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    // A cut-off or error page parses as "discarded" and an object or a bare
    // value is no list of advisories: neither may read as "none in effect".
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
