// The classification and search dialogs: options pages' fill and
// write-back, the classification actions, the launch dialogs' plug-ins,
// modes and rule rows, the search actions and their dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/classify/TRV_ClsDlg.h"
#include "opdialogs/classify/TRV_ClsOptionsDlg.h"
#include "opdialogs/classify/TRV_ClsOptionsTabA.h"
#include "opdialogs/classify/TRV_ClsOptionsTabG.h"
#include "opdialogs/classify/TRV_ClsOptionsTabO.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/search/TRV_SearchActionDlg.h"
#include "opdialogs/search/TRV_SearchActionsView.h"
#include "opdialogs/search/TRV_SearchColumnsDlg.h"
#include "opdialogs/search/TRV_SearchDlg.h"
#include "opdialogs/search/TRV_SearchOptionsDlg.h"
#include "opdialogs/search/TRV_SearchOptionsTabA.h"
#include "opdialogs/search/TRV_SearchOptionsTabF.h"
#include "opdialogs/search/TRV_SearchOptionsTabG.h"
#include "opdialogs/search/TRV_SearchOptionsTabO.h"
#include "options/TRV_ProcessOptions.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/actions/TRV_SearchAction.h"
#include "status/TRV_StatusLabel.h"

// Values go from an operation into the options dialog and back out. Out-of-range input is raised
// to what a control can hold, while values no control can show have to survive the round trip
// unchanged.
TEST(GuiClsOptions, PagesWriteBackWhatTheyShowAndKeepWhatTheyDoNotList)
{
    TRV_HbkConfig config(1);
    TRV_ClsOperation operation(nullptr);
    // Zero is below what the levels box accepts, so it is shown and later written as 1. Files per
    // class takes 0 as a valid value and keeps it.
    operation.SetReportLevels(0);
    operation.SetFilesPerClass(0);
    operation.SetSortingMode(2);
    operation.SetDscMode(1);
    // The format is stored as a number of its own, not as a row: 21 must select the "JSON" entry
    // and come back as 21.
    operation.SetReportFormat(21);
    // Mode 7 is chosen because the mode box has no row for it, which exercises the path where
    // nothing is selected.
    operation.SetProcessMode(7);
    operation.SetActionValue("/sorted");
    // Progress (0x40) and directory times (0x100) have no row.
    operation.GetProcessOptions()->SetCopyMetaData(0x1 | 0x40 | 0x80 | 0x100);
    // The last argument is a mask of pages; 0x1F has five bits set and yields the five tabs
    // checked below.
    TRV_ClsOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x1F);
    EXPECT_EQ(TabNames(dialog), (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Actions"}));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File Classification Options");
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_ClsOptionsTabG>(dialog, "General");
    auto* advanced = PageOf<TRV_ClsOptionsTabO>(dialog, "Advanced");
    auto* actions = PageOf<TRV_ClsOptionsTabA>(dialog, "Actions");
    ASSERT_TRUE(general && advanced && actions);
    EXPECT_EQ(general->GetLevelsBox()->value(), 1);
    EXPECT_EQ(general->GetFilesPerClassBox()->value(), 0);
    EXPECT_EQ(general->GetSortingBox()->currentText().toStdString(), "Disk Space Ascending");
    EXPECT_EQ(advanced->GetDscModeBox()->currentText().toStdString(), "Actual Size on Disk");
    EXPECT_EQ(advanced->GetReportControls()->GetFormatBox()->currentText().toStdString(), "JSON");
    // Compression has no entry: nothing is shown and the mode is kept.
    EXPECT_EQ(actions->GetModeBox()->currentIndex(), -1);
    EXPECT_EQ(actions->GetFlagList()->GetFlags(), 0x81u);

    // The write goes to a copy, which already carries mode 7 and the unlisted bits.
    // UpdateOperation must leave those alone in its target, since the pages cannot supply them.
    TRV_ClsOperation written(operation);
    dialog.UpdateOperation(&written);
    EXPECT_EQ(written.GetReportLevels(), 1u);
    EXPECT_EQ(written.GetFilesPerClass(), 0u);
    EXPECT_EQ(written.GetSortingMode(), 2u);
    EXPECT_EQ(written.GetDscMode(), 1u);
    EXPECT_EQ(written.GetReportFormat(), 21u);
    EXPECT_EQ(written.GetProcessMode(), 7u);
    // The list reports just 0x81, so 0x40 and 0x100 can come only from the target: 0x81 | 0x140
    // gives the original 0x1C1.
    EXPECT_EQ(written.GetProcessOptions()->GetCopyMetaData(), 0x1u | 0x40 | 0x80 | 0x100);

    // Checked rows replace the rows' bits only.
    QTreeWidgetItem* times = actions->GetFlagList()->topLevelItem(1);
    // The click handler is called directly, so the row is first made current and selected, as it
    // would be after a real click. A click in column 1 is enough to toggle the flag here.
    actions->GetFlagList()->setCurrentItem(times);
    times->setSelected(true);
    actions->FlagClicked(times, 1);
    actions->GetModeBox()->setCurrentIndex(2);
    dialog.UpdateOperation(&written);
    // Row 1 carries bit 0x4, so a row's index is not its bit position. The listed part becomes
    // 0x85 and the kept part stays 0x140, together 0x1C5.
    EXPECT_EQ(written.GetProcessOptions()->GetCopyMetaData(), 0x1u | 0x4 | 0x40 | 0x80 | 0x100);
    // Once a row is chosen in the mode box, the kept 7 gives way to the chosen mode.
    EXPECT_EQ(written.GetProcessMode(), 2u);
}

