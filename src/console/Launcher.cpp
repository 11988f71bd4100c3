#include "console/Launcher.h"

#include "console/ConsoleOut.h"
#include "platform/Desktop.h"

namespace Launcher {

void OpenWebPage(const std::string& target) {
    ConsoleOut::Flush();
    // Without a launcher the user can still copy the address.
    if (!Desktop::OpenWebPage(target)) ConsoleOut::WriteLine(target);
}

}  // namespace Launcher
