#include "common/Errors.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <typeinfo>

namespace {

// At most this many frames are kept: the fault log shows fifteen lines.
constexpr int maximumFrames = 24;

// "binary(mangled+0x1f) [0x...]" becomes "binary: Readable::Name(args)+0x1f";
// an entry without a symbol is kept as the platform wrote it.
std::string readableFrame(const char* symbol) {
    std::string text = symbol;
    std::size_t open = text.find('(');
    std::size_t plus = text.find('+', open == std::string::npos ? 0 : open);
    std::size_t close = text.find(')', plus == std::string::npos ? 0 : plus);
    if (open == std::string::npos || plus == std::string::npos || close == std::string::npos || plus == open + 1)
        return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string binary = text.substr(0, open);
    std::size_t slash = binary.rfind('/');
    if (slash != std::string::npos) binary = binary.substr(slash + 1);
    return binary + ": " + name + text.substr(plus, close - plus);
}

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

std::vector<std::string> RuntimeException::CaptureStack() {
    void* frames[maximumFrames];
    int count = backtrace(frames, maximumFrames);
    std::vector<std::string> entries;
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    if (!symbols) return entries;
    // The first frame is this function; the constructors of the exception
    // classes follow, and the stack of interest starts after them.
    int first = 1;
    while (first < count && readableFrame(symbols.get()[first]).find("Exception::") != std::string::npos) ++first;
    for (int i = first; i < count; ++i) entries.push_back(readableFrame(symbols.get()[i]));
    return entries;
}

std::string ExceptionClassName(std::exception_ptr error) {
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