// The chosen mode decides which fields of the actions page accept input; the configuration decides
// whether the page has a browse button at all.
TEST(GuiClsOptions, ActionStatesFollowTheModeAndServersHaveNoBrowse)
{
    struct Case {
        int Mode;
        bool Value;
        bool Flags;
    };
    // Each row gives the mode index, then whether the value edit with its browse button is
    // enabled, then the flag list. Modes 1 and 5 take a value but no flags, 2 and 4 take both, and
    // 0 takes neither.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {4, true, true}, {5, true, false}};
    TRV_HbkConfig config(1);
    TRV_ClsOptionsTabA page(nullptr, &config, nullptr, nullptr);
    TRV_ClsOperation operation(nullptr);
    page.FillTab(&operation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        // Setting the index from code must be enough to refresh the fields. QComboBox reports only
        // real changes, so if index 0 is already current, the first case checks the state that
        // FillTab left.
        page.GetModeBox()->setCurrentIndex(c.Mode);
        EXPECT_EQ(page.GetValueEdit()->isEnabled(), c.Value);
        EXPECT_EQ(page.GetBrowseButton()->isEnabled(), c.Value);
        EXPECT_EQ(page.GetFlagList()->isEnabled(), c.Flags);
    }
    FakePrompt prompt;
    // The fake answers the file chooser with this path and records the caption, so no real dialog
    // has to be operated.
    prompt.FileName = "/usr/bin/sort-files";
    // The mode is set before browsing because the caption depends on it; index 5 asks for a
    // command.
    page.GetModeBox()->setCurrentIndex(5);
    page.BrowseActionValue();
    EXPECT_EQ(page.GetValueEdit()->text().toStdString(), "/usr/bin/sort-files");
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Select Command To Execute");

    // With this configuration the button is never created, so code using GetBrowseButton has to
    // expect null.
    TRV_HbkConfig server(23);
    TRV_ClsOptionsTabA onServer(nullptr, &server, nullptr, nullptr);
    EXPECT_EQ(onServer.GetBrowseButton(), nullptr);
}

