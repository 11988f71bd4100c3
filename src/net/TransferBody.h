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

    // The most header bytes an answer may bring, below libcurl's own limit of
    // 300 KB in all, which it reports as a failed receipt. libcurl refuses a
    // single header line over 100 KB itself, as though memory had run out.
    static constexpr std::size_t HeaderLimit = std::size_t{256} << 10;

    enum class Stop { None, TooLarge, HeadersTooLarge, NoMemory };

    std::string Text;
    std::size_t Limit = DataAnswerLimit;
    // The header bytes received so far, the status lines included.
    std::size_t HeaderBytes = 0;
    // Why the write callback stopped the transfer; None while it did not.
    Stop Stopped = Stop::None;

    // The reason the transfer was stopped, for a message; "" when it was not.
    std::string Reason() const;
    // Why a transfer failed whose answer ended before the length it announced
    // (libcurl's words in parentheses): the connection worked, so it is no
    // failure of the network.
    static std::string CutShort(const std::string& detail);

    // Takes libcurl's "Out of memory" after that many body bytes: once headers
    // came and before the body, the connection worked and it was libcurl's
    // refusal of an over-long header line.
    void TakeOutOfMemory(std::size_t bodyBytes);

    // The libcurl write callback; its data is a TransferBody.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* body) noexcept;
    // The libcurl header callback: counts the header bytes and stops the transfer past the limit.
    static std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* body) noexcept;
};
