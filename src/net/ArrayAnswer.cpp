#include "net/ArrayAnswer.h"

#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace ArrayAnswer {

bool Read(const std::string& body, std::vector<nlohmann::json>& elements) {
    if (JsonUtil::ReadArray(body, elements)) return true;
    if (JsonUtil::LastTooLarge) WebData::PrintTooLarge();
    else WebData::PrintUnreadable();
    return false;
}

}  // namespace ArrayAnswer
