// The real-time synchronization dialogs: the main dialog's checks and
// write-back, its advanced options (accepted and cancelled), and the
// options pages' fill, clamping and write-back.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "opdialogs/TRV_FlagList.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_RtsOperation.h"
#include "opdialogs/rts/TRV_RtsOperationDlg.h"
#include "opdialogs/rts/TRV_RtsOptionsDlg.h"
#include "opdialogs/rts/TRV_RtsOptionsTabA.h"
#include "opdialogs/rts/TRV_RtsOptionsTabG.h"
#include "opdialogs/rts/TRV_RtsOptionsTabM.h"
#include "opdialogs/rts/TRV_RtsOptionsTabO.h"
#include "support/TempDir.h"

namespace {

// Drives the real-time sync dialogs through their own widgets and compares the operation object
// before and after. A test sets values on a TRV_RtsOperation, builds a dialog over it, lets
// FillDialog load the controls, changes some of them, and calls UpdateOperation to carry them
// back. Configs holds the configuration, user and parameter objects that the dialogs take by
// pointer, so it has to live as long as they do. Prompt gathers the messages the dialogs raise;
// its list is cleared between cases, because the tests count its entries.
struct RtsFixture : ::testing::Test {
    GuiConfigs Configs;
    FakePrompt Prompt;
};

}  // namespace

// The checks on accept in their order; the first failing one is told and
// the dialog stays open. Not on a server product every source directory of
// a ";" list must exist here; the destination never has to.
TEST_F(RtsFixture, OperationDialogChecks)
{
    // The source check looks at the disk, so two real directories are made. The path ending in
    // "/missing" is never created, and "/not/yet" further down does not exist either, as it serves
    // as a destination.
    TempDir temp;
    const std::string one = temp.Path() + "/one";
    const std::string two = temp.Path() + "/two";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(one)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(two)));
    const std::string missing = temp.Path() + "/missing";
    struct Case {
        uint32_t Product;
        std::string Source;
        std::string Dest;
        std::string Message;  // empty: accepted
    };
    // In the row with one good and one missing directory the message names the missing entry
    // alone, not the whole list: the text is split at ";", the first part passes and the second is
    // told. The last row gives the same missing source to product 23 and is accepted without a
    // message.
    const Case cases[] = {
        {1, "", "/backup", "Source directory is missing."},
        {1, one, "", "Destination directory is missing."},
        {1, one, one, "Source and destination directories are identical."},
        {1, missing, "/backup", "The specified source directory (" + missing + ") does not exist."},
        {1, one + ";" + missing, "/backup", "The specified source directory (" + missing + ") does not exist."},
        {1, one + ";" + two, temp.Path() + "/not/yet", ""},
        {23, missing, "/backup", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source + " -> " + c.Dest);
        Prompt.Messages.clear();
        // The product number decides whether the directories are looked up, so each case gets its
        // own config in place of the shared Configs.Config.
        TRV_HbkConfig config(c.Product);
        TRV_RtsOperation operation(&Configs.User);
        TRV_RtsOperationDlg dialog(nullptr, &config, &Configs.User, &Configs.Params, &operation, nullptr, 1);
        dialog.GetSourceEdit()->setText(QString::fromStdString(c.Source));
        dialog.GetDestEdit()->setText(QString::fromStdString(c.Dest));
        // open() shows the dialog and returns at once, unlike exec(), so the click can follow in
        // plain sequence. It also makes the dialog visible, which the refused cases rely on when
        // they test that it stayed open.
        dialog.open();
        dialog.GetAcceptButton()->click();
        if (c.Message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(Prompt.Messages.empty());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            // A fatal check, because the next lines index entry 0 and would read past the end of
            // an empty list.
            ASSERT_EQ(Prompt.Messages.size(), 1u);
            EXPECT_EQ(Prompt.Messages[0].Title, "Message");
            EXPECT_EQ(Prompt.Messages[0].Text, c.Message);
        }
        // A refused dialog is still open at this point. Closing a visible QDialog rejects it, so
        // this has to come after the result has been read.
        dialog.close();
    }
}

