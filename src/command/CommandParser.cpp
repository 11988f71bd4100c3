/*
 * Turns a typed command line into a ParsedCommand. Tokenize splits the line into words, honouring
 * quotes. Parse takes the first word as the command and reads the rest against that word's
 * options. Those options come from a comma-separated text in CommandRegistry, read once: a leading
 * '!' ends options at the first plain argument, 'x|name' pairs a letter with a word, a trailing
 * '=' demands a value, and '?' allows a runway-like one. Mistakes are collected in the command's
 * Errors instead of thrown. The Check functions validate option values afterwards and print a
 * warning for each one that fails.
 */
#include "command/CommandParser.h"

#include "command/CommandRegistry.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"

#include <cmath>
#include <map>

namespace CommandParser {
namespace {

// A command word's options, read once from its option text.
struct WordOptions {
    // The options end at the first plain argument (export carries a whole
    // command line with that command's own options after its word).
    bool endsAtFirstArgument = false;
    std::vector<OptionEntry> entries;
};

// For example, '!f|file=,v' gives endsAtFirstArgument, an entry with short name 'f' and long name
// 'file' that takes a value, and a flag entry 'v'.
WordOptions read(std::string optionText) {
    WordOptions result;
    if (!optionText.empty() && optionText[0] == '!') {
        result.endsAtFirstArgument = true;
        optionText.erase(0, 1);
    }
    // An empty text yields no entries, so every option given to that word is reported as unknown,
    // except --help and --explain, which ApplyLongOption accepts before looking.
    if (optionText.empty()) return result;
    for (const auto& text : Strings::Split(optionText, ',')) {
        OptionEntry entry;
        entry.Text = text;
        SplitEntry(text, entry.ShortName, entry.LongName);
        entry.TakesValue = EntryTakesValue(text);
        entry.OptionalValue = EntryOptionalValue(text);
        result.entries.push_back(std::move(entry));
    }
    return result;
}

// Every line is read against its word's options, so they are read from the
// table once rather than once a line.
const WordOptions& optionsOf(const std::string& name) {
    // The table is built on first use from every registered command name; a word the registry does
    // not list gets the empty option set.
    static const std::map<std::string, WordOptions, std::less<>> table = [] {
        std::map<std::string, WordOptions, std::less<>> byWord;
        for (const auto& word : CommandRegistry::CommandNames())
            byWord.emplace(word, read(CommandRegistry::OptionSpec(word)));
        return byWord;
    }();
    static const WordOptions none;
    auto found = table.find(name);
    return found == table.end() ? none : found->second;
}

// A latitude,longitude pair south of the equator, as -33.9,151.2, is a place
// like any other, not a cluster of option letters.
bool isSouthernPair(std::string_view token) {
    std::size_t comma = token.find(',');
    // The token needs exactly one comma with a number on each side: -33.9,151.2 qualifies, but a
    // token with a second comma does not.
    if (comma == std::string_view::npos || token.find(',', comma + 1) != std::string_view::npos) return false;
    return ParsedCommand::IsNumber(token.substr(0, comma)) && ParsedCommand::IsNumber(token.substr(comma + 1));
}

bool isPlainArgument(const std::string& token) {
    // A lone '-', a negative number such as -5 and a southern pair are arguments even though they
    // start with a dash. An empty token (from "") is an argument too. Any token that reaches the
    // option branches in Parse therefore has at least two characters, which makes token[1] there
    // valid.
    return token.empty() || token[0] != '-' || token == "-" || ParsedCommand::IsNumber(token) ||
           isSouthernPair(token);
}

void readLongToken(ParsedCommand& command, const std::vector<OptionEntry>& entries, const std::string& token,
                   const std::vector<std::string>& tokens, std::size_t& next) {
    // Drops the two dashes: --hours=4 gives the name 'hours' and the inline value '4', and --Hours
    // gives 'hours' with no value. Only the name is lowercased; the value keeps its case.
    std::string_view text = std::string_view(token).substr(2);
    std::size_t equals = text.find('=');
    std::string name = Strings::ToLower(text.substr(0, equals));
    bool hasInlineValue = equals != std::string_view::npos;
    std::string inlineValue = hasInlineValue ? std::string(text.substr(equals + 1)) : "";
    ApplyLongOption(command, entries, name, inlineValue, hasInlineValue, tokens, next);
}

// One option letter of a cluster; false when the cluster is finished.
bool applyLetter(ParsedCommand& command, const std::vector<OptionEntry>& entries, const std::string& letter,
                 std::string_view rest, const std::vector<std::string>& tokens, std::size_t& next) {
    std::int64_t index = FindOption(entries, letter, false);
    if (index < 0) {
        command.Errors.push_back("Unknown option '-" + letter + "'.");
        return true;
    }
    const OptionEntry& entry = entries[static_cast<std::size_t>(index)];
    bool last = rest.empty();
    // An optional-value letter takes the next token only when the letter ends the cluster and that
    // token looks like a runway. -r 27L takes '27L', -r KTRI leaves KTRI to be read as an
    // argument, and -rx sets r empty and goes on to x.
    if (entry.OptionalValue) {
        if (last && next < tokens.size() && LooksLikeRunway(tokens[next])) {
            command.SetFlag(entry.ShortName, entry.LongName, tokens[next++]);
            return false;
        }
        command.SetFlag(entry.ShortName, entry.LongName, "");
        return true;
    }
    if (entry.TakesValue) {
        // Inside a cluster a value letter takes the rest of the cluster, so -h4 sets h to '4'. At
        // the cluster's end it takes the next token, whatever that token is. Either way the
        // cluster ends here.
        if (!last) command.SetFlag(entry.ShortName, entry.LongName, std::string(rest));
        else if (next < tokens.size()) command.SetFlag(entry.ShortName, entry.LongName, tokens[next++]);
        else command.Errors.push_back("Option '-" + letter + "' requires a value.");
        return false;
    }
    command.SetFlag(entry.ShortName, entry.LongName, "");
    return true;
}

void readShortToken(ParsedCommand& command, const std::vector<OptionEntry>& entries, const std::string& token,
                    const std::vector<std::string>& tokens, std::size_t& next) {
    std::string_view body = std::string_view(token).substr(1);
    std::size_t length = Strings::CharLength(body);
    // Two or more characters are first tried as one long name, then letter by letter. The letters
    // are applied only when every one of them is known, so an unknown letter reports the whole
    // token once and no part of it is applied.
    if (length >= 2) {
        // A word after one dash reads as the option of that name: -near KTRI.
        std::string lowerBody = Strings::ToLower(body);
        if (FindOption(entries, lowerBody, true) >= 0) {
            ApplyLongOption(command, entries, lowerBody, "", false, tokens, next);
            return;
        }
        for (std::size_t start = 0, end; start < body.size(); start = end) {
            end = Strings::CharacterEnd(body, start);
            if (FindOption(entries, Strings::ToLower(body.substr(start, end - start)), false) >= 0) continue;
            std::string message = "Unknown option '-" + std::string(body) + "'.";
            // The two-dash hint is added for three or more characters; a two-character token such
            // as -zq gets only the plain message.
            if (length > 2)
                message += " Options that are words take two dashes (--" + lowerBody +
                           "); one dash is for single letters (-r, -dx).";
            command.Errors.push_back(message);
            return;
        }
    }
    // Each character is lowercased on its own, so -R and -r find the same entry; a false from
    // applyLetter ends the cluster.
    for (std::size_t start = 0, end; start < body.size(); start = end) {
        end = Strings::CharacterEnd(body, start);
        if (!applyLetter(command, entries, Strings::ToLower(body.substr(start, end - start)), body.substr(end), tokens,
                         next))
            return;
    }
}

bool refuseNotPositive(const std::string& value, const std::string& optionName) {
    ShellFormat::Warn("Option --" + optionName + " must be greater than zero, but '" + value + "' was given.");
    return false;
}

using ValueCheck = bool (*)(const std::string& value, const std::string& optionName);

// An option not given passes; a given one is checked, also when its value is
// empty. The default type lets an overloaded name (CheckNumber) pick its value form.
template <typename Check = ValueCheck>
bool checkGiven(const ParsedCommand& command, const std::string& optionName, Check check) {
    return !command.Has(optionName) || check(command.Value(optionName, ""), optionName);
}

}  // namespace

std::vector<std::string> Tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    // Most lines have a handful of words; one allocation holds them.
    tokens.reserve(8);
    std::string token;
    bool wordOpen = false;
    char quote = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (quote != 0) {
            // The closing mark is dropped and the word stays open: "ab"cd is one word.
            std::size_t close = line.find(quote, i);
            // With no closing mark the quotation runs to the line's end, and UnclosedQuote is set
            // after the loop. Blanks inside a quotation stay in the word, and "" gives an empty
            // word.
            std::size_t end = close == std::string_view::npos ? line.size() : close;
            token.append(line.substr(i, end - i));
            if (close != std::string_view::npos) quote = 0;
            i = end + 1;
        } else if (!wordOpen && (c == '"' || c == '\'')) {
            // A quotation opens only at the start of a word; within one, marks are plain characters.
            quote = c;
            wordOpen = true;
            ++i;
        } else if (c == ' ' || c == '\t') {
            if (wordOpen) {
                tokens.push_back(std::move(token));
                token.clear();
                wordOpen = false;
            }
            ++i;
        } else {
            // An unquoted run is copied up to the next blank in one step, quote marks included, so
            // ab"c stays ab"c.
            std::size_t end = i + 1;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            token.append(line.substr(i, end - i));
            wordOpen = true;
            i = end;
        }
    }
    if (wordOpen) tokens.push_back(std::move(token));
    // Each call overwrites this, so it describes only the latest line tokenized.
    UnclosedQuote = quote != 0;
    return tokens;
}

