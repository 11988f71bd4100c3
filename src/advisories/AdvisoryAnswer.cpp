#include "advisories/AdvisoryAnswer.h"

namespace AdvisoryAnswer {

bool Read(const std::string& body, std::vector<nlohmann::json>& elements) {
    if (ReadArray(body, elements)) return true;
    PrintUnreadable();
    return false;
}

}  // namespace AdvisoryAnswer
