// ProcessTimer: runs one program many times with the same standard input and
// reports what each whole process cost: wall time from spawn to reaping,
// processor time (user + system) and peak resident memory, all taken from the
// kernel's own accounting of the child rather than from a shell's timers,
// whose own forks would count as much as a short program's start-up.
//
// Usage: quillwing_process_timer RUNS INPUT_FILE PROGRAM [ARGUMENTS...]
// Prints one line: wall median, wall worst, processor median (milliseconds,
// one decimal) and the largest peak resident size (KiB).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    long peakKib = 0;
};

double milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// One run with standard input from the file and output thrown away; false
// when the program cannot be started or does not end with status 0.
bool runOnce(const char* input, char** argv, Run& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    auto end = std::chrono::steady_clock::now();
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    run.peakKib = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS INPUT_FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> walls, cpus;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(argv[2], argv + 3, run)) {
            std::fprintf(stderr, "%s did not run to a clean end\n", argv[3]);
            return 1;
        }
        walls.push_back(run.wallMs);
        cpus.push_back(run.cpuMs);
        peak = std::max(peak, run.peakKib);
    }
    std::printf("%.1f %.1f %.1f %ld\n", median(walls), *std::max_element(walls.begin(), walls.end()), median(cpus),
                peak);
    return 0;
}
