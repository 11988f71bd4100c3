#include "prefs/Altitude.h"

#include "command/ParsedCommand.h"
#include "common/Strings.h"

namespace Altitude {

bool ParseAltitude(const std::string& text, double& feet) {
    std::string cleaned = Strings::ToUpper(Strings::Trim(text));
    // Commas stay for the number test, which takes them only as thousands
    // separators: 8,000 is 8000 ft, while 8,00 is refused, not read as 800.
    std::erase(cleaned, ' ');
    // "FT" goes first, so "FL180FT" is a flight level.
    if (cleaned.ends_with("FT")) cleaned.resize(cleaned.size() - 2);
    double factor = 1;
    if (cleaned.starts_with("FL")) {
        cleaned.erase(0, 2);
        factor = 100;
    }
    if (cleaned.empty() || !ParsedCommand::IsNumber(cleaned)) return false;
    feet = ParsedCommand::ToDouble(cleaned) * factor;
    return feet >= 0 && feet <= 60000;
}

}  // namespace Altitude
