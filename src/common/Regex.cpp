/*
 * Wraps PCRE2 in 8-bit UTF mode. The constructor compiles and JIT-compiles the pattern and makes
 * one match-data block and one match context with MatchLimit, which every search reuses, so
 * searches of one Regex on two threads at once write the same block. Search fills a RegexMatch
 * with offsets and lengths and a view of the searched text, not a copy, so the text must outlive
 * the match. FindAll and ReplaceAll walk the text with Search, each resuming where searchOnFrom
 * says.
 */
#include "common/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace {

// Where the search after a match goes on: an empty match moves one byte on so the search always ends.
std::size_t searchOnFrom(const RegexMatch& match) { return match.Length() == 0 ? match.End() + 1 : match.End(); }

}  // namespace

std::string RegexMatch::Group(std::size_t n) const {
    if (!Matched(n)) return "";
    // A span holds offset and length, so the second argument is already a length.
    return std::string(subject.substr(spans[n].first, spans[n].second));
}

bool RegexMatch::Matched(std::size_t n) const { return n < spans.size() && spans[n].first != std::string::npos; }

std::size_t RegexMatch::Start(std::size_t n) const { return Matched(n) ? spans[n].first : std::string::npos; }

std::size_t RegexMatch::Length(std::size_t n) const { return Matched(n) ? spans[n].second : 0; }

Regex::Regex(std::string_view pattern, bool ignoreCase, OverLimit onLimit) : overLimit(onLimit) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets a subject with broken UTF-8 be searched rather than rejected;
    // no match spans the invalid bytes.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (ignoreCase ? PCRE2_CASELESS : 0);
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset,
                         nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::logic_error("bad regular expression '" + std::string(pattern) +
                               "': " + reinterpret_cast<char*>(message));
    }
    // The result is not checked: without JIT code, pcre2_match uses its interpreter.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    data = pcre2_match_data_create_from_pattern(code, nullptr);
    context = pcre2_match_context_create(nullptr);
    // With no context, pcre2_match gets null and runs under PCRE2's default limits.
    if (context != nullptr) pcre2_set_match_limit(context, MatchLimit);
}

Regex::~Regex() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

bool Regex::Search(std::string_view text, RegexMatch& match, std::size_t start) const {
    // start equal to the size is allowed so that an empty match at the very end can be found.
    if (start > text.size()) return false;
    int count = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data, context);
    switch (count) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_JIT_STACKLIMIT:
            if (overLimit == OverLimit::NoMatch) return false;
            throw RegexLimitException();
        default: break;
    }
    // Zero and every other negative code, plain no-match among them, give false.
    if (count <= 0) return false;
    PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
    uint32_t pairs = pcre2_get_ovector_count(data);
    match.subject = text;
    // Every pair starts unset, since PCRE2 sets only the first count pairs: with three groups and
    // a match reaching only group 1, count is 2 and groups 2 and 3 stay npos.
    match.spans.assign(pairs, {std::string::npos, 0});
    for (uint32_t i = 0; i < pairs && i < static_cast<uint32_t>(count); ++i)
        if (vector[2 * i] != PCRE2_UNSET) match.spans[i] = {vector[2 * i], vector[2 * i + 1] - vector[2 * i]};
    return true;
}

bool Regex::IsMatch(std::string_view text) const {
    RegexMatch ignored;
    return Search(text, ignored);
}

std::vector<RegexMatch> Regex::FindAll(std::string_view text, const std::function<void()>& betweenSearches) const {
    std::vector<RegexMatch> matches;
    std::size_t start = 0;
    RegexMatch match;
    // With x* on "ab", empty matches come at 0, 1 and 2; start then becomes 3, past the size, and
    // the loop ends.
    while (start <= text.size() && Search(text, match, start)) {
        // The check runs after each successful search, before that match is stored.
        if (betweenSearches) betweenSearches();
        matches.push_back(match);
        start = searchOnFrom(match);
    }
    return matches;
}

std::string Regex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    std::string result;
    std::size_t copied = 0;
    // Match by match, as FindAll would find them, without holding them all.
    RegexMatch match;
    for (std::size_t start = 0; start <= text.size() && Search(text, match, start);
         start = searchOnFrom(match)) {
        result.append(text.substr(copied, match.Start() - copied));
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            char c = replacement[i];
            // A '$' at the end, or followed by neither '{' nor a digit, or "${" with no closing
            // '}', is copied as written.
            if (c == '$' && i + 1 < replacement.size()) {
                std::size_t group = 0, next = i + 1;
                if (replacement[next] == '{') {
                    std::size_t close = replacement.find('}', next);
                    if (close != std::string_view::npos) {
                        group = std::stoul(std::string(replacement.substr(next + 1, close - next - 1)));
                        result += match.Group(group);
                        i = close;
                        continue;
                    }
                } else if (replacement[next] >= '0' && replacement[next] <= '9') {
                    // A bare '$' takes one digit only: "$12" gives group 1 and then a '2'.
                    result += match.Group(static_cast<std::size_t>(replacement[next] - '0'));
                    i = next;
                    continue;
                }
            }
            result += c;
        }
        // After an empty match the next search starts one byte on, and that byte is copied with
        // the next stretch.
        copied = match.End();
    }
    result.append(text.substr(copied));
    return result;
}

std::string Regex::Escape(std::string_view text) {
    // PCRE2 reads any escaped non-alphanumeric character as itself, so escaping '-', '/' and '#'
    // changes nothing but keeps them literal anywhere.
    static constexpr std::string_view special = "\\^$.|?*+()[]{}-/#";
    std::string escaped;
    for (char c : text) {
        if (special.find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

