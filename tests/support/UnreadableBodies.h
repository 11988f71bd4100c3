#pragma once
// UnreadableBodies: what a network or a broken proxy sends in a service's
// place (the web pages of fixtures/unreadable, binary junk), and a count of
// the times a text says something, for the tests that a failure is said once.

#include <cstddef>
#include <string>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace UnreadableBodies {

// A 200 answer of the page of fixtures/unreadable (sign_in_page.html, ...), with its media type.
inline FakeServices::Answer Page(const std::string& name, const std::string& contentType) {
    FakeServices::Answer answer = FakeServices::Reply(
        200, ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/unreadable/" + name));
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

// The start of an image, NUL and high bytes among them, as a broken proxy may send.
inline std::string BinaryJunk() {
    std::string junk("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    for (int i = 0; i < 512; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    return junk;
}

// How many times the part stands in the text, without overlaps.
inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

}  // namespace UnreadableBodies
