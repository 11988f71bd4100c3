#include "support/ScreenOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

ScreenOutput::ScreenOutput() {
    char path[] = "/tmp/quillwing-screen-XXXXXX";
    int file = mkstemp(path);
    if (file < 0) throw std::runtime_error("cannot make a temporary file for the screen");
    unlink(path);
    reader = dup(file);
    redirectTo(file);
}

ScreenOutput::ScreenOutput(int columns) : terminal(true) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    int slave = -1;
    if (openpty(&reader, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("cannot open a terminal");
    // Raw, so that the terminal hands back the bytes exactly as written.
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) | O_NONBLOCK);
    redirectTo(slave);
}

ScreenOutput::~ScreenOutput() {
    restore();
    if (reader >= 0) close(reader);
}

void ScreenOutput::redirectTo(int descriptor) {
    std::fflush(stdout);
    savedStdout = dup(STDOUT_FILENO);
    dup2(descriptor, STDOUT_FILENO);
    close(descriptor);
}

std::string ScreenOutput::drain() {
    std::string text;
    char buffer[4096];
    if (!terminal) {
        lseek(reader, 0, SEEK_SET);
        for (ssize_t count; (count = read(reader, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }
    // The terminal passes written bytes on a moment later: a marker written last
    // tells when everything has arrived.
    static const std::string marker = "\x1f<end of screen>\x1f";
    if (write(STDOUT_FILENO, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) return text;
    while (text.size() < marker.size() || text.compare(text.size() - marker.size(), marker.size(), marker) != 0) {
        pollfd ready{reader, POLLIN, 0};
        // Ten quiet seconds mean the bytes are lost; the test then sees what did arrive.
        if (poll(&ready, 1, 10000) <= 0) return text;
        ssize_t count = read(reader, buffer, sizeof buffer);
        if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
    }
    text.resize(text.size() - marker.size());
    return text;
}

void ScreenOutput::restore() {
    if (savedStdout < 0) return;
    std::fflush(stdout);
    // The terminal's copy must be read before its last slave closes.
    collected = drain();
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    savedStdout = -1;
}

std::string ScreenOutput::Take() {
    restore();
    return collected;
}