ParsedCommand Parse(const std::string& line) {
    ParsedCommand command;
    command.RawInput = line;
    std::vector<std::string> tokens = Tokenize(line);
    if (tokens.empty()) return command;
    command.Name = CommandRegistry::Canonical(tokens[0]);
    const WordOptions& options = optionsOf(command.Name);
    command.Args.reserve(tokens.size() - 1);
    bool optionsEnded = false;
    std::size_t next = 1;
    while (next < tokens.size()) {
        const std::string& token = tokens[next++];
        // After '--', or after the first argument when the word's option text began with '!',
        // every token is an argument however it starts, so the options of a line carried inside
        // another stay with that line as plain arguments.
        if (optionsEnded || isPlainArgument(token)) {
            command.Args.push_back(token);
            if (options.endsAtFirstArgument) optionsEnded = true;
        } else if (token == "--") {
            optionsEnded = true;
        } else if (token[1] == '-') {
            readLongToken(command, options.entries, token, tokens, next);
        } else {
            readShortToken(command, options.entries, token, tokens, next);
        }
    }
    return command;
}

void ApplyLongOption(ParsedCommand& command, const std::vector<OptionEntry>& entries, const std::string& name,
                     const std::string& inlineValue, bool hasInlineValue, const std::vector<std::string>& tokens,
                     std::size_t& next) {
    // Every command has its manual page and its explanations.
    if (name == "help" || name == "explain") {
        command.SetFlag("", name, "");
        return;
    }
    std::int64_t index = FindOption(entries, name, true);
    if (index < 0) {
        command.Errors.push_back("Unknown option '--" + name + "'.");
        return;
    }
    const OptionEntry& entry = entries[static_cast<std::size_t>(index)];
    std::string value;
    // An optional value comes only inline or from a next token that looks like a runway; otherwise
    // the flag is set with an empty value.
    if (entry.OptionalValue) {
        if (hasInlineValue) value = inlineValue;
        else if (next < tokens.size() && LooksLikeRunway(tokens[next])) value = tokens[next++];
    } else if (entry.TakesValue) {
        if (hasInlineValue) value = inlineValue;
        else if (next < tokens.size()) value = tokens[next++];
        else {
            command.Errors.push_back("Option '--" + name + "' requires a value.");
            return;
        }
    } else if (hasInlineValue) {
        command.Errors.push_back("Option '--" + name + "' does not take a value.");
        return;
    }
    command.SetFlag(entry.ShortName, entry.LongName, value);
}

