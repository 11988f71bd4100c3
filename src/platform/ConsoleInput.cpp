#include "platform/ConsoleInput.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>

namespace ConsoleInput {
namespace {

// How long the rest of an escape sequence or of a character may take to
// arrive before a lone Esc is taken as the Esc key.
constexpr int sequenceWaitMs = 50;
// The most bytes one read of the terminal takes.
constexpr std::size_t readChunk = 256;

const tcflag_t rawLocalFlags = ISIG | ICANON | ECHO | IEXTEN;
const tcflag_t rawInputFlags = ICRNL;

std::deque<unsigned char> typeAhead;

// The settings found before the program first changed them; written back at
// exit and when the program dies of a signal, so the user's shell never
// inherits a terminal without echo.
termios originalSettings{};
volatile sig_atomic_t originalSaved = 0;

const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(fatalSignals)];

void restoreOriginal() {
    if (originalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &originalSettings);
}

// Puts the terminal back, then lets the signal do what it did before (a
// crash report of the sanitizers, or the default end of the process).
void restoreAndDie(int signalNumber) {
    restoreOriginal();
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i)
        if (fatalSignals[i] == signalNumber) sigaction(signalNumber, &previousActions[i], nullptr);
    raise(signalNumber);
}

void saveOriginalOnce() {
    static bool handlersInstalled = false;
    if (originalSaved) return;
    if (tcgetattr(STDIN_FILENO, &originalSettings) != 0) return;
    originalSaved = 1;
    if (handlersInstalled) return;
    handlersInstalled = true;
    std::atexit(restoreOriginal);
    std::at_quick_exit(restoreOriginal);
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = restoreAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    }
}

// Waits up to waitMs (forever when negative) for input and moves what is
// there into the type-ahead buffer, at most limit bytes; false when nothing came.
bool fill(int waitMs, std::size_t limit) {
    pollfd descriptor{STDIN_FILENO, POLLIN, 0};
    int ready;
    do ready = poll(&descriptor, 1, waitMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0 || (descriptor.revents & (POLLIN | POLLHUP)) == 0) return false;
    unsigned char bytes[readChunk];
    std::size_t wanted = limit < readChunk ? limit : readChunk;
    if (wanted == 0) return false;
    ssize_t count;
    do count = read(STDIN_FILENO, bytes, wanted);
    while (count < 0 && errno == EINTR);
    if (count <= 0) return false;
    typeAhead.insert(typeAhead.end(), bytes, bytes + count);
    return true;
}

// The next byte, waiting up to waitMs (forever when negative); -1 when none came.
int nextByte(int waitMs) {
    if (typeAhead.empty() && !fill(waitMs, readChunk)) return -1;
    int byte = typeAhead.front();
    typeAhead.pop_front();
    return byte;
}

Key extendedKey(int scanCode) { return Key{true, scanCode, false}; }

int scanOfFinal(char final) {
    switch (final) {
        case 'A': return Up;
        case 'B': return Down;
        case 'C': return Right;
        case 'D': return Left;
        case 'H': return Home;
        case 'F': return End;
        case 'P': return F1;
        case 'Q': return F2;
        case 'R': return F3;
        case 'S': return F4;
        default: return OtherExtended;
    }
}

int scanOfTilde(int number) {
    switch (number) {
        case 1: case 7: return Home;
        case 4: case 8: return End;
        case 2: return Insert;
        case 3: return Delete;
        case 5: return PageUp;
        case 6: return PageDown;
        case 11: case 12: case 13: case 14: case 15: return F1 + (number - 11);
        case 17: case 18: case 19: case 20: case 21: return F6 + (number - 17);
        case 23: return F11;
        case 24: return F12;
        default: return OtherExtended;
    }
}

// ESC "[" parameters final: the cursor and editing keys; modifiers are ignored.
Key controlSequence() {
    std::string parameters;
    while (true) {
        int byte = nextByte(sequenceWaitMs);
        if (byte < 0) return extendedKey(OtherExtended);
        if (byte >= 0x40 && byte <= 0x7e) {
            if (byte != '~') return extendedKey(scanOfFinal(static_cast<char>(byte)));
            return extendedKey(scanOfTilde(std::atoi(parameters.c_str())));
        }
        parameters += static_cast<char>(byte);
    }
}

Key escapeKey() {
    int byte = nextByte(sequenceWaitMs);
    if (byte < 0) return Key{false, 27, false};
    if (byte == '[') return controlSequence();
    if (byte == 'O') {
        int final = nextByte(sequenceWaitMs);
        return extendedKey(final < 0 ? OtherExtended : scanOfFinal(static_cast<char>(final)));
    }
    // Esc followed by an ordinary key: the Esc key, then that key.
    typeAhead.push_front(static_cast<unsigned char>(byte));
    return Key{false, 27, false};
}

