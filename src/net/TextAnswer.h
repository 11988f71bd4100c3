#pragma once
// TextAnswer: the data service's answers where text was asked (raw and text
// products, decoded pilot reports, forecast discussions). A network's sign-in
// page, a text opening with any tag, binary junk or a JSON or XML document is
// no bulletin: it is reported like a failed request, nothing of it is shown
// and nothing of it is kept. A readable answer reaches the screen without its
// control characters, but for tab and line ends.

#include <string>

#include "net/WebData.h"

namespace TextAnswer {

// Whether a non-blank answer is no text: a web page (WebPage::Is), or bytes
// that hold NUL or nothing but white space and control characters. A blank
// answer is the service's "nothing".
bool Unreadable(const WebData::Answer& answer);
// The body of a fetched answer without its control characters, and true;
// false after reporting an unreadable answer, one that opens with markup
// (WebPage::OpensWithMarkup) or one in the service's JSON form as a failed
// fetch, refused from the response cache (WebData::PrintUnreadable).
bool Read(const WebData::Answer& answer, std::string& text);
// The text of a data-API path as Read gives it, or "" after printing the
// failure, the message for an empty answer (WebData::Retrieve) or that the
// answer could not be read.
std::string Retrieve(const std::string& path, const std::string& emptyMessage);

}  // namespace TextAnswer
