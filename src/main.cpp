// Quillwing: flight information for pilots at a command prompt.
#include <cstdio>

int main() {
    std::fputs("Quillwing\r\n", stdout);
    return 0;
}