// Fill from the operation, the layout's captions, the write-back (the
// source as typed, the destination in normal form), and the advanced
// options: a cancelled run keeps the operation, an accepted one writes it.
TEST_F(RtsFixture, OperationDialogWriteBackAndAdvanced)
{
    TRV_RtsOperation operation(&Configs.User);
    operation.SetSourceDir("/data/a;/data/b");
    operation.SetDestDir("/backup");
    operation.SetAutoStart(1);
    // The last argument is 1 here and 0 for the second dialog below. The accept button reads
    // "Save" in the first case and "Sync" in the second.
    TRV_RtsOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, nullptr, 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Real-Time File Synchronization");
    EXPECT_EQ(dialog.size(), QSize(460, 192));
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Save");
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetSourceEdit()->text().toStdString(), "/data/a;/data/b");
    EXPECT_TRUE(dialog.GetAutoStartBox()->isChecked());
    TakeScreenshot(&dialog, "rts_operation");

    TRV_RtsOperation fresh(&Configs.User);
    // No source directory is set on this operation, so "/srv/start" comes from the constructor
    // argument, and it shows without a call to FillDialog.
    TRV_RtsOperationDlg start(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &fresh, "/srv/start", 0);
    EXPECT_EQ(start.GetAcceptButton()->text().toStdString(), "Sync");
    EXPECT_EQ(start.GetSourceEdit()->text().toStdString(), "/srv/start");

    // The source keeps its "//" and "/./" when stored. The destination "/backup//y/" loses the
    // doubled and the trailing slash and becomes "/backup/y".
    dialog.GetSourceEdit()->setText("/data//a/./;/data/b");
    dialog.GetDestEdit()->setText("/backup//y/");
    dialog.GetAutoStartBox()->setChecked(false);
    dialog.UpdateOperation();
    EXPECT_STREQ(operation.GetSourceDir(), "/data//a/./;/data/b");
    EXPECT_STREQ(operation.GetDestDir(), "/backup/y");
    EXPECT_EQ(operation.GetAutoStart(), 0);

    // A start value other than the 9 entered below, so that a cancelled run (still 3) can be told
    // from an accepted one (9).
    operation.SetRetryCount(3);
    // Registered before the click that opens the options dialog. The retry count is read as soon
    // as click() returns, so the handler must have answered the dialog by then.
    OnNextDialog<TRV_RtsOptionsDlg>([](TRV_RtsOptionsDlg* options) {
        EXPECT_EQ(TabNames(*options),
                  (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Misc", "Options"}));
        PageOf<TRV_RtsOptionsTabA>(*options, "Advanced")->GetRetryCountBox()->setValue(9);
        options->reject();
    });
    dialog.GetOptionsButton()->click();
    EXPECT_EQ(operation.GetRetryCount(), 3u);
    OnNextDialog<TRV_RtsOptionsDlg>([](TRV_RtsOptionsDlg* options) {
        PageOf<TRV_RtsOptionsTabA>(*options, "Advanced")->GetRetryCountBox()->setValue(9);
        options->GetOkButton()->click();
    });
    dialog.GetOptionsButton()->click();
    EXPECT_EQ(operation.GetRetryCount(), 9u);
    // The accepted options run leaves the destination as the main dialog wrote it.
    EXPECT_STREQ(operation.GetDestDir(), "/backup/y");
}

// The pages: defaults shown, values clamped to the controls' ranges, codes
// by item data, the metadata rows (timestamps always written, bits without
// a row dropped), the three log rows (a disabled row is still written,
// directories cut to 130 characters).
TEST_F(RtsFixture, OptionsPagesFillAndWriteBack)
{
    // One operation goes through the whole test: first with its defaults, then with values the
    // controls cannot hold, and last with an empty metadata word.
    TRV_RtsOperation operation(&Configs.User);
    {
        TRV_RtsOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation,
                                 TRV_RtsOptionsDlg::kAllTabs);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Real-Time File Sync Options");
        // The given size, wider or taller where this system's font needs it.
        EXPECT_EQ(dialog.size(), QSize(520, 268).expandedTo(dialog.minimumSizeHint()));
        EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), "Ok");
        ASSERT_EQ(dialog.FillDialog(&operation), 1);
        auto* general = PageOf<TRV_RtsOptionsTabG>(dialog, "General");
        EXPECT_EQ(general->GetProcessModeBox()->currentText().toStdString(), "Sync Individual Files in Real-Time");
        auto* advanced = PageOf<TRV_RtsOptionsTabA>(dialog, "Advanced");
        EXPECT_EQ(advanced->GetCopyModeBox()->currentText().toStdString(), "Active File Copy Mode");
        EXPECT_EQ(advanced->GetBufferBox()->currentText().toStdString(), "256 KB");
        auto* misc = PageOf<TRV_RtsOptionsTabM>(dialog, "Misc");
        EXPECT_EQ(misc->GetRowCount(), 3);
        auto* options = PageOf<TRV_RtsOptionsTabO>(dialog, "Options");
        EXPECT_EQ(RowTexts(options->GetFlagList()).size(), 10u);
        EXPECT_EQ(RowTexts(options->GetFlagList())[4], "Sync System Files and Directories");
        TakeScreenshot(&dialog, "rts_options");
        // TabSelected is called with a null item, so the list's current item is set first to say
        // which page is wanted. Index 1 is Advanced and index 4 is Misc, in the order the full
        // dialog lists its pages.
        dialog.GetTabList()->setCurrentItem(dialog.GetTabList()->topLevelItem(1));
        dialog.TabSelected(nullptr, 0);
        TakeScreenshot(&dialog, "rts_options_advanced");
        dialog.GetTabList()->setCurrentItem(dialog.GetTabList()->topLevelItem(4));
        dialog.TabSelected(nullptr, 0);
        TakeScreenshot(&dialog, "rts_options_misc");
    }
    // The last argument is a mask of pages: 2 gives Advanced alone, the second page of the full
    // list, and 0x20 near the end of this test brings in Options, the sixth.
    TRV_RtsOptionsDlg advancedOnly(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, 2);
    EXPECT_EQ(TabNames(advancedOnly), (std::vector<std::string>{"Advanced"}));

    // 201 characters with the slash, so the cut to 130 leaves the slash and 129 letters.
    const std::string longDir = "/" + std::string(200, 'd');
    // 500 streams, 0 scan threads and the retry delay of 90000 lie outside their controls' ranges.
    // They come back from the write-back as 128, 1 and 60000.
    operation.GetProcessOptions()->SetStreamCount(500);
    operation.GetProcessOptions()->SetDirScanThreads(0);
    operation.GetProcessOptions()->SetPerfMode(2);
    operation.SetRetryDelay(90000);
    operation.SetVerifyMode(7);
    operation.SetBufferSize(2097152);
    // 0x1000 belongs to the system files row, the one found checked below. 0x40000000 has no row,
    // so it is not shown and is lost when the word is rebuilt from the rows.
    operation.SetCopyMetaData(0x40000000 | 0x1000);
    operation.SetSaveErrorLog(0);
    operation.SetErrorLogDirectory(longDir.c_str());
    operation.SetSaveTaskLog(1);
    operation.SetTaskLogDirectory("/var/log/rts");
    TRV_RtsOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation,
                             TRV_RtsOptionsDlg::kAllTabs);
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_RtsOptionsTabG>(dialog, "General");
    EXPECT_EQ(general->GetSyncThreadsBox()->value(), 128);
    EXPECT_EQ(general->GetScanThreadsBox()->value(), 1);
    EXPECT_EQ(general->GetPerfModeBox()->currentText().toStdString(), "Low Speed");
    auto* advanced = PageOf<TRV_RtsOptionsTabA>(dialog, "Advanced");
    EXPECT_EQ(advanced->GetVerifyBox()->currentText().toStdString(), "Compare SHA-512 Signature");
    // Changed in the control alone, to show when the write happens: the operation still reads 4096
    // after the dialog is accepted and turns to 512 with UpdateOperation.
    advanced->GetAlignmentBox()->setCurrentText("512 Bytes");
    auto* misc = PageOf<TRV_RtsOptionsTabM>(dialog, "Misc");
    EXPECT_FALSE(misc->GetEdit(TRV_RtsOptionsTabM::kErrorLog)->isEnabled());
    EXPECT_FALSE(misc->GetOptionsButton(TRV_RtsOptionsTabM::kErrorLog)->isEnabled());
    EXPECT_TRUE(misc->GetEdit(TRV_RtsOptionsTabM::kTaskLog)->isEnabled());
    EXPECT_EQ(misc->GetEdit(TRV_RtsOptionsTabM::kErrorLog)->text().size(), 130);
    auto* options = PageOf<TRV_RtsOptionsTabO>(dialog, "Options");
    EXPECT_EQ(CheckedRows(options->GetFlagList()), (std::vector<std::string>{"Sync System Files and Directories"}));
    // The last of the ten rows; checking it adds 0x80 to the saved word.
    options->GetFlagList()->topLevelItem(9)->setCheckState(0, Qt::Checked);

    // Nothing but the rules reaches the operation before the write-back.
    dialog.GetOkButton()->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(operation.GetBufferAlignment(), 4096u);
    ASSERT_EQ(dialog.UpdateOperation(&operation), 1);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 128u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetPerfMode(), 2u);
    EXPECT_EQ(operation.GetRetryDelay(), 60000u);
    EXPECT_EQ(operation.GetVerifyMode(), 7u);
    EXPECT_EQ(operation.GetBufferSize(), 2097152u);
    EXPECT_EQ(operation.GetBufferAlignment(), 512u);
    // 0x1000 from the row that was loaded checked, 0x80 from the row checked by hand and 0x4 for
    // the timestamps, which gives 0x1084. The loaded 0x40000000 is gone.
    EXPECT_EQ(operation.GetCopyMetaData(), 0x1000u | 0x80u | 0x4u);
    EXPECT_EQ(operation.GetSaveErrorLog(), 0);
    EXPECT_EQ(std::string(operation.GetErrorLogDirectory()), longDir.substr(0, 130));
    EXPECT_EQ(operation.GetSaveTaskLog(), 1);
    EXPECT_STREQ(operation.GetTaskLogDirectory(), "/var/log/rts");

    // No flags at all: every row unchecked, the timestamps bit stored.
    operation.SetCopyMetaData(0);
    TRV_RtsOptionsDlg flags(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, 0x20);
    flags.FillDialog(&operation);
    EXPECT_TRUE(CheckedRows(PageOf<TRV_RtsOptionsTabO>(flags, "Options")->GetFlagList()).empty());
    flags.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetCopyMetaData(), 4u);
}
