#include "console/Launcher.h"

#include <exception>

#include "common/Errors.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "platform/Desktop.h"

namespace Launcher {

void OpenWebPage(const std::string& target) {
    // The lines printed before it, the address among them, reach the screen first.
    ConsoleOut::Flush();
    Desktop::OpenWebPage(target);
}

void OpenFile(const std::string& path) {
    try {
        OpenWebPage(path);
    } catch (const std::exception& error) {
        ShellFormat::Warn("The file could not be opened (" + ExceptionClassName(std::current_exception()) +
                          "): " + error.what());
    }
}

}  // namespace Launcher
