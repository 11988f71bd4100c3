/*
 * Explains why a transfer was stopped, and counts header and body bytes in the libcurl callbacks.
 * Each callback casts its user pointer back to the TransferBody that keeps the tally. Returning 0
 * ends the transfer, and Stopped records the reason so Reason can word it afterwards.
 */
#include "net/TransferBody.h"

#include <algorithm>

std::string TransferBody::Reason() const {
    switch (Stopped) {
        case Stop::TooLarge:
            // Shifting by 20 gives whole megabytes, rounded down; DataAnswerLimit reads "10".
            return "the answer is larger than the " + std::to_string(Limit >> 20) + " MB allowed";
        case Stop::HeadersTooLarge:
            return "the answer's headers are larger than allowed";
        case Stop::NoMemory:
            return "there was not enough memory for the answer";
        case Stop::None:
            break;
    }
    return "";
}

std::string TransferBody::CutShort(const std::string& detail) { return "the answer was cut short (" + detail + ")"; }

void TransferBody::TakeOutOfMemory(std::size_t bodyBytes) {
    // A stop reason already set is kept; only header bytes with no body bytes point to an
    // over-long header line.
    if (Stopped == Stop::None && HeaderBytes > 0 && bodyBytes == 0) Stopped = Stop::HeadersTooLarge;
}

std::size_t TransferBody::ReceiveHeader(char*, std::size_t size, std::size_t count, void* body) noexcept {
    auto* self = static_cast<TransferBody*>(body);
    const std::size_t bytes = size * count;
    // This compares against the room left rather than adding to HeaderBytes, so the sum can never
    // overflow.
    if (bytes > HeaderLimit - std::min(HeaderLimit, self->HeaderBytes)) {
        self->Stopped = Stop::HeadersTooLarge;
        return 0;
    }
    self->HeaderBytes += bytes;
    return bytes;
}

std::size_t TransferBody::Receive(char* data, std::size_t size, std::size_t count, void* body) noexcept {
    auto* self = static_cast<TransferBody*>(body);
    const std::size_t bytes = size * count;
    // Any count other than the one offered makes libcurl end the transfer.
    if (bytes > self->Limit - std::min(self->Limit, self->Text.size())) {
        self->Stopped = Stop::TooLarge;
        return 0;
    }
    // Append may throw on allocation failure; catching everything keeps any exception from
    // reaching libcurl through this noexcept callback.
    try {
        self->Text.append(data, bytes);
    } catch (...) {
        self->Stopped = Stop::NoMemory;
        return 0;
    }
    return bytes;
}