// The launch dialog is checked for how it picks a plug-in, which input modes it offers and when
// its accept button refuses to close it.
TEST(GuiClsLaunch, PluginsModesAndValidation)
{
    TRV_HbkConfig config(1);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    // The order matters: "Documents" is added first, which makes it the entry the plug-in box
    // falls back to.
    for (const char* name : {"Documents", "Media Files"}) {
        TRV_ClsModuleInfo info;
        info.SetModuleName(name);
        info.SetIconName("plugin_16px.png");
        ASSERT_EQ(user.GetModuleList()->AddModule(&info), 1);
    }
    struct Case {
        const char* Stored;
        std::string Shown;
    };
    // Names match by exact case. "media files" does not find "Media Files" and ends at the first
    // module, just as an empty name does.
    for (const Case& c : {Case{"Media Files", "Media Files"}, Case{"media files", "Documents"}, Case{"", "Documents"}}) {
        SCOPED_TRACE(c.Stored);
        TRV_ClsOperation operation(&user);
        operation.SetPluginName(c.Stored);
        TRV_List<unsigned long> dirs;
        TRV_List<unsigned long> files;
        // The last argument is 0 here, which gives a dialog without a mode button; the dialogs
        // built with 1 further down have one.
        TRV_ClsDlg dialog(nullptr, &config, &user, nullptr, &operation, &dirs, &files, 0);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetPluginBox()->currentText().toStdString(), c.Shown);
        EXPECT_EQ(dialog.GetModeButton(), nullptr);
    }

    // Saving on a server: three modes in the menu; a stored mode 2 is kept.
    TRV_HbkConfig server(25);
    TRV_ClsOperation operation(&user);
    operation.SetInputsMode(2);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    TRV_ClsDlg dialog(nullptr, &server, &user, nullptr, &operation, &dirs, &files, 1);
    dialog.FillDialog();
    ASSERT_NE(dialog.GetModeButton(), nullptr);
    QList<QAction*> modes = dialog.GetModeButton()->menu()->actions();
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes[2]->text().toStdString(), "Read Inputs From Files");
    // Mode 2 is shown as the current directory in the header. It needs no entries in dirs or
    // files, which is why the click below is accepted with both lists empty.
    EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Process Current Directory");
    // This fake stays in place until the end of the test, so it also collects the messages of the
    // second dialog.
    FakePrompt prompt;
    dialog.show();
    dialog.GetAcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.UpdateClsOperation();
    EXPECT_EQ(operation.GetInputsMode(), 2u);
    // No plug-in name was set on this operation, so the name written is the one the box fell back
    // to.
    EXPECT_STREQ(operation.GetPluginName(), "Documents");

    // Mode 0 needs inputs, mode 3 files to read them from.
    TRV_ClsDlg again(nullptr, &config, &user, nullptr, &operation, &dirs, &files, 1);
    again.FillDialog();
    again.show();
    struct ModeCase {
        int Action;
        const char* Message;
    };
    // The number is a position in the menu. Under this configuration reading inputs from files is
    // at index 3, while the server menu above has it at index 2.
    for (const ModeCase& c : {ModeCase{0, "Please, select one or more disks or directories to classify."},
                              ModeCase{3, "Please, specify one or more files or directories to read inputs from."}}) {
        // Messages pile up in the shared fake, so they are cleared for the count of one to hold in
        // the second round.
        prompt.Messages.clear();
        again.SetInputsMode(again.GetModeButton()->menu()->actions()[c.Action]);
        again.GetAcceptButton()->click();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        // A refused accept leaves the dialog open, which also lets the next case click the same
        // button again.
        EXPECT_TRUE(again.isVisible());
    }
}

