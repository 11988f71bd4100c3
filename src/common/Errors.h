#pragma once
// Errors: the base of the program's own exceptions. The fault report prints
// the class name and message of whatever escaped a command.

#include <stdexcept>
#include <string>

class RuntimeException : public std::runtime_error {
public:
    RuntimeException(std::string className, const std::string& message)
        : std::runtime_error(message), className(std::move(className)) {}
    // The class name the fault report shows.
    const std::string& ClassName() const { return className; }

private:
    std::string className;
};
