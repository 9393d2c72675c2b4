// The file copy dialogs: destination rows and list, the checks of Accept
// (the copy's own refusals among them), the write-back, and the options
// pages.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "support/TempDir.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/sync/TRV_CopyDestDirCtrl.h"
#include "opdialogs/sync/TRV_CopyDestDirsCtrl.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "opdialogs/sync/TRV_CopyOptionsDlg.h"
#include "opdialogs/sync/TRV_CopyOptionsTabA.h"
#include "opdialogs/sync/TRV_CopyOptionsTabG.h"
#include "opdialogs/sync/TRV_CopyOptionsTabM.h"
#include "opdialogs/sync/TRV_CopyOptionsTabO.h"
#include "opdialogs/TRV_FlagList.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "status/TRV_StatusLabel.h"

// Drives the copy command dialog and the copy options dialog against operations built in the
// tests, and reads back what they show and store. A TRV_CopyOperation is set up, FillDialog loads
// it into the controls, buttons and edits are worked, and GetData or UpdateOperation puts the
// input back, so one operation is both input and result. FakePrompt records the messages, which
// lets refused input be checked by its text. The last test takes screenshots and makes no checks
// of its own.
TEST(GuiCopyDialog, DestinationRowsTurnIntoTheListAtTheFourth)
{
    TRV_HbkConfig config(1);
    struct Case {
        std::vector<const char*> Dests;
        int Rows;
        int Height;
    };
    // No destination still gives one row to type in, two give two rows, and four give the list
    // form, where the row count drops to 0.
    const Case cases[] = {
        {{}, 1, 260},
        {{"/a", "/b"}, 2, 290},
        {{"/a", "/b", "/c", "/d"}, 0, 328},
    };
    for (const Case& c : cases) {
        TRV_CopyOperation operation(nullptr);
        for (const char* dest : c.Dests)
            operation.AddDestDirectory(dest);
        TRV_List<unsigned long> dirs;
        TRV_List<unsigned long> files;
        TRV_CopyDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Copy", 51, 0);
        ASSERT_EQ(dialog.FillDialog(), 1);
        EXPECT_EQ(static_cast<int>(dialog.GetRows()->Count()), c.Rows);
        EXPECT_EQ(dialog.height(), c.Height);
        EXPECT_EQ(dialog.GetDestList() != nullptr, c.Rows == 0);
        if (dialog.GetDestList()) {
            EXPECT_EQ(dialog.GetDestList()->Count(), 4u);
        }
    }
    // A plus click with three rows shown switches to the list 10 ms later.
    TRV_CopyOperation operation(nullptr);
    operation.AddDestDirectory("/a");
    operation.AddDestDirectory("/b");
    operation.AddDestDirectory("/c");
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    TRV_CopyDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Copy", 51, 0);
    dialog.FillDialog();
    ASSERT_EQ(dialog.GetRows()->Count(), 3u);
    // Three destinations still fit as rows, so this dialog starts without a list. The change comes
    // after the click has returned, hence the wait before GetDestList is used. The list then has
    // the three old destinations, no empty fourth, and the height of the four-destination case
    // above.
    dialog.GetRows()->GetHead()->m_Item->GetRowButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetDestList() != nullptr; }));
    EXPECT_EQ(dialog.GetDestList()->Count(), 3u);
    EXPECT_EQ(dialog.height(), 328);
}

TEST(GuiCopyDialog, AcceptRefusesWhatTheCopyWouldAndWritesBack)
{
    TempDir tree;
    const std::string source = tree / "source";
    QDir().mkpath(QString::fromStdString(source + "/inner"));
    struct Case {
        const char* Dest;  // relative to the tree; null: none
        bool WithInput;
        std::string Message;
    };
    // The tree has source and source/inner on disk, and source is the input. So source/inner lies
    // inside the input, source equals it, and target, which does not exist yet, is accepted. An
    // empty Message marks the case that must pass.
    const Case cases[] = {
        {"target", false, "Please, select one or more files or directories to copy."},
        {nullptr, true, "Please, specify a destination directory."},
        {"source/inner", true, "The destination directory is located in a source directory."},
        {"source", true, "The destination directory is specified as an input."},
        {"target", true, ""},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TRV_CopyOperation operation(nullptr);
        // Makes the operation a move, which the accepted case sees in its status text, while the
        // refusal for missing input still speaks of copying.
        operation.GetProcessOptions()->SetDoMove(1);
        TRV_List<unsigned long> dirs;
        if (c.WithInput)
            dirs.AddItemToTail(0, source.c_str());
        TRV_List<unsigned long> files;
        TRV_CopyDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Move", 0, 0);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Move");
        EXPECT_FALSE(dialog.GetOptionsButton()->isEnabled());
        if (c.Dest)
            dialog.GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(tree / c.Dest));
        FakePrompt prompt;
        // Shown first because a refused dialog must stay open: isVisible below would be false for
        // a dialog that was never shown.
        dialog.show();
        dialog.Accept();
        if (c.Message.empty()) {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_STREQ(dialog.GetStatus()->GetStatusText(), "1 Directory Selected For Move");
            // The operation began without a destination, so after GetData its list must hold just
            // the path typed above. The ASSERT keeps GetHead from being used on an empty list.
            dialog.GetData();
            ASSERT_EQ(operation.GetDestDirList()->Count(), 1u);
            EXPECT_EQ(operation.GetDestDirList()->GetHead()->m_Name, tree / "target");
        } else {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

// Escape cancels the dialog, as in every dialog; Return still accepts.
TEST(GuiCopyDialog, EscapeCancelsAndReturnAccepts)
{
    TempDir tree;
    QDir().mkpath(QString::fromStdString(tree / "source"));
    TRV_HbkConfig config(1);
    struct Case {
        int Key;
        int Result;
    } cases[] = {{Qt::Key_Escape, QDialog::Rejected}, {Qt::Key_Return, QDialog::Accepted}};
    for (const Case& c : cases) {
        TRV_CopyOperation operation(nullptr);
        TRV_List<unsigned long> dirs;
        dirs.AddItemToTail(0, (tree / "source").c_str());
        TRV_List<unsigned long> files;
        TRV_CopyDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Copy", 0, 0);
        dialog.FillDialog();
        // Input and destination are both valid, so the key alone decides the outcome.
        dialog.GetRows()->GetHead()->m_Item->GetEdit()->setText(QString::fromStdString(tree / "target"));
        FakePrompt prompt;
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier);
        // sendEvent returns once the key is handled, so the outcome can be read at once. A new
        // QDialog already has the result Rejected (0), which makes the visibility check the one
        // that tells a working Escape from an ignored one.
        QApplication::sendEvent(&dialog, &press);
        EXPECT_FALSE(dialog.isVisible()) << c.Key;
        EXPECT_EQ(dialog.result(), c.Result) << c.Key;
    }
}

