// The floor under any C++ program's start: an empty main linked with the C++
// standard library alone, the baseline the start-up benchmark compares with.

int main() { return 0; }
