/*
 * Checks how deeply a PDF's dictionaries and arrays nest by scanning its raw bytes once, without
 * parsing objects. WithinLimits starts a Scan over the whole file, and Scan::Run walks the bytes,
 * stepping over strings, comments, names and stream data. When a top-level stream is a Flate
 * object stream, its contents are inflated and scanned by a nested Scan. That nested scan does not
 * open object streams itself. The scans share one running total of inflated bytes and one problem
 * string, so MaxInflated caps the whole file.
 */
#include "platform/pdfmodule/PdfNesting.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace PdfNesting {
namespace {

// The PDF white-space set, NUL included.
bool isWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
// The NUL check is needed because strchr would match the string's own terminator.
bool isDelimiter(char c) { return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr; }

// The inflated bytes of an object stream, at most room of them; false when
// the stream would inflate to more.
bool inflateInto(std::string_view data, std::size_t room, std::string& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return true;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    // avail_in is only as wide as uInt, so the input is capped at UINT32_MAX bytes.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), UINT32_MAX));
    char buffer[64 * 1024];
    int status = Z_OK;
    bool fits = true;
    // Ends on Z_STREAM_END, on any error, or when a call produces nothing. In every case the bytes
    // read so far are kept.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // The check comes before appending, so out never grows past room. With room 1000 and 900
        // bytes already held, a 200-byte chunk stops the reading.
        if (out.size() + produced > room) {
            fits = false;
            break;
        }
        out.append(buffer, produced);
        if (produced == 0 && status == Z_OK) break;
    }
    inflateEnd(&stream);
    // Damaged data ends the reading; the parser meets the damage itself.
    return fits;
}

// One pass over PDF syntax: strings, comments, names and the data of streams
// are stepped over, the dictionaries and arrays counted.
class Scan {
public:
    // inflated and problem are references shared with nested scans, so the inflation limit counts
    // every object stream of the file together.
    Scan(std::string_view bytes, std::size_t& inflated, std::string& problem)
        : bytes(bytes), inflated(inflated), problem(problem) {}

    bool Run(bool readObjectStreams) {
        while (at < bytes.size()) {
            const char c = bytes[at];
            if (c == '%') skipPast("\r\n");
            else if (c == '(') skipString();
            else if (c == '/') skipName();
            else if (c == '<' && next() == '<') {
                // This is only recorded for an outermost dictionary, so a stream keyword met at
                // depth 0 can find its own dictionary here.
                if (depth == 0) dictionaryStart = at;
                at += 2;
                if (!deeper()) return false;
            } else if (c == '<') skipPast(">");
            else if (c == '>' && next() == '>') {
                at += 2;
                shallower();
            } else if (c == '[') {
                ++at;
                if (!deeper()) return false;
            } else if (c == ']') {
                ++at;
                shallower();
            } else if (c == 's' && atStreamKeyword()) {
                if (!stepOverStream(readObjectStreams)) return false;
            } else {
                ++at;
            }
        }
        return true;
    }

private:
    // Returns NUL past the end, which matches neither '<' nor '>'.
    char next() const { return at + 1 < bytes.size() ? bytes[at + 1] : '\0'; }

    bool deeper() {
        // The count rises before the test, so the 257th open level fails.
        if (++depth <= MaxDepth) return true;
        problem = "the file nests its objects deeper than " + std::to_string(MaxDepth) + " levels";
        return false;
    }
    // A stray ">>" or "]" cannot push the count below zero, where it would let real nesting run
    // past MaxDepth.
    void shallower() { depth = std::max(0, depth - 1); }

    void skipPast(const char* ends) {
        // The search starts after the opening character. With no end found, the scan jumps to the
        // end of the bytes.
        const std::size_t end = bytes.find_first_of(ends, at + 1);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    void skipString() {
        int open = 1;
        for (++at; at < bytes.size() && open > 0; ++at) {
            // A backslash takes the next byte with it, so "\)" does not close the string.
            if (bytes[at] == '\\') ++at;
            else if (bytes[at] == '(') ++open;
            else if (bytes[at] == ')') --open;
        }
    }
    void skipName() {
        for (++at; at < bytes.size() && !isWhite(bytes[at]) && !isDelimiter(bytes[at]);) ++at;
    }

    // "stream" as a keyword: after white space or a dictionary's end, before a line end.
    bool atStreamKeyword() const {
        // At least one byte must follow "stream" for the line-end test on the next line.
        if (bytes.compare(at, 6, "stream") != 0 || at + 6 >= bytes.size()) return false;
        // A preceding '>' admits ">>stream", where the keyword follows the dictionary directly.
        const bool before = at == 0 || isWhite(bytes[at - 1]) || bytes[at - 1] == '>';
        return before && (bytes[at + 6] == '\r' || bytes[at + 6] == '\n');
    }

    // Steps over a stream's data; the objects packed in an object stream are read too.
    bool stepOverStream(bool readObjectStreams) {
        std::size_t begin = at + 6;
        // atStreamKeyword guarantees begin is in range here. The line end may be CRLF or LF.
        if (bytes[begin] == '\r') ++begin;
        if (begin < bytes.size() && bytes[begin] == '\n') ++begin;
        // With no "endstream", the data runs to the end of the bytes.
        const std::size_t end = std::min(bytes.find("endstream", begin), bytes.size());
        // 9 is the length of "endstream".
        at = end == bytes.size() ? end : end + 9;
        // Inside unclosed brackets, dictionaryStart would not belong to this stream, so its data
        // is not read.
        if (!readObjectStreams || depth != 0) return true;
        // This includes the dictionary and the "stream" keyword. The two names are looked for as
        // plain text.
        const std::string_view dictionary = bytes.substr(dictionaryStart, begin - dictionaryStart);
        if (dictionary.find("/ObjStm") == std::string_view::npos ||
            dictionary.find("/FlateDecode") == std::string_view::npos)
            return true;
        std::string objects;
        if (!inflateInto(bytes.substr(begin, end - begin), MaxInflated - inflated, objects)) {
            problem = "the file's object streams inflate to more than " + std::to_string(MaxInflated >> 20) + " MB";
            return false;
        }
        inflated += objects.size();
        // Run(false) starts at depth 0, so the packed objects are measured on their own and no
        // deeper object stream is opened.
        return Scan(objects, inflated, problem).Run(false);
    }

    std::string_view bytes;
    std::size_t& inflated;
    std::string& problem;
    std::size_t at = 0;
    std::size_t dictionaryStart = 0;
    int depth = 0;
};

}  // namespace

// Only this outer pass reads object streams. The inflated total starts at zero for each file.
bool WithinLimits(std::string_view bytes, std::string& problem) {
    std::size_t inflated = 0;
    return Scan(bytes, inflated, problem).Run(true);
}

}  // namespace PdfNesting
