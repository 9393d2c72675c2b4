/*
 * Checks that each run of CR and LF in a header text becomes one blank, even at the end, so that
 * the text cannot begin another header line; null gives "".
 */
#include "text/TRV_MailHeader.h"

#include <gtest/gtest.h>

TEST(TRV_MailHeader, LineBreaksBecomeOneBlank)
{
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"Harbrook Notification: /data", "Harbrook Notification: /data"},
        {"/data/x\r\nBcc: evil@example.com", "/data/x Bcc: evil@example.com"},
        {"a\nb\rc\n\n\rd", "a b c d"},
        {"\n", " "},
        {"", ""},
        {"caf\xc3\xa9 \"q\" ;$(x)", "caf\xc3\xa9 \"q\" ;$(x)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_MailHeaderText(c.In), c.Out) << c.In;
    EXPECT_EQ(TRV_MailHeaderText(nullptr), "");
}
