/*
 * Runs the "history" command against HistoryManager's entries. A clear option erases the history
 * and stops there. Otherwise an empty history is reported, a search prints every entry that
 * contains the text regardless of case, and a plain call lists the newest N entries, 50 by
 * default. After either of these, any load failure HistoryManager reports is shown as a warning.
 */
#include "command/historyCommand.h"

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "console/HistoryManager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"

namespace historyCommand {
namespace {

// Entries listed when no count is given.
constexpr std::int64_t defaultCount = 50;

std::string grouped(std::int64_t number) { return TextUtil::Fixed(static_cast<double>(number), 0); }

// Writes one entry: its number right-aligned in five characters, two blanks, the line.
void printEntry(std::int64_t index) {
    // Entries are shown counting from 1, so index 0 prints as "    1".
    ConsoleOut::WriteLine(TextUtil::PadLeft(grouped(index + 1), 5) + "  " +
                          TypedText::Shown(HistoryManager::Entry(index)));
}

void search(const std::string& typed) {
    bool found = false;
    // Every match is printed, oldest first, not just the first one.
    for (std::int64_t i = 0; i < HistoryManager::Count(); ++i) {
        if (!Strings::ContainsNoCase(HistoryManager::Entry(i), typed)) continue;
        printEntry(i);
        found = true;
    }
    if (!found) ConsoleOut::WriteLine("No commands in the history contain '" + typed + "'.");
}

void listNewest(const ParsedCommand& command) {
    std::int64_t count = defaultCount;
    if (!command.Args.empty()) {
        const std::string& argument = command.Args[0];
        // A non-number becomes 0, so it gets the same refusal as zero or a negative count.
        count = ParsedCommand::IsNumber(argument) ? ParsedCommand::ToInteger(argument) : 0;
        if (count <= 0) {
            ShellFormat::PrintYellow("'" + argument + "' is not a number of commands. See 'man history'." +
                                     ConsoleOut::LineEnd);
            return;
        }
    }
    std::int64_t total = HistoryManager::Count();
    // With 120 entries and a count of 50, first is 70 and entries 71 to 120 print; a count of at
    // least the total prints them all.
    std::int64_t first = count < total ? total - count : 0;
    for (std::int64_t i = first; i < total; ++i) printEntry(i);
    if (first > 0)
        ConsoleOut::WriteLine("Showing the last " + grouped(total - first) + " of " + grouped(total) +
                              ". Use 'history N' to show more.");
}

}  // namespace

void InterpretHistoryCommand(const ParsedCommand& command) {
    if (command.Has("clear")) {
        HistoryManager::Clear();
        ConsoleOut::WriteLine("Command history cleared.");
        return;
    }
    // The empty check comes after clear, so clearing works even on an empty history.
    if (HistoryManager::Count() == 0) ConsoleOut::WriteLine("No commands in the history yet.");
    else if (command.Has("search")) search(command.Value("search", ""));
    else listNewest(command);
    // What was listed, or not found, is only this run's part of the history.
    const std::string failure = HistoryManager::LoadFailure();
    if (!failure.empty()) ShellFormat::Warn(failure);
}

}  // namespace historyCommand
