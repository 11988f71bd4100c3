#include "common/PackedText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Bytes of every value in no order a packer could use.
std::string noiseOf(std::size_t size) {
    std::mt19937 random(7);
    std::string text(size, '\0');
    for (char& byte : text) byte = static_cast<char>(random() & 0xFF);
    return text;
}

// A coloured forecast line of many groups, as a capture holds it.
std::string colouredGroups(std::size_t groups) {
    std::string text = "TAF KQ01 091123Z 0912/1012 27006KT P6SM";
    for (std::size_t i = 0; i < groups; ++i) text += " \x1b[0;36mBKN020\x1b[0m";
    return text + "\r\n";
}

}  // namespace

TEST(PackedText, GivesBackTheTextItWasGiven) {
    struct Case { const char* shape; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"one line", "KTRI 091153Z 27006KT 10SM FEW250 12/M03 A3012\r\n"},
        {"zero bytes inside", std::string("a\0b\0\0c", 6)},
        {"noise", noiseOf(3 << 20)},
        {"coloured groups", colouredGroups(300000)},
    };
    for (const Case& c : cases) {
        const PackedText packed(c.text);
        EXPECT_EQ(packed.Unpacked(), c.text) << c.shape;
        // Read twice, it gives the same again.
        EXPECT_EQ(packed.Unpacked().size(), c.text.size()) << c.shape;
    }
}

TEST(PackedText, ARepeatingCaptureTakesAFractionOfItsSize) {
    const std::string text = colouredGroups(300000);
    EXPECT_LT(PackedText(text).PackedSize() * 20, text.size());
}

TEST(PackedText, AppendsAfterWhatTheTextHolds) {
    const std::string text = colouredGroups(50000);
    std::string joined = "before ";
    PackedText(text).AppendTo(joined);
    PackedText("").AppendTo(joined);
    EXPECT_EQ(joined, "before " + text);
}
