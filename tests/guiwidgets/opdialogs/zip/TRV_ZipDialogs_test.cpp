// The ZIP compression dialogs: destination modes and their checks (Enter
// included), the options edited on a copy, the advanced options' pages and
// the General page's write-back.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_InputsWidget.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"
#include "opdialogs/zip/TRV_ZipOptionsDlg.h"
#include "opdialogs/zip/TRV_ZipOptionsTabE.h"
#include "opdialogs/zip/TRV_ZipOptionsTabG.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

struct ZipFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_ZipOperation Operation{nullptr};
    TRV_List<unsigned long> Dirs;
    TRV_List<unsigned long> Files;
    TempDir Dir;
    FakePrompt Prompt;
};

void PressEnter(QWidget* dialog)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog, &enter);
}

}  // namespace

// Each mode with a destination that is missing, whose directory is missing,
// or which names a new archive in an existing directory; in place needs
// none. Enter goes through the same checks as the OK button.
TEST_F(ZipFixture, DestinationChecks)
{
    const std::string existing = Dir.Path();
    struct Case {
        uint32_t Mode;
        std::string Dest;
        bool ByEnter;
        const char* Warning;
    };
    const Case cases[] = {
        {TRV_ZIP_DEST_ONE_ARCHIVE, "", false, "Please, specify a destination ZIP file or directory."},
        {TRV_ZIP_DEST_ONE_ARCHIVE, "", true, "Please, specify a destination ZIP file or directory."},
        {TRV_ZIP_DEST_PER_YEAR, existing + "/missing/archive.zip", false,
         "The specified destination directory does not exist."},
        {TRV_ZIP_DEST_PER_OWNER, existing + "/new.zip", false, nullptr},
        {TRV_ZIP_DEST_PER_EXTENSION, existing + "/sub", true, nullptr},
        {TRV_ZIP_DEST_PER_FILE, "", false, nullptr},
    };
    for (const Case& c : cases) {
        Prompt.Messages.clear();
        Operation.SetDestMode(c.Mode);
        Operation.SetDestName(c.Dest.c_str());
        TRV_ZipOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs,
                                   &Files, "File Compression", 14, 0);
        dialog.FillDialog();
        const bool inPlace = c.Mode == TRV_ZIP_DEST_PER_FILE;
        EXPECT_EQ(dialog.GetDestEdit()->isEnabled(), !inPlace) << c.Mode;
        EXPECT_EQ(dialog.GetBrowseButton()->isEnabled(), !inPlace) << c.Mode;
        dialog.open();
        if (c.ByEnter)
            PressEnter(&dialog);
        else
            dialog.GetAcceptButton()->click();
        if (c.Warning) {
            ASSERT_EQ(Prompt.Messages.size(), 1u) << c.Mode;
            EXPECT_EQ(Prompt.Messages[0].Text, c.Warning);
            EXPECT_EQ(Prompt.Messages[0].Title, "Message");
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(Prompt.Messages.empty()) << c.Mode;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.Mode;
        }
        if (c.Mode == TRV_ZIP_DEST_PER_OWNER) {
            Dirs.AddItemToTail(0, existing.c_str());
            dialog.GetInputsWidget()->FillWidget(&Dirs, &Files);
            dialog.UpdateInputsDescription();
            EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "1 Directory Selected");
            TakeScreenshot(&dialog, "zip_compression");
            Dirs.Clear();
        }
    }
}

