// The compression preview dialogs: the inputs dialog's description, its
// forms and the options edited on a copy; the options dialog's title,
// pages, General page ranges and its Exclude page's own form.
#include <QComboBox>
#include <QSpinBox>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_InputDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/TRV_ExcludeDirsList.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_PZipOperation.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"
#include "opdialogs/zip/TRV_PZipOptionsDlg.h"
#include "opdialogs/zip/TRV_PZipOptionsTabE.h"
#include "opdialogs/zip/TRV_PZipOptionsTabG.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The operation and both path lists are handed to the dialogs by pointer, so the tests can read
// changes straight from these members. Each test starts with a new set.
struct PZipFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_PZipOperation Operation{nullptr};
    TRV_List<unsigned long> Dirs;
    TRV_List<unsigned long> Files;
};

}  // namespace

TEST_F(PZipFixture, InputsDescriptionAndForms)
{
    struct Case {
        int Files;
        int Dirs;
        const char* Text;
    };
    // Files come first in the fields, but directories come first in the text. A count of zero
    // drops its part, and each part picks singular or plural by itself: 1 file and 2 directories
    // give "2 Directories and 1 File Selected".
    const Case cases[] = {
        {0, 0, "Select One or More Directories or Files"},
        {1, 0, "1 File Selected"},
        {3, 0, "3 Files Selected"},
        {1, 2, "2 Directories and 1 File Selected"},
        {2, 1, "1 Directory and 2 Files Selected"},
        {0, 1, "1 Directory Selected"},
    };
    for (const Case& c : cases) {
        // The lists belong to the fixture and outlive one pass, so without clearing them the
        // counts would add up from case to case.
        Dirs.Clear();
        Files.Clear();
        for (int i = 0; i < c.Files; ++i)
            Files.AddItemToTail(0, ("/data/f" + std::to_string(i)).c_str());
        for (int i = 0; i < c.Dirs; ++i)
            Dirs.AddItemToTail(0, ("/data/d" + std::to_string(i)).c_str());
        // Built anew for each case, once the lists are filled; FillDialog() then produces the
        // text. The last argument chooses the accept button's label: 0 gives "Start" here, 1 gives
        // "Save" below.
        TRV_PZipOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs,
                                    &Files, "Compression Preview", 14, 0);
        dialog.FillDialog();
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), c.Text);
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Start");
        if (c.Files == 1 && c.Dirs == 2)
            TakeScreenshot(&dialog, "compression_preview_inputs");
        // An empty selection is accepted as well.
        dialog.open();
        // open() returns at once instead of waiting for the dialog to close, so the click can
        // simply follow it.
        dialog.GetAcceptButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    TRV_PZipOperationDlg saving(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                                "Preview Command", 14, 1);
    EXPECT_EQ(saving.GetAcceptButton()->text().toStdString(), "Save");
    EXPECT_EQ(saving.size(), QSize(438, 274));
}

TEST_F(PZipFixture, OptionsAreEditedOnACopy)
{
    TRV_PZipOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                                "Compression Preview", 14, 0);
    dialog.FillDialog();
    // The handler must be registered before AdvancedOptions() is called, since it acts on the
    // dialog which that call opens.
    OnNextDialog<TRV_PZipOptionsDlg>([](TRV_PZipOptionsDlg* options) {
        EXPECT_EQ(options->windowTitle().toStdString(), "Advanced Compression Options");
        EXPECT_EQ(TabNames(*options), (std::vector<std::string>{"General", "Rules", "Exclude"}));
        PageOf<TRV_PZipOptionsTabG>(*options, "General")->GetLevelBox()->setValue(2);
        options->reject();
    });
    dialog.AdvancedOptions();
    // The level was set to 2 and then rejected. The operation still has its initial 6, so the page
    // did not edit it directly.
    EXPECT_EQ(Operation.GetZipLevel(), 6u);
    OnNextDialog<TRV_PZipOptionsDlg>([](TRV_PZipOptionsDlg* options) {
        PageOf<TRV_PZipOptionsTabG>(*options, "General")->GetLevelBox()->setValue(2);
        // The same edit as before, this time confirmed; only this path brings the 2 into the
        // operation.
        options->GetOkButton()->click();
    });
    dialog.AdvancedOptions();
    EXPECT_EQ(Operation.GetZipLevel(), 2u);
}

TEST_F(PZipFixture, GeneralPageRangesAndTheExcludeForm)
{
    // 50 and 12 lie outside what the page's boxes accept, while a stream count of 0 lies inside.
    Operation.SetMaxResults(50);
    Operation.SetZipLevel(12);
    Operation.GetProcessOptions()->SetStreamCount(0);
    TRV_PZipOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, "Ok", "", 14);
    auto* general = PageOf<TRV_PZipOptionsTabG>(dialog, "General");
    ASSERT_NE(general, nullptr);
    // The constructor does not load the operation: the box shows its own start value until
    // FillDialog() runs.
    EXPECT_EQ(general->GetMaxResultsBox()->value(), 10000);
    dialog.FillDialog(&Operation);
    // A spin box limits a value to its range, so 50 rises to the minimum of 100 and 12 falls to
    // the maximum of 9.
    EXPECT_EQ(general->GetMaxResultsBox()->value(), 100);
    EXPECT_EQ(general->GetLevelBox()->value(), 9);
    EXPECT_EQ(general->GetThreadsBox()->value(), 0);
    TakeScreenshot(&dialog, "compression_preview_options");
    // Writes back what the boxes show, so the limited values replace 50 and 12 although nobody
    // edited them.
    dialog.UpdateOperation(&Operation);
    EXPECT_EQ(Operation.GetMaxResults(), 100u);
    EXPECT_EQ(Operation.GetZipLevel(), 9u);
    EXPECT_EQ(Operation.GetProcessOptions()->GetStreamCount(), 0u);
    // The Exclude page refuses an empty path and always offers the chooser.
    auto* exclude = PageOf<TRV_PZipOptionsTabE>(dialog, "Exclude");
    ASSERT_NE(exclude, nullptr);
    EXPECT_EQ(exclude->GetList()->AddExcludeDirectory(""), 0);
    EXPECT_EQ(exclude->GetList()->topLevelItemCount(), 0);
    // A separate config takes the place of the fixture's, to check the chooser with this one too.
    TRV_HbkConfig server(23);
    TRV_PZipOptionsDlg onServer(nullptr, &server, &Configs.User, &Configs.Params, &Operation, "Ok", "", 8);
    auto* serverExclude = PageOf<TRV_PZipOptionsTabE>(onServer, "Exclude");
    OnNextDialog<TRV_InputDlg>([](TRV_InputDlg* input) {
        EXPECT_NE(input->GetBrowseButton(), nullptr);
        EXPECT_EQ(input->windowTitle().toStdString(), "Add Exclude Directory");
        // Closes the input without a path, so nothing is entered into the exclude list.
        input->reject();
    });
    serverExclude->AddExcludeDir();
    // Flags 1 give no page; the accept button closes at once.
    TRV_PZipOptionsDlg empty(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, "Ok", "", 1);
    EXPECT_EQ(empty.GetTabList()->topLevelItemCount(), 0);
    empty.open();
    empty.GetOkButton()->click();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
}
