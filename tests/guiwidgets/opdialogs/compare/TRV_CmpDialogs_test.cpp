// The directory compare dialogs: the command dialog's checks and
// write-back, and the options dialog's pages with the Advanced page's fill
// and write-back.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/compare/TRV_CmpOperationDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsTabO.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CmpOperation.h"
#include "support/TempDir.h"

// Drives the compare command dialog and its options dialog through their own widgets and checks
// what they show, what they refuse and what they leave in a TRV_CmpOperation. The operation is
// handed over by pointer, so the tests can fill a dialog from it, change widgets and read the
// result back from the same object. Showing and storing are separate calls, FillDialog or FillTab
// first and UpdateOperation later, so widgets are checked after the one and the operation after
// the other. The screenshot test reuses both dialogs and compares no values.
TEST(GuiCmpOperationDlg, ChecksRefuseWithTheirMessages)
{
    TempDir dir;
    const std::string a = dir / "a";
    const std::string b = dir / "b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    struct Case {
        std::string Source, Dest;
        uint32_t Product;
        const char* Message;  // null: accepted
    };
    const std::string missing = dir / "missing";
    // Kept in a named string because the table below stores a bare pointer to its characters.
    const std::string missingText = "The specified source directory (" + missing + ") does not exist.";
    // A source may be a list split at semicolons, and one missing entry refuses the whole list.
    // The identical check ignores case, while a trailing slash is enough to make two paths differ.
    // A destination that does not exist yet is accepted.
    const Case cases[] = {
        {"", b, 0, "Source directory is missing."},
        {a, "", 0, "Destination directory is missing."},
        {"/Data/Share", "/data/share", 0, "Source and destination directories are identical."},
        {missing, b, 0, missingText.c_str()},
        {a + ";" + missing, b, 0, missingText.c_str()},
        {a + ";" + b, dir / "new-destination", 0, nullptr},
        {a, a + "/", 0, nullptr},
        {missing, b, 23, nullptr},  // a server product does not look
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source + " -> " + c.Dest);
        TRV_HbkConfig config(c.Product);
        TRV_CmpOperation operation(nullptr);
        TRV_CmpOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, nullptr, 1);
        // Product 23 has no source button, so callers must expect null there.
        EXPECT_EQ(dialog.GetSourceButton() == nullptr, c.Product == 23);
        dialog.GetSourceEdit()->setText(QString::fromStdString(c.Source));
        dialog.GetDestEdit()->setText(QString::fromStdString(c.Dest));
        // Must exist before the click, as it records the message that the click brings up.
        FakePrompt prompt;
        dialog.GetCompareButton()->click();
        if (c.Message) {
            // Asserted rather than expected, since the next lines index the first message.
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(GuiCmpOperationDlg, FillAndWriteBack)
{
    TRV_HbkConfig config(0);
    TRV_CmpOperation operation(nullptr);
    operation.SetSourceDir("/srv/a;/srv/b");
    operation.SetDestDir("/backup");
    TRV_CmpOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, "/ignored", 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Compare Directories");
    EXPECT_EQ(dialog.GetCompareButton()->text().toStdString(), "Compare ");
    // The path given to the constructor shows until FillDialog replaces it with the operation's
    // own source.
    EXPECT_EQ(dialog.GetSourceEdit()->text().toStdString(), "/ignored");
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetSourceEdit()->text().toStdString(), "/srv/a;/srv/b");
    // The write-back tidies the path: the doubled slash becomes one and the trailing slash goes,
    // giving /backup/daily.
    dialog.GetDestEdit()->setText("/backup//daily/");
    dialog.UpdateOperation();
    EXPECT_STREQ(operation.GetSourceDir(), "/srv/a;/srv/b");
    EXPECT_STREQ(operation.GetDestDir(), "/backup/daily");
    // The last constructor argument picks the form: 0 labels the button for comparing, 1 for
    // saving.
    TRV_CmpOperationDlg save(nullptr, &config, nullptr, nullptr, &operation, nullptr, 1);
    EXPECT_EQ(save.GetCompareButton()->text().toStdString(), "Save");
}

TEST(GuiCmpOptions, PagesAndTheAdvancedPage)
{
    TRV_HbkConfig config(0);
    TRV_CmpOperation operation(nullptr);
    TRV_CmpOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 31);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Compare Directories Options");
    EXPECT_EQ(TabNames(dialog), (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Actions"}));
    dialog.FillDialog(&operation);
    auto* page = PageOf<TRV_CmpOptionsTabO>(dialog, "Advanced");
    ASSERT_NE(page, nullptr);
    // These three values come from a fresh operation, so they pin its defaults.
    EXPECT_EQ(page->GetTitleEdit()->text().toStdString(), "Compare Directories Report");
    EXPECT_EQ(page->GetMaxChangeBox()->value(), 1000);
    EXPECT_EQ(page->GetCompareModeBox()->currentText().toStdString(), "Compare SHA-256 Signatures");
    struct Case {
        uint32_t MaxChanges, Mode;
        int ShownMode;
        uint32_t StoredChanges, StoredMode;
    };
    // The count is held within 1 to 100000, so 0 is stored as 1 and 250000 as 100000. A mode is a
    // code and not an index: 7 sits at index 1 and 4 at index 5. Code 9 has no item, shows as -1
    // and is stored as 0.
    const Case cases[] = {
        {0, 7, 1, 1, 7},
        {250000, 9, -1, 100000, 0},
        {500, 4, 5, 500, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MaxChanges);
        operation.SetMaxChangeCount(c.MaxChanges);
        operation.SetFileCompareMode(c.Mode);
        operation.GetProcessOptions()->SetStreamCount(4);
        operation.GetProcessOptions()->SetPerfMode(2);
        // A new tab for each case, so that no widget keeps a value from the case before.
        TRV_CmpOptionsTabO tab(nullptr, &config, nullptr);
        tab.FillTab(&operation);
        EXPECT_EQ(tab.GetCompareModeBox()->currentIndex(), c.ShownMode);
        EXPECT_EQ(tab.GetPerfModeBox()->currentText().toStdString(), "Low Speed");
        // An emptied title is stored as empty; the default title does not come back.
        tab.GetTitleEdit()->clear();
        tab.UpdateOperation(&operation);
        EXPECT_EQ(operation.GetMaxChangeCount(), c.StoredChanges);
        EXPECT_EQ(operation.GetFileCompareMode(), c.StoredMode);
        EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 4u);
        EXPECT_STREQ(operation.GetReportTitle(), "");
    }
}

TEST(GuiDialogScreenshot, CompareDialogs)
{
    TRV_HbkConfig config(0);
    TRV_CmpOperation operation(nullptr);
    operation.SetSourceDir("/srv/projects");
    operation.SetDestDir("/backup/projects");
    TRV_CmpOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, nullptr, 1);
    // Filled before the picture is taken, or the operation's directories would not be in it.
    dialog.FillDialog();
    TakeScreenshot(&dialog, "compare_command");
    TRV_CmpOptionsDlg options(nullptr, &config, nullptr, nullptr, &operation, 31);
    options.FillDialog(&operation);
    TakePageScreenshots(&options, "compare_options");
}
