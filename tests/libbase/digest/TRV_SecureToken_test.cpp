#include "digest/TRV_SecureToken.h"

#include <gtest/gtest.h>

TEST(TRV_SecureToken, RandomHexHmacAndConstantTimeCompare)
{
    const std::string first = TRV_RandomHex(16);
    const std::string second = TRV_RandomHex(16);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // RFC 4231 test case 2.
    EXPECT_EQ(TRV_HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(TRV_ConstantTimeEquals("abc", "abc"), 1);
    EXPECT_EQ(TRV_ConstantTimeEquals("abc", "abd"), 0);
    EXPECT_EQ(TRV_ConstantTimeEquals("abc", "ab"), 0);
    EXPECT_EQ(TRV_ConstantTimeEquals("", ""), 1);
}

// Byte buffers compare equal only when every byte is (a difference at the
// first or the last byte, none at all, or no bytes), and a cleanse leaves
// zeros.
TEST(TRV_SecureToken, SecureEqualsAndCleanse)
{
    const unsigned char base[5] = {1, 2, 3, 4, 5};
    const struct {
        unsigned char Other[5];
        size_t Length;
        int Equal;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 5, 1}, {{0, 2, 3, 4, 5}, 5, 0}, {{1, 2, 3, 4, 0x85}, 5, 0},
        {{1, 2, 3, 4, 9}, 4, 1}, {{9, 9, 9, 9, 9}, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRV_SecureEquals(base, c.Other, c.Length), c.Equal) << int(c.Other[0]) << " " << c.Length;
    unsigned char secret[7] = {'s', 'e', 'c', 'r', 'e', 't', 0};
    TRV_SecureCleanse(secret, sizeof(secret));
    for (unsigned char byte : secret)
        EXPECT_EQ(byte, 0);
    TRV_SecureCleanse(nullptr, 0);
}
