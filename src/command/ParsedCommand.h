#pragma once
// ParsedCommand: one command line taken apart into its command word, plain
// arguments and options. Also the program's one number test, shared by the
// option readers, the parser and every command that reads a typed number.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ParsedCommand {
public:
    // Plain arguments in the order typed, quotation marks removed.
    std::vector<std::string> Args;
    // One complete message per parse error, in the order found.
    std::vector<std::string> Errors;
    // One entry per option set: its lower-case long name, else its short name.
    std::vector<std::string> FlagOrder;
    // Every option given, under each of its lower-case names; "" for a flag.
    std::map<std::string, std::string> Flags;
    // The canonical command word; "" when the line had none.
    std::string Name;
    // The line exactly as the parser received it.
    std::string RawInput;

    // Records one option under its short and long names (either may be "").
    void SetFlag(const std::string& shortName, const std::string& longName, const std::string& value);
    // Whether the option was given, with or without a value.
    bool Has(std::string_view name) const;
    // The option's value ("" when given without one), else the default unchanged.
    std::string Value(std::string_view name, const std::string& defaultValue) const;
    // The option's value as a whole number when it is a number, else the default.
    std::int64_t IntegerValue(std::string_view name, std::int64_t defaultValue) const;
    // The option's value as a number when it is a number, else the default.
    double DoubleValue(std::string_view name, double defaultValue) const;
    // The station identifiers in the arguments: split at commas, trimmed, upper case.
    std::vector<std::string> StationList() const;
    // The arguments joined with single blanks.
    std::string ArgText() const;

    // The number test: optional blanks and sign, digits with an optional
    // point and fraction or a point and digits, an optional exponent,
    // optional blanks; commas only between groups of three before the point
    // and without an exponent (1,000 and 12,345.5, never 1,5 or 1,00).
    static bool IsNumber(std::string_view text);
    // The number a text that passes the test stands for (commas ignored);
    // 0 for any other text. Too large a magnitude gives the largest double.
    static double ToDouble(std::string_view text);
    // The same number as a whole number, its fraction dropped, held within
    // the 64-bit range; 0 for a text that is not a number.
    static std::int64_t ToInteger(std::string_view text);
};
