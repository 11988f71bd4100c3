/*
 * Implements ParsedCommand's lookups. Options are stored lower-cased under both of their names, so
 * either name finds them. Numeric reads fall back to the default when the text fails the shared
 * number test, which is delegated to NumberText.
 */
#include "command/ParsedCommand.h"

#include "common/NumberText.h"
#include "common/Strings.h"


// A repeated option overwrites the earlier value but adds another FlagOrder entry. When both names
// are empty, FlagOrder gets "" and Flags gets nothing.
void ParsedCommand::SetFlag(const std::string& shortName, const std::string& longName, const std::string& value) {
    std::string shortKey = Strings::ToLower(shortName);
    std::string longKey = Strings::ToLower(longName);
    if (!shortKey.empty()) Flags[shortKey] = value;
    if (!longKey.empty()) Flags[longKey] = value;
    FlagOrder.push_back(longKey.empty() ? shortKey : longKey);
}

bool ParsedCommand::Has(std::string_view name) const { return Flags.count(Strings::ToLower(name)) > 0; }

std::string ParsedCommand::Value(std::string_view name, const std::string& defaultValue) const {
    auto found = Flags.find(Strings::ToLower(name));
    return found == Flags.end() ? defaultValue : found->second;
}

// An absent option or a bare flag yields "", which fails the number test, so the default comes
// back. A value of "2.9" gives 2.
std::int64_t ParsedCommand::IntegerValue(std::string_view name, std::int64_t defaultValue) const {
    std::string text = Value(name, "");
    return IsNumber(text) ? ToInteger(text) : defaultValue;
}

double ParsedCommand::DoubleValue(std::string_view name, double defaultValue) const {
    std::string text = Value(name, "");
    return IsNumber(text) ? ToDouble(text) : defaultValue;
}

// "kjfk, klax" gives KJFK and KLAX, and the empty pieces left by ",," or a trailing comma are
// dropped.
std::vector<std::string> ParsedCommand::StationList() const {
    std::vector<std::string> stations;
    for (const auto& argument : Args)
        for (const auto& piece : Strings::Split(argument, ',')) {
            std::string station = Strings::Trim(piece);
            if (!station.empty()) stations.push_back(Strings::ToUpper(station));
        }
    return stations;
}

std::string ParsedCommand::ArgText() const { return Strings::Join(Args, " "); }

bool ParsedCommand::IsNumber(std::string_view text) { return NumberText::IsNumber(text); }
double ParsedCommand::ToDouble(std::string_view text) { return NumberText::ToDouble(text); }
std::int64_t ParsedCommand::ToInteger(std::string_view text) { return NumberText::ToInteger(text); }
