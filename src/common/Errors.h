#pragma once
// Errors: the program's own exceptions. The fault report prints the class name
// and message of whatever escaped a command, and the call stack where the
// exception was made.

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

// The name the program gives an error's kind: our own class name, or a name in
// the same style for a standard exception ("IOException", "OutOfMemoryException").
std::string ExceptionKind(const std::exception& error);
