#include <gtest/gtest.h>

#include <string>

#include "digest/TRV_Signature.h"

namespace {

std::string Hex(uint32_t type, const std::string& data)
{
    uint8_t digest[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    if (!TRV_CalcBufferSignature(type, data.data(), data.size(), digest, &length))
        return "<failed>";
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    EXPECT_EQ(TRV_FormatSignature(digest, length, text, sizeof(text)), 1);
    EXPECT_EQ(length, TRV_GetSignatureLength(type));
    return text;
}

}  // namespace

TEST(Signature, DigestsOfEachType)
{
    struct Case {
        uint32_t type;
        const char* abc;  // digest of "abc"
    };
    const Case cases[] = {
        {0, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {2, "900150983CD24FB0D6963F7D28E17F72"},
        {3, "<failed>"},
        {4, "352441C2"},
        {5, "508C5E8C327C14E2E1A72BA34EEB452F37458B209ED63A294D999B4C86675982"},
        {6, "BA80A53F981C4D0D6A2797B69F12F6E94C212F14685AC4B74B12BB6FDBFFA2D17D87C5392AAB792DC252D5DE4533CC9518D38AA8DBF1"
         "925AB92386EDD4009923"},
        {7, "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE"
         "80E2A9AC94FA54CA49F"},
        {8, "<failed>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Hex(c.type, "abc"), c.abc);
    }
    EXPECT_EQ(Hex(0, ""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST(Signature, CrcAndFormatting)
{
    EXPECT_EQ(TRV_CalcBufferCrc(0, "123456789", 9), 0xCBF43926u);
    // Continued in parts it gives the same value.
    EXPECT_EQ(TRV_CalcBufferCrc(TRV_CalcBufferCrc(0, "1234", 4), "56789", 5), 0xCBF43926u);

    const uint8_t bytes[] = {0x00, 0xAB, 0x0F};
    char text[7];
    EXPECT_EQ(TRV_FormatSignature(bytes, 3, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "00AB0F");
    char shortText[6];
    EXPECT_EQ(TRV_FormatSignature(bytes, 3, shortText, sizeof(shortText)), 0);
    EXPECT_STREQ(shortText, "00AB");
}