// The search options clamp numbers to the range of their spin boxes, and the clamped numbers are
// what gets written back.
TEST(GuiSearchOptions, PagesFillAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_SearchOperation operation(nullptr);
    // Three values lie outside their boxes' ranges: 5000000 results become 1000000, a prefix of
    // 300 becomes 100, and a stream count of 0 becomes 1.
    operation.SetMaxDisplayResult(5000000);
    operation.SetReportFormat(3);
    operation.SetReportMode(5);
    operation.SetSearchDataPrefix(300);
    operation.GetProcessOptions()->SetStreamCount(0);
    // Bits 0x1 and 0x4 have rows on the "Options" page; 0x400 has none and must not be lost.
    operation.SetSearchFlags(0x1 | 0x4 | 0x400);
    TRV_SearchOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 63);
    EXPECT_EQ(TabNames(dialog), (std::vector<std::string>{"General", "Advanced", "Exclude", "Actions", "Options"}));
    EXPECT_EQ(dialog.size(), QSize(520, 270));
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_SearchOptionsTabG>(dialog, "General");
    auto* advanced = PageOf<TRV_SearchOptionsTabO>(dialog, "Advanced");
    auto* flags = PageOf<TRV_SearchOptionsTabF>(dialog, "Options");
    ASSERT_TRUE(general && advanced && flags);
    EXPECT_EQ(general->GetMaxDisplayBox()->value(), 1000000);
    // The pool edit is not created under this configuration, so its getter returns null.
    EXPECT_EQ(general->GetPoolEdit(), nullptr);
    EXPECT_EQ(general->GetReportControls()->GetModeBox()->currentText().toStdString(), "Detailed");
    EXPECT_EQ(advanced->GetPrefixBox()->value(), 100);
    EXPECT_EQ(advanced->GetThreadsBox()->value(), 1);
    EXPECT_EQ(flags->GetFlagList()->topLevelItemCount(), 6);
    EXPECT_EQ(flags->GetFlagList()->GetFlags(), 0x5u);

    // Row 0 carries bit 0x1. Unchecking it takes the listed flags from 0x5 to 0x4, and the kept
    // 0x400 makes 0x404.
    flags->GetFlagList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // The operation that filled the pages is also the target, so the clamped values replace the
    // stored ones even though nobody edited those boxes.
    dialog.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetMaxDisplayResult(), 1000000u);
    EXPECT_EQ(operation.GetReportFormat(), 3u);
    EXPECT_EQ(operation.GetSearchDataPrefix(), 100u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    // A bit without a row stays.
    EXPECT_EQ(operation.GetSearchFlags(), 0x4u | 0x400);
}

