#include "console/FaultReport.h"

#include <cxxabi.h>

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <typeinfo>

#include "common/Errors.h"
#include "platform/Folders.h"

namespace FaultReport {
namespace {

// The demangled name of a type, without namespaces.
std::string plainTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Standard exceptions get names in the style of our own classes, so the log
// reads the same whoever raised the fault.
std::string standardClassName(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "OutOfMemoryException";
    if (dynamic_cast<const std::out_of_range*>(&error)) return "OutOfBoundsException";
    if (dynamic_cast<const std::invalid_argument*>(&error)) return "InvalidArgumentException";
    if (dynamic_cast<const std::length_error*>(&error)) return "LengthException";
    if (dynamic_cast<const std::filesystem::filesystem_error*>(&error)) return "IOException";
    if (dynamic_cast<const std::system_error*>(&error)) return "SystemException";
    if (dynamic_cast<const std::bad_cast*>(&error)) return "TypeMismatchException";
    if (dynamic_cast<const std::range_error*>(&error) || dynamic_cast<const std::overflow_error*>(&error) ||
        dynamic_cast<const std::underflow_error*>(&error))
        return "ArithmeticException";
    if (dynamic_cast<const std::logic_error*>(&error)) return "LogicException";
    if (dynamic_cast<const std::runtime_error*>(&error)) return "RuntimeException";
    std::string name = plainTypeName(typeid(error));
    return name.empty() ? "UnknownException" : name;
}

}  // namespace

std::string ClassName(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException& own) {
        return own.ClassName();
    } catch (const std::exception& standard) {
        return standardClassName(standard);
    } catch (...) {
        return "UnknownException";
    }
}

std::string Description(std::exception_ptr error) {
    std::string message;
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
        return own.Stack();
    } catch (...) {
        return {};
    }
}

std::string LogPath() { return Folders::Join(Folders::QuillwingFolder(), "errors.log"); }

std::string Note(const std::string& localDateTime, const std::string& version, const std::string& description,
                 const std::vector<std::string>& stack) {
    std::string note = localDateTime + "  version " + version + "  " + description + "\n";
    for (std::size_t i = 0; i < stack.size() && i < MaximumStackLines; ++i) note += "    " + stack[i] + "\n";
    return note;
}

}  // namespace FaultReport
