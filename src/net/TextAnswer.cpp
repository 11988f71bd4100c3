#include "net/TextAnswer.h"

#include <algorithm>

#include "common/Strings.h"
#include "net/WebPage.h"

namespace TextAnswer {
namespace {

// Text never holds NUL, and a body of control characters alone says nothing:
// what sent either is no text product.
bool binary(const std::string& body) {
    if (body.find('\0') != std::string::npos) return true;
    return std::all_of(body.begin(), body.end(), [](char c) { return Strings::IsControl(c) || c == ' '; });
}

}  // namespace

bool Unreadable(const WebData::Answer& answer) {
    if (Strings::IsBlank(answer.Body)) return false;
    return WebPage::Is(answer.Body, answer.ContentType) || binary(answer.Body);
}

bool Read(const WebData::Answer& answer, std::string& text) {
    text.clear();
    if (Unreadable(answer)) {
        WebData::PrintUnreadable();
        return false;
    }
    text = Strings::WithoutControls(answer.Body);
    return true;
}

std::string Retrieve(const std::string& path, const std::string& emptyMessage) {
    WebData::Answer answer;
    std::string text;
    if (WebData::Retrieve(path, emptyMessage, answer)) Read(answer, text);
    return text;
}

}  // namespace TextAnswer
