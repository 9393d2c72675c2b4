// The dialogs of the duplicates window over a small report made in memory:
// the set dialog's selection rules and destinations, the save-report
// dialog's names, types and stored choices, the properties dialog's rows
// and the preview's check boxes; and a report saved from the window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "charts/TRV_DataLabelEx.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupPreviewDlg.h"
#include "opdialogs/dup/TRV_DupOptionsDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupReportInfoDlg.h"
#include "dup/TRV_DupSaveReportDlg.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "dup/TRV_DupSet.h"
#include "dup/TRV_DupSetDlg.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/dup/DupReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "status/TRV_StatusLabel.h"

namespace {

using DupDialogsFixture = dup_test::DupReportFixture;

TEST_F(DupDialogsFixture, SetDialogKeepsOneFileAndTheOriginalUnselected)
{
    // Selects copy1 and copy2 and leaves copy0, the oldest with date 1000, as the original.
    Set->SelectNewestDuplicates();
    TRV_DupSetDlg dialog(nullptr, &Config, &User, nullptr, &Report, Set);
    dialog.InitDialog();
    ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 3);
    // The oldest is the original: locked, no check box.
    QTreeWidgetItem* original = dialog.GetView()->topLevelItem(0);
    EXPECT_FALSE(original->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusText(), std::string("3 Dup Files, 30 Bytes Disk Space"));
    // A set without an original: the last unselected file cannot be selected.
    Set->SetOriginalFile(nullptr);
    // The list has to be refreshed after the set changed, and the row is then fetched again
    // instead of reusing the earlier item pointer.
    dialog.UpdateFileList();
    QTreeWidgetItem* first = dialog.GetView()->topLevelItem(0);
    EXPECT_TRUE(first->flags() & Qt::ItemIsUserCheckable);
    FakePrompt prompt;
    first->setSelected(true);
    // Stands in for a click on the check box column. With two of three files selected, taking this
    // one too would leave no copy, so the click is refused and the count stays at 2.
    dialog.FileSelected(first, 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "Unable to select the last duplicate file.\nAt least one file should be unselected.");
    EXPECT_EQ(Set->GetSelectedFileCount(), 2u);
    // A click on another column changes nothing.
    QTreeWidgetItem* second = dialog.GetView()->topLevelItem(1);
    second->setSelected(true);
    // This file is selected already, so a toggle by mistake would show as a count of 1.
    dialog.FileSelected(second, 1);
    EXPECT_EQ(Set->GetSelectedFileCount(), 2u);
    dialog.resize(600, 300);
    dialog.show();
    // The header gets its final section widths once the show and resize events have been handled,
    // so they are processed before the width is read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.GetView()->header()->sectionSize(1), 396);
    TakeScreenshot(&dialog, "dup_set_dialog");
}

TEST_F(DupDialogsFixture, SetDialogDestinationActionsNeedAnExistingDirectory)
{
    struct Case {
        int Index;  // item of the action combo
        // A null pointer stands for the fixture's existing directory, while "" is really typed in
        // as an empty destination.
        const char* Destination;
        int CloseOk;
        const char* Message;
        int Data;
        // The action the set holds afterwards; -1 means none was stored. The set is shared by the
        // cases, so the refused ones come first: after a case that stores 3, a refused one would
        // no longer read -1.
        int32_t Action;
    } cases[] = {
        {3, "", 0, "Enter a destination directory to move duplicates to.", 0, -1},
        {5, "/no/such/dir/here", 0,
         "The specified destination directory does not exist.\nEnter an existing destination directory to move "
         "duplicates to.",
         0, -1},
        {3, nullptr, 1, nullptr, 1, 3},
        {6, "", 1, nullptr, 1, 2},
    };
    for (const Case& c : cases) {
        TRV_DupSetDlg dialog(nullptr, &Config, &User, nullptr, &Report, Set);
        dialog.InitDialog();
        dialog.GetActionBox()->setCurrentIndex(c.Index);
        dialog.GetDestination()->setText(c.Destination ? c.Destination : Dir.Path().c_str());
        // Items 3 and 5 are the ones here that take a destination, so the field is enabled for
        // them and disabled for item 6.
        EXPECT_EQ(dialog.GetDestination()->isEnabled(), c.Index == 3 || c.Index == 5);
        FakePrompt prompt;
        // Returns 1 when the choice may be accepted, and then the action is also written to the
        // set. On 0 the set is left as it was and the reason is shown.
        EXPECT_EQ(dialog.CheckActionValue(), c.CloseOk);
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        }
        EXPECT_EQ(dialog.GetData(), c.Data);
        EXPECT_EQ(Set->GetActionType(), c.Action);
        // The directory is kept as the action's value for action 3; a refused choice or action 2
        // leaves that value empty.
        if (c.Action == 3) {
            EXPECT_EQ(std::string(Set->GetActionValue()), Dir.Path());
        } else {
            EXPECT_STREQ(Set->GetActionValue(), "");
        }
    }
}

