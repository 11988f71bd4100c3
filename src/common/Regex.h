#pragma once
// Regex: the program's one regular-expression engine, a thin wrapper over PCRE2.
// Compile a pattern once (a static const Regex) and keep it; matching is JIT-compiled.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

// One search of a pattern made with OverLimit::Raise took more steps than
// Regex::MatchLimit: the text is not of the shape the pattern was made for.
class RegexLimitException : public RuntimeException {
public:
    RegexLimitException() : RuntimeException("RegexLimitException", "The text could not be searched in reasonable time.") {}
};

class RegexMatch {
public:
    // Text of sub-expression n (0 is the whole match); "" when it did not take part.
    std::string Group(std::size_t n) const;
    // Whether sub-expression n took part in the match.
    bool Matched(std::size_t n) const;
    // Byte offset and length of sub-expression n.
    std::size_t Start(std::size_t n = 0) const;
    std::size_t Length(std::size_t n = 0) const;
    std::size_t End(std::size_t n = 0) const { return Start(n) + Length(n); }
    std::size_t GroupCount() const { return spans.size(); }

private:
    friend class Regex;
    std::string_view subject;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, length; npos when unset
};

class Regex {
public:
    // The most backtracking steps one search may take before it gives up, so
    // that a hostile text can never keep it busy for long.
    static constexpr std::uint32_t MatchLimit = 10000000;

    // What a search that reaches MatchLimit gives: no match, since typed or
    // outside text that tangled is simply not of the shape sought; or
    // RegexLimitException, for callers that tell such a text from one without a match.
    enum class OverLimit { NoMatch, Raise };

    // Compiles the pattern; an invalid pattern is a programming fault and throws std::logic_error.
    explicit Regex(std::string_view pattern, bool ignoreCase = false, OverLimit onLimit = OverLimit::NoMatch);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Whether the pattern matches anywhere in the text.
    bool IsMatch(std::string_view text) const;

    // Finds the first match at or after byte offset start.
    bool Search(std::string_view text, RegexMatch& match, std::size_t start = 0) const;

    // Every non-overlapping match from the start (with OverLimit::NoMatch,
    // those before a part too tangled to search); between two searches the
    // check runs, so that Ctrl+C can end a long run over a large text.
    std::vector<RegexMatch> FindAll(std::string_view text, const std::function<void()>& betweenSearches = {}) const;

    // Every match replaced; "$1".."$9" and "${10}" in the replacement name sub-expressions.
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

    // The text with every character that means something in a pattern escaped, so it matches only itself.
    static std::string Escape(std::string_view text);

private:
    pcre2_real_code_8* code = nullptr;
    pcre2_real_match_data_8* data = nullptr;
    pcre2_real_match_context_8* context = nullptr;
    OverLimit overLimit = OverLimit::NoMatch;
};
