/*
 * Walks a report's groups by holding only an offset into the viewed text: each step finds the next
 * non-blank start, so runs of blanks collapse and the text's size marks the end. Has, Peek and
 * NextIs count forward from that offset without moving it; Skip moves it.
 */
#include "wxdecode/ReportGroups.h"

#include "common/Strings.h"

namespace ReportGroups {
namespace {

// With no group left, the answer is the text's size: for "AB  " from 2, it is 4.
std::size_t startFrom(std::string_view text, std::size_t from) {
    const std::size_t start = text.find_first_not_of(' ', from);
    return start == std::string_view::npos ? text.size() : start;
}

}  // namespace

Cursor::Cursor(std::string_view text) : text(text), next(startFrom(text, 0)) {}

// Stops early at the end, so asking past the last group gives text.size().
std::size_t Cursor::after(std::size_t start, std::size_t ahead) const {
    for (std::size_t i = 0; i < ahead && start < text.size(); ++i)
        start = startFrom(text, start + groupAt(start).size());
    return start;
}

std::string_view Cursor::groupAt(std::size_t start) const {
    const std::size_t end = text.find(' ', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Has(2) checks that the group one past the next one starts before the end.
bool Cursor::Has(std::size_t count) const { return count == 0 || after(next, count - 1) < text.size(); }

std::string Cursor::Peek(std::size_t ahead) const { return std::string(groupAt(after(next, ahead))); }

bool Cursor::NextIs(std::string_view word) const { return Has() && Strings::EqualsNoCase(groupAt(next), word); }

void Cursor::Skip(std::size_t count) { next = after(next, count); }

}  // namespace ReportGroups
