#pragma once
// ModuleFile: whether a module of the program on disk can be mapped before
// the dynamic linker opens it. A library cut short (an interrupted install or
// copy) is mapped without complaint and ends the process with SIGBUS when a
// missing page is touched; its own ELF headers say how long it must be. A
// pipe in the module's place would hold the opening for ever, waiting for
// someone to write to it.

#include <string>

namespace ModuleFile {

// Why the file cannot be a whole module: "PATH is not a regular file" (a
// pipe, a device, a folder), or "PATH is cut short: N of its M bytes are
// there"; "" when it is as long as its ELF headers say, when it is no 64-bit
// ELF file at all, or cannot be opened (the dynamic linker then says what is
// wrong).
std::string Problem(const std::string& path);

}  // namespace ModuleFile
