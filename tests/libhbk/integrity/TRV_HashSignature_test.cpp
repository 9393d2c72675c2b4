/*
 * Checks how a record's digest is turned into hex text: the type passed in decides how many bytes
 * are written, and the buffer's size cuts the text short.
 */
#include "integrity/TRV_HashSignature.h"

#include <gtest/gtest.h>

#include <string>

#include "digest/TRV_FileSig.h"

TEST(TRV_HashSignature, DigestAsUpperCaseHexOfTheTypesLength)
{
    uint8_t digest[64];
    // The cast wraps at 256: 0xF0, 0xF7, 0xFE, then 0x105 becomes 0x05, which covers a byte with a
    // leading zero.
    for (int i = 0; i < 64; ++i)
        digest[i] = static_cast<uint8_t>(0xF0 + i * 7);
    tagTRV_HASH_SIGNATURE record{1, 0, 3, "name", digest};
    // The unknown type 99 has no length, so it gives an empty string and still returns 1.
    struct Case {
        uint32_t Type;
        size_t Bytes;
    } cases[] = {{TRV_SIG_MD5, 16}, {TRV_SIG_SHA1, 20}, {TRV_SIG_SHA256, 32}, {TRV_SIG_SHA512, 64},
                 {TRV_SIG_CRC64, 8}, {99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        char text[260];
        ASSERT_EQ(TRV_HashBuildSignatureString(&record, c.Type, text, sizeof(text)), 1);
        std::string expected;
        for (size_t i = 0; i < c.Bytes; ++i) {
            char pair[3];
            snprintf(pair, sizeof(pair), "%.2X", digest[i]);
            expected += pair;
        }
        EXPECT_EQ(std::string(text), expected);
    }
    char text[260];
    TRV_HashBuildSignatureString(&record, TRV_SIG_MD5, text, sizeof(text));
    EXPECT_EQ(std::string(text).substr(0, 8), "F0F7FE05");
}

TEST(TRV_HashSignature, ShortBufferAndMissingDigest)
{
    uint8_t digest[16] = {0xAB, 0xCD, 0xEF};
    tagTRV_HASH_SIGNATURE record{1, 0, 0, "f", digest};
    // Six characters take two pairs and the terminator; a third pair would need seven.
    char text[6];
    ASSERT_EQ(TRV_HashBuildSignatureString(&record, TRV_SIG_MD5, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "ABCD");  // whole bytes only, terminated

    tagTRV_HASH_SIGNATURE unread{2, 0, 0, "f", nullptr};
    // The old text must be overwritten even though there is no digest.
    char other[64] = "old";
    ASSERT_EQ(TRV_HashBuildSignatureString(&unread, TRV_SIG_MD5, other, sizeof(other)), 1);
    EXPECT_STREQ(other, "");
}