// Returns the entry's index, or -1 when none matches. Names compare without regard to case, and an
// entry that lacks the wanted kind of name never matches, so an option with only a word cannot be
// reached by a letter.
std::int64_t FindOption(const std::vector<OptionEntry>& entries, std::string_view name, bool longNames) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& candidate = longNames ? entries[i].LongName : entries[i].ShortName;
        if (!candidate.empty() && Strings::EqualsNoCase(candidate, name)) return static_cast<std::int64_t>(i);
    }
    return -1;
}

void SplitEntry(std::string_view entry, std::string& shortName, std::string& longName) {
    shortName.clear();
    longName.clear();
    std::string text = Strings::Trim(entry);
    // The value mark '=' or '?' is cut before the names are split, so 'h|hours=' gives 'h' and
    // 'hours'. Text after a second bar is ignored. Without a bar, a one-character text is a letter
    // and anything longer is a word.
    if (!text.empty() && (text.back() == '=' || text.back() == '?')) text.pop_back();
    std::size_t bar = text.find('|');
    if (bar != std::string::npos) {
        shortName = text.substr(0, bar);
        std::size_t secondBar = text.find('|', bar + 1);
        longName = text.substr(bar + 1, secondBar == std::string::npos ? std::string::npos : secondBar - bar - 1);
    } else if (Strings::CharLength(text) == 1) {
        shortName = text;
    } else {
        longName = text;
    }
}

