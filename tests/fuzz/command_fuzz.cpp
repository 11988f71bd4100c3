// Feeds arbitrary bytes to the tokenizer, to the option parser under every
// command word's options, to the number test and to the option checks.
#include "FuzzSupport.h"
#include "command/CommandParser.h"
#include "command/CommandRegistry.h"
#include "common/Regex.h"
#include "console/ConsoleOut.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using FuzzSupport::Require;

// The number test must admit exactly what this pattern admits: a plain number
// with an optional exponent, or one whose whole part is grouped in threes by
// commas, without one. Its two conversions must agree.
void checkNumber(const std::string& text) {
    static const Regex pattern(
        R"(^\s*[+-]?((([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)|[1-9][0-9]{0,2}(,[0-9]{3})+(\.[0-9]*)?)\s*$)");
    bool expected = pattern.IsMatch(text);
    Require(ParsedCommand::IsNumber(text) == expected, "number test differs from the pattern", text);
    double value = ParsedCommand::ToDouble(text);
    std::int64_t whole = ParsedCommand::ToInteger(text);
    Require(std::isfinite(value), "number is not finite", text);
    // The whole number drops the fraction; the double may round the last digit up.
    if (std::fabs(value) < 1e15)
        Require(std::fabs(static_cast<double>(whole) - std::trunc(value)) <= 1.0, "whole number differs", text);
    bool inRange = expected && std::fabs(value) <= 10000000.0;
    Require(CommandParser::CheckNumber(text, "fuzz") == inRange, "number check differs", text);
    Require(CommandParser::CheckPositive(text, "fuzz") == (inRange && value > 0),
            "positive check differs", text);
    Require(CommandParser::CheckCount(text, "fuzz") == (inRange && value > 0 && whole >= 1),
            "count check differs", text);
}

void parseAs(const std::string& word, const std::string& line) {
    ParsedCommand command = CommandParser::Parse(word + " " + line);
    Require(command.Name == word, "command word lost", line);
    for (const auto& name : command.FlagOrder) {
        Require(command.Has(name), "option in the order but not present", line);
        command.IntegerValue(name, 0);
        command.DoubleValue(name, 0);
    }
    command.StationList();
    command.ArgText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    ConsoleOut::BeginCapture(true);
    auto tokens = CommandParser::Tokenize(line);
    for (const auto& token : tokens) checkNumber(token);
    checkNumber(line);
    // The suggestion compares with every word character by character, which
    // long tokens only slow down without reaching new code.
    if (!tokens.empty() && tokens[0].size() <= 64) {
        CommandRegistry::Suggest(tokens[0]);
        CommandRegistry::IsKnown(tokens[0]);
    }
    CommandParser::CheckChoice(line, "lgt,mod,sev", "fuzz");
    CommandParser::LooksLikeRunway(line);
    for (const auto& word : CommandRegistry::CommandNames()) parseAs(word, line);
    ConsoleOut::EndAllCaptures();
    return 0;
}
