#pragma once
// UnreadablePages: the answers no reader may take for a service's: the web
// pages of tests/fixtures/unreadable as a network or a portal sends them in a
// service's place, each in the media type it comes with, and binary junk; and
// a count of the times a text says something, for the tests that a failure is
// said once.

#include <cstddef>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace UnreadablePages {

// A page of the fixtures, sent with status 200 in the media type.
inline FakeServices::Answer Sent(const std::string& file, const std::string& contentType) {
    FakeServices::Answer answer =
        FakeServices::Reply(200, ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/" + file));
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

// The start of an image, NUL and high bytes among them, as a broken proxy may send.
inline std::string BinaryJunk() {
    std::string junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    for (int i = 0; i < 512; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    return junk;
}

// One answer and what it is, for the case tables.
struct Shape {
    std::string name;
    FakeServices::Answer answer;
};

// The pages in every shape they come in (a sign-in page and a redirect page
// as HTML, a maintenance page in XHTML as XML, a page opening with a comment
// as plain text), then binary junk.
inline std::vector<Shape> Shapes() {
    return {
        {"a network's sign-in page", Sent("sign_in_page.html", "text/html")},
        {"a router's redirect page", Sent("redirect_page.html", "text/html")},
        {"a maintenance page in XHTML", Sent("maintenance_page.xhtml", "text/xml")},
        {"a page opening with a comment", Sent("commented_page.html", "text/plain")},
        {"binary junk", FakeServices::Reply(200, BinaryJunk())},
    };
}

// The text with every line end and the indent after it read as one blank: a
// line said wherever the console wraps it.
inline std::string Unwrapped(const std::string& text) {
    std::string joined;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n') {
            joined += text[at];
            continue;
        }
        joined += ' ';
        while (at + 1 < text.size() && text[at + 1] == ' ') ++at;
    }
    return joined;
}

// How many times the part stands in the text, without overlaps.
inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

}  // namespace UnreadablePages