TEST_F(DupDialogsFixture, SaveDialogNamesTypesAndStoredChoices)
{
    // With these values stored, the dialog falls back to HTML and the compact report, as checked
    // below.
    User.SetLastRepFormat(0xFFFFFFFFu);
    User.SetLastRepMode(0xFFFFFFFFu);
    // The last argument 1 makes the dialog offer "SQL Database"; the compression test passes 0 and
    // doesn't find that entry.
    TRV_DupSaveReportDlg dialog(nullptr, &Config, &User, 1);
    dialog.InitDialog(&Report);
    EXPECT_EQ(dialog.GetFormatBox()->currentText().toStdString(), "HTML Format");
    EXPECT_EQ(dialog.GetTypeBox()->currentText().toStdString(), "Compact Duplicate Files Report");
    EXPECT_TRUE(dialog.GetFileName()->text().endsWith(".html"));
    struct Case {
        const char* Name;
        const char* Format;
        const char* Expected;
    } names[] = {
        {"/tmp/report.html", "PDF Format", "/tmp/report.pdf"},
        {"/tmp/report", "CSV Format", "/tmp/report.csv"},
        {"/tmp/report.", "XML Format", "/tmp/report.xml"},
        {"", "Text Format", ""},
    };
    // Changing the format rewrites the extension of the typed name. The cases each pick a format
    // other than the current one, since a combo box signals no change otherwise. A missing
    // extension is added, a bare trailing dot is completed ("report." to "report.xml") and an
    // empty name stays empty.
    for (const Case& c : names) {
        dialog.GetFileName()->setText(c.Name);
        dialog.GetFormatBox()->setCurrentText(c.Format);
        EXPECT_EQ(dialog.GetFileName()->text().toStdString(), c.Expected) << c.Name;
    }
    // The detailed type's maximum sets by format.
    dialog.GetTypeBox()->setCurrentText("Detailed Duplicate Files Report");
    dialog.GetFormatBox()->setCurrentText("HTML Format");
    // The limit in the options follows the format at once: 5000 sets for HTML, 10000 for CSV.
    EXPECT_EQ(dialog.GetReportOptions()->MaxItems, 5000u);
    dialog.GetFormatBox()->setCurrentText("CSV Format");
    EXPECT_EQ(dialog.GetReportOptions()->MaxItems, 10000u);
    // The database needs no file; it and the native file are always detailed.
    dialog.GetTypeBox()->setCurrentText("Compact Duplicate Files Report");
    dialog.GetFormatBox()->setCurrentText("SQL Database");
    EXPECT_FALSE(dialog.GetFileName()->isEnabled());
    unsigned long format = 0;
    unsigned long type = 0;
    char path[4096] = {};
    // The type box still says compact, yet type 5, the detailed one, comes back with format 4, the
    // database.
    dialog.GetData(&format, &type, path, sizeof(path));
    EXPECT_EQ(format, 4u);
    EXPECT_EQ(type, 5u);
    dialog.GetFormatBox()->setCurrentText("QRP Format");
    // Unlike the database, the native format needs a name, so Accept must refuse an empty one.
    dialog.GetFileName()->setText("");
    FakePrompt prompt;
    dialog.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, specify a report file name.");
    // A file that cannot be made is refused here, with the reason, rather
    // than failing after the dialog closed.
    const std::string missing = Dir / "no such dir";
    struct Refused {
        std::string Name;
        std::string Text;
    } refused[] = {
        {missing + "/r.qrp", "The directory of the report file does not exist:\n\n" + missing},
        {Dir.Path(), "The report file name is the name of a directory:\n\n" + Dir.Path()},
    };
    for (const Refused& r : refused) {
        // The fake prompt keeps adding messages; without the clear, the count of one would fail
        // from the first case on, because the empty name already left a message.
        prompt.Messages.clear();
        dialog.GetFileName()->setText(QString::fromStdString(r.Name));
        dialog.Accept();
        ASSERT_EQ(prompt.Messages.size(), 1u) << r.Name;
        EXPECT_EQ(prompt.Messages[0].Text, r.Text);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << r.Name;
    }
    dialog.GetFileName()->setText((Dir / "r.qrp").c_str());
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting stores the choice in the user settings, with 3 for the native format. The sentinel
    // set at the start of the test is gone.
    EXPECT_EQ(User.GetLastRepFormat(), 3u);
    EXPECT_EQ(User.GetLastRepMode(), 1u);
    // The next dialog offers the stored choice.
    TRV_DupSaveReportDlg next(nullptr, &Config, &User, 1);
    // InitDialog isn't called on this dialog: the stored format is already picked by the
    // constructor.
    EXPECT_EQ(next.GetFormatBox()->currentText().toStdString(), "QRP Format");
}

