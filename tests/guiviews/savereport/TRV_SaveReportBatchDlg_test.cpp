// The batch save of several reports: the format, type and directory chosen,
// and a missing directory refused.
#include <QComboBox>
#include <QLineEdit>

#include <string>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "savereport/TRV_SaveReportBatchDlg.h"
#include "support/TempDir.h"

namespace {

// Drives the batch save dialog twice through its own controls and reads the outcome back with
// GetData, once with a type box and once without. Both dialogs are shown with open(), which
// returns at once, so the clicks and checks follow in plain sequence. The prompt is shared, so its
// message count covers both dialogs.
struct SaveReportBatchFixture : ::testing::Test {
    GuiConfigs Configs;
    TempDir Dir;
    FakePrompt Prompt;
};

}  // namespace

// With the type offered and without it; an empty directory is refused, a
// missing one accepted.
TEST_F(SaveReportBatchFixture, BatchReportDialog)
{
    TRV_SaveReportBatchDlg typed(nullptr, &Configs.Config, &Configs.User, "Export Reports", 1);
    ASSERT_NE(typed.GetTypeBox(), nullptr);
    EXPECT_EQ(typed.GetFormatBox()->count(), 6);
    EXPECT_FALSE(typed.GetDirectoryEdit()->text().isEmpty());
    typed.GetFormatBox()->setCurrentIndex(1);
    typed.GetTypeBox()->setCurrentIndex(1);
    typed.GetDirectoryEdit()->setText(QString::fromStdString(Dir.Path() + "/not/yet"));
    TakeScreenshot(&typed, "save_report_batch");
    typed.open();
    typed.GetSaveButton()->click();
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    // 99 is neither expected result, so a GetData that left a value unwritten would show.
    uint32_t format = 99;
    uint32_t type = 99;
    char directory[260];
    typed.GetData(&format, &type, directory, sizeof(directory));
    // The code comes from the chosen entry, not its position: entry 1 yields format 6, while type
    // entry 1 yields 1.
    EXPECT_EQ(format, 6u);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(std::string(directory), Dir.Path() + "/not/yet");

    TRV_SaveReportBatchDlg plain(nullptr, &Configs.Config, &Configs.User, "Export Reports", 0);
    EXPECT_EQ(plain.GetTypeBox(), nullptr);
    plain.GetDirectoryEdit()->clear();
    plain.open();
    plain.GetSaveButton()->click();
    ASSERT_EQ(Prompt.Messages.size(), 1u);
    EXPECT_EQ(Prompt.Messages[0].Text, "Please, specify a directory to save reports in.");
    EXPECT_TRUE(plain.isVisible());
    plain.GetData(&format, &type, directory, sizeof(directory));
    EXPECT_EQ(format, 0u);
    // Without a type box GetData still fills the type, with 5.
    EXPECT_EQ(type, 5u);
    plain.reject();
}
