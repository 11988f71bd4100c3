/*
 * Tests PackedBlocks, a text buffer filled by Add and read back block by block, whole, or by
 * searching. The cases check that the bytes come back in order however the writes are sized, and
 * that no block exceeds BlockSize. They also check that no block splits a UTF-8 character or a
 * colour escape, that Contains finds words cut by a block edge, and that Held stays close to the
 * size of the text.
 */
#include "common/PackedBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Numbered lines, so that a byte lost, doubled or moved shows.
std::string numberedLines(std::size_t bytes) {
    std::string text;
    // Each line carries its number, a colour sequence and a non-ASCII character, so a misplaced
    // byte or a bad split shows in the comparison.
    for (std::size_t n = 0; text.size() < bytes; ++n) text += "line " + std::to_string(n) + " \x1b[0;36mBKN020\x1b[0m é\n";
    return text;
}

std::vector<std::string> blocksOf(const PackedBlocks& text) {
    std::vector<std::string> blocks;
    text.ForEachBlock([&](std::string_view block) { blocks.emplace_back(block); });
    return blocks;
}

}  // namespace

TEST(PackedBlocks, GivesBackEveryByteInOrderAcrossBlockEdges) {
    const std::string whole = numberedLines(3 * PackedBlocks::BlockSize + 12345);
    struct Case { const char* shape; std::size_t piece; };
    // Writes of 7 and of 100000 bytes cross block edges at many different offsets.
    const Case cases[] = {{"one write", whole.size()}, {"writes of 7 bytes", 7}, {"writes of 100 KB", 100000}};
    for (const auto& c : cases) {
        PackedBlocks text;
        for (std::size_t at = 0; at < whole.size(); at += c.piece) text.Add(std::string_view(whole).substr(at, c.piece));
        const std::vector<std::string> blocks = blocksOf(text);
        // The text is more than three blocks long, so at least four blocks come back.
        EXPECT_GE(blocks.size(), 4u) << c.shape;
        std::string joined;
        for (const std::string& block : blocks) {
            EXPECT_LE(block.size(), PackedBlocks::BlockSize) << c.shape;
            joined += block;
        }
        EXPECT_EQ(joined, whole) << c.shape;
        EXPECT_EQ(text.Joined(), whole) << c.shape;
        EXPECT_EQ(text.Size(), whole.size()) << c.shape;
    }
}

TEST(PackedBlocks, NoBlockEndsInsideACharacterOrAColourSequence) {
    // Each filler puts the block's edge inside the sequence or the character that follows it.
    for (std::size_t back = 1; back <= 6; ++back) {
        // The filler is BlockSize minus 1 to 6 bytes, so the edge falls 1 to 6 bytes into the
        // tail.
        const std::string filler(PackedBlocks::BlockSize - back, 'x');
        for (const std::string tail : {"\x1b[0;36mBKN020", "\xE2\x86\x92\xE2\x86\x92\xE2\x86\x92"}) {
            PackedBlocks text;
            text.Add(filler + tail + "\n");
            const std::vector<std::string> blocks = blocksOf(text);
            ASSERT_EQ(blocks.size(), 2u) << back;
            const std::string& first = blocks[0];
            const std::size_t escape = first.rfind('\x1b');
            // If the first block holds an escape byte, the 'm' that ends that sequence must be in
            // the same block.
            EXPECT_TRUE(escape == std::string::npos || first.find('m', escape) != std::string::npos) << back;
            // The second block must not start with a UTF-8 continuation byte, one whose top two
            // bits are 10.
            EXPECT_NE(static_cast<unsigned char>(blocks[1][0]) & 0xC0, 0x80) << back;
            // Moving the edge shifts bytes into the next block but never drops or doubles them.
            EXPECT_EQ(first + blocks[1], filler + tail + "\n") << back;
        }
    }
}

TEST(PackedBlocks, FindsAWordThatABlockEdgeCuts) {
    const std::string word = "Unknown option";
    // cut runs from 0 to the word's length, placing the edge before, inside and after the word,
    // while the near-miss text checks that Contains does not match loosely.
    for (std::size_t cut = 0; cut <= word.size(); ++cut) {
        PackedBlocks text;
        text.Add(std::string(PackedBlocks::BlockSize - cut, 'x') + word + "\n");
        EXPECT_TRUE(text.Contains(word)) << cut;
        EXPECT_FALSE(text.Contains("Unknown optiom")) << cut;
    }
}

// A capture of a line or a page takes about its own size, not a whole block,
// however it is written; a long one never more than its blocks and one more.
TEST(PackedBlocks, TakesTheRoomOfWhatItHolds) {
    struct Case { const char* shape; std::size_t bytes; std::size_t piece; };
    const Case cases[] = {
        {"one line", 60, 60},
        {"a page in one write", 8000, 8000},
        {"a page in writes of 7 bytes", 8000, 7},
        {"half a block in lines", PackedBlocks::BlockSize / 2, 80},
        {"three blocks and a bit in lines", 3 * PackedBlocks::BlockSize + 12345, 80},
    };
    for (const auto& c : cases) {
        const std::string whole = numberedLines(c.bytes);
        PackedBlocks text;
        for (std::size_t at = 0; at < whole.size(); at += c.piece) text.Add(std::string_view(whole).substr(at, c.piece));
        // Below one block the bound is twice the size plus 256, so a 60-byte text may hold 376
        // bytes; from one block up it is the size plus one BlockSize.
        const std::size_t bound =
            whole.size() < PackedBlocks::BlockSize ? 2 * whole.size() + 256 : whole.size() + PackedBlocks::BlockSize;
        EXPECT_LE(text.Held(), bound) << c.shape;
        EXPECT_EQ(text.Joined(), whole) << c.shape;
    }
}
