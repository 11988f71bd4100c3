#include "net/ArrayAnswer.h"

#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace ArrayAnswer {
namespace {

bool reported(bool read) {
    if (read) return true;
    if (JsonUtil::LastTooLarge) WebData::PrintTooLarge();
    else WebData::PrintUnreadable();
    return false;
}

}  // namespace

bool Read(const std::string& body, std::vector<nlohmann::json>& elements) {
    return reported(JsonUtil::ReadArray(body, elements));
}

bool ReadEach(const std::string& body, const std::function<bool(nlohmann::json&)>& take) {
    return reported(JsonUtil::ReadEach(body, take));
}

}  // namespace ArrayAnswer
