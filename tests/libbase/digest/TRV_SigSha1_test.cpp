/*
 * Checks a SHA-1 class against published digests and through its life cycle: Update takes data,
 * Finish closes the digest, BuildSigString writes it as hex, and Reset starts over. Copies, input
 * in pieces and calls out of order are covered as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "digest/TRV_SigSha1.h"

namespace {

// Takes the object by reference and leaves it finished, which the refusals checked further down
// rely on.
std::string Digest(TRV_SigSha1& sha)
{
    char text[64];
    sha.Finish();
    sha.BuildSigString(text, sizeof(text));
    return text;
}

}  // namespace

TEST(TRV_SigSha1, PublishedVectors)
{
    const struct {
        std::string Input;
        const char* Digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        TRV_SigSha1 sha;
        ASSERT_TRUE(sha.Update(c.Input.data(), c.Input.size()));
        EXPECT_EQ(Digest(sha), c.Digest) << c.Input.size();
    }
}

TEST(TRV_SigSha1, PiecesCopiesAndReset)
{
    TRV_SigSha1 sha;
    sha.Update("ab");
    TRV_SigSha1 fork(sha);  // carries on from the same state
    sha.Update("c");
    fork.Update("c");
    EXPECT_EQ(Digest(sha), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Digest(fork), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Once finished, the object takes no more data and cannot be finished again.
    EXPECT_FALSE(sha.Update("x"));
    EXPECT_FALSE(sha.Finish());
    char text[64];
    // The 40 digits need 41 bytes with the terminator; one byte too few must give an empty text,
    // not a shortened one.
    EXPECT_FALSE(sha.BuildSigString(text, 40));
    EXPECT_STREQ(text, "");
    sha.Reset();
    // After Reset there is no digest until the next Finish. Finishing without data then gives the
    // digest of empty input, so nothing of "abc" is left.
    EXPECT_EQ(sha.GetDigest(), nullptr);
    EXPECT_FALSE(sha.BuildSigString(text, sizeof(text)));
    EXPECT_EQ(Digest(sha), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // 55, 56 and 64 bytes sit on the padding boundaries.
    for (size_t n : {55u, 56u, 63u, 64u, 65u}) {
        // Padding adds one byte and an 8-byte length: 55 + 1 + 8 fills a 64-byte block exactly,
        // while 56 bytes need a second block.
        TRV_SigSha1 whole;
        TRV_SigSha1 bytewise;
        std::string data(n, 'q');
        whole.Update(data.data(), data.size());
        for (char ch : data)
            bytewise.Update(&ch, 1);
        EXPECT_EQ(Digest(whole), Digest(bytewise)) << n;
    }
}
