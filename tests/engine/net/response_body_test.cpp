// A response body kept up to its limit, piece by piece as a transfer hands it over (the
// desktop's curl transfers and the browser's fetch both read bodies through it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/response_body.h"

namespace {

using engine::ResponseBody;

TEST(ResponseBody, PiecesUpToTheLimitAreKeptAndThePiecePastItEndsTheBody) {
    struct Case {
        size_t limit;
        std::vector<size_t> pieces;
        size_t refusedAt;  // index of the first refused piece, pieces.size() when none
    };
    const Case cases[] = {
        {1000, {400, 600}, 2},         // exactly the limit
        {999, {400, 600}, 1},          // one byte over, in the last piece
        {0, {0, 0}, 2},                // empty pieces fit a zero limit
        {0, {1}, 0},                   // and nothing else does
        {100, {101, 1}, 0},            // refused for good: a small piece after it too
        {1u << 20, {1u << 20, 1}, 1},  // the default limit, one past it
        {SIZE_MAX, {1000, 1000}, 2},   // no overflow near the top of the range
    };
    for (const auto& c : cases) {
        ResponseBody body(c.limit);
        std::string kept;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const std::string piece(c.pieces[i], static_cast<char>('a' + i));
            const bool taken = body.Append(piece.data(), piece.size());
            EXPECT_EQ(taken, i < c.refusedAt) << "limit " << c.limit << ", piece " << i;
            if (taken) kept += piece;
        }
        const bool tooLong = c.refusedAt < c.pieces.size();
        EXPECT_EQ(body.tooLong(), tooLong) << "limit " << c.limit;
        EXPECT_EQ(body.text(), tooLong ? std::string() : kept) << "limit " << c.limit;
    }
}

}  // namespace
