#pragma once
// FaultReport: what the application object's fault report says about an
// exception (its class, message and call stack) and where the notes go.

#include <exception>
#include <string>
#include <vector>

namespace FaultReport {

// At most this many stack lines go into a note.
inline constexpr std::size_t MaximumStackLines = 15;

// The name of the exception's class: our own classes give theirs, the
// standard ones a name of the same kind, anything else UnknownException.
std::string ClassName(std::exception_ptr error);
// The class name, and ": " and the message when the message is not empty.
std::string Description(std::exception_ptr error);
// The call stack the exception carries, innermost first; none for most standard ones.
std::vector<std::string> StackLines(std::exception_ptr error);

// The fault log, errors.log in the program's folder.
std::string LogPath();
// One note: "date time  version V  description", then up to 15 stack lines
// indented by four blanks; each line ends with the platform's line end (LF).
std::string Note(const std::string& localDateTime, const std::string& version, const std::string& description,
                 const std::vector<std::string>& stack);

}  // namespace FaultReport
