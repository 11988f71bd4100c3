#include "common/TypedText.h"

#include <algorithm>

#include "common/Strings.h"

namespace TypedText {
namespace {

bool isMarked(char c) { return Strings::IsControl(c) && c != '\t'; }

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
