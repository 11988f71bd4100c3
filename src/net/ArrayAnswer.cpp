#include "net/ArrayAnswer.h"

#include "common/Strings.h"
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

bool ReadEachRecord(const std::string& body, const std::function<bool(nlohmann::json&)>& take,
                    const ReportTest& isReport) {
    // A blank answer is the service's "nothing", as is "[]".
    if (Strings::IsBlank(body)) return true;
    std::size_t values = 0, records = 0;
    const auto record = [&](nlohmann::json& element) {
        ++values;
        if (!element.is_object() || (isReport && !isReport(element))) return false;
        ++records;
        return take(element);
    };
    if (!ReadEach(body, record)) return false;
    // Values that are all no report are a garbled answer, never "no report".
    if (values > 0 && records == 0) return reported(false);
    return true;
}

bool ReadRecords(const std::string& body, std::vector<nlohmann::json>& records, const ReportTest& isReport) {
    records.clear();
    // Filled apart, so an answer that fails half way gives none.
    std::vector<nlohmann::json> read;
    const auto keep = [&](nlohmann::json& record) {
        read.push_back(std::move(record));
        return true;
    };
    if (!ReadEachRecord(body, keep, isReport)) return false;
    records = std::move(read);
    return true;
}

}  // namespace ArrayAnswer
