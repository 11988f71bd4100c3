/*
 * Helpers that treat std::string as UTF-8 bytes. Character counts and slices step over
 * continuation bytes (10xxxxxx) without checking that the text is well formed, and case changes
 * touch only ASCII letters. Split, Join, Trim, ReplaceAll and PlainNumber handle common text and
 * number forms. Outside text goes through a chain: Printable turns ESC and C1 controls into
 * VisibleMark, WithoutControls drops the other C0 controls but tab, CR and LF, and ForFileName
 * turns each mark back into the caller's replacement.
 */
#include "common/Strings.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace Strings {
namespace {

// Bytes of 0x80 and above pass unchanged, so multibyte characters stay intact.
char lowerOf(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperOf(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// For example 0xA9 & 0xC0 = 0x80, the second byte of "é" (C3 A9).
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the character with the given index (text size when past the end).
std::size_t byteOffset(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    for (; i < text.size() && index > 0; --index) {
        ++i;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return i;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::size_t CharLength(std::string_view text) {
    // Only non-continuation bytes are counted, so "né" counts 2.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t start = 0, end; start < text.size(); start = end) {
        end = CharacterEnd(text, start);
        characters.push_back(text.substr(start, end - start));
    }
    return characters;
}

// When start is at or past the end, end is start + 1 and min clamps it to the text size.
std::size_t CharacterEnd(std::string_view text, std::size_t start) {
    std::size_t end = start + 1;
    while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end]))) ++end;
    return std::min(end, text.size());
}

std::string CharLeft(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, byteOffset(text, count)));
}

std::string CharMid(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t from = byteOffset(text, start);
    // A start past the last character leaves rest empty, so the result is "".
    std::string_view rest = text.substr(from);
    if (count == std::string::npos) return std::string(rest);
    return std::string(rest.substr(0, byteOffset(rest, count)));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerOf(x) == lowerOf(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                             [](char x, char y) { return lowerOf(x) == lowerOf(y); });
    // With an empty part std::search returns begin, which equals end for empty text, so the second
    // test makes an empty part found everywhere.
    return found != text.end() || part.empty();
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [text](std::string_view word) { return EqualsNoCase(text, word); });
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperOf);
    return result;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowerOf);
    return result;
}

std::string FirstUpper(std::string_view text) {
    std::string result(text);
    // Only the first byte changes, so a multibyte first letter stays as it is.
    if (!result.empty()) result[0] = upperOf(result[0]);
    return result;
}

std::string Trim(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    // For example "  a b\r\n" gives "a b".
    return std::string(text.substr(first, last - first));
}

// An empty text counts as blank.
bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), isBlank); }

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // i runs up to the size itself, so the last piece is always added: "a,,b" gives "a", "", "b",
    // "a," gives "a", "", and "" gives one empty piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += separator;
        result += parts[i];
    }
    return result;
}

std::string JoinWords(const std::vector<std::string>& words) {
    // For none this gives "", and for one the word itself. {"a","b","c"} gives "a, b and c".
    if (words.size() <= 1) return Join(words, "");
    const std::vector<std::string> head(words.begin(), words.end() - 1);
    return Join(head, ", ") + " and " + words.back();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would be found again at the same place forever.
    if (from.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0, found;
    while ((found = text.find(from, start)) != std::string_view::npos) {
        result.append(text.substr(start, found - start)).append(to);
        // The search resumes past the match, so inserted text is never rescanned: "aaa" with from
        // "aa" replaces once.
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::vector<std::string> Lines(std::string_view text) {
    // CR LF must go before lone CR, or "\r\n" would become two line ends. A final line end leaves
    // a last empty line: "a\n" gives "a", "".
    return Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n');
}

std::string PlainNumber(double value) {
    // Zero has no sign in the program's texts.
    if (value == 0) return "0";
    // Fixed notation of the largest double needs 309 digits and of the smallest about 326
    // characters, so 400 bytes hold any value. to_chars without a precision writes the shortest
    // text that reads back.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : "";
}

namespace {

// The length of the well-formed UTF-8 sequence at i and its code point; 0 when there is none.
std::size_t sequenceAt(const std::string& text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // C2–DF begin two bytes, E0–EF three and F0–F4 four. ASCII, continuation bytes, C0 and C1
    // begin none.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // F5–FF would otherwise fall into the three-byte branch.
    if (lead >= 0xF5) length = 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C2 85 gives (0x02 << 6) | 0x05 = 0x85.
    codePoint = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    return length;
}

// The characters a terminal acts on: ESC, and C1 controls as characters or lone bytes.
bool isMarked(const std::string& text, std::size_t i, std::size_t& length) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    length = 1;
    if (byte == 0x1B) return true;
    if (byte < 0x80) return false;
    char32_t codePoint = 0;
    std::size_t sequence = sequenceAt(text, i, codePoint);
    // A byte of 0x80–0x9F that begins no sequence is marked alone. A stray byte of A0–FF is kept.
    if (sequence == 0) return byte <= 0x9F;
    length = sequence;
    // C2 9B is U+009B, so it is marked and length 2 makes one mark stand for both bytes.
    return codePoint >= 0x80 && codePoint <= 0x9F;
}

}  // namespace

std::string Printable(std::string text) {
    std::size_t length = 0;
    std::size_t first = 0;
    // Most text has nothing to mark and is handed back without a copy.
    while (first < text.size() && !isMarked(text, first, length)) first += length;
    // Nothing was marked, so the moved-in text is returned whole.
    if (first == text.size()) return text;
    std::string result = text.substr(0, first);
    // isMarked sets length on each pass, so i always moves over a whole sequence.
    for (std::size_t i = first; i < text.size(); i += length) {
        if (isMarked(text, i, length))
            result += VisibleMark;
        else
            result.append(text, i, length);
    }
    return result;
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // A multibyte UTF-8 character never holds such a byte, so removing these bytes never splits a
    // character.
    return byte < 0x20 || byte == 0x7F;
}

std::string WithoutControls(std::string text) {
    const auto dropped = [](char c) { return IsControl(c) && c != '\t' && c != '\r' && c != '\n'; };
    text.erase(std::remove_if(text.begin(), text.end(), dropped), text.end());
    return text;
}

// Printable must run first. ESC (0x1B) is a C0 control, so the other order would drop it instead
// of showing the mark.
std::string ForScreen(std::string text) { return WithoutControls(Printable(std::move(text))); }

std::string ForFileName(std::string_view text, std::string_view replacement) {
    static constexpr std::string_view refused = "\\/:*?\"<>|";
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The mark's bytes are not controls, so it is looked for first and replaced once for all
        // three bytes, i skipping the last two. "a:b" with "_" gives "a_b".
        if (text.substr(i).starts_with(VisibleMark)) {
            result += replacement;
            i += VisibleMark.size() - 1;
        } else if (IsControl(c) || refused.find(c) != std::string_view::npos) {
            result += replacement;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace Strings
