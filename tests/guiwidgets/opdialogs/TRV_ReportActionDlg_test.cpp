// The report action dialog: formats by action type and product, checks,
// the copy it edits and the write-back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/TRV_ReportActionDlg.h"
#include "settings/actions/TRV_ReportAction.h"

namespace {

std::vector<std::string> Items(const QComboBox* box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
}

}  // namespace

TEST(GuiReportAction, FormatsFollowTheTypeAndTheProduct)
{
    for (uint32_t type : {1u, 23u}) {
        SCOPED_TRACE(type);
        TRV_HbkConfig config(type);
        TRV_ReportActionDlg dialog(nullptr, &config, nullptr, nullptr, 3, 0);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Disk Space Analysis Report");
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Add");
        EXPECT_EQ(dialog.GetFormatBox()->count(), type == 23 ? 9 : 8);
        dialog.GetFormatBox()->setCurrentIndex(TRV_FindComboCode(dialog.GetFormatBox(), 4));
        EXPECT_FALSE(dialog.GetDestinationEdit()->isEnabled());
        dialog.GetTypeBox()->setCurrentIndex(1);
        EXPECT_EQ(dialog.GetFormatBox()->count(), 6);
        EXPECT_EQ(dialog.GetFormatBox()->currentText().toStdString(), "HTML Report");
        EXPECT_TRUE(dialog.GetDestinationEdit()->isEnabled());
        EXPECT_EQ(dialog.GetDestinationLabel()->text().toStdString(), "Dest Address:");
        dialog.GetTypeBox()->setCurrentIndex(0);
        std::vector<std::string> items = Items(dialog.GetFormatBox());
        EXPECT_EQ(items[6], "Harbrook Report");
        EXPECT_EQ(items.back(), "SQL Database");
        EXPECT_EQ(dialog.GetFormatBox()->currentText().toStdString(), "HTML Report");
    }
}

TEST(GuiReportAction, ChecksAndWriteBack)
{
    // On a server (product 23) the file goes only into the server's report
    // directory: a destination that leads out of it is refused before it is
    // stored.
    const char* const kConfined = "Report files are written only inside the report directory of the server: name "
                                  "the file or directory inside it, without \"..\".";
    struct Case {
        const char* What;
        int Type;
        uint32_t Format;
        const char* Title;
        const char* Label;
        const char* Destination;
        const char* Message;
        uint32_t Product = 1;
    };
    const Case cases[] = {
        {"no title", 0, 0, "", "L", "/srv", "Please, specify a report title."},
        {"no label", 0, 0, "T", "", "/srv", "Please, specify a report label."},
        {"no directory", 0, 0, "T", "L", "", "Please, specify a destination directory."},
        {"database needs none", 0, 4, "T", "L", "", nullptr},
        {"no address", 1, 0, "T", "L", "", "Please, specify a destination directory."},
        {"bad address", 1, 0, "T", "L", "a@b.c\nBcc: x@y.z", TRV_BAD_MAIL_ADDRESS},
        {"good address", 1, 0, "T", "L", "ops@example.com", nullptr},
        {"a step out, here", 0, 2, "T", "L", "../fim-escape.txt", nullptr},
        {"a step out, on a server", 0, 2, "T", "L", "../fim-escape.txt", kConfined, 23},
        {"a step out further down", 0, 0, "T", "L", "weekly/../../out", kConfined, 23},
        {"a directory inside", 0, 0, "T", "L", "weekly", nullptr, 23},
        {"a name that only begins with dots", 0, 0, "T", "L", "weekly/..hidden", nullptr, 23},
        {"an address, on a server", 1, 0, "T", "L", "ops@example.com", nullptr, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRV_HbkConfig config(c.Product);
        TRV_ReportActionDlg dialog(nullptr, &config, nullptr, nullptr, 4, 1);
        dialog.GetTypeBox()->setCurrentIndex(c.Type);
        dialog.GetFormatBox()->setCurrentIndex(TRV_FindComboCode(dialog.GetFormatBox(), c.Format));
        dialog.GetTitleEdit()->setText(c.Title);
        dialog.GetLabelEdit()->setText(c.Label);
        dialog.GetDestinationEdit()->setText(c.Destination);
        FakePrompt prompt;
        dialog.show();
        dialog.GetAcceptButton()->click();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }

    // A mail action stored with the native format shows HTML and stores it;
    // an unknown mode is kept.
    TRV_ReportAction action(nullptr);
    action.SetActionType(1);
    action.SetReportFormat(3);
    action.SetReportMode(9);
    action.SetReportTitle("Weekly");
    action.SetReportLabel("Space");
    action.SetDestination("ops@example.com");
    action.SetReportLevels(7);
    AddExtensionRule(action.GetSearchRules(), "log");
    TRV_HbkConfig config(1);
    TRV_ReportActionDlg dialog(nullptr, &config, nullptr, nullptr, 3, 1);
    ASSERT_EQ(dialog.FillDialog(&action), 1);
    EXPECT_EQ(dialog.GetTypeBox()->currentText().toStdString(), "Send E-Mail");
    EXPECT_EQ(dialog.GetFormatBox()->currentText().toStdString(), "HTML Report");
    EXPECT_EQ(dialog.GetTitleEdit()->text().toStdString(), "Weekly");
    TakeScreenshot(&dialog, "report_action");
    // Edits stay in the dialog's copy until the write-back.
    dialog.GetWorkingAction()->GetSearchRules()->ClearAll();
    EXPECT_EQ(action.GetRuleCount(), 1u);
    TRV_ReportAction written(nullptr);
    ASSERT_EQ(dialog.UpdateAction(&written), 1);
    EXPECT_EQ(written.GetActionType(), 1u);
    EXPECT_EQ(written.GetReportFormat(), 0u);
    EXPECT_EQ(written.GetReportMode(), 9u);
    EXPECT_STREQ(written.GetDestination(), "ops@example.com");
    EXPECT_EQ(written.GetReportLevels(), 7u);
    EXPECT_EQ(written.GetRuleCount(), 0u);
}
