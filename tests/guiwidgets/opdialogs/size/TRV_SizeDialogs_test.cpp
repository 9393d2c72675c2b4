// The disk space analysis dialogs: the options pages' fill and write-back,
// the size action dialog, the actions page and the launch dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/TRV_ActionListControls.h"
#include "opdialogs/TRV_ReportActionDlg.h"
#include "opdialogs/size/TRV_SizeActionDlg.h"
#include "opdialogs/size/TRV_SizeOptionsTabRA.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "opdialogs/size/TRV_SizeOptionsDlg.h"
#include "opdialogs/size/TRV_SizeOptionsTabA.h"
#include "opdialogs/size/TRV_SizeOptionsTabG.h"
#include "opdialogs/size/TRV_SizeOptionsTabO.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/actions/TRV_SizeAction.h"
#include "status/TRV_StatusLabel.h"

// Each case builds its dialog from a mask of page flags and expects the matching tabs. The user
// names box belongs to the dialog rather than to a page, so its round trip has to work even in the
// 0x00 case, where there are no tabs.
TEST(GuiSizeOptions, PagesAndTheUserNamesBox)
{
    struct Case {
        unsigned long Flags;
        std::vector<std::string> Names;
    };
    // The flag bits don't follow the tab order. 0x14 is 0x10 + 0x04, the third and fifth bits, yet
    // it yields Exclude and Actions, the fifth and sixth tabs of the full set.
    const Case cases[] = {
        {63, {"General", "Advanced", "Reports", "Rules", "Exclude", "Actions"}},
        {0x02, {"Advanced"}},
        {0x00, {}},
        {0x14, {"Exclude", "Actions"}},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        TRV_SizeOperation operation(nullptr);
        TRV_SizeOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, c.Flags);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Disk Space Analysis Options");
        // The given size, wider or taller where this system's font needs it.
        EXPECT_EQ(dialog.size(), QSize(520, 268).expandedTo(dialog.minimumSizeHint()));
        EXPECT_EQ(TabNames(dialog), c.Names);
        // The box starts from a stored 1 and is then unchecked, so the final 0 can only come from
        // the write-back and not from an untouched default.
        operation.SetProcessUserNames(1);
        dialog.FillDialog(&operation);
        EXPECT_TRUE(dialog.GetUserNamesBox()->isChecked());
        dialog.GetUserNamesBox()->setChecked(false);
        dialog.GetOkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Accepting and writing back are separate steps: the caller passes the operation to
        // UpdateOperation after the dialog has been accepted.
        dialog.UpdateOperation(&operation);
        EXPECT_EQ(operation.GetProcessUserNames(), 0);
    }
}