bool EntryTakesValue(std::string_view entry) { return !entry.empty() && entry.back() == '='; }

bool EntryOptionalValue(std::string_view entry) { return !entry.empty() && entry.back() == '?'; }

// One or two leading digits, then at most a single L, R or C in either case: 9, 27, 27L and 09c
// qualify, while 270, 27X and L do not.
bool LooksLikeRunway(std::string_view text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t digits = 0;
    while (digits < text.size() && digits < 2 && digit(text[digits])) ++digits;
    if (digits == 0) return false;
    if (digits == text.size()) return true;
    char side = text[digits];
    return digits + 1 == text.size() && (side == 'L' || side == 'R' || side == 'C' || side == 'l' || side == 'r' ||
                                         side == 'c');
}

// choices is a comma list; each choice is trimmed and matched without regard to case, and the
// warning lists them with a blank after each comma.
bool CheckChoice(const std::string& value, const std::string& choices, const std::string& optionName) {
    for (const auto& choice : Strings::Split(choices, ','))
        if (Strings::EqualsNoCase(value, Strings::Trim(choice))) return true;
    ShellFormat::Warn("Invalid value '" + value + "' for --" + optionName + ". Valid values: " +
         Strings::ReplaceAll(choices, ",", ", ") + ".");
    return false;
}

bool CheckNumber(const std::string& value, const std::string& optionName) {
    // The number test admits exactly the written forms a command can use:
    // commas only as thousands separators, so 1,5 is refused, not read as 15.
    if (!ParsedCommand::IsNumber(value)) {
        ShellFormat::Warn("Option --" + optionName + " requires a number, but '" + value + "' was given.");
        return false;
    }
    // A well-formed number is still refused when its magnitude is above ten million.
    if (std::fabs(ParsedCommand::ToDouble(value)) > 10000000.0) {
        ShellFormat::Warn("Option --" + optionName + " is out of range: '" + value + "' was given.");
        return false;
    }
    return true;
}

bool CheckPositive(const std::string& value, const std::string& optionName) {
    if (!CheckNumber(value, optionName)) return false;
    // Zero and negatives are refused here; CheckCount adds its own test on ToInteger's result
    // after this one passes.
    if (ParsedCommand::ToDouble(value) > 0) return true;
    return refuseNotPositive(value, optionName);
}

bool CheckCount(const std::string& value, const std::string& optionName) {
    if (!CheckPositive(value, optionName)) return false;
    if (ParsedCommand::ToInteger(value) >= 1) return true;
    // Greater than zero it is; what it lacks is one whole item.
    ShellFormat::Warn("Option --" + optionName + " needs a whole number of at least 1, but '" + value + "' was given.");
    return false;
}

bool CheckChoice(const ParsedCommand& command, const std::string& optionName, const std::string& choices) {
    // The lambda carries the choice list, so the check fits checkGiven's shape of a value and an
    // option name.
    return checkGiven(command, optionName, [&choices](const std::string& value, const std::string& name) {
        return CheckChoice(value, choices, name);
    });
}

bool CheckNumber(const ParsedCommand& command, const std::string& optionName) {
    return checkGiven(command, optionName, CheckNumber);
}

bool CheckPositive(const ParsedCommand& command, const std::string& optionName) {
    return checkGiven(command, optionName, CheckPositive);
}

bool CheckCount(const ParsedCommand& command, const std::string& optionName) {
    return checkGiven(command, optionName, CheckCount);
}

}  // namespace CommandParser
