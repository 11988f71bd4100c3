#include "common/TypedText.h"

#include <algorithm>

#include "common/Strings.h"

namespace TypedText {
namespace {

// A control character of C0 or DEL; in UTF-8 each is a byte of its own.
bool isMarked(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

}  // namespace

bool TooLong(const std::string& line) {
    // No character takes less than a byte: most lines are decided by their size alone.
    return line.size() > LongestLine && Strings::CharLength(line) > LongestLine;
}

std::string Shown(std::string text) {
    text = Strings::Printable(std::move(text));
    // Most lines have nothing to mark and are handed back without a copy.
    if (std::none_of(text.begin(), text.end(), isMarked)) return text;
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (isMarked(c)) result += Strings::VisibleMark;
        else result += c;
    }
    return result;
}

}  // namespace TypedText
