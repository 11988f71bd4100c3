#pragma once
// AbsurdFigures: the marks that a number was printed without being checked:
// more than 12 digits in one number, grouped by commas or not (a 300-digit
// time, a cast gone wrong), or the smallest 64-bit integer, which a failed
// conversion leaves behind.

#include <cctype>
#include <sstream>
#include <string>

namespace AbsurdFigures {

// The first line of the text that holds such a figure; "" when none does.
inline std::string LineWithOne(const std::string& text) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("9223372036854775808") != std::string::npos) return line;
        std::size_t run = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A comma between digits groups one number; anything else ends it.
            const bool grouping = line[i] == ',' && run > 0 && i + 1 < line.size() && digit(line[i + 1]);
            if (grouping) continue;
            run = digit(line[i]) ? run + 1 : 0;
            if (run > 12) return line;
        }
    }
    return "";
}

}  // namespace AbsurdFigures