// What counts as a valid value depends on the action type: an address, a path, a command or
// nothing. A disabled action is accepted without that check.
TEST(GuiSearchActionDialog, ChecksTheValueOfTheChosenAction)
{
    struct Case {
        const char* What;
        bool Enabled;
        int TypeIndex;
        const char* Value;
        const char* Message;
    };
    // A null message means the dialog must accept; otherwise the text is the one message expected.
    // TypeIndex is the row in the type box, not the stored action type.
    const Case cases[] = {
        {"default needs an address", true, 0, "", "Enter an E-Mail address to send notification to."},
        {"one address", true, 1, "ops@example.com", nullptr},
        {"no header lines", true, 0, "ops@example.com\r\nBcc: x@y.z", TRV_SearchActionDlg::kBadAddress},
        {"two addresses", true, 0, "a@example.com, b@example.com", TRV_SearchActionDlg::kBadAddress},
        {"report file", true, 3, "", "Enter a file or directory name to save the report to."},
        {"sql needs nothing", true, 9, "", nullptr},
        {"harbrook command", true, 10, "", "Enter a Harbrook command name to execute."},
        {"custom command", true, 11, "", "Enter a batch file or command to execute."},
        {"disabled", false, 0, "", nullptr},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A new action for each case means the default type and the trigger of 100 are seen every
        // time, untouched by the case before.
        TRV_SearchAction action;
        TRV_SearchActionDlg dialog(nullptr, &config, nullptr, &action);
        dialog.FillDialog();
        EXPECT_EQ(dialog.GetTypeBox()->currentText().toStdString(), "Send HTML Notification To");
        EXPECT_EQ(dialog.GetTriggerBox()->value(), 100);
        dialog.GetEnableBox()->setChecked(c.Enabled);
        // QCheckBox::setChecked does not emit clicked(), so the handler is called by hand to bring
        // the fields in line with the box.
        dialog.EnableClicked();
        dialog.GetTypeBox()->setCurrentIndex(c.TypeIndex);
        dialog.GetValueEdit()->setText(c.Value);
        EXPECT_EQ(dialog.GetTypeBox()->isEnabled(), c.Enabled);
        // Only the action's own fields follow the enable box; the operator of the condition stays
        // editable for a disabled action.
        EXPECT_TRUE(dialog.GetOperatorBox()->isEnabled());
        // The fake is created anew in each round, so its message list starts empty and the counts
        // below need no clearing.
        FakePrompt prompt;
        dialog.show();
        dialog.GetOkButton()->click();
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    // Every field is written, also for a disabled action.
    TRV_SearchAction action;
    TRV_SearchActionDlg dialog(nullptr, &config, nullptr, &action);
    dialog.FillDialog();
    dialog.GetEnableBox()->setChecked(false);
    dialog.GetOperatorBox()->setCurrentIndex(2);
    dialog.GetTriggerBox()->setValue(0);
    dialog.GetUnitBox()->setCurrentIndex(3);
    dialog.GetTypeBox()->setCurrentIndex(3);
    dialog.GetValueEdit()->setText("/reports/found.pdf");
    // The calls above disable the edit without EnableClicked. A disabled QLineEdit still takes
    // setText, so it holds a path to write.
    EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
    // UpdateAction is called without accepting the dialog first, so this covers the plain copy of
    // fields and not the check of the value.
    dialog.UpdateAction();
    EXPECT_EQ(action.GetEnable(), 0);
    EXPECT_EQ(action.GetActionOperator(), 2u);
    EXPECT_EQ(action.GetActionTrigger(), 0u);
    EXPECT_EQ(action.GetTriggerMode(), 3u);
    // Row 3 of the type box is stored as 10: the type is mapped, whereas the operator and the unit
    // are stored here with the same number as their row.
    EXPECT_EQ(action.GetActionType(), 10u);
    EXPECT_STREQ(action.GetActionValue(), "/reports/found.pdf");
}

// The page works directly on the operation's action list, so each step can be checked there at
// once, with no write-back call in between.
TEST(GuiSearchActionsPage, AddEditToggleAndDeleteInPlace)
{
    TRV_HbkConfig config(1);
    TRV_SearchOperation operation(nullptr);
    TRV_SearchOptionsTabA page(nullptr, &config, nullptr, nullptr, &operation);
    page.FillTab(&operation);
    // The callback must be registered before AddAction, because the dialog is opened and closed
    // inside that call. Rejecting it must leave no half-made action in the list.
    OnNextDialog<TRV_SearchActionDlg>([](TRV_SearchActionDlg* dialog) { dialog->reject(); });
    page.AddAction();
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    for (const char* value : {"a@example.com", "b@example.com"}) {
        OnNextDialog<TRV_SearchActionDlg>([value](TRV_SearchActionDlg* dialog) {
            dialog->GetValueEdit()->setText(value);
            // Accept runs the value check, so the address has to be set first or the dialog would
            // stay open.
            dialog->Accept();
        });
        page.AddAction();
    }
    ASSERT_EQ(page.GetView()->topLevelItemCount(), 2);
    EXPECT_EQ(page.GetView()->topLevelItem(0)->checkState(0), Qt::Checked);

    // A click on a selected row's check column toggles it, not on its text.
    QTreeWidgetItem* first = page.GetView()->topLevelItem(0);
    first->setSelected(true);
    page.ActionSelected(first, 1);
    // Column 1 holds text, so the action stays enabled; the same call with column 0 then turns it
    // off and updates the check mark.
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetEnable(), 1);
    page.ActionSelected(first, 0);
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetEnable(), 0);
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    page.EnableAll();
    EXPECT_EQ(operation.GetActionList()->GetEnabledActions(), 2u);
    page.GetView()->topLevelItem(1)->setSelected(true);
    page.DisableActions();
    // One action of two stays enabled, so only row 1 was affected and the earlier selection of row
    // 0 no longer counts.
    EXPECT_EQ(operation.GetActionList()->GetEnabledActions(), 1u);
    EXPECT_TRUE(page.GetView()->selectedItems().isEmpty());

    // DisableActions left nothing selected, so a row has to be chosen again before DeleteAction
    // has something to remove.
    page.GetView()->setCurrentItem(page.GetView()->topLevelItem(0));
    page.GetView()->topLevelItem(0)->setSelected(true);
    page.DeleteAction();
    ASSERT_EQ(operation.GetActionList()->Count(), 1u);
    EXPECT_STREQ(operation.GetActionList()->GetHead()->m_Item->GetActionValue(), "b@example.com");

    // The caller owns the returned menu. Being declared after the page, it is destroyed first, so
    // a menu parented to the page is still deleted just once.
    std::unique_ptr<QMenu> menu(page.BuildActionMenu(&page));
    std::vector<std::string> texts;
    // Separators are turned into "|" so that one comparison covers the texts, their order and
    // their grouping.
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "|" : action->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Add Action ...", "|", "Edit Action ...", "|", "Enable Actions",
                                               "Disable Actions", "|", "Delete Action"}));
}