// One operation serves the whole test, so each block starts from what the previous one stored. The
// pages are built anew, which keeps old box contents out of the next case.
TEST(GuiSizeOptions, GeneralAndAdvancedClampAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_SizeOperation operation(nullptr);
    // A new analysis shows its own defaults, not the boxes' starting values.
    {
        TRV_SizeOptionsTabG general(nullptr, &config, nullptr);
        // The constructor leaves the history box at 1000000. FillTab has to replace that with the
        // operation's 10, otherwise writing back an untouched page would change the setting.
        EXPECT_EQ(general.GetHistoryBox()->value(), 1000000);
        general.FillTab(&operation);
        EXPECT_EQ(general.GetHistoryBox()->value(), 10);
        EXPECT_EQ(general.GetTitleEdit()->text().toStdString(), "Disk Space Analysis Report");
    }
    struct Case {
        // The first row of fields is put into the operation; the second is what must be read back
        // after one fill and one write-back.
        uint32_t Levels, Items, History, InputList;
        uint32_t StoredLevels, StoredItems, StoredHistory, StoredInputList;
    };
    // Zero is raised to 1 for levels, history and input list but is valid for items per level.
    // 4000000000 doesn't fit a signed 32-bit int, so it must be limited before it reaches a spin
    // box: it has to end as 1000000, not as a negative number pulled up to the minimum.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0, 1, 1},
        {5, 7, 3, 20, 5, 7, 3, 20},
        {2000000, 4000000000u, 1000001, 1000000, 1000000, 1000000, 1000000, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Levels);
        operation.SetReportLevels(c.Levels);
        operation.SetItemsPerLevel(c.Items);
        operation.SetReportHistory(c.History);
        operation.GetProcessOptions()->SetMaxInputList(c.InputList);
        TRV_SizeOptionsTabG general(nullptr, &config, nullptr);
        // Nothing is edited between fill and write-back, so any difference in the stored values
        // comes from the limits applied on the way through the page.
        general.FillTab(&operation);
        general.UpdateOperation(&operation);
        EXPECT_EQ(operation.GetReportLevels(), c.StoredLevels);
        EXPECT_EQ(operation.GetItemsPerLevel(), c.StoredItems);
        EXPECT_EQ(operation.GetReportHistory(), c.StoredHistory);
        EXPECT_EQ(operation.GetProcessOptions()->GetMaxInputList(), c.StoredInputList);
    }
    TRV_SizeOptionsTabG general(nullptr, &config, nullptr);
    general.FillTab(&operation);
    // The title goes in as a QString and is compared as bytes with the same UTF-8 literal, so a
    // write-back through a narrower encoding would fail on the first letter.
    general.GetTitleEdit()->setText(QString::fromUtf8("Überblick"));
    general.GetLabelEdit()->setText("Weekly");
    general.UpdateOperation(&operation);
    EXPECT_STREQ(operation.GetReportTitle(), "Überblick");
    EXPECT_STREQ(operation.GetReportLabel(), "Weekly");

    // Advanced: every combo stores its position; a stored value without an
    // item shows none and is kept.
    operation.GetProcessOptions()->SetDirScanThreads(3);
    operation.GetProcessOptions()->SetDirScanMode(1);
    operation.GetProcessOptions()->SetPerfMode(2);
    operation.SetDscMode(1);
    // 9 lies outside the sorting box's items and prepares the case of a stored value the page
    // can't display.
    operation.SetSortingMode(9);
    TRV_SizeOptionsTabO advanced(nullptr, &config, nullptr);
    advanced.FillTab(&operation);
    EXPECT_EQ(advanced.GetThreadsBox()->value(), 3);
    EXPECT_EQ(advanced.GetScanModeBox()->currentText().toStdString(), "High Performance");
    EXPECT_EQ(advanced.GetPerfModeBox()->currentText().toStdString(), "Low Speed");
    EXPECT_EQ(advanced.GetCountModeBox()->currentText().toStdString(), "Actual Size on Disk");
    EXPECT_EQ(advanced.GetSortingBox()->currentIndex(), -1);
    // With no item selected the index is -1. Storing it unchecked would turn the unsigned mode
    // into a huge number, so the write-back must skip the field and leave 9 in place.
    advanced.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetSortingMode(), 9u);
    // Once a real item is chosen, its position replaces the retained value: 9 becomes 3.
    advanced.GetSortingBox()->setCurrentIndex(3);
    advanced.GetCountModeBox()->setCurrentIndex(0);
    advanced.GetThreadsBox()->setValue(2);
    advanced.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetSortingMode(), 3u);
    EXPECT_EQ(operation.GetDscMode(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 2u);
}

