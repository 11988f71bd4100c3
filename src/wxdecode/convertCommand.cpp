#include "wxdecode/convertCommand.h"

#include <cmath>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/convertCommandParts.h"

namespace convertCommand {
namespace {

constexpr double largestValue = 1e12;

struct Conversion {
    const char* option;
    const char* source;
    double factor;
    const char* target;
};

// Each factor stands as written: the tables pilots know round them differently,
// so like conversions under different options may differ in the last digit.
const Conversion conversions[] = {
    {"km", " statute miles = ", 1.609344, " kilometers"},
    {"km", " nautical miles = ", 1.852, " kilometers"},
    {"m", " feet = ", 0.3048, " meters"},
    {"mi", " kilometers = ", 0.6213699495, " statute miles"},
    {"mi", " kilometers = ", 0.5399568, " nautical miles"},
    {"mph", " knots = ", 1.15077945, " miles per hour"},
    {"mph", " meters per second = ", 2.23693629, " miles per hour"},
    {"kt", " miles per hour = ", 0.86897624, " knots"},
    {"kt", " meters per second = ", 1.94384449, " knots"},
    {"ft", " meters = ", 3.2808399, " feet"},
    {"ft", " statute miles = ", 5280, " feet"},
    {"ft", " nautical miles = ", 6076.11549, " feet"},
    {"sm", " nautical miles = ", 1.15078, " statute miles"},
    {"sm", " kilometers = ", 0.62137, " statute miles"},
    {"nm", " statute miles = ", 0.86898, " nautical miles"},
    {"nm", " kilometers = ", 0.5399568, " nautical miles"},
    {"mps", " knots = ", 0.51444444, " meters per second"},
    {"mps", " miles per hour = ", 0.44704, " meters per second"},
};

const char* const targetOptions[] = {"km", "f", "c", "m", "mi", "mph", "kt", "ft", "sm", "nm", "mps"};

const char* const usageLine = "Usage: convert -UNIT VALUE, for example: convert -f 20. See 'man convert'.";

// The command's own number pattern, narrower than the number test: plain
// digits only, no thousands separator (1,000) and no blanks around the value.
bool isNumber(const std::string& text) {
    // Digits, then a point with more digits: no two repeats can share a
    // digit, so a long text stays linear.
    static const Regex number(R"(^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?\z)");
    return number.IsMatch(text);
}

// Both halves take the colour of the temperature in Celsius: the typed one
// for -f, the result for -c.
void printTemperature(const std::string& value, const char* source, double result, const char* target,
                      double celsiusOfColour) {
    ConsoleOut::WriteLine(TempColor::Colorize(value + source, celsiusOfColour) + " = " +
                          TempColor::Colorize(TextUtil::Fixed(result, 1) + target, celsiusOfColour));
}

}  // namespace

void InterpretConvertCommand(const ParsedCommand& command) { IdentifyFlagsAndArguments(command); }

void IdentifyFlagsAndArguments(const ParsedCommand& command) {
    if (command.FlagOrder.empty() || command.Args.empty()) {
        ConsoleOut::WriteLine(usageLine);
        return;
    }
    const std::string& value = command.Args.front();
    if (!ParsedCommand::IsNumber(value) || !isNumber(value)) {
        ConsoleOut::WriteLine("'" + value + "' is not a number.");
        return;
    }
    if (std::fabs(ParsedCommand::ToDouble(value)) > largestValue) {
        ConsoleOut::WriteLine("'" + value + "' is too large to convert.");
        return;
    }
    std::vector<std::string> done;
    for (const std::string& name : command.FlagOrder) {
        if (name == "help" || name == "explain") continue;
        bool repeated = false;
        for (const std::string& earlier : done) repeated = repeated || earlier == name;
        if (repeated) continue;
        done.push_back(name);
        ConvertTo("-" + name, value);
    }
}

void ConvertTo(const std::string& flag, const std::string& value) {
    std::string option;
    for (const char* known : targetOptions)
        if (Strings::EqualsNoCase(flag, std::string("-") + known)) option = known;
    if (option.empty()) {
        ConsoleOut::WriteLine("Conversion '" + flag + "' not recognized.");
        return;
    }
    double number = ParsedCommand::ToDouble(value);
    if (option == "f") {
        printTemperature(value, " celsius", number * 1.8 + 32, " fahrenheit", number);
        return;
    }
    if (option == "c") {
        double celsius = (number - 32) / 1.8;
        printTemperature(value, " fahrenheit", celsius, " celsius", celsius);
        return;
    }
    for (const Conversion& conversion : conversions)
        if (option == conversion.option)
            ConsoleOut::WriteLine(TextUtil::WithCommas(value) + conversion.source +
                                  TextUtil::Fixed(number * conversion.factor, 2) + conversion.target);
}

}  // namespace convertCommand
