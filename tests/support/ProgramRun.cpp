/*
 * Gives each program run its own temporary home and runs the built program there as a child
 * process, then returns what the child printed. A TempHome makes the folder with the tmp and
 * .local/share folders in it and deletes it all when destroyed. Run builds the child's environment
 * from the runner's own, writes the input to a file in the home's tmp folder, and spawns the
 * program with that file as standard input. Standard output and standard error go to a
 * pseudo-terminal or to a file, and Run waits until the child exits or five minutes pass.
 */
#include "support/ProgramRun.h"

#include "common/Regex.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace ProgramRun {
namespace fs = std::filesystem;

TempHome::TempHome() {
    // mkdtemp replaces the trailing X's in place, so it needs a writable, NUL-terminated copy of
    // the pattern rather than the string's own buffer.
    std::string pattern = (fs::temp_directory_path() / "quillwing-home-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot make a temporary home");
    path = buffer.data();
    // Run writes its .input and .output files here, and TMPDIR points here, so this folder must
    // exist before any run.
    fs::create_directories(fs::path(path) / "tmp");
    fs::create_directories(fs::path(path) / ".local/share");
}

TempHome::~TempHome() {
    std::error_code ignored;
    // The error_code form does not throw, so a folder that cannot be removed does not make the
    // destructor throw.
    fs::remove_all(path, ignored);
}

std::string TempHome::QuillwingFolder() const {
    fs::path folder = fs::path(path) / ".local/share/Quillwing";
    fs::create_directories(folder);
    return folder.string();
}

void TempHome::WriteFile(const std::string& relativePath, const std::string& content) const {
    fs::path file = fs::path(path) / relativePath;
    fs::create_directories(file.parent_path());
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete once this returns.
    std::ofstream(file, std::ios::binary) << content;
}

std::string TempHome::ReadFile(const std::string& relativePath) const {
    return ProgramRun::ReadFile((fs::path(path) / relativePath).string());
}

// A missing file leaves the stream unopened, so nothing is copied and the result is empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string WithoutBusyNotices(const std::string& text) {
    // The pattern is compiled once. It is not anchored to a line start, so it also matches a
    // notice that follows a prompt on the same line. It removes the whole notice, including any
    // colour codes, the cancel hint and the line end.
    static const Regex notice(
        "(\x1b\\[[0-9;]*m)?(Working|Contacting the weather service|Retrieving the GFS forecast|"
        "Looking up the airspace|Looking up time zones|Retrieving winds aloft forecasts|"
        "Downloading the airport frequency list|Downloading the FAA's data files)\\.\\.\\."
        "(  \\(Ctrl\\+C cancels\\))?(\x1b\\[0m)?\r?\n");
    return notice.ReplaceAll(text, "");
}

Result Run(const TempHome& home, const std::string& input, const std::map<std::string, std::string>& environment,
           TerminalSize terminal, const std::string& program) {
    // The map keeps one value per name, so each later assignment replaces the runner's value for
    // that name.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // The runner's own desktop folders must not reach the run: its Documents
    // folder would then be the runner's.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "QUILLWING_SERVICE_ROOT",
                             "QUILLWING_NOW"})
        variables.erase(name);
    variables["HOME"] = home.Path();
    variables["XDG_DATA_HOME"] = home.Path() + "/.local/share";
    variables["TMPDIR"] = home.Path() + "/tmp";
    variables["TZ"] = "UTC";
    variables["LANG"] = "en_US.UTF-8";
    variables["TERM"] = "xterm-256color";
    // The caller's entries are applied last, so they override the defaults above and can put back
    // names erased earlier, such as QUILLWING_NOW.
    for (const auto& [name, value] : environment) variables[name] = value;

    std::vector<std::string> texts;
    for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    // These pointers point into texts, which is not changed after this, so they stay valid until
    // the spawn.
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    std::string inputPath = home.Path() + "/tmp/.input";
    std::string outputPath = home.Path() + "/tmp/.output";
    // Reading the input from a file means the child gets every byte and then end of file, with no
    // writer to keep alive.
    std::ofstream(inputPath, std::ios::binary) << input;

    // On a terminal the output goes to a pseudo-terminal whose far end is read here.
    int controller = -1;
    int device = -1;
    if (terminal.rows > 0) {
        // O_NOCTTY keeps the test process from taking this terminal as its controlling terminal.
        controller = posix_openpt(O_RDWR | O_NOCTTY);
        if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0)
            throw std::runtime_error("cannot open a pseudo-terminal");
        device = open(ptsname(controller), O_RDWR | O_NOCTTY);
        if (device < 0) throw std::runtime_error("cannot open the terminal device");
        termios settings{};
        tcgetattr(device, &settings);
        // The program's bytes must arrive unchanged, line ends included.
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(device, TCSANOW, &settings);
        winsize size{};
        // For example, rows 24 and columns 80 give the program a 24 by 80 window when it asks for
        // the terminal's size.
        size.ws_row = static_cast<unsigned short>(terminal.rows);
        size.ws_col = static_cast<unsigned short>(terminal.columns);
        ioctl(device, TIOCSWINSZ, &size);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    if (device >= 0) {
        // Both of the child's original copies are closed after the dup2, so only its standard
        // output and standard error keep the device open.
        posix_spawn_file_actions_adddup2(&actions, device, 1);
        posix_spawn_file_actions_addclose(&actions, controller);
        posix_spawn_file_actions_addclose(&actions, device);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // File actions run in order, so this comes after standard output is set and sends standard
    // error to the same place.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string binary = program;
    char* argv[] = {binary.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and it does not search PATH,
    // so the program must be a path.
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the device. Once the child's copies close, a read of the
    // controller then ends instead of blocking.
    if (device >= 0) close(device);
    if (spawned != 0) {
        if (controller >= 0) close(controller);
        throw std::runtime_error("cannot start " + binary);
    }

    Result result;
    std::string terminalOutput;
    // Reads what the terminal holds, waiting at most the given time for it.
    auto drain = [&](int timeoutMs) {
        if (controller < 0) return;
        pollfd ready{controller, POLLIN, 0};
        char buffer[4096];
        // The loop ends when nothing arrives within the timeout or when a read fails. Reading
        // during the run also keeps the terminal's buffer from filling and stalling the child's
        // writes.
        while (poll(&ready, 1, timeoutMs) > 0) {
            ssize_t count = read(controller, buffer, sizeof buffer);
            if (count <= 0) return;
            terminalOutput.append(buffer, static_cast<std::size_t>(count));
        }
    };
    int status = 0;
    // A run that hangs is killed after five minutes so the suite always ends.
    // Well past the longest whole run: a PDF of a forecast of megabytes takes
    // a minute and a half alone under the sanitizers, and longer on a busy
    // two-core machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // With WNOHANG, waitpid returns 0 while the child runs, and returns its pid once it has
    // exited.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This blocking wait collects the killed child, whose status then shows a signal, so
            // the exit code becomes -1.
            waitpid(pid, &status, 0);
            break;
        }
        if (controller >= 0) drain(5);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // For example, exit(3) gives 3, and a child ended by a signal gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (controller >= 0) {
        // With the child gone, a zero timeout collects what is still buffered without waiting.
        drain(0);
        close(controller);
        result.output = terminalOutput;
    } else {
        result.output = ReadFile(outputPath);
    }
    return result;
}

}  // namespace ProgramRun
