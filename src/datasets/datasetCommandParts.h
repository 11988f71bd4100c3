#pragma once
// What the sources of the dataset command share among themselves.

#include <cstdint>
#include <string>
#include <vector>

#include "datasets/DatasetStore.h"

class ParsedCommand;

namespace datasetCommand {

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

// A count typed as text: true with its whole-number part when it passes the number test.
bool WholeNumber(const std::string& text, std::int64_t& number);

}  // namespace datasetCommand
