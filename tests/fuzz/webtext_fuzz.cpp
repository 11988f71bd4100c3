// Feeds arbitrary service answers to JSON field access, the error detail of
// an error answer, the freshness search, the raw-product filter and the
// alternate address, and checks what each promises.
#include "FuzzSupport.h"
#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using FuzzSupport::Require;

// A text that is no list must leave rows empty; each row is then read by all three accessors under
// keys present, absent or in another letter case.
void checkJson(const std::string& text) {
    std::vector<nlohmann::json> rows;
    Require(JsonUtil::ReadArray(text, rows) || rows.empty(), "rows of a text that is no list", text);
    for (const auto& row : rows) {
        for (const char* key : {"icaoId", "temp", "clouds", "ICAOID"}) {
            JsonUtil::Text(row, key, "");
            JsonUtil::Number(row, key, 0);
            JsonUtil::Strings(row, key);
        }
    }
    // An exponent letter may stay only when PlainNumber returned its input unchanged or wrote the
    // exponent with 'e+'.
    std::string plain = JsonUtil::PlainNumber(text);
    Require(plain.find_first_of("eE") == std::string::npos || plain == text || plain.find("e+") != std::string::npos,
            "an exponent left in a plain number", text);
}

void checkDetail(const std::string& body) {
    std::string detail = WebData::ErrorDetail(body);
    // A detail, when given, starts with ': '; the limit of 162 is the message's 160 characters
    // plus those two.
    Require(detail.empty() || detail.rfind(": ", 0) == 0, "detail without its colon", body);
    Require(Strings::CharLength(detail) <= 162, "detail longer than 160 characters", body);
}

void checkAddress(const std::string& text) {
    std::string address = "https://aviationweather.gov/api/data/metar?" + text;
    std::string alternate = WebData::AlternateURL(address);
    // An alternate address, when there is one, must lead back to the original; a body that is no
    // answer must still give a report time of zero or more.
    if (!alternate.empty()) Require(WebData::AlternateURL(alternate) == address, "reversal twice differs", text);
    double maximumAge = 0;
    Require(WebData::NewestReportTime(address, text, maximumAge) >= 0, "negative report time", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    checkJson(text);
    checkDetail(text);
    checkAddress(text);
    WebData::FilterBlocks(text, {"ICE", ""});
    return 0;
}
