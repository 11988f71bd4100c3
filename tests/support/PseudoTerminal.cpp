/*
 * Puts a pseudo-terminal, or a pipe, behind the test process's own standard input, and also behind
 * standard output when asked. A Console keeps a reader thread that copies everything arriving at
 * the controller side into output, guarded by outputLock. Type writes keys to the controller.
 * Output writes a marker to the device and waits until the marker has come back through. The
 * destructor restores the saved descriptors, closes the device and joins the reader. PipedInput
 * fills a pipe with the text and swaps it in for standard input until it is destroyed.
 */
#include "support/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "console/LineEditor.h"
#include "platform/ConsoleInput.h"

namespace PseudoTerminal {
namespace {

// Written after the program's output so Output() knows it has seen all of it.
const std::string marker = "\x1b]end-of-output\x07";

// The program reads this size back from the device with the matching get request.
void setSize(int descriptor, int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(descriptor, TIOCSWINSZ, &size);
}

}  // namespace

Console::Console(int rows, int columns, bool withOutput) {
    controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    device = open(ptsname(controller), O_RDWR | O_NOCTTY);
    if (device < 0) throw std::runtime_error("cannot open the terminal device");
    termios settings{};
    tcgetattr(device, &settings);
    // The program writes CR LF itself; the terminal must pass its bytes unchanged.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(device, TCSANOW, &settings);
    setSize(device, rows, columns);

    // Flushing first sends text already buffered to the old standard output, not to the terminal.
    std::fflush(stdout);
    savedInput = dup(STDIN_FILENO);
    dup2(device, STDIN_FILENO);
    if (withOutput) {
        savedOutput = dup(STDOUT_FILENO);
        dup2(device, STDOUT_FILENO);
    }
    // These calls run after the descriptors are swapped, and again in the destructor after they
    // are restored.
    LineEditor::ForgetConsoleTest();
    ConsoleInput::ForgetOriginalMode();
    ConsoleInput::DiscardPending();

    // The blocking read returns an error once the destructor has closed the device, which ends the
    // thread.
    reader = std::thread([this] {
        char buffer[4096];
        while (true) {
            ssize_t count = read(controller, buffer, sizeof buffer);
            if (count <= 0) return;
            std::lock_guard<std::mutex> guard(outputLock);
            output.append(buffer, static_cast<std::size_t>(count));
        }
    });
}

// The device must close before the join, or the reader would never leave its read. The controller
// closes only after the join.
Console::~Console() {
    std::fflush(stdout);
    ConsoleInput::DiscardPending();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    if (savedOutput >= 0) {
        dup2(savedOutput, STDOUT_FILENO);
        close(savedOutput);
    }
    close(device);
    reader.join();
    close(controller);
    LineEditor::ForgetConsoleTest();
    ConsoleInput::ForgetOriginalMode();
}

void Console::Type(const std::string& bytes, bool wait) {
    // PendingBytes must grow by the bytes typed, for example from 0 to 2 for "ab". After five
    // seconds it stops waiting without an error.
    int before = PendingBytes();
    if (write(controller, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot type into the terminal");
    if (!wait) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PendingBytes() < before + static_cast<int>(bytes.size()) && std::chrono::steady_clock::now() < deadline)
        poll(nullptr, 0, 1);
}

std::string Console::Output() {
    std::fflush(stdout);
    // The marker goes through the terminal after everything written earlier, so finding it means
    // all earlier output has arrived.
    if (write(device, marker.data(), marker.size()) < 0) return "";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> guard(outputLock);
            std::size_t end = output.find(marker);
            if (end != std::string::npos) {
                output.erase(end, marker.size());
                // The collected text is not cleared, so each later call returns everything written
                // since the Console was made.
                return output;
            }
        }
        poll(nullptr, 0, 1);
    }
    throw std::runtime_error("the terminal's output did not arrive");
}

bool Console::WaitForOutput(const std::string& text, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> guard(outputLock);
            // The whole output is searched, so text written before this call also counts.
            if (output.find(text) != std::string::npos) return true;
        }
        poll(nullptr, 0, 2);
    }
    return false;
}

int Console::TimesWritten(const std::string& text) {
    std::lock_guard<std::mutex> guard(outputLock);
    int times = 0;
    // The search restarts after each match, so matches do not overlap: "aaa" holds "aa" once.
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++times;
    return times;
}

void Console::Resize(int rows, int columns) { setSize(device, rows, columns); }

int Console::PendingBytes() const {
    int count = 0;
    ioctl(device, FIONREAD, &count);
    return count;
}

bool Console::SignalsOn() const {
    termios settings{};
    tcgetattr(device, &settings);
    // With ISIG off, as in raw mode, Ctrl+C is read as a plain byte.
    return (settings.c_lflag & ISIG) != 0;
}

PipedInput::PipedInput(const std::string& text) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
    // Nothing reads yet, so the whole text must fit in the pipe's buffer.
    if (write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot fill the pipe");
    // Closing the write end lets the reader see end of file after the text.
    close(ends[1]);
    readEnd = ends[0];
    savedInput = dup(STDIN_FILENO);
    dup2(readEnd, STDIN_FILENO);
    LineEditor::ForgetConsoleTest();
}

PipedInput::~PipedInput() {
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(readEnd);
    LineEditor::ForgetConsoleTest();
}

int PipedInput::PendingBytes() const {
    int count = 0;
    // FIONREAD on the read end counts the bytes that have not been read yet.
    ioctl(readEnd, FIONREAD, &count);
    return count;
}

}  // namespace PseudoTerminal
