#pragma once
// Desktop: hands an address to the user's desktop (xdg-open), started
// directly with an argument vector, never through a shell.

#include <string>

namespace Desktop {

// Opens the address in the default web browser. Throws RuntimeException,
// with a message that says why, when there is no xdg-open, when it cannot be
// started, or when it reports failure before it hands over.
void OpenWebPage(const std::string& address);

}  // namespace Desktop
