/*
 * Checks how TRV_EmailNotification is stored and how it is written to and read from XML. The
 * object has no key or element names of its own: the caller passes them to each call, so one owner
 * can hold several notifications. FilledEmailNotification supplies values that differ from the
 * defaults, which shows whether an import resets, replaces or keeps them.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_EmailNotification.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Xml;

namespace {

// In order: the key of the send switch, of the address and of the nested options object. Reading
// must use the same names as writing.
const tagTRV_EMAIL_NOTIFICATION_KEYS kKeysEmailNotification = {"SendErrorNotifications", "ErrorNotificationsAddress",
                                              "ErrorNotifications"};

TRV_EmailNotification FilledEmailNotification()
{
    TRV_EmailNotification notification;
    notification.SetSend(1);
    notification.SetAddress("a@example.org, b@example.org");
    notification.GetOptions()->SetSubject("Run <failed>");
    // An import without options gives flags 3, so 2 tells kept flags from reset ones.
    notification.GetOptions()->SetFlags(2);
    return notification;
}

TEST(EmailNotification, StoredUnderTheOwnersKeys)
{
    TRV_EmailNotification notification;
    EXPECT_EQ(notification.GetOptions()->GetSupportedFormats(), 3u);
    EXPECT_EQ(notification.GetOptions()->GetSupportedFlags(), 3u);
    EXPECT_EQ(notification.GetOptions()->GetFormat(), 0u);

    notification = FilledEmailNotification();
    TRV_ConfigObj object("Owner", nullptr);
    ASSERT_EQ(notification.Serialize(&object, kKeysEmailNotification), 1);
    EXPECT_STREQ(object.GetField("SendErrorNotifications"), "1");
    EXPECT_STREQ(object.GetField("ErrorNotificationsAddress"), "a@example.org, b@example.org");
    ASSERT_NE(object.GetConfigObj("ErrorNotifications"), nullptr);
    TRV_EmailNotification read;
    ASSERT_EQ(read.Deserialize(&object, kKeysEmailNotification), 1);
    EXPECT_EQ(read.GetSend(), 1);
    EXPECT_STREQ(read.GetAddress(), "a@example.org, b@example.org");
    EXPECT_STREQ(read.GetOptions()->GetSubject(), "Run <failed>");
    EXPECT_EQ(read.GetOptions()->GetFlags(), 2u);
}

TEST(EmailNotification, CommandXml)
{
    TRV_EmailNotification notification = FilledEmailNotification();
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(notification.ExportXml(&exporter, 1, "error-notifications", "error-notifications-options"), 1);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix; the options that follow the subject are not compared.
    EXPECT_EQ(Body(exporter).rfind("  <error-notifications>a@example.org, b@example.org</error-notifications>\n"
                                   "  <error-notifications-options>\n"
                                   "    <subject>Run &lt;failed&gt;</subject>\n",
                                   0),
              0u)
        << Body(exporter);
    // A notification that is switched off writes nothing, and this counts as success.
    TRV_EmailNotification off;
    TRV_XmlExporter none("16.8.24");
    ASSERT_EQ(off.ExportXml(&none, 1, "error-notifications", "error-notifications-options"), 1);
    EXPECT_EQ(Body(none), "");

    // The send switch follows the address: filled gives 1, empty or missing gives 0. In the last
    // row the address is valid and only the flags are bad, yet the old address stays, so nothing
    // may be applied before both elements are read.
    struct Case {
        std::string Xml;
        int Result;
        int32_t Send;
        const char* Address;
        uint32_t Flags;
    } cases[] = {
        {"<c><mail>x@example.org</mail></c>", 1, 1, "x@example.org", 3},
        {"<c><mail></mail><mail-options><flags>1</flags></mail-options></c>", 1, 0, "", 1},
        {"<c/>", 1, 0, "", 3},
        {"<c><mail>" + std::string(TRV_MAX_NAME, 'a') + "</mail></c>", 0, 1, "a@example.org, b@example.org", 2},
        {"<c><mail>x@example.org</mail><mail-options><flags>-x</flags></mail-options></c>", 0, 1,
         "a@example.org, b@example.org", 2},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        // Filled anew for each row, since a successful import changes it.
        TRV_EmailNotification read = FilledEmailNotification();
        ReportCapture capture;
        EXPECT_EQ(read.ImportXml(xml.Root(), "MAIL", "MAIL-OPTIONS"), c.Result) << c.Xml;
        EXPECT_EQ(read.GetSend(), c.Send) << c.Xml;
        EXPECT_STREQ(read.GetAddress(), c.Address) << c.Xml;
        EXPECT_EQ(read.GetOptions()->GetFlags(), c.Flags) << c.Xml;
    }
}

}  // namespace
