/*
 * Prints the contribute command's single line, fitted to the console width, and does nothing else.
 */
#include "net/contributeCommand.h"

#include "console/TextUtil.h"

namespace contributeCommand {

void Contribute() {
    TextUtil::WriteLineFitted("Thanks for the thought! The contribution link has not been set up yet.");
}

}  // namespace contributeCommand
