#include "net/contributeCommand.h"

#include "console/ConsoleOut.h"

namespace contributeCommand {

void Contribute() { ConsoleOut::WriteLine("Thanks for the thought! The contribution link has not been set up yet."); }

}  // namespace contributeCommand