TEST_F(DupDialogsFixture, SaveDialogCompressionFollowsFormatAndType)
{
    TRV_DupSaveReportDlg dialog(nullptr, &Config, &User, 0);
    dialog.InitDialog(&Report);
    dialog.GetFormatBox()->setCurrentText("HTML Format");
    dialog.GetTypeBox()->setCurrentText("Compact Duplicate Files Report");
    // The first call creates and shows the options panel, so the panel can be used after it; the
    // next call hides it again.
    dialog.AdvancedOptions();
    ASSERT_NE(dialog.GetOptionsPanel(), nullptr);
    EXPECT_TRUE(dialog.GetOptionsPanel()->GetCompress()->isEnabled());
    dialog.GetOptionsPanel()->GetCompress()->setChecked(true);
    // U+00E9 takes two bytes in UTF-8, so 200 of them make 400 bytes. The title is cut to 130
    // bytes, which is 65 whole characters.
    dialog.GetOptionsPanel()->GetTitle()->setText(QString(200, QChar(0x00E9)));
    TakeScreenshot(&dialog, "dup_save_report_dialog");
    // Hiding the panel keeps the flag; a format without compression drops it.
    dialog.AdvancedOptions();
    // Hiding the panel copied its fields into the options, which is why the check box and title
    // are read from there now.
    EXPECT_EQ(dialog.GetReportOptions()->Compress, 1);
    EXPECT_EQ(std::string(dialog.GetReportOptions()->Title).size(), 130u);
    dialog.GetFormatBox()->setCurrentText("PDF Format");
    unsigned long format = 0;
    unsigned long type = 0;
    char path[4096] = {};
    // GetData brings the options in line with the chosen format, so the compress flag set under
    // HTML is 0 for PDF.
    dialog.GetData(&format, &type, path, sizeof(path));
    EXPECT_EQ(dialog.GetReportOptions()->Compress, 0);
    EXPECT_EQ(dialog.GetFormatBox()->findText("SQL Database"), -1);
}

// The house look of the shared dialog: the browse button's sheet (a
// disabled look for the database), the maximum sets kept within its range
// and a long title cut between characters, never inside one.
TEST_F(DupDialogsFixture, SaveDialogBrowseButtonSetsAndTitleCut)
{
    TRV_DupSaveReportDlg dialog(nullptr, &Config, &User, 1);
    dialog.InitDialog(&Report);
    // Under a theme the button's sheet may differ, so it is compared for the unthemed look alone.
    if (!TRV_IsGuiThemed()) {
        EXPECT_EQ(dialog.GetBrowseButton()->styleSheet().toStdString(), TRV_GUI_BROWSE_BUTTON_STYLE);
    }
    EXPECT_EQ(dialog.GetBrowseButton()->toolTip().toStdString(), "Browse Report File Name");
    EXPECT_TRUE(dialog.GetFileName()->text().contains("Duplicate Files Report "));
    dialog.GetFormatBox()->setCurrentText("SQL Database");
    EXPECT_FALSE(dialog.GetBrowseButton()->isEnabled());
    TakeScreenshot(&dialog, "dup_save_report_dialog_database");
    dialog.GetFormatBox()->setCurrentText("CSV Format");
    EXPECT_TRUE(dialog.GetBrowseButton()->isEnabled());
    dialog.AdvancedOptions();
    ASSERT_NE(dialog.GetOptionsPanel(), nullptr);
    QSpinBox* sets = dialog.GetOptionsPanel()->GetMaxItems();
    ASSERT_NE(sets, nullptr);
    // The format is CSV by now, so switching the type to detailed must put that format's default
    // of 10000 into the spin box.
    dialog.GetTypeBox()->setCurrentText("Detailed Duplicate Files Report");
    EXPECT_EQ(sets->value(), 10000);
    EXPECT_EQ(sets->maximum(), 1000000);
    // 50 three-byte characters: 43 of them fit into 130 bytes.
    dialog.GetOptionsPanel()->GetTitle()->setText(QString(50, QChar(0x20AC)));
    unsigned long format = 0;
    unsigned long type = 0;
    char path[4096] = {};
    // The panel is still open here, so GetData itself has to take over the title and the limit
    // from its fields.
    dialog.GetData(&format, &type, path, sizeof(path));
    // 43 characters fill 129 bytes. A plain cut at 130 would keep the first byte of the 44th and
    // leave invalid UTF-8.
    EXPECT_EQ(std::string(dialog.GetReportOptions()->Title), QString(43, QChar(0x20AC)).toStdString());
    EXPECT_EQ(dialog.GetReportOptions()->MaxItems, 10000u);
    EXPECT_EQ(format, 2u);
    EXPECT_EQ(type, 5u);
}

