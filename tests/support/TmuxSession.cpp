/*
 * Runs a program under a tmux server that belongs to one Session, reached through a socket in a
 * fresh temporary folder, and drives it from outside. The constructor writes the config and starts
 * a detached session named "main"; each later call goes through run, which spawns a tmux client on
 * that socket, waits for it to exit and returns its stdout. The waits poll Screen or a pane
 * variable every 20 ms until a deadline. The destructor kills the server and deletes the folder.
 */
#include "support/TmuxSession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/ProgramRun.h"

namespace TmuxSession {
namespace {

namespace fs = std::filesystem;

// No status line, so the pane is the whole window; a pane whose program ended
// stays, so its last screen can still be read.
const char* configuration = "set -g status off\nset -g remain-on-exit on\n";

}  // namespace

Session::Session(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                 int rows, int columns) {
    std::string pattern = (fs::temp_directory_path() / "quillwing-tmux-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so it needs a writable buffer that ends in NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot make a folder for tmux");
    folder = buffer.data();
    socket = folder + "/socket";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before tmux reads it through -f.
    std::ofstream(folder + "/tmux.conf") << configuration;

    // Everything after "--" is the pane's command: env -i empties the environment, then the
    // NAME=value pairs below set exactly the given variables.
    std::vector<std::string> arguments = {"-f", folder + "/tmux.conf", "new-session", "-d", "-s", "main",
                                          "-x", std::to_string(columns), "-y", std::to_string(rows),
                                          "--", "env", "-i"};
    std::map<std::string, std::string> variables = environment;
    // TERM falls back to "screen" only when the caller gave none.
    if (variables.count("TERM") == 0) variables["TERM"] = "screen";
    for (const auto& [name, value] : variables) arguments.push_back(name + "=" + value);
    arguments.insert(arguments.end(), command.begin(), command.end());
    run(arguments);
}

Session::~Session() {
    // Killing the server also ends the pane's program; the error_code keeps a failed removal from
    // throwing out of the destructor.
    run({"kill-server"});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string Session::run(const std::vector<std::string>& arguments) {
    // With -S, every call talks to this session's own server and never to the user's default one.
    std::vector<std::string> all = {"tmux", "-S", socket};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Output goes through a file truncated on each call, so the result holds only this call's
    // stdout.
    std::string outputPath = folder + "/output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The tmux server reads its locale at start: UTF-8, so typed characters beyond ASCII pass whole.
    std::vector<std::string> texts = {"LANG=C.UTF-8", "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    // tmux gets only these two variables; the pane's program gets its own through env -i in the
    // constructor.
    std::vector<char*> envp;
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start tmux");
    int status = 0;
    // Waiting before reading makes the file complete; the exit status is not read, so a failed
    // command returns whatever it printed.
    waitpid(pid, &status, 0);
    return ProgramRun::ReadFile(outputPath);
}

void Session::Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "main"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    run(arguments);
}

// With -l, the text is sent literally, so a word such as "Enter" arrives as letters and not as a
// key.
void Session::Type(const std::string& text) { run({"send-keys", "-t", "main", "-l", text}); }

void Session::Paste(const std::string& text) {
    std::string path = folder + "/paste";
    std::ofstream(path, std::ios::binary) << text;
    // With -d, the buffer is deleted once it has been pasted.
    run({"load-buffer", path});
    run({"paste-buffer", "-d", "-t", "main"});
}

std::string Session::Screen() {
    std::string screen = run({"capture-pane", "-p", "-t", "main"});
    // Rows left empty at the bottom say nothing.
    while (screen.size() >= 2 && screen[screen.size() - 1] == '\n' && screen[screen.size() - 2] == '\n')
        screen.pop_back();
    // The loop drops one newline while the last two are both newlines, so "a\n\n\n" ends as "a\n".
    return screen;
}

// "-S -" starts the capture at the first history line, so rows that scrolled off come first.
std::string Session::Scrollback() { return run({"capture-pane", "-p", "-S", "-", "-t", "main"}); }

std::string Session::ColouredScreen() { return run({"capture-pane", "-p", "-e", "-t", "main"}); }

bool Session::WaitFor(const std::string& text, int timeoutMs) {
    // The lambda holds text by reference and is used only within this call.
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, timeoutMs);
}

bool Session::WaitUntil(const std::function<bool(const std::string&)>& test, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With do-while, the screen is read at least once, so a timeout of 0 still finds a screen that
    // already matches.
    do {
        lastScreen = Screen();
        if (test(lastScreen)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Returns after quietMs without change, or the latest screen at the deadline; the caller cannot
// tell which. With the default 300 ms, that is about 15 equal reads in a row.
std::string Session::Settled(int quietMs, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string screen = Screen();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string now = Screen();
        if (now != screen) {
            screen = now;
            quietSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quietSince >= std::chrono::milliseconds(quietMs)) {
            break;
        }
    }
    return screen;
}

bool Session::WaitForExit(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        // remain-on-exit keeps the dead pane, so #{pane_dead} reads "1"; -p ends the output with a
        // newline.
        if (run({"display-message", "-p", "-t", "main", "#{pane_dead}"}) == "1\n") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// atoi gives 0 when tmux prints nothing or no number.
int Session::PanePid() { return std::atoi(run({"display-message", "-p", "-t", "main", "#{pane_pid}"}).c_str()); }

void Session::Resize(int rows, int columns) {
    run({"resize-window", "-t", "main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void Session::RecordOutput(const std::string& path) {
    std::string quoted = "'";
    // Each quote becomes '\'' (close, escaped quote, reopen), so a'b is passed as 'a'\''b'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // With -o, a pipe is opened only when none is open; >> appends to the file.
    run({"pipe-pane", "-o", "-t", "main", "cat >> " + quoted + "'"});
}

}  // namespace TmuxSession
