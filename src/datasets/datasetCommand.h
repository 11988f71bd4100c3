#pragma once
// datasetCommand: the dataset command, named lists of command lines that are
// saved, shown, edited, copied, renamed, deleted and run together.

#include <cstdint>
#include <string>
#include <vector>

#include "command/ParsedCommand.h"
#include "console/RunFlags.h"
#include "datasets/DatasetStore.h"

namespace datasetCommand {

// True while a dataset runs: nothing is opened in the browser or downloaded then.
using RunFlags::RunningDataset;

// The entry: hands the line to the sub-command named by its first argument.
void InterpretDatasetCommand(ParsedCommand& command);

// dataset list: the table of every saved dataset.
void ListDatasets();
// dataset show NAME.
void ShowDataset(ParsedCommand& command);
// The display of one dataset that show, add and edit print.
void ShowOne(const DatasetRecord& record);
// "step" for 1, "steps" for any other count.
std::string StepWord(std::int64_t count);

// dataset add NAME "command" ... | --last N | (steps typed at a prompt).
void AddDataset(ParsedCommand& command);
// The last N usable lines of the command history, oldest first; false after a refusal.
bool StepsFromHistory(ParsedCommand& command, std::vector<std::string>& steps);
// Steps typed one per line at a numbered prompt; an empty line (or the end of
// the input) ends the list and gives true.
bool PromptForSteps(std::vector<std::string>& steps);

// dataset edit NAME with one of --append, --insert N, --remove, --replace N, and/or --description.
void EditDataset(ParsedCommand& command);

// dataset run NAME [VALUE ...]: every step through the dispatcher, then a summary.
void RunDataset(ParsedCommand& command);

// dataset copy NAME NEWNAME.
void CopyDataset(ParsedCommand& command);
// dataset rename NAME NEWNAME.
void RenameDataset(ParsedCommand& command);
// dataset delete NAME, after a question unless --yes is given.
void DeleteDataset(ParsedCommand& command);

}  // namespace datasetCommand