// The launch dialog turns the operation's rules into rows, and the rows are checked again when the
// user accepts.
TEST(GuiSearchLaunch, RuleRowsLoadValidateAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_SearchOperation operation(nullptr);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    AddExtensionRule(operation.GetSearchRules(), "txt doc");
    ASSERT_EQ(operation.GetSearchRules()->AddRule(&factory, "DEPTH", &rule), 1);
    operation.GetSearchRules()->SetRuleLogic(1);
    TRV_List<unsigned long> dirs;
    // A directory is supplied so that missing inputs are not what stops the accept at the end.
    dirs.AddItemToTail(0, "/srv/data");
    TRV_List<unsigned long> files;
    TRV_SearchDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Search Files");
    // The dialog starts with one row before it is filled. Two rules then give two rows, not three,
    // so the starting row does not remain as an extra.
    EXPECT_EQ(dialog.GetRuleRows()->Count(), 1u);
    dialog.FillDialog();
    ASSERT_EQ(dialog.GetRuleRows()->Count(), 2u);
    // The height follows the number of rows at 30 pixels each: 60 + 20 + 240 = 320 for two rows.
    EXPECT_EQ(dialog.size(), QSize(548, 30 * 2 + 20 + 240));
    EXPECT_EQ(dialog.GetMatchBox()->currentText().toStdString(), "Match All Rules");
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Search");

    // Rows are deleted after their signal; ids are not used again.
    dialog.DeleteRuleControl(1);
    // The row is still counted right after the delete call, so the events have to be processed
    // until the count drops.
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetRuleRows()->Count() == 1; }));
    TRV_SearchRuleControlEx* added = dialog.DoAddRuleControl();
    ASSERT_NE(added, nullptr);
    // The loaded rows had ids 0 and 1. With one row left, an id taken from the count would be 1
    // again; the new row must get 2.
    EXPECT_EQ(added->GetRuleId(), 2u);

    // A row without a value keeps the dialog open with the row's message.
    FakePrompt prompt;
    dialog.show();
    dialog.GetAcceptButton()->click();
    EXPECT_FALSE(prompt.Messages.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// The dialogs are filled with sample data and captured as images. There are no expectations here;
// the setup only makes sure that the pages have something to show.
TEST(GuiDialogScreenshot, ClassificationAndSearchDialogs)
{
    TRV_HbkConfig config(1);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_ClsOperation cls(nullptr);
    // Mode 2 enables both the value edit and the flag list, so the captured actions page shows its
    // fields in use.
    cls.SetProcessMode(2);
    cls.SetActionValue("/srv/sorted");
    cls.GetExcludeDirs()->AddField("/srv/data/tmp", "", 1);
    AddExtensionRule(cls.GetSearchRules(), "txt doc");
    TRV_ClsOptionsDlg clsOptions(nullptr, &config, nullptr, nullptr, &cls, 0x1F);
    clsOptions.FillDialog(&cls);
    TakePageScreenshots(&clsOptions, "cls_options");
    TRV_List<unsigned long> dirs;
    dirs.AddItemToTail(0, "/srv/data");
    TRV_List<unsigned long> files;
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    TRV_ClsModuleInfo info;
    info.SetModuleName("Documents and Media");
    info.SetIconName("plugin_16px.png");
    // Without a module in the list, the plug-in box of the launch dialog would have no entry to
    // show.
    user.GetModuleList()->AddModule(&info);
    TRV_ClsDlg clsLaunch(nullptr, &config, &user, nullptr, &cls, &dirs, &files, 1);
    clsLaunch.FillDialog();
    TakeScreenshot(&clsLaunch, "cls_launch");

    TRV_SearchOperation search(nullptr);
    search.SetSaveReport(1);
    search.SetReportFile("/srv/reports/found.html");
    TRV_SearchAction* action = nullptr;
    // AddAction hands back a pointer to the list's new entry, so the value set next appears in the
    // options dialog and in the action dialog alike.
    search.GetActionList()->AddAction(&action);
    action->SetActionValue("ops@example.com");
    search.GetExcludeDirs()->AddField("$TEMP", "", 1);
    TRV_SearchOptionsDlg searchOptions(nullptr, &config, nullptr, nullptr, &search, 63);
    searchOptions.FillDialog(&search);
    TakePageScreenshots(&searchOptions, "search_options");
    TRV_SearchActionDlg actionDialog(nullptr, &config, nullptr, action);
    actionDialog.FillDialog();
    TakeScreenshot(&actionDialog, "search_action");
    // The rule has to be in place before the launch dialog is filled, since FillDialog creates the
    // rows from the operation.
    AddExtensionRule(search.GetSearchRules(), "txt doc");
    TRV_SearchDlg searchLaunch(nullptr, &config, nullptr, nullptr, &search, &dirs, &files, 0);
    searchLaunch.FillDialog();
    TakeScreenshot(&searchLaunch, "search_launch");
}

// The column list turns a bit mask into checked rows and back, with row i standing for bit 1 << i.
TEST(GuiSearchColumns, MaskInRowsOutAndToggles)
{
    TRV_SearchColumnsDlg dialog(nullptr);
    dialog.FillDialog(23 | 1024);
    // Filling twice must replace the rows; if they were appended, the list would hold 20 instead
    // of 10.
    dialog.FillDialog(23 | 1024);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 10);
    std::vector<std::string> checked;
    for (int i = 0; i < 10; ++i) {
        if (dialog.GetList()->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked.push_back(dialog.GetList()->topLevelItem(i)->text(1).toStdString());
    }
    // 23 is 1 + 2 + 4 + 16, so rows 0, 1, 2 and 4 are checked and row 3 is not.
    EXPECT_EQ(checked, (std::vector<std::string>{"Search Result Name", "Search Result Directory", "Search Result Size",
                                                 "Search Result Last Modification Date"}));
    uint32_t columns = 0;
    dialog.GetSelectedColumns(&columns);
    // Bit 1024 has no row and is dropped. Unlike the flags of the options pages, the result is
    // built from the rows alone.
    EXPECT_EQ(columns, 23u);
    // A click that hits no row passes null, and this must leave the mask as it was.
    dialog.ColumnClicked(nullptr, 0);
    dialog.GetSelectedColumns(&columns);
    EXPECT_EQ(columns, 23u);
    QTreeWidgetItem* rule = dialog.GetList()->topLevelItem(8);
    dialog.GetList()->setCurrentItem(rule);
    rule->setSelected(true);
    dialog.ColumnClicked(rule, 1);
    dialog.GetSelectedColumns(&columns);
    // Row 8 adds 1 << 8, which is 256, to the 23 already selected.
    EXPECT_EQ(columns, 23u | 256);
    TakeScreenshot(&dialog, "search_columns");
    dialog.UnselectAllColumns();
    dialog.GetSelectedColumns(&columns);
    // The variable still held 279 from the call before, so GetSelectedColumns has to overwrite it
    // and not just add bits.
    EXPECT_EQ(columns, 0u);
    dialog.SelectAllColumns();
    dialog.GetSelectedColumns(&columns);
    // Ten rows give the bits 0 to 9, and 1024 - 1 is 1023.
    EXPECT_EQ(columns, 1023u);
}
