// A process that only loads and initialises libcurl, as the program does for
// its first transfer: the floor under any whole command that goes on line.

#include "platform/CurlLibrary.h"

int main() {
    CurlLibrary::Get();
    return 0;
}
