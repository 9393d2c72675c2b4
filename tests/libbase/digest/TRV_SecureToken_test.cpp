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
