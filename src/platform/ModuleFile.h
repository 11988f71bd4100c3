#pragma once
// ModuleFile: whether a module of the program on disk is whole before the
// dynamic linker maps it. A library cut short (an interrupted install or
// copy) is mapped without complaint and ends the process with SIGBUS when a
// missing page is touched; its own ELF headers say how long it must be.

#include <string>

namespace ModuleFile {

// Why the file cannot be a whole module ("PATH is cut short: N of its M
// bytes are there"); "" when it is as long as its ELF headers say, or is no
// 64-bit ELF file at all (the dynamic linker then says what is wrong).
std::string CutShort(const std::string& path);

}  // namespace ModuleFile
