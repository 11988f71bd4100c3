/*
 * Runs work in a forked child whose peak resident size is reset first. The child sends back two
 * longs, its growth and the work's result, through a pipe. The parent reads them and reaps the
 * child.
 */
#include "support/PeakMemory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace PeakMemory {
namespace {

// A field of /proc/self/status in kilobytes (VmRSS:, VmHWM:); -1 when missing.
long statusField(const char* name) {
    // Returns the number after the field name; atol skips the spaces before it.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name)) return std::atol(line.c_str() + std::strlen(name));
    return -1L;
}

[[noreturn]] void measureAndExit(int channel, const std::function<long()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long before = statusField("VmRSS:");
    // If the peak still sits more than 1 MB above the resident size, the reset did not take, and
    // -2 is reported. For example, a peak of 50000 KB with 40000 KB resident gives -2.
    const bool reset = statusField("VmHWM:") <= before + 1024;
    const long result = work();
    const long report[2] = {reset ? statusField("VmHWM:") - before : -2L, result};
    const ssize_t written = write(channel, report, sizeof report);
    // _exit skips the destructors and exit handlers copied from the test program.
    _exit(written == sizeof report ? 0 : 1);
}

}  // namespace

Outcome OfChild(const std::function<long()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        measureAndExit(channel[1], work);
    }
    close(channel[1]);
    long report[2] = {-1, 0};
    const ssize_t got = read(channel[0], report, sizeof report);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A short read, for example from a child that died, gives the default Outcome with -1.
    if (got != sizeof report) return {};
    return {report[0], report[1]};
}

}  // namespace PeakMemory
