/*
 * Tests the collector used as a transfer write callback. Receive appends a piece only while the
 * total stays within Limit, and otherwise records TooLarge and refuses the piece. Reason turns the
 * recorded stop into words that name the limit.
 */
#include "net/TransferBody.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferBody, KeepsBytesUpToItsLimitAndStopsPastIt) {
    struct Case { std::size_t limit; std::size_t pieces; std::size_t piece; std::size_t kept; bool stopped; };
    // A piece is kept only if the text so far plus the piece stays within Limit. For example, a
    // limit of 10 with pieces of 4 keeps 8 and refuses the third piece, which would make 12. A
    // limit of 0 refuses any non-empty piece, while an empty piece never stops.
    const Case cases[] = {
        {10, 2, 5, 10, false},  // exactly the limit
        {10, 3, 4, 8, true},    // the piece that would pass it is refused whole
        {10, 1, 11, 0, true},
        {0, 1, 1, 0, true},
        {10, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        TransferBody body;
        body.Limit = c.limit;
        std::string piece(c.piece, 'a');
        bool refused = false;
        for (std::size_t i = 0; i < c.pieces && !refused; ++i)
            refused = TransferBody::Receive(piece.data(), 1, piece.size(), &body) != piece.size();
        EXPECT_EQ(body.Text.size(), c.kept) << c.limit << " " << c.pieces << "x" << c.piece;
        EXPECT_EQ(refused, c.stopped) << c.limit << " " << c.pieces << "x" << c.piece;
        EXPECT_EQ(body.Stopped == TransferBody::Stop::TooLarge, c.stopped);
    }
}

TEST(TransferBody, ReasonNamesTheLimitInMegabytes) {
    TransferBody body;
    EXPECT_EQ(body.Reason(), "");
    body.Limit = TransferBody::StationListLimit;
    body.Stopped = TransferBody::Stop::TooLarge;
    // With no stop recorded Reason was empty. StationListLimit reads as 64 MB.
    EXPECT_EQ(body.Reason(), "the answer is larger than the 64 MB allowed");
    body.Stopped = TransferBody::Stop::NoMemory;
    EXPECT_EQ(body.Reason(), "there was not enough memory for the answer");
}

}  // namespace