// The action is default constructed, so the expected texts and numbers are the defaults a user
// meets when adding an action.
TEST(GuiSizeActionDialog, NewActionDefaultsAndEnabling)
{
    TRV_HbkConfig config(1);
    TRV_SizeAction action;
    TRV_SizeActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
    dialog.FillDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Disk Space Analysis Action");
    // The given size, wider or taller where this system's font needs it.
    EXPECT_EQ(dialog.size(), QSize(480, 260).expandedTo(dialog.minimumSizeHint()));
    EXPECT_EQ(dialog.GetScopeBox()->currentText().toStdString(), "For Each Input Directory");
    // The first scope needs no condition directory, so both the field and its button are disabled.
    EXPECT_FALSE(dialog.GetCondDirEdit()->isEnabled());
    EXPECT_FALSE(dialog.GetCondDirButton()->isEnabled());
    EXPECT_EQ(dialog.GetCompareBox()->currentText().toStdString(), "With More Than");
    EXPECT_EQ(dialog.GetValueBox()->value(), 1000);
    // This is the largest value an int-based QSpinBox can hold.
    EXPECT_EQ(dialog.GetValueBox()->maximum(), 2147483647);
    EXPECT_EQ(dialog.GetValueBox()->minimum(), 0);
    EXPECT_EQ(dialog.GetUnitBox()->currentText().toStdString(), "MB Of Data");
    EXPECT_EQ(dialog.GetActionBox()->currentText().toStdString(), "Send HTML Notification To");
    EXPECT_EQ(dialog.GetActionBox()->count(), 16);
    EXPECT_FALSE(dialog.GetActionValueButton()->isEnabled());

    // The browse button follows the kind of value; a type change empties it.
    struct Case {
        const char* Item;
        bool Browse;
    };
    // Browsing is offered where the value is a directory or a command and not where it is a mail
    // address. Each item differs from the one selected before it, which matters because a combo
    // box emits no change signal when its current item is set again.
    const Case cases[] = {
        {"Send XML Report To", false},  {"Save PDF Report To", true},      {"Save Excel Report To", true},
        {"Execute Harbrook Command", true}, {"Execute Custom Command", true}, {"Send Text Notification To", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        // The field is given text before the type changes; without it, the check for an empty
        // field would pass even if nothing had cleared it.
        dialog.GetActionValueEdit()->setText("x");
        dialog.GetActionBox()->setCurrentText(c.Item);
        EXPECT_EQ(dialog.GetActionValueButton()->isEnabled(), c.Browse);
        EXPECT_TRUE(dialog.GetActionValueEdit()->text().isEmpty());
        EXPECT_TRUE(dialog.GetActionValueEdit()->isEnabled());
    }
}

// Validation stops at the first problem. In the first row both the directory and the address are
// empty, yet a single message about the directory is expected.
TEST(GuiSizeActionDialog, ValidationMessagesInOrder)
{
    struct Case {
        int Scope;
        const char* Dir;
        const char* Item;
        const char* Value;
        const char* Message;  // null: accepted
    };
    // Scopes 1 and 2 require a directory, scope 0 doesn't. An empty value is refused for mail and
    // command types but accepted for saving a report, as the sixth row shows.
    const Case cases[] = {
        {1, "", "Send HTML Notification To", "", "Condition directory is missing."},
        {2, "", "Save HTML Report To", "", "Condition directory is missing."},
        {0, "", "Send PDF Report To", "", "Destination E-Mail address is missing."},
        {0, "", "Execute Harbrook Command", "", "Harbrook command name is missing."},
        {0, "", "Execute Custom Command", "", "Custom command name is missing."},
        {0, "", "Save HTML Report To", "", nullptr},
        {2, "/srv", "Send Text Report To", "ops@example.com", nullptr},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        TRV_SizeAction action;
        TRV_SizeActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
        dialog.FillDialog();
        dialog.GetScopeBox()->setCurrentIndex(c.Scope);
        dialog.GetCondDirEdit()->setText(c.Dir);
        // The type must be set before the value, because changing the type empties the value
        // field. In the reverse order the last row would lose its address and be refused.
        dialog.GetActionBox()->setCurrentText(c.Item);
        dialog.GetActionValueEdit()->setText(c.Value);
        // A new prompt for each case keeps its message list free of earlier messages, so the count
        // of one below refers to this case alone.
        FakePrompt prompt;
        EXPECT_EQ(dialog.ValidateAction(), c.Message ? 0 : 1);
        if (c.Message) {
            // ASSERT rather than EXPECT, since the next lines index the first message and must not
            // run on an empty vector.
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
        }
    }
}

TEST(GuiSizeActionDialog, WriteBackKeepsHiddenDirectoryAndMapsUnknownTypes)
{
    TRV_HbkConfig config(1);
    TRV_SizeAction action;
    action.SetCondMode(2);
    action.SetCondDir("/srv/projects");
    action.SetCondType(1);
    action.SetCondValue(25);
    action.SetCondUnits(7);
    // The stored type is not a combo position: the box has 16 items, at positions 0 to 15, and 17
    // still has to select one of them. Fill and write-back therefore translate in both directions.
    action.SetActionType(17);
    action.SetActionValue("/srv/reports");
    {
        TRV_SizeActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
        dialog.FillDialog();
        // Filling keeps the stored value although the type was set.
        EXPECT_EQ(dialog.GetActionValueEdit()->text().toStdString(), "/srv/reports");
        EXPECT_EQ(dialog.GetActionBox()->currentText().toStdString(), "Save Excel Report To");
        EXPECT_EQ(dialog.GetUnitBox()->currentText().toStdString(), "% Of Free Space");
        // The first scope doesn't use the directory, but the write-back keeps the stored path, so
        // switching the scope back later doesn't force the user to enter it again.
        dialog.GetScopeBox()->setCurrentIndex(0);
        dialog.UpdateAction();
    }
    EXPECT_EQ(action.GetCondMode(), 0u);
    EXPECT_STREQ(action.GetCondDir(), "/srv/projects");
    EXPECT_EQ(action.GetCondType(), 1u);
    EXPECT_EQ(action.GetCondValue(), 25u);
    EXPECT_EQ(action.GetCondUnits(), 7u);
    EXPECT_EQ(action.GetActionType(), 17u);

    // A type no item carries is shown as none and stored as 0.
    action.SetActionType(9);
    TRV_SizeActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetActionBox()->currentIndex(), -1);
    EXPECT_FALSE(dialog.GetActionValueButton()->isEnabled());
    // This differs from the sorting mode on the Advanced page, where an unknown value survives.
    // Here filling and writing back without any edit already turns 9 into 0.
    dialog.UpdateAction();
    EXPECT_EQ(action.GetActionType(), 0u);

    // The destination chooser puts the normalised choice into the value.
    FakePrompt prompt;
    prompt.FileName = "/srv//out/";
    // Moving from no selection to a save type empties the old "/srv/reports", so text found in the
    // field after browsing must have come from the chooser. The type also has to be set first
    // because it decides what is being browsed for.
    dialog.GetActionBox()->setCurrentText("Save CSV Report To");
    dialog.BrowseActionValue();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Select Destination Directory");
    EXPECT_FALSE(dialog.GetActionValueEdit()->text().isEmpty());
}

