#pragma once
// CommandParser: cuts a command line into words, reads it against the option
// text of its command word into a ParsedCommand, and checks option
// values for the commands.

#include "command/ParsedCommand.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CommandParser {

// True when the line tokenized last ended inside a quotation.
inline bool UnclosedQuote = false;
// A line cut short leaves no open quotation for the next one.
inline void ResetLineState() { UnclosedQuote = false; }

// One entry of an option text, as written and as read.
struct OptionEntry {
    std::string Text;
    std::string ShortName;
    std::string LongName;
    bool TakesValue = false;
    bool OptionalValue = false;
};

// The line as a new ParsedCommand; problems become messages in its Errors.
ParsedCommand Parse(const std::string& line);

// The words of a line, split at blanks and tabs, quotation marks grouping
// words; sets UnclosedQuote.
std::vector<std::string> Tokenize(std::string_view line);

// Checks of option values: each warns and returns false for a value the
// command cannot use. The empty value (typed "" or --name=) is refused as any
// other word is: it asks for no default, and the message shows it as ''.

// Checks a value against a comma-separated list of choices.
bool CheckChoice(const std::string& value, const std::string& choices, const std::string& optionName);
// Checks that a value is a number no further than ten million from zero.
bool CheckNumber(const std::string& value, const std::string& optionName);
// Checks that a value is a number above zero and within CheckNumber's range.
bool CheckPositive(const std::string& value, const std::string& optionName);
// Checks a count (--limit, --count): CheckPositive, and since a count drops
// its fraction (IntegerValue), it must hold one whole item: 0.5 is refused,
// with a message that asks for a whole number of at least 1.
bool CheckCount(const std::string& value, const std::string& optionName);
// The same checks of the command's option of that (long) name, which pass
// when the option was not given.
bool CheckChoice(const ParsedCommand& command, const std::string& optionName, const std::string& choices);
bool CheckNumber(const ParsedCommand& command, const std::string& optionName);
bool CheckPositive(const ParsedCommand& command, const std::string& optionName);
bool CheckCount(const ParsedCommand& command, const std::string& optionName);

// Reads one option given by its long name; next moves past a value it takes.
void ApplyLongOption(ParsedCommand& command, const std::vector<OptionEntry>& entries, const std::string& name,
                     const std::string& inlineValue, bool hasInlineValue, const std::vector<std::string>& tokens,
                     std::size_t& next);
// Index of the first entry whose long (or short) name is the name, ignoring case; -1 when none.
std::int64_t FindOption(const std::vector<OptionEntry>& entries, std::string_view name, bool longNames);
// The short and long names of one option entry ("" where it has none).
void SplitEntry(std::string_view entry, std::string& shortName, std::string& longName);
// Whether the entry's option must be / may be followed by a value.
bool EntryTakesValue(std::string_view entry);
bool EntryOptionalValue(std::string_view entry);
// Whether a text is a runway designator such as 9, 27 or 36R.
bool LooksLikeRunway(std::string_view text);

}  // namespace CommandParser
