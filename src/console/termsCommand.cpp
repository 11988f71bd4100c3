/*
 * Prints the terms of use: a title, the introduction fitted to the window, then one section per
 * heading. Each section body is broken at blanks into lines indented two blanks, no wider than
 * lineWidth. Headings, Bodies and Introduction only return fixed text, so other callers can lay
 * the same words out in their own way.
 */
#include "console/termsCommand.h"

#include <algorithm>

#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "console/termsCommandParts.h"

namespace termsCommand {
namespace {

// The terms keep their own width of 100 in a capture, in a file and on a wide
// window; a narrower window gets its own width, so no word is cut by it.
std::size_t lineWidth() {
    // 0 means a capture is open or standard output is not a terminal (see WindowWidth).
    const std::int64_t window = TextUtil::WindowWidth();
    // For example, no window gives 100, an 80-column window gives 80, and a 150-column window
    // stays at 100.
    return static_cast<std::size_t>(window == 0 ? 100 : std::min<std::int64_t>(100, window));
}

// Takes off the blank that Section puts after the last word of each line.
std::string withoutTrailingBlanks(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A line holding only its two-blank indent counts as empty.
bool holdsText(const std::string& line) { return line.find_first_not_of(' ') != std::string::npos; }

}  // namespace

void Terms() {
    ShellFormat::PrintCyanBold("QUILLWING - TERMS OF USE");
    ConsoleOut::WriteLine();
    ConsoleOut::WriteLine("");
    // The introduction is broken at the window's width, and each line after the first is indented
    // two blanks further.
    TextUtil::WriteLineFitted(Introduction());
    ConsoleOut::WriteLine("");
    std::vector<std::string> headings = Headings();
    std::vector<std::string> bodies = Bodies();
    // Each heading is paired with the body at the same index, so Bodies must list as many bodies
    // as Headings lists headings, in the same order.
    for (std::size_t i = 0; i < headings.size(); ++i) Section(headings[i], bodies[i]);
}

void Section(const std::string& heading, const std::string& body) {
    ShellFormat::PrintCyan(heading);
    ConsoleOut::WriteLine();
    const std::size_t width = lineWidth();
    // Every line of a body starts with this two-blank indent.
    std::string line = "  ";
    for (const std::string& word : Strings::Split(body, ' ')) {
        // The +1 counts the blank that will follow the word. A line is written out only when it
        // already holds a word, so a word longer than the width sits alone on a fresh line instead
        // of leaving an empty one. With a width of 20, "  alpha beta gamma " (19 characters) plus
        // "delta" gives 19+5+1 = 25 > 20, so "  alpha beta gamma" is written and "delta" starts
        // the next line.
        if (Strings::CharLength(line) + Strings::CharLength(word) + 1 > width && holdsText(line)) {
            ConsoleOut::WriteLine(withoutTrailingBlanks(line));
            line = "  ";
        }
        // The appended line is at most width characters including its trailing blank, so a written
        // line holds at most width − 1 characters unless a single word is longer.
        line += word + " ";
    }
    // Writes the last, partly filled line; a body with no words writes nothing here.
    if (holdsText(line)) ConsoleOut::WriteLine(withoutTrailingBlanks(line));
    // The empty line that separates this section from the next.
    ConsoleOut::WriteLine("");
}

std::string Introduction() {
    return "By using Quillwing (the \"Software\") you agree to these terms. If you do not agree, do not use the "
           "Software.";
}

// The headings are printed in this order; each heading's number matches its place in the list.
std::vector<std::string> Headings() {
    return {"1. FREE TO USE, NOT TO SELL",
            "2. NOT FOR FLIGHT PLANNING OR NAVIGATION",
            "3. ALPHA SOFTWARE",
            "4. DATA FROM OTHER SOURCES",
            "5. NO WARRANTY",
            "6. NO LIABILITY",
            "7. YOUR RESPONSIBILITY AND RISK",
            "8. CHANGES",
            "9. IF A PART OF THESE TERMS DOES NOT APPLY"};
}

// The bodies are paired by index with the headings above, so adding, removing or reordering a body
// needs the same change in Headings.
std::vector<std::string> Bodies() {
    return {
        "The Software is provided free of charge by Brambleworth (the \"Creator\"). You may use it for any lawful "
        "purpose without paying for it. You may not sell, resell, rent, lease or license the Software for a fee, "
        "charge for it in any way, or include it in anything that is sold or charged for. Any copy of the Software "
        "that you give to someone else must be given free of charge.",

        "Everything the Software shows, including weather information, forecasts, winds, routes, distances, "
        "headings, magnetic variation, times and fuel figures, is an estimate given for general information only. "
        "It is not for flight planning, navigation or decisions about safety. You alone are responsible for "
        "getting official briefings and authoritative information from approved sources before and during every "
        "flight, and for every decision you make.",

        "The Software is unfinished and is released for early use and testing. Its features, commands, options "
        "and output may change or be removed at any time. It may contain errors that give wrong or misleading "
        "results. Saved data such as routes, aircraft and datasets may be changed or lost between versions. All of "
        "these terms apply in full while the Software is in alpha.",

        "The data the Software shows comes from services and organizations that the Creator does not control. It "
        "may be late, incomplete, wrong or unavailable, and the Software may show it or compute with it "
        "incorrectly. The Creator makes no promise about the accuracy, completeness, timeliness or availability of "
        "any data.",

        "The Software is provided \"as is\" and \"as available\", without any warranty of any kind, express or "
        "implied, including any warranty of accuracy, reliability, merchantability, fitness for a particular "
        "purpose or non-infringement. There is no promise that the Software works, that it works without "
        "interruption or that it is free of errors.",

        "Neither the Creator nor its affiliates are liable to you or to anyone else for any error, omission, "
        "defect, delay or failure of the Software or its data, nor for any loss, damage, injury, death, cost or "
        "claim of any kind that arises from the Software or its use, whatever the cause and whatever the legal "
        "theory, negligence included, even if told that such a loss was possible.",

        "You use the Software at your own risk. You are responsible for checking every result it gives and for "
        "everything you do, or fail to do, because of it.",

        "The Software and these terms may be changed, and the Software may be withdrawn, at any time and without "
        "notice. By continuing to use the Software you accept the terms as they stand at that time.",

        "Where the law does not allow a part of these terms to apply, that part applies as far as the law allows, "
        "and the rest of the terms stay in full effect.",
    };
}

}  // namespace termsCommand
