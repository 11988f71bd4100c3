#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include "common/Errors.h"

namespace SharedLibrary {

void FailToLoad(const Library& library, const std::string& what) {
    throw RuntimeException(library.exceptionClass,
                           std::string("The ") + library.description + " could not be loaded (" + what + ").");
}

void* Open(const Library& library) {
    // Its own symbols stay its own: nothing of it may stand in for a function the program has.
    void* handle = dlopen(library.fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) FailToLoad(library, dlerror());
    return handle;
}

void* Find(void* handle, const Library& library, const char* name) {
    void* found = dlsym(handle, name);
    if (found == nullptr) FailToLoad(library, name);
    return found;
}

}  // namespace SharedLibrary
