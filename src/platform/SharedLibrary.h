#pragma once
// SharedLibrary: a library of the system opened when it is first needed and
// its functions found by name, for the libraries the program does not link
// so that starting it does not map them.

#include <string>

namespace SharedLibrary {

// A library by its stable interface name (the one the linker would record),
// with what a failure to load it says: the fault report's class name and the
// library's name in the message ("The network library could not be loaded").
struct Library {
    const char* fileName;
    const char* exceptionClass;
    const char* description;
};

// Opens the library; throws RuntimeException when it cannot be opened.
void* Open(const Library& library);

// The address of the library's function of that name; throws RuntimeException when it has none.
void* Find(void* handle, const Library& library, const char* name);

// Sets target to the library's function of that name, through Find.
template <typename Function>
void Bind(void* handle, const Library& library, Function& target, const char* name) {
    target = reinterpret_cast<Function>(Find(handle, library, name));
}

// Throws the library's RuntimeException: "The DESCRIPTION could not be loaded (WHAT)."
[[noreturn]] void FailToLoad(const Library& library, const std::string& what);

}  // namespace SharedLibrary