// The page edits the operation's own action list, so adding, editing and deleting take effect
// without UpdateOperation. The mode box is the exception and waits for the write-back.
TEST(GuiSizeActionsPage, AddCancelEditDeleteWorkOnTheListAtOnce)
{
    TRV_HbkConfig config(1);
    TRV_SizeOperation operation(nullptr);
    TRV_SizeOptionsTabA page(nullptr, &config, nullptr, nullptr);
    page.FillTab(&operation);
    QTreeWidget* list = page.GetControls()->GetList();
    EXPECT_EQ(page.GetModeBox()->currentText().toStdString(), "Preview");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Action Description");

    // The handler is registered before the call because AddAction runs its dialog to the end
    // before returning; the counts are checked right after it.
    OnNextDialog<TRV_SizeActionDlg>([](TRV_SizeActionDlg* dialog) { dialog->reject(); });
    page.AddAction();
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    OnNextDialog<TRV_SizeActionDlg>([](TRV_SizeActionDlg* dialog) {
        // Type first, then value, as the type change would clear the path.
        dialog->GetActionBox()->setCurrentText("Save HTML Report To");
        dialog->GetActionValueEdit()->setText("/srv/reports");
        dialog->Accept();
    });
    page.AddAction();
    ASSERT_EQ(operation.GetActionList()->Count(), 1u);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_FALSE(list->topLevelItem(0)->text(1).isEmpty());
    // The tooltip repeats the description, so a text cut off by the column width can still be
    // read.
    EXPECT_EQ(list->topLevelItem(0)->toolTip(1), list->topLevelItem(0)->text(1));

    // Edit and Delete need a selected row; the double-click edits it.
    page.EditAction();
    // No dialog handler is registered for these two calls: without a selected row they must return
    // without opening anything and leave the single action alone.
    page.DeleteAction();
    EXPECT_EQ(operation.GetActionList()->Count(), 1u);
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    OnNextDialog<TRV_SizeActionDlg>([](TRV_SizeActionDlg* dialog) {
        dialog->GetValueBox()->setValue(5);
        dialog->Accept();
    });
    page.ActionClicked(list->topLevelItem(0), 1);
    // The stored condition value changes from its default of 1000 to 5 as soon as the edit is
    // accepted.
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetCondValue(), 5u);
    // The row is fetched and selected again, so the delete doesn't depend on the edit having kept
    // the old row or its selection.
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    page.DeleteAction();
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(list->topLevelItemCount(), 0);

    page.GetModeBox()->setCurrentIndex(1);
    EXPECT_EQ(operation.GetActionList()->GetActionsMode(), 0u);
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetActionList()->GetActionsMode(), 1u);
}