TEST_F(DupDialogsFixture, PropertiesDialogShowsWhatTheReportHolds)
{
    TRV_DupReportInfoDlg dialog(nullptr, "Duplicate Files Report Info");
    dialog.FillDialog(&Report);
    // The labels are gathered in row order and compared as a whole, so a missing, extra or moved
    // row fails the test.
    std::vector<std::string> properties;
    for (int row = 0; row < dialog.GetPropertyTree()->topLevelItemCount(); ++row)
        properties.push_back(dialog.GetPropertyTree()->topLevelItem(row)->text(1).toStdString());
    std::vector<std::string> expected = {"Inputs Description", "Inputs Signature", "Process Time", "Performance",
                                         "Excluded Dirs",      "Excluded Files",   "Excluded Space", "Host Name",
                                         "User Name",          "Errors"};
    EXPECT_EQ(properties, expected);
    EXPECT_EQ(dialog.GetPropertyTree()->topLevelItem(0)->text(2).toStdString(), "/srv/photos 100%");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 3u);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusText(), std::string("Photos"));
    // These two counters agree with the fixture's SetDupSets(1) and SetDupSpace(20).
    EXPECT_EQ(dialog.GetCounter(3)->GetValueLabel()->text().toStdString(), "1");
    EXPECT_EQ(dialog.GetCounter(5)->GetValueLabel()->text().toStdString(), "20 Bytes");
    TakeScreenshot(&dialog, "dup_report_info_dialog");
}

TEST_F(DupDialogsFixture, PreviewCheckBoxesCountAndGateExecute)
{
    Set->SelectNewestDuplicates();
    Set->SetActionType(2);
    // The files were selected directly on the set, so the report's selected counters have to be
    // brought up to date before the executor takes the report.
    Report.UpdateSelectedCounters();
    TRV_DupActionProc executor(&Config, &User, nullptr);
    // Init builds the action list that the preview shows. It must come after the selection and the
    // action type, and it holds the two selected copies without the original.
    ASSERT_EQ(executor.Init(&Report), 1);
    TRV_DupPreviewDlg preview(nullptr, &Config, &User, nullptr, &executor);
    preview.FillDialog();
    ASSERT_EQ(preview.GetView()->topLevelItemCount(), 2);
    EXPECT_EQ(preview.GetStatusLabel()->GetStatusText(), std::string("2 Files, 20 Bytes - Selected For Process"));
    EXPECT_EQ(preview.GetView()->topLevelItem(0)->text(3).toStdString(), "Delete Duplicate");
    QTreeWidgetItem* first = preview.GetView()->topLevelItem(0);
    first->setCheckState(0, Qt::Unchecked);
    // Setting the check state alone isn't the click: this call passes it on to the executor's
    // list, where the head action becomes disabled, and updates the totals from 2 files and 20
    // bytes to 1 and 10.
    preview.ActionClicked(first, 0);
    EXPECT_EQ(preview.GetStatusLabel()->GetStatusText(), std::string("1 File, 10 Bytes - Selected For Process"));
    EXPECT_EQ(executor.GetActionList()->Head->Enabled, 0);
    // Both actions are deletions, so this leaves nothing to run and Execute has to go off.
    preview.UnselectAllDeleteActions();
    EXPECT_EQ(preview.GetStatusLabel()->GetStatusText(), std::string("No Files Selected For Process"));
    EXPECT_FALSE(preview.GetExecuteButton()->isEnabled());
    preview.SelectAllActions();
    EXPECT_EQ(preview.GetSelectedCount(), 2u);
    // No keeps the preview open with its boxes as they are.
    FakePrompt prompt;
    // Set before ExecuteActions, which asks its question through this prompt.
    prompt.Answer = QMessageBox::No;
    preview.show();
    preview.ExecuteActions();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.GetSelectedCount(), 2u);
    // The question cannot be undone: Enter answers No.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks how the text begins and
    // leaves the rest open.
    EXPECT_EQ(prompt.Messages[0].Text.rfind("There will be no way to restore deleted or moved files.", 0), 0u);
    EXPECT_EQ(prompt.Messages[0].Default, QMessageBox::No);
}

