#include "net/ArrayAnswer.h"

#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "net/WebPage.h"

namespace ArrayAnswer {
namespace {

// "" for an answer read; else the words of why not, the answer refused.
std::string refusal(const WebData::Answer& answer, bool read) {
    if (read) return "";
    return WebData::Refused(answer.Address, JsonUtil::LastTooLarge ? WebData::TooLargeText : WebData::UnreadableText);
}

// A web page named by its media type is no list, whatever its text holds.
bool page(const WebData::Answer& answer) { return WebPage::Is(answer.Body, answer.ContentType); }

bool said(const std::string& why) {
    if (why.empty()) return true;
    WebData::PrintFailure(why);
    return false;
}

// Hands each record to take; "" once read, else why not (refused).
std::string eachRecord(const WebData::Answer& answer, const std::function<bool(nlohmann::json&)>& take,
                       const ReportTest& isReport) {
    // A blank answer is the service's "nothing", as is "[]".
    if (Strings::IsBlank(answer.Body)) return "";
    if (page(answer)) return WebData::Refused(answer.Address);
    std::size_t values = 0, records = 0;
    const auto record = [&](nlohmann::json& element) {
        ++values;
        if (!element.is_object() || (isReport && !isReport(element))) return false;
        ++records;
        return take(element);
    };
    const std::string why = refusal(answer, JsonUtil::ReadEach(answer.Body, record));
    if (!why.empty()) return why;
    // Values that are all no record of the kind are a garbled answer, never "none".
    if (values > 0 && records == 0) return WebData::Refused(answer.Address);
    return "";
}

}  // namespace

bool Read(const WebData::Answer& answer, std::vector<nlohmann::json>& elements) {
    elements.clear();
    if (page(answer)) return said(WebData::Refused(answer.Address));
    return said(refusal(answer, JsonUtil::ReadArray(answer.Body, elements)));
}

bool ReadEachRecord(const WebData::Answer& answer, const std::function<bool(nlohmann::json&)>& take,
                    const ReportTest& isReport) {
    return said(eachRecord(answer, take, isReport));
}

std::string RecordsOrWhy(const WebData::Answer& answer, std::vector<nlohmann::json>& records,
                         const ReportTest& isReport) {
    records.clear();
    // Filled apart, so an answer that fails half way gives none.
    std::vector<nlohmann::json> read;
    const auto keep = [&](nlohmann::json& record) {
        read.push_back(std::move(record));
        return true;
    };
    const std::string why = eachRecord(answer, keep, isReport);
    if (why.empty()) records = std::move(read);
    return why;
}

bool ReadRecords(const WebData::Answer& answer, std::vector<nlohmann::json>& records, const ReportTest& isReport) {
    return said(RecordsOrWhy(answer, records, isReport));
}

}  // namespace ArrayAnswer
