#include "common/PackedBlocks.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The longest colour sequence a block's end is searched back for.
constexpr std::size_t sequenceReach = 32;
// The least room the last block is given: a line or two.
constexpr std::size_t smallestRoom = 256;

}  // namespace

// Before a character whose bytes may not all be there yet, and before a
// colour sequence that has not reached its last letter.
std::size_t PackedBlocks::SafeEnd(std::string_view block) {
    std::size_t end = block.size();
    for (std::size_t back = 1; back <= 4 && back <= block.size(); ++back) {
        const auto byte = static_cast<unsigned char>(block[block.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        if (byte >= 0xC0) end = block.size() - back;
        break;
    }
    const std::size_t from = end > sequenceReach ? end - sequenceReach : 0;
    const std::size_t escape = block.substr(0, end).rfind('\x1b');
    if (escape != std::string_view::npos && escape >= from &&
        block.substr(escape + 1, end - escape - 1).find_first_not_of("[0123456789;") == std::string_view::npos)
        end = escape;
    return end;
}

PackedBlocks PackedBlocks::Of(std::string_view text) {
    PackedBlocks blocks;
    blocks.Add(text);
    return blocks;
}

void PackedBlocks::Add(std::string_view text) {
    while (!text.empty()) {
        const std::size_t taken = std::min(BlockSize - last.size(), text.size());
        makeRoom(taken);
        last.append(text.substr(0, taken));
        text.remove_prefix(taken);
        if (last.size() >= BlockSize) packFull();
    }
}

// The last block's room doubles as it fills, up to a block: a capture of a
// few lines takes a few lines' room, not a megabyte mapped and given back.
// Powers of two keep the string from growing it past a block by its own rule
// of doubling.
void PackedBlocks::makeRoom(std::size_t more) {
    const std::size_t needed = last.size() + more;
    if (needed <= last.capacity()) return;
    last.reserve(std::min(BlockSize, std::bit_ceil(std::max(needed, smallestRoom))));
}

void PackedBlocks::packFull() {
    // A block of nothing but an unfinished sequence is cut where it is full.
    const std::size_t safe = SafeEnd(last);
    const std::size_t end = safe == 0 ? last.size() : safe;
    full.emplace_back(std::string_view(last).substr(0, end));
    last.erase(0, end);
}

std::size_t PackedBlocks::Size() const {
    std::size_t size = last.size();
    for (const PackedText& packed : full) size += packed.Size();
    return size;
}

void PackedBlocks::ForEachBlock(const std::function<void(std::string_view)>& take) const {
    std::string block;
    for (const PackedText& packed : full) {
        block.clear();
        packed.AppendTo(block);
        take(block);
    }
    if (!last.empty()) take(last);
}

bool PackedBlocks::Contains(std::string_view word) const {
    if (word.empty()) return true;
    // The last bytes of the text before the block, too few to hold the word.
    std::string edge;
    bool found = false;
    ForEachBlock([&](std::string_view block) {
        if (found) return;
        std::string joint = edge;
        joint.append(block.substr(0, word.size() - 1));
        found = block.find(word) != std::string_view::npos || joint.find(word) != std::string::npos;
        if (block.size() >= word.size() - 1) edge.assign(block.substr(block.size() - (word.size() - 1)));
        else edge = joint.substr(joint.size() - std::min(joint.size(), word.size() - 1));
    });
    return found;
}

std::size_t PackedBlocks::Held() const {
    std::size_t held = last.capacity();
    for (const PackedText& packed : full) held += packed.PackedSize();
    return held;
}

std::string PackedBlocks::Joined() const {
    std::string text;
    text.reserve(Size());
    for (const PackedText& packed : full) packed.AppendTo(text);
    text += last;
    return text;
}

void PackedBlocks::Clear() {
    std::vector<PackedText>().swap(full);
    std::string().swap(last);
}
