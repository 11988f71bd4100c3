#pragma once
// datasetCommand: the dataset command, named lists of command lines that are
// saved, shown, edited, copied, renamed, deleted and run together.

class ParsedCommand;

namespace datasetCommand {

// The entry: hands the line to the sub-command named by its first argument.
void InterpretDatasetCommand(ParsedCommand& command);

}  // namespace datasetCommand
