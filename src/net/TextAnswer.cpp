#include "net/TextAnswer.h"

#include <algorithm>

#include "common/Strings.h"
#include "net/JsonUtil.h"
#include "net/WebPage.h"

namespace TextAnswer {
namespace {

// Text never holds NUL, and a body of control characters alone says nothing:
// what sent either is no text product.
bool binary(const std::string& body) {
    if (body.find('\0') != std::string::npos) return true;
    return std::all_of(body.begin(), body.end(), [](char c) { return Strings::IsControl(c) || c == ' '; });
}

// Markup or the service's JSON where text was asked: a page of any tags, the
// XML response document or a JSON document is no bulletin whatever it holds,
// and a filter of its blocks would find nothing in it.
bool otherFormat(const std::string& body) {
    if (WebPage::OpensWithMarkup(body)) return true;
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (body[first] != '{' && body[first] != '[')) return false;
    return !JsonUtil::Parse(body).is_discarded();
}

}  // namespace

bool Unreadable(const WebData::Answer& answer) {
    if (Strings::IsBlank(answer.Body)) return false;
    return WebPage::Is(answer.Body, answer.ContentType) || binary(answer.Body);
}

bool Read(const WebData::Answer& answer, std::string& text) {
    text.clear();
    if (Unreadable(answer) || otherFormat(answer.Body)) {
        WebData::PrintUnreadable(answer.Address);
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
