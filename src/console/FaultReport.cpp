/*
 * Turns a caught exception into the text of a fault note: its class name, a description, the stack
 * lines it carries, and the log path. Description and StackLines both rethrow the stored exception
 * to reach the object behind it.
 */
#include "console/FaultReport.h"

#include "common/Errors.h"
#include "platform/Folders.h"

namespace FaultReport {

std::string ClassName(std::exception_ptr error) { return ExceptionClassName(error); }

std::string Description(std::exception_ptr error) {
    std::string message;
    // A non-standard exception leaves the message empty, so the description is the class name
    // alone.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        message = known.what();
    } catch (...) {
    }
    std::string name = ClassName(error);
    return message.empty() ? name : name + ": " + message;
}

std::vector<std::string> StackLines(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException& own) {
        // Only RuntimeException carries a stack; any other type gives none.
        return own.Stack();
    } catch (...) {
        return {};
    }
}

std::string LogPath() { return Folders::Join(Folders::QuillwingFolder(), "errors.log"); }

std::string Note(const std::string& localDateTime, const std::string& version, const std::string& description,
                 const std::vector<std::string>& stack) {
    std::string note = localDateTime + "  version " + version + "  " + description + "\n";
    // A stack of 20 lines gives 15 indented lines.
    for (std::size_t i = 0; i < stack.size() && i < MaximumStackLines; ++i) note += "    " + stack[i] + "\n";
    return note;
}

}  // namespace FaultReport
