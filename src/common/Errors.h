#pragma once
// Errors: the program's own exceptions. The fault report prints the class name
// and message of whatever escaped a command, and the call stack where the
// exception was made.

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

class RuntimeException : public std::runtime_error {
public:
    RuntimeException(std::string className, const std::string& message)
        : std::runtime_error(message), className(std::move(className)), stack(CaptureStack()) {}
    // The class name the fault report shows.
    const std::string& ClassName() const { return className; }
    // The call stack at the moment the exception was made, innermost first.
    const std::vector<std::string>& Stack() const { return stack; }

    // The current call stack, one readable entry per frame, innermost first,
    // without the frames of the capture itself.
    static std::vector<std::string> CaptureStack();

private:
    std::string className;
    std::vector<std::string> stack;
};

// The class name a report shows for an exception: our own classes give theirs,
// the standard ones a name of the same kind, anything else UnknownException.
std::string ExceptionClassName(std::exception_ptr error);