// Unlike the actions page, this page works on its own list. The operation's list must stay
// unchanged until UpdateOperation, so that cancelling the options dialog can drop the edits.
TEST(GuiSizeReportsPage, EditsACopyWrittenBackOnlyByUpdate)
{
    TRV_HbkConfig config(1);
    TRV_SizeOperation operation(nullptr);
    // The title is set before FillTab because new report actions take it over: the dialog is
    // accepted below without typing anything, and the new item still carries "Stored Title".
    operation.SetReportTitle("Stored Title");
    TRV_SizeOptionsTabRA page(nullptr, &config, nullptr, nullptr);
    page.FillTab(&operation);
    QTreeWidget* list = page.GetControls()->GetList();
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Report Description");
    OnNextDialog<TRV_ReportActionDlg>([](TRV_ReportActionDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Save Disk Space Analysis Report");
        EXPECT_EQ(dialog->GetAcceptButton()->text().toStdString(), "Add");
        dialog->reject();
    });
    page.AddAction();
    EXPECT_EQ(page.GetWorkingList()->Count(), 0u);
    OnNextDialog<TRV_ReportActionDlg>([](TRV_ReportActionDlg* dialog) { dialog->accept(); });
    page.AddAction();
    ASSERT_EQ(page.GetWorkingList()->Count(), 1u);
    EXPECT_STREQ(page.GetWorkingList()->GetHead()->m_Item->GetReportTitle(), "Stored Title");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // One report is in the working list and none in the operation; the write-back brings the
    // operation to one as well.
    EXPECT_EQ(operation.GetReportActions()->Count(), 0u);
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetReportActions()->Count(), 1u);
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    page.DeleteAction();
    EXPECT_EQ(page.GetWorkingList()->Count(), 0u);
}

TEST(GuiSizeLaunch, HeaderModesAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_SizeOperation operation(nullptr);
    // These lists belong to the caller and outlive the dialog. They start empty and receive the
    // panel's entries in UpdateOperation.
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    {
        // The 0 selects a direct launch, with no mode box and a "Start" button. The saved command
        // dialogs further down pass 1 and get the mode box and "Save".
        TRV_SizeDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 0);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Analyze Disk Space Usage");
        EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Select Disks or Directories to Analyze");
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetModeBox(), nullptr);
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Start");
        EXPECT_EQ(dialog.size(), QSize(420, 238));
        EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Select Files or Directories To Analyze");
        FakePrompt prompt;
        // The dialog is shown first so that the visibility check after the click means something:
        // a refused start must leave it open.
        dialog.show();
        dialog.GetAcceptButton()->click();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Please, select one or more disks or directories to search in.");
        EXPECT_TRUE(dialog.isVisible());
        struct Case {
            std::vector<const char*> Dirs;
            std::vector<const char*> Files;
            const char* Header;
        };
        // Each part has its own singular or plural, and a part with a count of zero is left out,
        // along with the "and". The last row matters beyond the loop: its one directory and three
        // files stay in the panel and are what the accept and the write-back below use.
        const Case cases[] = {
            {{"/a", "/b"}, {"/f"}, "2 Directories and 1 File Selected For Analysis"},
            {{"/a"}, {}, "1 Directory Selected For Analysis"},
            {{}, {}, "Select Files or Directories To Analyze"},
            {{"/a"}, {"/f1", "/f2", "/f3"}, "1 Directory and 3 Files Selected For Analysis"},
        };
        for (const Case& c : cases) {
            TRV_InputsWidget* inputs = dialog.GetInputsWidget();
            inputs->GetInputDirs()->Clear();
            inputs->GetInputFiles()->Clear();
            for (const char* dir : c.Dirs)
                inputs->GetInputDirs()->AddField(dir, "", 1);
            for (const char* file : c.Files)
                inputs->GetInputFiles()->AddField(file, "", 1);
            // The entries were put straight into the panel's lists, so the header is refreshed by
            // an explicit call.
            dialog.UpdateInputsDescription();
            EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), c.Header);
        }
        dialog.GetAcceptButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        dialog.UpdateOperation();
        EXPECT_EQ(dirs.Count(), 1u);
        EXPECT_EQ(files.Count(), 3u);
    }

    // A saved command: the modes, their header and the options dialog.
    struct ModeCase {
        uint32_t Mode;
        const char* Header;
        bool PanelEnabled;
        const char* Refusal;  // with an empty panel
    };
    // Modes 1 and 2 take their inputs from elsewhere, so the panel is disabled and may stay empty.
    // Mode 3 reads the panel's entries and must refuse an empty one.
    const ModeCase modes[] = {
        {1, "Process External Inputs", false, nullptr},
        {2, "Process Current Directory", false, nullptr},
        {3, "Read Inputs From Files", true, "Please, specify one or more files or directories to read inputs from."},
    };
    for (const ModeCase& m : modes) {
        SCOPED_TRACE(m.Mode);
        operation.SetInputsMode(m.Mode);
        // Separate empty lists are needed here, since dirs and files already hold one and three
        // entries from the launch above and mode 3 would then not be refused.
        TRV_List<unsigned long> noDirs;
        TRV_List<unsigned long> noFiles;
        TRV_SizeDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &noDirs, &noFiles, 1, "Edit Command");
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Command");
        dialog.FillDialog();
        ASSERT_NE(dialog.GetModeBox(), nullptr);
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Save");
        EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), m.Header);
        EXPECT_EQ(dialog.GetInputsWidget()->isEnabled(), m.PanelEnabled);
        FakePrompt prompt;
        dialog.show();
        dialog.GetAcceptButton()->click();
        if (m.Refusal) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Text, m.Refusal);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }

    // The options accepted reach the operation with the write-back only.
    operation.SetInputsMode(1);
    // The mode was put back to 1 because the loop ended with 3.
    TRV_SizeDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 1);
    dialog.FillDialog();
    OnNextDialog<TRV_SizeOptionsDlg>([](TRV_SizeOptionsDlg* options) {
        EXPECT_EQ(TabNames(*options),
                  (std::vector<std::string>{"General", "Advanced", "Reports", "Rules", "Exclude", "Actions"}));
        PageOf<TRV_SizeOptionsTabG>(*options, "General")->GetLevelsBox()->setValue(4);
        options->Accept();
    });
    dialog.AdvancedOptions();
    // The options dialog edits a working copy held by the launch dialog. The level count 4 is
    // visible there at once, while the operation keeps 1000000 until UpdateOperation copies it
    // over.
    EXPECT_EQ(dialog.GetWorkingOperation()->GetReportLevels(), 4u);
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    dialog.UpdateOperation();
    EXPECT_EQ(operation.GetReportLevels(), 4u);
}