// The rest of a UTF-8 character whose first byte is lead; code 0 (ignored) when malformed.
Key utf8Character(int lead) {
    int following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
    int code = lead & (0x3f >> following);
    if (lead < 0xc2 || lead > 0xf4) return Key{false, 0, false};
    for (int i = 0; i < following; ++i) {
        int byte = nextByte(sequenceWaitMs);
        if (byte < 0) return Key{false, 0, false};
        if ((byte & 0xc0) != 0x80) {
            typeAhead.push_front(static_cast<unsigned char>(byte));
            return Key{false, 0, false};
        }
        code = (code << 6) | (byte & 0x3f);
    }
    bool overlong = (following == 2 && code < 0x800) || (following == 3 && code < 0x10000);
    if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return Key{false, 0, false};
    return Key{false, code, false};
}

// Keys are read one by one without echo whatever mode the terminal is in;
// a terminal found in its own line mode gets that mode back after the read.
class RawForOneKey {
public:
    RawForOneKey() {
        Mode mode;
        if (!ReadMode(mode) || !ProcessedInput(mode)) return;
        saved = mode;
        changed = WriteMode(WithoutProcessedInput(mode));
    }
    ~RawForOneKey() {
        if (changed) WriteMode(saved);
    }
    RawForOneKey(const RawForOneKey&) = delete;
    RawForOneKey& operator=(const RawForOneKey&) = delete;

private:
    Mode saved;
    bool changed = false;
};

}  // namespace

bool IsTerminal() {
    termios settings{};
    return tcgetattr(STDIN_FILENO, &settings) == 0;
}

bool ReadMode(Mode& mode) {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return false;
    mode.inputFlags = static_cast<unsigned>(settings.c_iflag);
    mode.localFlags = static_cast<unsigned>(settings.c_lflag);
    mode.minimumBytes = settings.c_cc[VMIN];
    mode.waitTenths = settings.c_cc[VTIME];
    return true;
}

bool WriteMode(const Mode& mode) {
    saveOriginalOnce();
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return false;
    settings.c_iflag = static_cast<tcflag_t>(mode.inputFlags);
    settings.c_lflag = static_cast<tcflag_t>(mode.localFlags);
    settings.c_cc[VMIN] = mode.minimumBytes;
    settings.c_cc[VTIME] = mode.waitTenths;
    return tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

bool ProcessedInput(const Mode& mode) { return (mode.localFlags & (ISIG | ICANON | ECHO)) != 0; }

Mode WithoutProcessedInput(const Mode& mode) {
    Mode raw = mode;
    raw.localFlags &= ~static_cast<unsigned>(rawLocalFlags);
    raw.inputFlags &= ~static_cast<unsigned>(rawInputFlags);
    raw.minimumBytes = 1;
    raw.waitTenths = 0;
    return raw;
}

Mode WithProcessedInput(const Mode& mode) {
    Mode cooked = mode;
    if (!originalSaved) {
        cooked.localFlags |= rawLocalFlags;
        cooked.inputFlags |= rawInputFlags;
        return cooked;
    }
    cooked.localFlags = (mode.localFlags & ~rawLocalFlags) | (originalSettings.c_lflag & rawLocalFlags);
    cooked.inputFlags = (mode.inputFlags & ~rawInputFlags) | (originalSettings.c_iflag & rawInputFlags);
    cooked.minimumBytes = originalSettings.c_cc[VMIN];
    cooked.waitTenths = originalSettings.c_cc[VTIME];
    return cooked;
}

#ifdef QUILLWING_TEST_HOOKS
void ForgetOriginalMode() { originalSaved = 0; }
#endif

void IgnoreInterrupt() { signal(SIGINT, SIG_IGN); }

void GatherPending() {
    if (typeAhead.size() < TypeAheadLimit) fill(0, TypeAheadLimit - typeAhead.size());
}

bool PendingHasInterrupt() {
    for (unsigned char byte : typeAhead)
        if (byte == CtrlC) return true;
    return false;
}

void DiscardPending() {
    typeAhead.clear();
    tcflush(STDIN_FILENO, TCIFLUSH);
}

bool ReadPlainLine(std::string& line) {
    line.clear();
    bool readAny = false;
    // One byte at a time, so nothing beyond the line is taken from the input.
    while (true) {
        char byte;
        ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        readAny = true;
        if (byte == '\n') break;
        line += byte;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return readAny;
}

Key ReadKey() {
    RawForOneKey raw;
    int byte = nextByte(-1);
    if (byte < 0) return Key{false, 0, true};
    if (byte == Esc) return escapeKey();
    // Terminals send DEL (127) for Backspace, some send Ctrl+H (8): both are Backspace.
    if (byte == 127 || byte == 8) return Key{false, 8, false};
    if (byte < 0x80) return Key{false, byte, false};
    return utf8Character(byte);
}

}  // namespace ConsoleInput
