// PasteTimer: a line pasted at the program's prompt in a terminal. Each run
// starts the program on a pseudo-terminal of 30 rows and 80 columns, waits
// for its prompt and for its line editor to take the terminal, pastes the
// line as fast as the program reads it, then presses Ctrl+C (which empties
// the line) and types exit. The baseline run of each pair does the same
// without the paste. Processor time comes from the kernel's accounting of
// the child.
//
// Usage: quillwing_paste_timer PAIRS PROGRAM LENGTH...
//   One line per length: the length, the paste's processor cost beyond the
//   baseline (median of the per-pair differences, ms), and the wall time
//   from the last byte written (Ctrl+C and exit) to the program's end beyond
//   the baseline's (median, ms).

#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double cpuMs = 0;
    // From the last byte written to the program's end.
    double afterMs = 0;
};

double milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// Reads what the program wrote, up to waitMs; false at its end.
bool drain(int controller, std::string& seen, int waitMs) {
    pollfd descriptor{controller, POLLIN, 0};
    if (poll(&descriptor, 1, waitMs) <= 0) return true;
    char buffer[65536];
    ssize_t count = read(controller, buffer, sizeof buffer);
    if (count <= 0) return errno == EINTR || errno == EAGAIN;
    // Only the end matters: the prompt is looked for there.
    seen.append(buffer, static_cast<std::size_t>(count));
    if (seen.size() > 4096) seen.erase(0, seen.size() - 4096);
    return true;
}

// Whether the program's line editor has the terminal: no line mode, no echo.
bool editorReady(int controller) {
    termios settings{};
    return tcgetattr(controller, &settings) == 0 && (settings.c_lflag & (ICANON | ECHO)) == 0;
}

// Writes the bytes while reading what the program writes, so neither side blocks.
bool type(int controller, const std::string& bytes, std::string& seen) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        pollfd descriptors[1] = {{controller, POLLIN | POLLOUT, 0}};
        if (poll(descriptors, 1, 10000) <= 0) return false;
        if (descriptors[0].revents & POLLIN) {
            if (!drain(controller, seen, 0)) return false;
        }
        if (descriptors[0].revents & POLLOUT) {
            ssize_t count = write(controller, bytes.data() + written, std::min<std::size_t>(4096, bytes.size() - written));
            if (count < 0 && errno != EINTR && errno != EAGAIN) return false;
            if (count > 0) written += static_cast<std::size_t>(count);
        }
    }
    return true;
}

bool runOnce(const char* program, const std::string& paste, Run& run) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    int controller = -1;
    pid_t child = forkpty(&controller, nullptr, nullptr, &size);
    if (child < 0) return false;
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    bool ready = false;
    for (auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(30);) {
        if (!drain(controller, seen, 20)) break;
        if (seen.find(") > ") != std::string::npos && editorReady(controller)) {
            ready = true;
            break;
        }
    }
    bool typed = ready && type(controller, paste + "\x03" + "exit\r", seen);
    if (!typed) kill(child, SIGKILL);
    auto lastByte = Clock::now();
    // The terminal reads as ended once the program has closed it by ending.
    while (drain(controller, seen, 1000) && Clock::now() - lastByte < std::chrono::seconds(120)) {
    }
    auto end = Clock::now();
    rusage usage{};
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child) return false;
    close(controller);
    run.afterMs = std::chrono::duration<double, std::milli>(end - lastByte).count();
    run.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return typed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A line of words, as a pasted one would be.
std::string lineOf(std::size_t length) {
    const std::string words = "abb ovc metar ktri katl taf ";
    std::string line;
    while (line.size() < length) line += words;
    line.resize(length);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PAIRS PROGRAM LENGTH...\n", argv[0]);
        return 2;
    }
    int pairs = std::max(1, std::atoi(argv[1]));
    for (int argument = 3; argument < argc; ++argument) {
        std::size_t length = static_cast<std::size_t>(std::atol(argv[argument]));
        std::vector<double> cpuDifferences, afterDifferences;
        for (int i = 0; i < pairs; ++i) {
            Run base, pasted;
            if (!runOnce(argv[2], "", base) || !runOnce(argv[2], lineOf(length), pasted)) {
                std::fprintf(stderr, "a run did not reach its end\n");
                return 1;
            }
            cpuDifferences.push_back(pasted.cpuMs - base.cpuMs);
            afterDifferences.push_back(pasted.afterMs - base.afterMs);
        }
        std::printf("%zu %.1f %.1f\n", length, median(cpuDifferences), median(afterDifferences));
    }
    return 0;
}
