// The base64 coding: RFC 4648's test vectors both ways, MIME lines, and
// texts that are no base64.
#include <gtest/gtest.h>

#include <string>

#include "text/TRV_Base64.h"

TEST(Base64, TheStandardVectorsRoundTrip)
{
    // The six lengths leave remainders of 1, 2 and 0 modulo 3, so two, one and no padding
    // characters each occur twice.
    const struct {
        const char* Clear;
        const char* Encoded;
    } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string clear = c.Clear;
        EXPECT_EQ(TRV_Base64Encode(clear.data(), clear.size()), c.Encoded) << c.Clear;
        std::string decoded;
        ASSERT_EQ(TRV_Base64Decode(c.Encoded, &decoded), 1) << c.Encoded;
        EXPECT_EQ(decoded, clear);
    }
    // The length 3 is given because the text starts with a zero byte; built from the pointer
    // alone, the string would be empty.
    const std::string bytes("\0\xff\x10", 3);
    std::string back;
    ASSERT_EQ(TRV_Base64Decode(TRV_Base64Encode(bytes.data(), bytes.size()).c_str(), &back), 1);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(TRV_Base64Encode("", 0), "");
}

TEST(Base64, MimeLinesAndMalformedTexts)
{
    // 114 bytes are 152 characters: two full lines of 76.
    const std::string text(114, 'a');
    const std::string lines = TRV_Base64EncodeLines(text, 76);
    // Both lines, the last one too, end in CR LF: 2 * (76 + 2) = 156, which puts the second break
    // at 76 + 2 + 76 = 154.
    ASSERT_EQ(lines.size(), 152u + 4u);
    EXPECT_EQ(lines.substr(76, 2), "\r\n");
    EXPECT_EQ(lines.substr(154), "\r\n");
    EXPECT_EQ(TRV_Base64EncodeLines("foob", 76), "Zm9vYg==\r\n");
    EXPECT_EQ(TRV_Base64EncodeLines("", 76), "");
    std::string out;
    // Refused are an empty text, a length that is no multiple of four, a character outside the
    // alphabet and a line break. So an empty text encodes to "" but does not decode back.
    for (const char* bad : {"", "Zm9", "Zm9v!A==", "Zm\r\n9v"})
        EXPECT_EQ(TRV_Base64Decode(bad, &out), 0) << bad;
}
