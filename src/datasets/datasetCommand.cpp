/*
 * Routes the dataset command to its sub-command and holds the parts that list, show and the other
 * sub-commands share. InterpretDatasetCommand lower-cases the first argument and looks it up in
 * the subCommands table through handlerOf. The matching handler gets the whole parsed command,
 * where Args[0] is still the sub-command word, so handlers read the dataset name from Args[1].
 * ListDatasets and ShowOne only read from DatasetStore; ShowOne is also what add and edit print
 * after a save. WholeNumber turns typed counts into bounded 64-bit integers for add and edit.
 */
#include "datasets/datasetCommand.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "datasets/datasetCommandParts.h"

namespace datasetCommand {
namespace {

using Handler = void (*)(ParsedCommand&);

// Up to four spellings for one handler; unused slots are nullptr, which handlerOf skips.
struct SubCommand {
    std::array<const char*, 4> words;
    Handler handler;
};

// The groups in the order they are compared; the first that holds the word decides.
const SubCommand subCommands[] = {
    {{"add", "save", "create", "new"}, AddDataset},
    {{"edit", "set", "modify", "update"}, EditDataset},
    {{"show", "display", "view", nullptr}, ShowDataset},
    {{"list", "ls", nullptr, nullptr}, [](ParsedCommand&) { ListDatasets(); }},
    {{"run", "go", "execute", nullptr}, RunDataset},
    {{"delete", "remove", "rm", nullptr}, DeleteDataset},
    {{"rename", "mv", nullptr, nullptr}, RenameDataset},
    {{"copy", "cp", nullptr, nullptr}, CopyDataset},
};

// Linear search in table order that matches only an exact word, which is why the caller
// lower-cases first: "Run" becomes "run" and finds RunDataset, while "runs" finds nothing and
// gives nullptr.
Handler handlerOf(const std::string& word) {
    for (const SubCommand& group : subCommands)
        for (const char* candidate : group.words)
            if (candidate != nullptr && word == candidate) return group.handler;
    return nullptr;
}

// The third cell of a list row: the description, else the first step ("..." when more follow).
std::string summaryOf(const DatasetRecord& record) {
    // A description wins even when there are steps.
    if (!record.Description.empty()) return record.Description;
    if (record.Steps.empty()) return "";
    // With steps {"metar KTRI", "taf KTRI"} and no description the cell reads "metar KTRI ..."; a
    // single step is shown alone.
    return record.Steps.size() >= 2 ? record.Steps[0] + " ..." : record.Steps[0];
}

}  // namespace

bool WholeNumber(const std::string& text, std::int64_t& number) {
    if (!ParsedCommand::IsNumber(text)) return false;
    // trunc cuts toward zero, so "2.9" gives 2 and "-0.5" gives 0; callers check the range
    // themselves.
    const double value = std::trunc(ParsedCommand::ToDouble(text));
    // Far beyond any step count, and within the 64-bit range whatever was typed.
    number = static_cast<std::int64_t>(std::clamp(value, -1e15, 1e15));
    return true;
}

void InterpretDatasetCommand(ParsedCommand& command) {
    if (command.Args.empty()) {
        ShellFormat::Warn("Usage: dataset add|edit|show|list|run|delete|rename|copy. See 'man dataset'.");
        return;
    }
    // The lookup uses the lowered word, but the warning below echoes the word as typed.
    Handler handler = handlerOf(Strings::ToLower(command.Args[0]));
    if (handler == nullptr) {
        ShellFormat::Warn("Unknown dataset command '" + command.Args[0] +
                          "'. Use add, edit, show, list, run, delete, rename or copy.");
        return;
    }
    handler(command);
}

void ListDatasets() {
    const std::vector<DatasetRecord> records = DatasetStore::All();
    // A failed read has already printed its own line, so its empty list must not be reported as
    // "no datasets saved".
    if (DatasetStore::LastReadFailed) return;
    if (records.empty()) {
        ConsoleOut::WriteLine("No datasets saved. Save one with: dataset add NAME \"metar KTRI\" \"taf KTRI\"");
        return;
    }
    std::vector<std::string> rows;
    for (const DatasetRecord& record : records)
        rows.push_back(TextUtil::Row(Strings::ToUpper(record.Name), std::to_string(record.Steps.size()),
                                     summaryOf(record)));
    TextUtil::PrintTable(TextUtil::Row("NAME", "STEPS", "DESCRIPTION / FIRST STEP"), rows, "LRL");
}

void ShowDataset(ParsedCommand& command) {
    // Exactly "show" and one name; extra words are refused rather than ignored.
    if (command.Args.size() != 2) {
        ShellFormat::Warn("Usage: dataset show NAME");
        return;
    }
    std::optional<DatasetRecord> record = DatasetStore::Load(command.Args[1]);
    // PrintNotFound stays silent after a failed read, so a read failure is not reported twice.
    if (!record) DatasetStore::PrintNotFound(command.Args[1]);
    else ShowOne(*record);
}

void ShowOne(const DatasetRecord& record) {
    TextUtil::Heading("DATASET " + Strings::ToUpper(record.Name));
    if (!record.Description.empty()) TextUtil::WriteLineFitted("  " + record.Description);
    // Expand is called with no values only to learn the highest placeholder number; highest
    // accumulates across all steps. With steps "metar $1" and "taf ${2:KTRI}", highest ends at 2
    // and the hint ends in "VALUE1 ...".
    std::int64_t highest = 0;
    for (std::size_t i = 0; i < record.Steps.size(); ++i) {
        TextUtil::WriteLineFitted("  " + std::to_string(i + 1) + ".  " + record.Steps[i]);
        // Expand sets missing only while it is 0, so each step starts from a fresh zero; its
        // filled text is thrown away.
        std::int64_t missing = 0;
        DatasetStore::Expand(record.Steps[i], {}, highest, missing);
    }
    if (highest > 0)
        TextUtil::WriteLineFitted("  Takes up to " + std::to_string(highest) + " value(s): dataset run " +
                                  record.Name + " VALUE1" + (highest >= 2 ? " ..." : ""));
    // The stored times are cut to their first 16 characters; a shorter stored text is printed
    // whole.
    TextUtil::WriteLineFitted("  Saved " + record.Created.substr(0, 16) + ", last changed " +
                              record.Modified.substr(0, 16) + " (local time).");
    if (RunFlags::Explaining)
        TextUtil::WriteLineFitted("  Run it with: dataset run " + record.Name +
                                  "   (add --export to save all the output in one file)");
    ConsoleOut::WriteLine();
}

// Zero counts as plural: 0 gives "steps".
std::string StepWord(std::int64_t count) { return count == 1 ? "step" : "steps"; }

}  // namespace datasetCommand