// The preview's "Options" opens the duplicates options on their Advanced
// page only; the performance mode chosen there is the removal's.
TEST_F(DupDialogsFixture, PreviewOptionsOpenTheAdvancedPageAndSetTheRemovalsPace)
{
    Set->SelectNewestDuplicates();
    Set->SetActionType(2);
    Report.UpdateSelectedCounters();
    TRV_DupActionProc executor(&Config, &User, nullptr);
    ASSERT_EQ(executor.Init(&Report), 1);
    TRV_DupPreviewDlg preview(nullptr, &Config, &User, nullptr, &executor);
    preview.FillDialog();
    ASSERT_NE(preview.GetOptionsButton(), nullptr);
    EXPECT_EQ(preview.GetOptionsButton()->text().toStdString(), "Options");
    preview.show();
    TakeScreenshot(&preview, "dup-removal-preview");
    std::vector<std::string> pages;
    std::string title;
    ModalDriver driver([&](QWidget* modal) {
        // Modal windows of other kinds are passed over, so the driver acts on the options dialog
        // alone.
        auto* options = dynamic_cast<TRV_DupOptionsDlg*>(modal);
        if (!options)
            return;
        title = options->windowTitle().toStdString();
        // The callback may run more than once for the same dialog; starting from an empty list
        // keeps the page from being counted twice.
        pages.clear();
        for (int i = 0; i < options->GetTabList()->topLevelItemCount(); ++i)
            pages.push_back(options->GetTabList()->topLevelItem(i)->text(1).toStdString());
        // The performance box is recognised by its "Low Speed" entry, so the test needs no
        // accessor for it.
        auto boxes = options->findChildren<QComboBox*>();
        for (QComboBox* box : boxes)
            if (box->findText("Low Speed") >= 0)
                box->setCurrentIndex(box->findText("Low Speed"));
        TakeScreenshot(options, "dup-removal-preview-options");
        // Accepting ends the modal dialog and applies the choice; until then the click on the
        // options button below doesn't return.
        options->Accept();
    });
    preview.GetOptionsButton()->click();
    EXPECT_EQ(title, "Duplicate Files Search Options");
    EXPECT_EQ(pages, std::vector<std::string>{"Advanced"});
    // Low Speed arrives as mode 2 in two places: the preview's own options and the executor that
    // does the removal.
    EXPECT_EQ(preview.GetOperation()->GetProcessOptions()->GetPerfMode(), 2u);
    EXPECT_EQ(executor.GetPerformanceMode(), 2u);
}

TEST_F(DupDialogsFixture, WindowSavesNativeAndTextReports)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    tagTRV_HBK_REPORT_OPTIONS options{};
    // Format 3 is the native report and 1 the text one; type 5 is the detailed report.
    ASSERT_EQ(window.DoSaveReport((Dir / "saved.qrp").c_str(), 3, 5, options), 1);
    // Loading into a fresh report shows that the set really reached the file and isn't just still
    // in memory.
    TRV_DupReport loaded(&Config, &User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load((Dir / "saved.qrp").c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetSetCount(), 1u);
    ASSERT_EQ(window.DoSaveReport((Dir / "saved.txt").c_str(), 1, 5, options), 1);
    EXPECT_NE(ReadText(Dir / "saved.txt").find("copy0.jpg"), std::string::npos);
    // A file that cannot be written is said in an error box (after the
    // progress dialog, which waits for its Close on a failure).
    FakePrompt prompt;
    // Without this the failing save would wait in its modal error window; dialogs with other
    // titles are left alone.
    ModalDriver driver([](QWidget* modal) {
        if (modal->windowTitle() == "Error")
            static_cast<QDialog*>(modal)->reject();
    });
    // The directory doesn't exist, so the save returns 0, and the failure must be told exactly
    // once.
    EXPECT_EQ(window.DoSaveReport("/no/such/dir/r.txt", 1, 5, options), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
}

}  // namespace
