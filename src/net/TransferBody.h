#pragma once
// TransferBody: what a transfer keeps of the body it receives. It holds at
// most its limit of bytes, counted after decompression, so that neither an
// endless answer nor a small compressed one that inflates to gigabytes can
// exhaust memory; past the limit, or when memory runs out, the write callback
// stops the transfer and keeps the reason, and nothing ever passes from it
// into libcurl.

#include <cstddef>
#include <string>

struct TransferBody {
    // The limits by kind of answer: data answers and pages, the station list
    // (about 15 MB today), and chart files streamed to disk (a sectional zip
    // is about 100 MB).
    static constexpr std::size_t DataAnswerLimit = std::size_t{10} << 20;
    static constexpr std::size_t StationListLimit = std::size_t{64} << 20;
    static constexpr std::size_t ChartFileLimit = std::size_t{512} << 20;

    enum class Stop { None, TooLarge, NoMemory };

    std::string Text;
    std::size_t Limit = DataAnswerLimit;
    // Why the write callback stopped the transfer; None while it did not.
    Stop Stopped = Stop::None;

    // The reason the transfer was stopped, for a message; "" when it was not.
    std::string Reason() const;
    // Why a transfer failed whose answer ended before the length it announced
    // (libcurl's words in parentheses): the connection worked, so it is no
    // failure of the network.
    static std::string CutShort(const std::string& detail);

    // The libcurl write callback; its data is a TransferBody.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* body) noexcept;
};
