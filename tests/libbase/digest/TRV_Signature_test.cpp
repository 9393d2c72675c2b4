/*
 * Tests signatures selected by a type number, and the CRC functions beside them. Types are checked
 * by known digests of "abc", the 64-bit CRC also against a bitwise reference, and both CRCs by
 * continuing a value across pieces. The hex helper joins calculation, length lookup and
 * formatting, so a row that succeeds checks all three.
 */
#include <gtest/gtest.h>

#include <string>

#include "digest/TRV_Signature.h"

namespace {

// Gives "<failed>" for a type that the calculation refuses, as the table expects for type 8. The
// text buffer has two digits for each byte and one place for the terminator, so the longest
// signature fits.
std::string Hex(uint32_t type, const std::string& data)
{
    uint8_t digest[TRV_SIG_MAX_LENGTH];
    uint32_t length = 0;
    if (!TRV_CalcBufferSignature(type, data.data(), data.size(), digest, &length))
        return "<failed>";
    char text[2 * TRV_SIG_MAX_LENGTH + 1];
    EXPECT_EQ(TRV_FormatSignature(digest, length, text, sizeof(text)), 1);
    // The length reported by the calculation must agree with the one that can be looked up by type
    // beforehand.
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
        {3, "66501A349A0E0855"},
        {4, "352441C2"},
        {5, "508C5E8C327C14E2E1A72BA34EEB452F37458B209ED63A294D999B4C86675982"},
        {6, "BA80A53F981C4D0D6A2797B69F12F6E94C212F14685AC4B74B12BB6FDBFFA2D17D87C5392AAB792DC252D5DE4533CC9518D38AA8DBF1"
         "925AB92386EDD4009923"},
        {7, "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE"
         "80E2A9AC94FA54CA49F"},
        {8, "<failed>"},
    };
    for (const Case& c : cases) {
        // Adds the type to failure messages, also to those raised inside the helper.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Hex(c.type, "abc"), c.abc);
    }
    EXPECT_EQ(Hex(0, ""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

// Bit by bit, straight from the definition of CRC-64/ECMA-182.
static uint64_t ReferenceCrc64(const uint8_t* data, size_t length)
{
    uint64_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // Each byte enters at the top and is shifted out bit by bit, with the polynomial mixed in
        // whenever a set bit falls out. A single byte 0x01 starts as bit 56, reaches bit 63 after
        // seven shifts, and the eighth leaves just the polynomial, 0x42F0E1EBA9EA3693.
        crc ^= static_cast<uint64_t>(data[i]) << 56;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 63 ? (crc << 1) ^ 0x42F0E1EBA9EA3693ull : crc << 1;
    }
    return crc;
}

TEST(Signature, Crc64KnownAnswersAndEveryLengthAndOffset)
{
    EXPECT_EQ(TRV_CalcBufferCrc64(0, "", 0), 0u);
    EXPECT_EQ(TRV_CalcBufferCrc64(0, "123456789", 9), 0x6C40DF5F0B497347ull);
    std::string data;
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 256; ++b)
            data += static_cast<char>(b);
    // Makes 1027 bytes, which is 128 steps of eight and 3 bytes over.
    data += "xyz";
    EXPECT_EQ(TRV_CalcBufferCrc64(0, data.data(), data.size()), 0xBA2CC9BCB536B230ull);
    // The eight-byte steps agree with the definition at every length and
    // start (unaligned too), and a value continues across pieces.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // Starts 0 to 8 cover every alignment within eight bytes, and lengths 0 to 39 give up to four
    // whole steps with every remainder.
    for (size_t start = 0; start < 9; ++start) {
        for (size_t length = 0; length < 40; ++length) {
            SCOPED_TRACE(testing::Message() << start << "+" << length);
            const uint64_t expected = ReferenceCrc64(bytes + start, length);
            ASSERT_EQ(TRV_CalcBufferCrc64(0, bytes + start, length), expected);
            // A length of 39 splits into 13 and 26, so the second piece begins in the middle of a
            // step; lengths below 3 give an empty first piece.
            const size_t half = length / 3;
            ASSERT_EQ(TRV_CalcBufferCrc64(TRV_CalcBufferCrc64(0, bytes + start, half), bytes + start + half,
                                          length - half),
                      expected);
        }
    }
}

TEST(Signature, CrcAndFormatting)
{
    EXPECT_EQ(TRV_CalcBufferCrc(0, "123456789", 9), 0xCBF43926u);
    // Continued in parts it gives the same value.
    EXPECT_EQ(TRV_CalcBufferCrc(TRV_CalcBufferCrc(0, "1234", 4), "56789", 5), 0xCBF43926u);

    const uint8_t bytes[] = {0x00, 0xAB, 0x0F};
    // Three bytes need six digits and the terminator, exactly 7.
    char text[7];
    EXPECT_EQ(TRV_FormatSignature(bytes, 3, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "00AB0F");
    char shortText[6];
    EXPECT_EQ(TRV_FormatSignature(bytes, 3, shortText, sizeof(shortText)), 0);
    // With one byte too few the call fails, but the text still holds the whole bytes that fit, two
    // here, and is terminated; no byte is written by half.
    EXPECT_STREQ(shortText, "00AB");
}
