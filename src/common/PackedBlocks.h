#pragma once
// PackedBlocks: a text of megabytes kept in blocks of about a megabyte, each
// full one packed, and handed on a block at a time, so that it is never held
// whole nor joined to be saved.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PackedText.h"

class PackedBlocks {
public:
    // The bytes a block holds once full.
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;

    // The blocks of the text.
    static PackedBlocks Of(std::string_view text);

    // Appends the text. A block never ends inside a UTF-8 character or an
    // unfinished colour sequence (ESC [ digits and ";"): what reads a block
    // alone reads it as it reads the whole.
    void Add(std::string_view text);
    // The bytes of the whole text.
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }
    // The bytes it takes in memory: its packed blocks and the room of the last.
    std::size_t Held() const;
    // Hands each block to take in order, each unpacked in its turn.
    void ForEachBlock(const std::function<void(std::string_view)>& take) const;
    // Whether the word is in the text, also where a block's edge cuts it.
    bool Contains(std::string_view word) const;
    // The blocks joined: only for a text known to be small.
    std::string Joined() const;
    // Lets every block go.
    void Clear();

    // Where a text may be cut so that the cut splits no UTF-8 character and
    // no unfinished colour sequence: what reads the pieces apart reads them
    // as it reads the whole (0 when all of it may be unfinished).
    static std::size_t SafeEnd(std::string_view text);

private:
    void makeRoom(std::size_t more);
    void packFull();

    std::vector<PackedText> full;
    std::string last;
};
