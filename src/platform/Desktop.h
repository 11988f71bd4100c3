#pragma once
// Desktop: hands an address to the user's desktop (xdg-open), started
// directly with an argument vector, never through a shell.

#include <string>

namespace Desktop {

// Opens the address in the default web browser. False when there is no
// xdg-open to do it (the caller then shows the address); a launcher that
// reports failure only sounds the bell. Throws RuntimeException when the
// launcher cannot be started for another reason.
bool OpenWebPage(const std::string& address);

}  // namespace Desktop
