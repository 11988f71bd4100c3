#include "platform/Desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/Errors.h"

extern char** environ;

namespace Desktop {
namespace {

// Launchers still running when we stopped waiting; reaped on a later call.
std::vector<pid_t> unfinished;

void reapUnfinished() {
    std::vector<pid_t> still;
    for (pid_t pid : unfinished) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) still.push_back(pid);
    }
    unfinished = still;
}

// Why a launcher that ended failed, as the end of a sentence.
std::string failureOf(int status) {
    if (WIFSIGNALED(status)) return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status)) + ".";
    return "xdg-open ended with exit status " + std::to_string(WEXITSTATUS(status)) + ".";
}

}  // namespace

void OpenWebPage(const std::string& address) {
    reapUnfinished();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The launcher's own chatter would scribble over the console.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed == ENOENT) throw RuntimeException("OSError", "xdg-open was not found.");
    if (failed != 0)
        throw RuntimeException("OSError", "xdg-open could not be started: " + std::string(std::strerror(failed)) + ".");

    // A launcher normally hands over to the browser and ends at once; one that
    // keeps running is not waited for.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw RuntimeException("OSError", failureOf(status));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unfinished.push_back(pid);
}

}  // namespace Desktop
