#pragma once
// PackedText: a text kept packed by zlib's deflate while it waits, for text of
// megabytes that is held a long while and read once.

#include <cstddef>
#include <string>
#include <string_view>

class PackedText {
public:
    PackedText() = default;
    // Packs the text, fast rather than small.
    explicit PackedText(std::string_view text);

    // The text as it was given.
    std::string Unpacked() const;
    // Appends the text as it was given, unpacked in place.
    void AppendTo(std::string& text) const;
    // The bytes of the text as given, and those the packed text takes.
    std::size_t Size() const { return size; }
    std::size_t PackedSize() const { return bytes.size(); }

private:
    std::string bytes;
    std::size_t size = 0;
};
