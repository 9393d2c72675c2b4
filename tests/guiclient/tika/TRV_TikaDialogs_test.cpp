// The text-extraction options dialog and service editor: fill, checks and
// write-back, with the values the controls cannot show kept.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "settings/TRV_TikaService.h"
#include "tika/TRV_TikaOptionsDlg.h"
#include "tika/TRV_TikaServiceDlg.h"

TEST(TikaOptionsDlg, FillsAndGivesBackTheServerValues)
{
    struct Case {
        unsigned long Mode, Timeout, Pending;
        int ShownSeconds;
        int TypeSeconds;  // 0: untouched
        unsigned long Back;
        unsigned long BackPending;
    } cases[] = {
        {1, 10000, 128, 10, 0, 10000, 128},
        {2, 2500, 100, 3, 0, 2500, 100},
        {1, 10000, 300, 10, 20, 20000, 300},
        {7, 10000, 128, 10, 0, 10000, 128},
    };
    for (const Case& c : cases) {
        TRV_TikaOptionsDlg dialog(nullptr);
        dialog.FillDialog(c.Mode, c.Timeout, c.Pending, "-Xmx1g", "PDF DOC", 1);
        EXPECT_EQ(dialog.GetTimeoutBox()->value(), c.ShownSeconds);
        if (c.TypeSeconds)
            dialog.GetTimeoutBox()->setValue(c.TypeSeconds);
        unsigned long mode = 99, timeout = 0, pending = 0;
        char java[260], extensions[520];
        int errors = 0;
        dialog.GetData(&mode, &timeout, &pending, java, sizeof(java), extensions, sizeof(extensions), &errors);
        EXPECT_EQ(mode, c.Mode);
        EXPECT_EQ(timeout, c.Back) << c.Timeout;
        EXPECT_EQ(pending, c.BackPending);
        EXPECT_STREQ(java, "-Xmx1g");
        EXPECT_STREQ(extensions, "PDF DOC");
        EXPECT_EQ(errors, 1);
    }
}

TEST(TikaServiceDlg, ChecksAndWritesTheRecordBack)
{
    FakePrompt prompt;
    struct Case {
        const char* Host;
        const char* File;
        bool Custom;
        const char* Extensions;
        const char* Message;
    } cases[] = {
        {"", "tika.jar", false, "", "Please, specify the Tika service host name"},
        {"h", "", false, "", "Please, specify the Tika server file name"},
        {"h", "../bin/tika.jar", false, "", "The Tika server file name must be a plain file name, without a directory."},
        {"h", "tika.jar", true, "", "Please, specify one or more file extensions."},
        {"   ", "tika.jar", false, "", nullptr},
        {"h", "tika.jar", true, "PDF", nullptr},
    };
    for (const Case& c : cases) {
        prompt.Messages.clear();
        TRV_TikaService service;
        TRV_TikaServiceDlg dialog(nullptr, "Add Tika Service");
        dialog.FillDialog(&service);
        EXPECT_EQ(dialog.GetHostEdit()->text().toStdString(), "localhost");
        EXPECT_FALSE(dialog.GetExtensionsEdit()->isEnabled());
        dialog.GetHostEdit()->setText(c.Host);
        dialog.GetFileEdit()->setText(c.File);
        dialog.GetExtensionsBox()->click();
        if (!c.Custom)
            dialog.GetExtensionsBox()->click();
        EXPECT_EQ(dialog.GetExtensionsEdit()->isEnabled(), c.Custom);
        dialog.GetExtensionsEdit()->setText(c.Extensions);
        dialog.Accept();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.Host;
        dialog.GetServersBox()->setValue(3);
        dialog.GetData(&service);
        EXPECT_STREQ(service.GetHostName(), c.Host);
        EXPECT_EQ(service.GetNumOfServers(), 3u);
        EXPECT_EQ(service.GetProcessCustomExtensions(), c.Custom ? 1 : 0);
        EXPECT_STREQ(service.GetFileExtensions(), c.Extensions);
    }
    // A text longer than the record's field is cut at a character boundary.
    TRV_TikaService service;
    TRV_TikaServiceDlg dialog(nullptr, "Edit Tika Service");
    dialog.FillDialog(&service);
    dialog.GetPoolEdit()->setText(QString(259, QChar(0x00E9)));
    dialog.GetData(&service);
    EXPECT_EQ(strlen(service.GetPoolName()), 258u);
}