TEST(GuiCopyOptions, PagesFillValidateAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_CopyOperation operation(nullptr);
    // 7 has an entry in the verify box and must survive the round trip, 9 has none in the
    // overwrite box, and 0x145 is 0x100 + 0x40 + 0x04 + 0x01, of which 0x45 has to remain.
    operation.SetVerifyMode(7);
    operation.GetProcessOptions()->SetOverwriteMode(9);
    operation.GetProcessOptions()->SetCopyMetaData(0x145);
    TRV_CopyOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, "File Copy Options", 63);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File Copy Options");
    EXPECT_EQ(TabNames(dialog),
              (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Options", "Misc"}));
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_CopyOptionsTabG>(dialog, "General");
    EXPECT_EQ(general->GetVerifyBox()->currentText().toStdString(), "Compare SHA-512 Signature");
    // The stored 9 leaves the box with nothing selected; written back, that becomes 0.
    EXPECT_EQ(general->GetOverwriteBox()->currentIndex(), -1);
    auto* advanced = PageOf<TRV_CopyOptionsTabA>(dialog, "Advanced");
    EXPECT_FALSE(advanced->GetPreEdit()->isEnabled());
    // Both command boxes are checked with empty edits, yet one message comes: validation stops at
    // the pre-copy command and brings its page to the front.
    advanced->GetPreBox()->click();
    advanced->GetPostBox()->click();
    FakePrompt prompt;
    dialog.GetOkButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please enter a pre-copy command to execute.");
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), advanced);
    advanced->GetPreEdit()->setText("/usr/bin/true");
    // Clicks the post-copy box off again, so that its empty command plays no part in the next OK.
    advanced->GetPostBox()->click();
    auto* misc = PageOf<TRV_CopyOptionsTabM>(dialog, "Misc");
    EXPECT_EQ(misc->GetOptionsButton(2)->toolTip().toStdString(), "Copy Commands Log Options");
    misc->GetBox(3)->click();
    dialog.GetOkButton()->click();
    // The prompt keeps its records over both clicks, so the second refusal is entry 1.
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Please enter a destination E-Mail address.");
    misc->GetEdit(3)->setText("ops@example.com");
    dialog.GetOkButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    dialog.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetProcessOptions()->GetOverwriteMode(), 0u);
    EXPECT_EQ(operation.GetVerifyMode(), 7u);
    EXPECT_EQ(operation.GetExecutePreCopyCommand(), 1);
    EXPECT_STREQ(operation.GetPreCopyCommand(), "/usr/bin/true");
    EXPECT_EQ(operation.GetSendErrorNotifications(), 1);
    EXPECT_STREQ(operation.GetErrorNotificationsAddress(), "ops@example.com");
    // The bit without a row (0x100) is dropped.
    EXPECT_EQ(operation.GetProcessOptions()->GetCopyMetaData(), 0x45u);
}

TEST(GuiDialogScreenshot, CopyDialogs)
{
    TRV_HbkConfig config(1);
    TRV_CopyOperation operation(nullptr);
    operation.AddDestDirectory("/mnt/backup");
    operation.AddDestDirectory("/mnt/archive");
    TRV_List<unsigned long> dirs;
    dirs.AddItemToTail(0, "/srv/data");
    TRV_List<unsigned long> files;
    TRV_CopyDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Weekly Copy", 63, 1);
    dialog.FillDialog();
    TakeScreenshot(&dialog, "copy_command");
    // Four destinations in all put the second dialog into its list form; the first was filled with
    // two and shows rows.
    for (const char* dest : {"/mnt/c", "/mnt/d"})
        operation.AddDestDirectory(dest);
    TRV_CopyDlg list(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, "Copy", 51, 0);
    list.FillDialog();
    TakeScreenshot(&list, "copy_dest_list");
    TRV_CopyOptionsDlg options(nullptr, &config, nullptr, nullptr, &operation, "File Copy Options", 63);
    options.FillDialog(&operation);
    TakePageScreenshots(&options, "copy_options");
}
