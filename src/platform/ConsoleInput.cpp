#include "platform/ConsoleInput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>

#include "common/EndingCleanup.h"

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
// exit and when the program ends by a signal or stops, so the user's shell
// never inherits a terminal without echo.
termios originalSettings{};
volatile sig_atomic_t originalSaved = 0;
// The settings the program last wrote, put back when it continues after a stop.
termios programSettings{};
bool programSettingsSaved = false;

// Every signal whose default action ends the process and that a handler can
// catch, but SIGINT and SIGXFSZ, which the program ignores; real-time signals are added.
const int endingSignals[] = {SIGHUP,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                             SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT,
                             SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
struct sigaction previousActions[NSIG];

// Set by their handlers; the key reader acts on them. A byte in the wake pipe
// ends its wait, however close to the wait the signal came.
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int wakeRead = -1;
int wakeWrite = -1;

void restoreOriginal() {
    if (originalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &originalSettings);
}

// Removes the program's temporary files and puts the terminal back, then
// lets the signal do what it did before (a crash report of the sanitizers,
// or the default end of the process).
void restoreAndDie(int signalNumber) {
    EndingCleanup::RemoveAll();
    restoreOriginal();
    sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    raise(signalNumber);
}

// A stop asked from outside: the shell gets the terminal as it gave it, and
// the program stops as it would have.
void restoreAndStop(int signalNumber) {
    int savedErrno = errno;
    restoreOriginal();
    struct sigaction ours {};
    sigaction(signalNumber, &previousActions[signalNumber], &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(signalNumber);
    // Continued: the mode comes back at the next look for keys.
    sigaction(signalNumber, &ours, nullptr);
    errno = savedErrno;
}

void noteSignal(int signalNumber) {
    int savedErrno = errno;
    if (signalNumber == SIGWINCH) resized = 1;
    if (signalNumber == SIGCONT) continued = 1;
    char byte = 0;
    if (wakeWrite >= 0 && write(wakeWrite, &byte, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
    errno = savedErrno;
}

// Installs the handler unless the signal is ignored (as under nohup, or by a
// program that handles closed connections itself).
void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, &previousActions[signalNumber]);
}

void installHandlers() {
    std::atexit(restoreOriginal);
    std::at_quick_exit(restoreOriginal);
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    HandleEndingSignals();
    handle(SIGTSTP, restoreAndStop);
    handle(SIGWINCH, noteSignal);
    handle(SIGCONT, noteSignal);
}

void saveOriginalOnce() {
    static bool handlersInstalled = false;
    if (originalSaved) return;
    if (tcgetattr(STDIN_FILENO, &originalSettings) != 0) return;
    originalSaved = 1;
    if (handlersInstalled) return;
    handlersInstalled = true;
    installHandlers();
}

// After a stop the shell may have left its own settings: the program's come back.
void settingsAfterStop() {
    if (!continued) return;
    continued = 0;
    if (programSettingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &programSettings);
}

// Acts on the signals that came since the last look; true when the screen
// must be drawn again (a new window size, or back from a stop).
bool takeSignals() {
    char drained[64];
    while (wakeRead >= 0 && read(wakeRead, drained, sizeof drained) > 0) {
    }
    bool redraw = resized || continued;
    resized = 0;
    settingsAfterStop();
    return redraw;
}

// What a wait on standard input brought.
enum class Arrival { Nothing, Input, Signal };

// Waits up to waitMs (forever when negative) for input and moves what is
// there into the type-ahead buffer, at most limit bytes. With watchSignals a
// noted signal ends the wait too.
Arrival fill(int waitMs, std::size_t limit, bool watchSignals = false) {
    pollfd descriptors[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    nfds_t watched = watchSignals && wakeRead >= 0 ? 2 : 1;
    int ready;
    do ready = poll(descriptors, watched, waitMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return Arrival::Nothing;
    if ((descriptors[0].revents & (POLLIN | POLLHUP)) == 0)
        return watched == 2 && (descriptors[1].revents & POLLIN) != 0 ? Arrival::Signal : Arrival::Nothing;
    unsigned char bytes[readChunk];
    std::size_t wanted = limit < readChunk ? limit : readChunk;
    if (wanted == 0) return Arrival::Nothing;
    ssize_t count;
    do count = read(STDIN_FILENO, bytes, wanted);
    while (count < 0 && errno == EINTR);
    if (count <= 0) return Arrival::Nothing;
    typeAhead.insert(typeAhead.end(), bytes, bytes + count);
    return Arrival::Input;
}

// The next byte, waiting up to waitMs (forever when negative); -1 when none came.
int nextByte(int waitMs) {
    if (typeAhead.empty() && fill(waitMs, readChunk) != Arrival::Input) return -1;
    int byte = typeAhead.front();
    typeAhead.pop_front();
    return byte;
}

constexpr int redrawWanted = -2;

// The first byte of a key, waiting as long as it takes: -1 at the end of
// input, redrawWanted when a signal asks for the screen to be drawn again.
int firstByte() {
    while (typeAhead.empty()) {
        if (takeSignals()) return redrawWanted;
        Arrival arrival = fill(-1, readChunk, true);
        if (arrival == Arrival::Nothing) return -1;
    }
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

// The code of a terminal's answer to a cursor position query, which is no key.
constexpr int cursorReport = -1;

// Whether the parameters of a sequence ended by R are those of a cursor
// position answer: a row and a column.
bool cursorReportParameters(std::string_view parameters) {
    std::size_t semicolon = parameters.find(';');
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return semicolon != std::string_view::npos && digits(parameters.substr(0, semicolon)) &&
           digits(parameters.substr(semicolon + 1));
}

// The length of the cursor position answer (ESC [ row ; column R) that
// starts at the byte; 0 when none does.
std::size_t cursorReportAt(const std::string& text, std::size_t at) {
    if (text.compare(at, 2, "\x1b[") != 0) return 0;
    std::size_t final = text.find_first_not_of("0123456789;", at + 2);
    if (final == std::string::npos || text[final] != 'R') return 0;
    return cursorReportParameters(std::string_view(text).substr(at + 2, final - at - 2)) ? final + 1 - at : 0;
}

// ESC "[" parameters final: the cursor and editing keys; modifiers are ignored.
Key controlSequence() {
    std::string parameters;
    while (true) {
        int byte = nextByte(sequenceWaitMs);
        if (byte < 0) return extendedKey(OtherExtended);
        if (byte >= 0x40 && byte <= 0x7e) {
            // An answer that came after its wait was over. F3 with a modifier
            // sends what an answer from the top row does, and goes with it.
            if (byte == 'R' && cursorReportParameters(parameters)) return extendedKey(cursorReport);
            if (byte != '~') return extendedKey(scanOfFinal(static_cast<char>(byte)));
            return extendedKey(scanOfTilde(std::atoi(parameters.c_str())));
        }
        parameters += static_cast<char>(byte);
    }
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

Key escapeKey() {
    int byte = nextByte(sequenceWaitMs);
    if (byte < 0) return Key{false, 27, false};
    if (byte == '[') return controlSequence();
    if (byte == 'O') {
        int final = nextByte(sequenceWaitMs);
        return extendedKey(final < 0 ? OtherExtended : scanOfFinal(static_cast<char>(final)));
    }
    // Esc followed by a control key (Enter, another Esc): the Esc key, then that key.
    if (byte < 0x20 || byte == 0x7f) {
        typeAhead.push_front(static_cast<unsigned char>(byte));
        return Key{false, 27, false};
    }
    // Alt with a character arrives as Esc and the character: a key of its own.
    if (byte >= 0x80) utf8Character(byte);
    return extendedKey(OtherExtended);
}

// The next key as the terminal sent it, waiting as long as it takes.
Key decodedKey() {
    int byte = firstByte();
    if (byte == redrawWanted) return Key{false, 0, false, true};
    if (byte < 0) return Key{false, 0, true};
    if (byte == Esc) return escapeKey();
    // Terminals send DEL (127) for Backspace, some send Ctrl+H (8): both are Backspace.
    if (byte == 127 || byte == 8) return Key{false, 8, false};
    if (byte < 0x80) return Key{false, byte, false};
    return utf8Character(byte);
}

// Drops the cursor position answers at the front of the type-ahead buffer.
void dropLeadingReports() {
    while (!typeAhead.empty() && typeAhead.front() == Esc) {
        std::size_t looked = std::min(typeAhead.size(), readChunk);
        std::string head(typeAhead.begin(), typeAhead.begin() + static_cast<std::ptrdiff_t>(looked));
        std::size_t length = cursorReportAt(head, 0);
        if (length == 0) return;
        typeAhead.erase(typeAhead.begin(), typeAhead.begin() + static_cast<std::ptrdiff_t>(length));
    }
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
    if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return false;
    programSettings = settings;
    programSettingsSaved = true;
    return true;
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

void IgnoreFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

void HandleEndingSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signalNumber : endingSignals) handle(signalNumber, restoreAndDie);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) handle(signalNumber, restoreAndDie);
}

void EndForClosedOutput() {
    restoreOriginal();
    signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(EXIT_FAILURE);
}

void GatherPending() {
    settingsAfterStop();
    if (typeAhead.size() < TypeAheadLimit) fill(0, TypeAheadLimit - typeAhead.size());
}

bool PendingHasInterrupt() {
    // Keys set aside before a question may make the buffer longer; only the oldest are looked at.
    auto oldest = typeAhead.begin() + static_cast<std::ptrdiff_t>(std::min(typeAhead.size(), TypeAheadLimit));
    return std::find(typeAhead.begin(), oldest, CtrlC) != oldest;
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
    saveOriginalOnce();
    RawForOneKey raw;
    // A terminal's answer that came late is never taken as a key press.
    Key key = decodedKey();
    while (key.extended && key.code == cursorReport) key = decodedKey();
    return key;
}

namespace {

// How long a terminal may take to tell where its cursor is.
constexpr int cursorReportWaitMs = 200;

// Takes the answer to a cursor position query (ESC [ row ; column R) out of
// the type-ahead buffer; false when it has not come yet.
bool takeCursorReport(int& row) {
    std::string pending(typeAhead.begin(), typeAhead.end());
    for (std::size_t at = pending.find("\x1b["); at != std::string::npos; at = pending.find("\x1b[", at + 1)) {
        std::size_t length = cursorReportAt(pending, at);
        if (length == 0) continue;
        row = std::atoi(pending.c_str() + at + 2) - 1;
        typeAhead.erase(typeAhead.begin() + static_cast<std::ptrdiff_t>(at),
                        typeAhead.begin() + static_cast<std::ptrdiff_t>(at + length));
        return true;
    }
    return false;
}

}  // namespace

bool AskCursorRow(int& row) {
    static const char query[] = "\x1b[6n";
    if (write(STDOUT_FILENO, query, sizeof query - 1) != static_cast<ssize_t>(sizeof query - 1)) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(cursorReportWaitMs);
    while (!takeCursorReport(row)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fill(static_cast<int>(left.count()), readChunk) != Arrival::Input) return false;
    }
    return true;
}

bool KeyWaiting() {
    if (typeAhead.empty()) fill(0, readChunk);
    dropLeadingReports();
    return !typeAhead.empty();
}

void DropRedraw() { takeSignals(); }

TypeAheadKept::TypeAheadKept() {
    saveOriginalOnce();
    // Raw for the gathering, so a line the terminal still holds unfinished comes along.
    RawForOneKey raw;
    while (fill(0, readChunk) == Arrival::Input) {
    }
    held.assign(typeAhead.begin(), typeAhead.end());
    typeAhead.clear();
}

TypeAheadKept::~TypeAheadKept() { typeAhead.insert(typeAhead.begin(), held.begin(), held.end()); }

}  // namespace ConsoleInput
