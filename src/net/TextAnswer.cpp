#include "net/TextAnswer.h"

#include <algorithm>
#include <string_view>

#include "common/Strings.h"

namespace TextAnswer {
namespace {

// The media type without its parameters names an HTML page.
bool namedHtml(const std::string& contentType) {
    return Strings::EqualsNoCase(Strings::Trim(contentType.substr(0, contentType.find(';'))), "text/html");
}

// The body opens as an HTML page does; no bulletin starts with a tag.
bool opensAsHtml(const std::string& body) {
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    const std::string_view start = std::string_view(body).substr(first);
    return Strings::StartsWithNoCase(start, "<!DOCTYPE html") || Strings::StartsWithNoCase(start, "<html");
}

// Text never holds NUL, and a body of control characters alone says nothing:
// what sent either is no text product.
bool binary(const std::string& body) {
    if (body.find('\0') != std::string::npos) return true;
    return std::all_of(body.begin(), body.end(), [](char c) { return Strings::IsControl(c) || c == ' '; });
}

}  // namespace

bool Unreadable(const WebData::Answer& answer) {
    if (Strings::IsBlank(answer.Body)) return false;
    return namedHtml(answer.ContentType) || opensAsHtml(answer.Body) || binary(answer.Body);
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
