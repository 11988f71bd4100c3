// ProcessTimer: runs programs many times with a given standard input and
// reports what each whole process cost: wall time from spawn to reaping,
// processor time (user + system) and peak resident memory, all taken from the
// kernel's own accounting of the child rather than from a shell's timers,
// whose own forks would count as much as a short program's start-up.
//
// Usage:
//   quillwing_process_timer RUNS INPUT_FILE PROGRAM [ARGUMENTS...]
//     One line: wall median, wall worst, processor median (milliseconds, one
//     decimal) and the largest peak resident size (KiB).
//   quillwing_process_timer --paired PAIRS BASE_INPUT BASE_PROGRAM [ARGUMENTS...] -- INPUT PROGRAM [ARGUMENTS...]
//     Runs the baseline and the measured program alternately, so both meet
//     the same load, and compares each run with its partner. One line:
//     wall ratio median, 25th and 75th percentile; processor ratio median,
//     25th and 75th percentile; processor and wall difference medians (ms);
//     the measured program's wall and processor medians (ms); its largest
//     peak resident size and the baseline's (KiB); the 75th percentile of
//     the wall differences (ms). A ratio or difference from separate blocks
//     of runs would let a load that came and went decide the verdict.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    long peakKib = 0;
};

// A program to run: its standard input and its argument vector.
struct Subject {
    const char* input = nullptr;
    std::vector<char*> argv;  // ends with nullptr
};

double milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// One run with output thrown away; false when the program cannot be started
// or does not end with status 0.
bool runOnce(const Subject& subject, Run& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, subject.input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, subject.argv[0], &actions, nullptr, subject.argv.data(), environ);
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

bool runOrComplain(const Subject& subject, Run& run) {
    if (runOnce(subject, run)) return true;
    std::fprintf(stderr, "%s did not run to a clean end\n", subject.argv[0]);
    return false;
}

// The value at that fraction of the sorted values (0.5: the median).
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5)];
}

Subject subjectOf(char** first, char** last) {
    Subject subject;
    subject.input = *first++;
    subject.argv.assign(first, last);
    subject.argv.push_back(nullptr);
    return subject;
}

int timeOne(int runs, const Subject& subject) {
    std::vector<double> walls, cpus;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOrComplain(subject, run)) return 1;
        walls.push_back(run.wallMs);
        cpus.push_back(run.cpuMs);
        peak = std::max(peak, run.peakKib);
    }
    std::printf("%.1f %.1f %.1f %ld\n", percentile(walls, 0.5), *std::max_element(walls.begin(), walls.end()),
                percentile(cpus, 0.5), peak);
    return 0;
}

int timePairs(int pairs, const Subject& baseline, const Subject& measured) {
    std::vector<double> wallRatios, cpuRatios, wallDifferences, cpuDifferences, walls, cpus;
    long peak = 0, basePeak = 0;
    for (int i = 0; i < pairs; ++i) {
        Run base, run;
        // Alternating which goes first keeps a steady drift from favouring one side.
        bool baseFirst = i % 2 == 0;
        if (!runOrComplain(baseFirst ? baseline : measured, baseFirst ? base : run)) return 1;
        if (!runOrComplain(baseFirst ? measured : baseline, baseFirst ? run : base)) return 1;
        wallRatios.push_back(run.wallMs / std::max(base.wallMs, 0.001));
        cpuRatios.push_back(run.cpuMs / std::max(base.cpuMs, 0.001));
        wallDifferences.push_back(run.wallMs - base.wallMs);
        cpuDifferences.push_back(run.cpuMs - base.cpuMs);
        walls.push_back(run.wallMs);
        cpus.push_back(run.cpuMs);
        peak = std::max(peak, run.peakKib);
        basePeak = std::max(basePeak, base.peakKib);
    }
    std::printf("%.2f %.2f %.2f %.2f %.2f %.2f %.1f %.1f %.1f %.1f %ld %ld %.1f\n", percentile(wallRatios, 0.5),
                percentile(wallRatios, 0.25), percentile(wallRatios, 0.75), percentile(cpuRatios, 0.5),
                percentile(cpuRatios, 0.25), percentile(cpuRatios, 0.75), percentile(cpuDifferences, 0.5),
                percentile(wallDifferences, 0.5), percentile(walls, 0.5), percentile(cpus, 0.5), peak, basePeak,
                percentile(wallDifferences, 0.75));
    return 0;
}

int usage(const char* name) {
    std::fprintf(stderr,
                 "usage: %s RUNS INPUT_FILE PROGRAM [ARGUMENTS...]\n"
                 "       %s --paired PAIRS BASE_INPUT BASE_PROGRAM [ARGUMENTS...] -- INPUT PROGRAM [ARGUMENTS...]\n",
                 name, name);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--paired") == 0) {
        char** end = argv + argc;
        char** separator = std::find_if(argv + 3, end, [](const char* word) { return std::strcmp(word, "--") == 0; });
        if (argc < 8 || separator - argv < 5 || end - separator < 3) return usage(argv[0]);
        return timePairs(std::max(1, std::atoi(argv[2])), subjectOf(argv + 3, separator),
                         subjectOf(separator + 1, end));
    }
    if (argc < 4) return usage(argv[0]);
    return timeOne(std::max(1, std::atoi(argv[1])), subjectOf(argv + 2, argv + argc));
}
