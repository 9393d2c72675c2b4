/*
 * Checks that a digest fed piece by piece equals the one-call digest of the same buffer for eight
 * types, and that an object not started, or already finished, refuses data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"

TEST(Digest, PiecesGiveTheDigestOfTheWhole)
{
    std::string data(100000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + 7);
    for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(type);
        uint8_t whole[TRV_SIG_MAX_LENGTH];
        uint32_t wholeLength = 0;
        ASSERT_EQ(TRV_CalcBufferSignature(type, data.data(), data.size(), whole, &wholeLength), 1);

        TRV_Digest digest;
        ASSERT_EQ(digest.Init(type), 1);
        // Pieces of 1, 4, 13, 40 bytes and so on do not line up with hash blocks. After ten of
        // them 44281 bytes are in, and std::min cuts the eleventh from 88573 to the remaining
        // 55719.
        for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 + 1)
            ASSERT_EQ(digest.Update(data.data() + at, std::min(step, data.size() - at)), 1);
        uint8_t pieces[TRV_SIG_MAX_LENGTH];
        uint32_t piecesLength = 0;
        ASSERT_EQ(digest.Finish(pieces, &piecesLength), 1);
        ASSERT_EQ(piecesLength, wholeLength);
        // Compared with an explicit length, since a digest may contain zero bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pieces), piecesLength),
                  std::string(reinterpret_cast<char*>(whole), wholeLength));
        // Finished: it must be started again.
        EXPECT_EQ(digest.Update("x", 1), 0);
        EXPECT_EQ(digest.Init(type), 1);
    }
}

TEST(Digest, RefusesUnknownTypes)
{
    TRV_Digest digest;
    EXPECT_EQ(digest.Init(99), 0);
    // A refused type leaves the object unstarted, so Update and Finish fail as well.
    EXPECT_EQ(digest.Update("x", 1), 0);
    uint8_t out[TRV_SIG_MAX_LENGTH];
    EXPECT_EQ(digest.Finish(out, nullptr), 0);
}