// This test compares nothing itself; it fills the dialogs with sample data so that the pictures
// show populated lists.
TEST(GuiDialogScreenshot, DiskSpaceDialogs)
{
    TRV_HbkConfig config(1);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SizeOperation operation(nullptr);
    operation.InitDefaultOptions();
    TRV_SearchRule* rule = nullptr;
    operation.GetSearchRules()->AddRule(&factory, "EXTENSION", &rule);
    operation.GetExcludeDirs()->AddField("$TEMP", "", 1);
    TRV_SizeAction* action = nullptr;
    operation.GetActionList()->AddAction(&action);
    action->SetCondMode(1);
    action->SetCondDir("/srv/projects");
    action->SetActionType(4);
    action->SetActionValue("/srv/reports");
    // The same pointer is redirected to a second action here, so the settings above belong to the
    // first one and the address below to the second, which keeps its default type.
    operation.GetActionList()->AddAction(&action);
    action->SetActionValue("ops@example.com");
    TRV_SizeOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 63);
    dialog.FillDialog(&operation);
    TakePageScreenshots(&dialog, "size_options");
    TRV_SizeActionDlg actionDialog(nullptr, &config, nullptr, nullptr, operation.GetActionList()->GetHead()->m_Item);
    actionDialog.FillDialog();
    TakeScreenshot(&actionDialog, "size_action");
    TRV_List<unsigned long> dirs;
    dirs.AddItemToTail(0, "/srv/data");
    TRV_List<unsigned long> files;
    TRV_SizeDlg launch(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 1);
    launch.FillDialog();
    TakeScreenshot(&launch, "size_launch");
    // The same operation and lists are shown again with 0 instead of 1, giving the direct launch
    // layout next to the saved command one.
    TRV_SizeDlg start(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 0);
    start.FillDialog();
    TakeScreenshot(&start, "size_start");
}
