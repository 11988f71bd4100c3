/*
 * Packs a text with zlib's deflate at its fastest level and inflates it back, appending to a
 * caller's string. Both directions drive a zlib stream in a loop and feed the input in stretches
 * of at most uInt's maximum, so texts longer than one zlib call can take still pass. Packed bytes
 * grow in 256 KiB steps and are trimmed at the end; unpacking writes into room sized from the
 * length recorded at packing.
 */
#include "common/PackedText.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "common/Errors.h"

namespace {

// zlib takes and gives at most this many bytes at a time.
constexpr std::size_t step = std::numeric_limits<uInt>::max();
// The packed bytes grow by this much at a time, so that a text that packs
// small takes little more than its packed size.
constexpr std::size_t growth = std::size_t{256} << 10;

// Out of memory becomes std::bad_alloc; any other code becomes a RuntimeException with zlib's
// message, or zError's text when the stream has none.
[[noreturn]] void fail(const z_stream& stream, int code) {
    if (code == Z_MEM_ERROR) throw std::bad_alloc();
    throw RuntimeException("PackedTextException",
                           std::string("zlib: ") + (stream.msg != nullptr ? stream.msg : zError(code)));
}

// Gives zlib the next stretch of the input once it has taken the last.
void feed(z_stream& stream, std::string_view input, std::size_t& given) {
    // Refills only once zlib has taken every byte given so far.
    if (stream.avail_in != 0 || given == input.size()) return;
    const std::size_t n = std::min(step, input.size() - given);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + given));
    stream.avail_in = static_cast<uInt>(n);
    given += n;
}

}  // namespace

PackedText::PackedText(std::string_view text) : size(text.size()) {
    z_stream stream{};
    if (const int code = deflateInit(&stream, Z_BEST_SPEED); code != Z_OK) fail(stream, code);
    std::size_t given = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        feed(stream, text, given);
        const std::size_t written = bytes.size();
        bytes.resize(written + growth);
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data() + written);
        stream.avail_out = static_cast<uInt>(growth);
        // Z_FINISH is sent only after the last stretch has been handed over; before that,
        // Z_NO_FLUSH lets deflate hold output back.
        code = deflate(&stream, given == text.size() ? Z_FINISH : Z_NO_FLUSH);
        bytes.resize(bytes.size() - stream.avail_out);
        // Z_BUF_ERROR only means no progress this round, so the loop goes on with fresh room.
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            deflateEnd(&stream);
            fail(stream, code);
        }
    }
    deflateEnd(&stream);
    bytes.shrink_to_fit();
}

std::string PackedText::Unpacked() const {
    std::string text;
    AppendTo(text);
    return text;
}

void PackedText::AppendTo(std::string& text) const {
    if (size == 0) return;
    const std::size_t start = text.size();
    text.resize(start + size);
    z_stream stream{};
    if (const int code = inflateInit(&stream); code != Z_OK) fail(stream, code);
    std::size_t given = 0, taken = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        feed(stream, bytes, given);
        // Room is capped at the bytes still expected, so inflate never writes past what was
        // resized.
        const std::size_t room = std::min(step, size - taken);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + start + taken);
        stream.avail_out = static_cast<uInt>(room);
        code = inflate(&stream, Z_NO_FLUSH);
        taken += room - stream.avail_out;
        if (code != Z_OK && code != Z_STREAM_END) {
            inflateEnd(&stream);
            // Z_BUF_ERROR here means the packed bytes or the expected room ran out before the
            // stream ended, so it is reported as damaged data.
            fail(stream, code == Z_BUF_ERROR ? Z_DATA_ERROR : code);
        }
    }
    inflateEnd(&stream);
}