// The mode and destination are written back; a stored mode the dialog does
// not know leaves no current row, keeps the destination editable and saves
// the first mode; Escape does not close the dialog.
TEST_F(ZipFixture, WriteBackAndUnknownMode)
{
    Operation.SetDestMode(9);
    Operation.SetDestName("/tmp/a//b.zip");
    TRV_ZipOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                               "Nightly Archive", 14, 1);
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Save");
    EXPECT_EQ(dialog.GetDestModeBox()->currentIndex(), -1);
    EXPECT_TRUE(dialog.GetDestEdit()->isEnabled());
    EXPECT_EQ(dialog.size(), QSize(480, 306));
    dialog.UpdateOperation();
    EXPECT_EQ(Operation.GetDestMode(), TRV_ZIP_DEST_ONE_ARCHIVE);
    dialog.GetDestModeBox()->setCurrentIndex(3);
    dialog.GetDestEdit()->setText(QString::fromStdString(Dir.Path() + "/out.zip"));
    dialog.UpdateOperation();
    EXPECT_EQ(Operation.GetDestMode(), TRV_ZIP_DEST_PER_EXTENSION);
    EXPECT_EQ(std::string(Operation.GetDestName()), Dir.Path() + "/out.zip");
    dialog.open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    // A directory picked with "..." is the destination at once.
    Prompt.FileName = QString::fromStdString(Dir.Path());
    dialog.BrowseDestinationDirectory();
    EXPECT_EQ(Prompt.Captions.back(), "Select Destination Directory");
    EXPECT_EQ(Prompt.Proposals.back(), "/");
    EXPECT_EQ(std::string(Operation.GetDestName()), Dir.Path());
    dialog.reject();
}

// The advanced options are edited on a copy: a cancelled dialog changes
// nothing, an accepted one the whole operation; the pages for flags 14
// and the General page's five values.
TEST_F(ZipFixture, AdvancedOptions)
{
    TRV_ZipOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                               "File Compression", 14, 0);
    dialog.FillDialog();
    OnNextDialog<TRV_ZipOptionsDlg>([](TRV_ZipOptionsDlg* options) {
        EXPECT_EQ(TabNames(*options), (std::vector<std::string>{"General", "Rules", "Exclude"}));
        PageOf<TRV_ZipOptionsTabG>(*options, "General")->GetLevelBox()->setValue(2);
        options->reject();
    });
    dialog.AdvancedOptions();
    EXPECT_EQ(Operation.GetZipLevel(), 6u);
    OnNextDialog<TRV_ZipOptionsDlg>([](TRV_ZipOptionsDlg* options) {
        auto* general = PageOf<TRV_ZipOptionsTabG>(*options, "General");
        general->GetLevelBox()->setValue(2);
        general->GetThreadsBox()->setValue(0);
        general->GetScanThreadsBox()->setValue(4);
        general->GetPerfModeBox()->setCurrentIndex(2);
        general->GetCopyModeBox()->setCurrentIndex(1);
        TakeScreenshot(options, "zip_compression_options");
        options->GetOkButton()->click();
    });
    dialog.AdvancedOptions();
    EXPECT_EQ(Operation.GetZipLevel(), 2u);
    EXPECT_EQ(Operation.GetProcessOptions()->GetStreamCount(), 0u);
    EXPECT_EQ(Operation.GetProcessOptions()->GetDirScanThreads(), 4u);
    EXPECT_EQ(Operation.GetProcessOptions()->GetPerfMode(), 2u);
    EXPECT_NE(Operation.IsMove(), 0);
    // The title follows the command name; flags 0 give no page.
    Operation.SetCommandName("File Compression");
    TRV_ZipOptionsDlg named(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, "Ok", nullptr, 0);
    EXPECT_EQ(named.windowTitle().toStdString(), "File Compression");
    EXPECT_EQ(named.GetTabList()->topLevelItemCount(), 0);
    named.open();
    named.GetOkButton()->click();
    EXPECT_EQ(named.result(), QDialog::Accepted);
    Operation.SetCommandName("");
    TRV_ZipOptionsDlg plain(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, "Ok", nullptr, 8);
    EXPECT_EQ(plain.windowTitle().toStdString(), "Advanced Compression Options");
    // The Exclude page's rows replace the operation's exclude list.
    auto* exclude = PageOf<TRV_ZipOptionsTabE>(plain, "Exclude");
    ASSERT_NE(exclude, nullptr);
    EXPECT_EQ(exclude->GetList()->AddExcludeDirectory("/data/cache"), 1);
    EXPECT_EQ(exclude->GetList()->AddExcludeDirectory("$TEMP"), 1);
    plain.UpdateOperation(&Operation);
    EXPECT_EQ(Operation.GetExcludeDirs()->GetFieldCount(), 2u);
}
