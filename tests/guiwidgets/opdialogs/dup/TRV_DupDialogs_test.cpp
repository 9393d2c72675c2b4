// The duplicates dialogs: the options pages' fill and write-back, the
// removal action dialog, the actions page and the launch dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_InputsWidget.h"
#include "opdialogs/dup/TRV_DupActionDlg.h"
#include "opdialogs/dup/TRV_DupActionsView.h"
#include "opdialogs/dup/TRV_DupDlg.h"
#include "opdialogs/dup/TRV_DupOptionsDlg.h"
#include "opdialogs/dup/TRV_DupOptionsTabA.h"
#include "opdialogs/dup/TRV_DupOptionsTabG.h"
#include "opdialogs/dup/TRV_DupOptionsTabO.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_DupOperation.h"
#include "settings/actions/TRV_DupAction.h"
#include "status/TRV_StatusLabel.h"


// Runs the duplicates dialogs through their widgets and follows values from a TRV_DupOperation or
// TRV_DupAction into the controls and back. FillDialog or FillTab loads the controls, and
// UpdateOperation, UpdateAction or UpdateDupOperation stores them. The objects differ in when they
// change: the actions page edits the operation's list at once, while the launch dialog works on a
// copy until its write-back. Dialogs opened by other dialogs are handled by a function registered
// with OnNextDialog before the call that opens them, and FakePrompt records messages and supplies
// answers.
TEST(GuiDupOptions, PagesComeInTheirOrderWhateverTheBits)
{
    struct Case {
        unsigned long Flags;
        std::vector<std::string> Names;
    };
    // Each bit stands for one page: 0x01 General, 0x02 Advanced, 0x04 Rules, 0x08 Exclude and 0x10
    // Actions. So 0x0C, which is 4 + 8, gives Rules and Exclude, and 0 gives a dialog without
    // pages.
    const Case cases[] = {
        {0x1F, {"General", "Advanced", "Rules", "Exclude", "Actions"}},
        {0x02, {"Advanced"}},
        {0x00, {}},
        {0x0C, {"Rules", "Exclude"}},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        TRV_DupOperation operation(nullptr);
        TRV_DupOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, c.Flags);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Duplicate Files Search Options");
        EXPECT_EQ(dialog.size(), QSize(520, 268));
        EXPECT_EQ(TabNames(dialog), c.Names);
        // The check box is there, filled and written with any pages.
        operation.SetProcessUserNames(1);
        dialog.FillDialog(&operation);
        EXPECT_TRUE(dialog.GetUserNamesBox()->isChecked());
        // Unticked after the fill, so that the 0 read at the end can come from nothing but the
        // write-back.
        dialog.GetUserNamesBox()->setChecked(false);
        dialog.GetOkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        dialog.UpdateOperation(&operation);
        EXPECT_EQ(operation.GetProcessUserNames(), 0);
    }
}

TEST(GuiDupOptions, GeneralAndAdvancedWriteBackWhatTheyShow)
{
    // The first group of fields is put into the operation, the second is what the controls must
    // show and what an untouched Ok must store.
    struct Case {
        const char* What;
        uint32_t Signature;
        uint32_t Sets;
        uint32_t Format;
        uint32_t Mode;
        int Save;
        // Shown, then stored after Ok without a change.
        int SignatureIndex;
        uint32_t StoredSignature;
        // The number of sets after the box has limited it, used both for the display and for the
        // stored value. It differs from Sets when that lies outside the box's range.
        int Sets_;
        std::string FormatText;
        uint32_t StoredFormat;
        std::string ModeText;
        uint32_t StoredMode;
        // The file field needs saving to be switched on and a format other than SQL, so the second
        // and third rows are false for different reasons.
        bool FileEnabled;
    };
    // The box for the sets holds 1 to 1000000, so 2000000 becomes 1000000 and 0 becomes 1.
    // Signatures are codes: 7 is at index 1, 2 at index 3 and 6 at index 5. In the row of unknown
    // codes, format 77 shows as HTML and mode 9 as Summary, yet 77 and 9 are stored again.
    const Case cases[] = {
        {"plain", 7, 500, 6, 5, 1, 1, 7, 500, "PDF", 6, "Detailed", 5, true},
        {"sql", 2, 1, 4, 1, 1, 3, 2, 1, "SQL", 4, "Compact", 1, false},
        {"unsaved", 6, 2000000, 16, 0, 0, 5, 6, 1000000, "Excel", 16, "Summary", 0, false},
        // Codes without an item are shown as none (signature) or keep the
        // current item, and are kept on Ok unless another item is chosen.
        {"unknown codes", 99, 0, 77, 9, 1, -1, 99, 1, "HTML", 77, "Summary", 9, true},
        {"json", 0, 7, 21, 0, 1, 0, 0, 7, "JSON", 21, "Summary", 0, true},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRV_DupOperation operation(nullptr);
        operation.SetSignatureType(c.Signature);
        operation.SetMaxDupFileSet(c.Sets);
        operation.SetReportFormat(c.Format);
        operation.SetReportMode(c.Mode);
        operation.SetSaveReport(c.Save);
        operation.SetReportFile("/reports/dups.html");
        // The title holds a character of two UTF-8 bytes, to show that text passes through the
        // edit and back unharmed.
        operation.SetReportTitle("Weekly \xC3\xBC");
        operation.GetProcessOptions()->SetStreamCount(3);
        operation.GetProcessOptions()->SetDirScanThreads(2);
        operation.GetProcessOptions()->SetDirScanMode(1);
        operation.GetProcessOptions()->SetPerfMode(2);
        operation.GetProcessOptions()->SetMaxInputList(4000);
        TRV_DupOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x03);
        dialog.FillDialog(&operation);
        auto* general = PageOf<TRV_DupOptionsTabG>(dialog, "General");
        auto* advanced = PageOf<TRV_DupOptionsTabO>(dialog, "Advanced");
        ASSERT_TRUE(general && advanced);
        EXPECT_EQ(general->GetSignatureBox()->currentIndex(), c.SignatureIndex);
        EXPECT_EQ(general->GetDupSetsBox()->value(), c.Sets_);
        EXPECT_EQ(general->GetTitleEdit()->text().toStdString(), "Weekly \xC3\xBC");
        TRV_ReportSaveControls* report = advanced->GetReportControls();
        EXPECT_EQ(report->GetFormatBox()->currentText().toStdString(), c.FormatText);
        EXPECT_EQ(report->GetModeBox()->currentText().toStdString(), c.ModeText);
        // The format box depends on the save flag alone, while the file field and the browse
        // button also depend on the format.
        EXPECT_EQ(report->GetFormatBox()->isEnabled(), c.Save != 0);
        EXPECT_EQ(report->GetFileEdit()->isEnabled(), c.FileEnabled);
        EXPECT_EQ(report->GetBrowseButton()->isEnabled(), c.FileEnabled);
        // The threads box shows the stream count, 3, and not the number of directory scan threads,
        // 2.
        EXPECT_EQ(advanced->GetScanRows()->GetThreadsBox()->value(), 3);

        // Written into a second, fresh operation so that a value the dialog fails to write cannot
        // pass unnoticed. It also shows that the dialog itself remembers unknown codes, since this
        // object never held 77 or 9.
        TRV_DupOperation written(nullptr);
        dialog.UpdateOperation(&written);
        EXPECT_EQ(written.GetSignatureType(), c.StoredSignature);
        EXPECT_EQ(written.GetMaxDupFileSet(), static_cast<uint32_t>(c.Sets_));
        EXPECT_EQ(written.GetReportFormat(), c.StoredFormat);
        EXPECT_EQ(written.GetReportMode(), c.StoredMode);
        EXPECT_EQ(written.GetSaveReport(), c.Save);
        // Disabled controls are written all the same.
        EXPECT_STREQ(written.GetReportFile(), "/reports/dups.html");
        EXPECT_STREQ(written.GetReportTitle(), "Weekly \xC3\xBC");
        EXPECT_EQ(written.GetProcessOptions()->GetStreamCount(), 3u);
        EXPECT_EQ(written.GetProcessOptions()->GetDirScanThreads(), 2u);
        EXPECT_EQ(written.GetProcessOptions()->GetDirScanMode(), 1u);
        EXPECT_EQ(written.GetProcessOptions()->GetPerfMode(), 2u);
        EXPECT_EQ(written.GetProcessOptions()->GetMaxInputList(), 4000u);
    }
}

TEST(GuiDupOptions, ChangedControlsAreStoredAndSaveTogglesTheReportRow)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    // An unknown code to start from, so that the test can show it is replaced once an item is
    // chosen.
    operation.SetReportFormat(77);
    TRV_DupOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x03);
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_DupOptionsTabG>(dialog, "General");
    auto* advanced = PageOf<TRV_DupOptionsTabO>(dialog, "Advanced");
    TRV_ReportSaveControls* report = advanced->GetReportControls();
    // A fresh operation does not save its report, so the row starts out disabled.
    EXPECT_FALSE(report->GetFormatBox()->isEnabled());
    report->GetSaveBox()->click();
    EXPECT_TRUE(report->GetFormatBox()->isEnabled());
    EXPECT_TRUE(report->GetFileEdit()->isEnabled());
    // Code 4 is SQL. The item is looked up by its code, so the test does not depend on its place
    // in the box.
    report->GetFormatBox()->setCurrentIndex(TRV_FindComboCode(report->GetFormatBox(), 4));
    EXPECT_FALSE(report->GetFileEdit()->isEnabled());
    EXPECT_FALSE(report->GetModeBox()->isEnabled());
    general->GetSignatureBox()->setCurrentIndex(2);
    // 200 characters of two UTF-8 bytes each make 400 bytes, more than the field holds. The 258
    // bytes kept are 129 whole characters; one byte more would leave half a character at the end.
    general->GetTitleEdit()->setText(QString(200, QChar(0x00FC)));

    FakePrompt prompt;
    // The path that the faked file dialog returns. Its doubled and trailing slashes are removed
    // before it reaches the edit.
    prompt.FileName = "/tmp//picked/";
    // Leaves SQL first, because the browse button is disabled there and a click on a disabled
    // button does nothing.
    report->GetFormatBox()->setCurrentIndex(0);
    report->GetBrowseButton()->click();
    EXPECT_EQ(report->GetFileEdit()->text().toStdString(), "/tmp/picked");
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Select Destination Directory");

    dialog.UpdateOperation(&operation);
    // Index 2 of the signature box stands for code 1.
    EXPECT_EQ(operation.GetSignatureType(), 1u);
    // The first item has code 0. Choosing it replaces the 77 that would otherwise have been kept.
    EXPECT_EQ(operation.GetReportFormat(), 0u);
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_STREQ(operation.GetReportFile(), "/tmp/picked");
    // 130 two-byte characters fit the 260-byte field with its terminator.
    EXPECT_EQ(strlen(operation.GetReportTitle()), 258u);
}

TEST(GuiDupActionDialog, OpensCompactOrExpandedAndChecksItsPaths)
{
    struct Case {
        const char* What;
        int Original;
        int ActionIndex;
        const char* Location;
        const char* Destination;
        const char* Message;
    };
    // A location is needed for original mode 2, and a destination for the actions at index 2 and
    // 4, the two that move files. Compressing in place, index 3, needs none. A single space counts
    // as a location, so the text is not trimmed before the check.
    const Case cases[] = {
        {"no location", 2, 0, "", "", TRV_DupActionDlg::kNoLocationMessage},
        {"spaces pass", 2, 0, " ", "", nullptr},
        {"move without destination", 0, 2, "", "", TRV_DupActionDlg::kNoDestinationMessage},
        {"compress and move without destination", 0, 4, "", "", TRV_DupActionDlg::kNoDestinationMessage},
        {"compress", 0, 3, "", "", nullptr},
        {"move", 1, 2, "", "/archive", nullptr},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRV_DupAction action(nullptr);
        TRV_DupActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
        dialog.FillDialog();
        EXPECT_EQ(dialog.size(), QSize(520, 214));
        // A fresh action needs neither path, so both edits start out disabled.
        EXPECT_EQ(dialog.GetOriginalBox()->currentText().toStdString(), "Oldest File in Set");
        EXPECT_EQ(dialog.GetActionBox()->currentText().toStdString(), "Replace With Symbolic Links");
        EXPECT_FALSE(dialog.GetLocationEdit()->isEnabled());
        EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
        dialog.GetOriginalBox()->setCurrentIndex(c.Original);
        dialog.GetActionBox()->setCurrentIndex(c.ActionIndex);
        dialog.GetLocationEdit()->setText(c.Location);
        dialog.GetValueEdit()->setText(c.Destination);
        FakePrompt prompt;
        // Shown first, because isVisible is false for a dialog that was never shown and the
        // refusal check below relies on it.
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
}

TEST(GuiDupActionDialog, WriteBackKeepsDisabledTextsAndUnknownTypes)
{
    TRV_HbkConfig config(1);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_DupAction action(nullptr);
    action.SetOriginalMode(2);
    action.SetOriginalLocation("/keep");
    action.SetActionType(3);
    action.SetActionValue("/moved");
    AddExtensionRule(action.GetSelectRules(), "tmp");
    {
        // The scope ends the first dialog before the action is changed and opened again further
        // down.
        TRV_DupActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
        dialog.FillDialog();
        // Selection rules open the dialog expanded.
        EXPECT_EQ(dialog.IsExpanded(), 1);
        EXPECT_EQ(dialog.size(), QSize(520, 320));
        // isHidden is asked because this dialog is never shown: isVisible would be false for each
        // of its widgets and could not tell them apart.
        EXPECT_TRUE(dialog.GetMoreButton()->isHidden());
        EXPECT_FALSE(dialog.GetMatchBox()->isHidden());
        EXPECT_TRUE(dialog.GetValueEdit()->isEnabled());
        dialog.GetOriginalBox()->setCurrentIndex(0);
        // Index 5 is action type 2, which takes no destination, so the value edit is disabled
        // although it still holds its text.
        dialog.GetActionBox()->setCurrentIndex(5);
        dialog.GetMatchBox()->setCurrentIndex(1);
        EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
        dialog.UpdateAction();
    }
    EXPECT_EQ(action.GetOriginalMode(), 0u);
    // Mode 0 does not use a location, but the text is stored all the same, so switching back later
    // does not lose it.
    EXPECT_STREQ(action.GetOriginalLocation(), "/keep");
    EXPECT_EQ(action.GetActionType(), 2u);
    EXPECT_STREQ(action.GetActionValue(), "/moved");
    EXPECT_EQ(action.GetSelectMode(), 1u);

    // No item has type 9. The box then shows no selection, and the write-back must keep 9 and not
    // store a type the user did not pick.
    action.SetActionType(9);
    TRV_DupActionDlg dialog(nullptr, &config, nullptr, nullptr, &action);
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetActionBox()->currentIndex(), -1);
    EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
    dialog.UpdateAction();
    EXPECT_EQ(action.GetActionType(), 9u);
}

TEST(GuiDupActionsPage, AddEditMoveDeleteChangeTheListAtOnce)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    operation.SetActionsMode(1);
    TRV_DupOptionsTabA page(nullptr, &config, nullptr, nullptr);
    // The fill ties the page to this operation; the calls below change its list without any
    // further write-back.
    page.FillTab(&operation);
    EXPECT_EQ(page.GetView()->topLevelItemCount(), 0);
    EXPECT_EQ(page.GetModeBox()->currentText().toStdString(), "Execute Actions");

    // A cancelled Add leaves the list, but uses up the id.
    OnNextDialog<TRV_DupActionDlg>([](TRV_DupActionDlg* dialog) { dialog->reject(); });
    page.AddAction();
    EXPECT_EQ(operation.GetActionCount(), 0u);
    OnNextDialog<TRV_DupActionDlg>([](TRV_DupActionDlg* dialog) { dialog->Accept(); });
    page.AddAction();
    ASSERT_EQ(operation.GetActionCount(), 1u);
    // The id is 1 although this is the first action in the list, because the cancelled Add took a
    // number before it.
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetActionId(), 1u);
    ASSERT_EQ(page.GetView()->topLevelItemCount(), 1);
    EXPECT_EQ(page.GetView()->topLevelItem(0)->text(1).toStdString(),
              "Original is the oldest file, replace duplicate files with shortcuts");
    // Index 5 gives the second action type 2, which tells it apart from the first when the order
    // is checked.
    OnNextDialog<TRV_DupActionDlg>([](TRV_DupActionDlg* dialog) {
        dialog->GetActionBox()->setCurrentIndex(5);
        dialog->Accept();
    });
    page.AddAction();
    ASSERT_EQ(page.GetView()->topLevelItemCount(), 2);

    // Moving needs a selection; the moved row stays selected.
    FakePrompt prompt;
    page.MoveActionUp();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select an action to move");
    // Used up to the move; after that the rows are fetched by index again, so the test does not
    // rely on the page keeping its items.
    QTreeWidgetItem* second = page.GetView()->topLevelItem(1);
    page.GetView()->setCurrentItem(second);
    // Current and selected are separate states in a Qt tree, so both are set and the test does not
    // depend on how the view links them.
    second->setSelected(true);
    page.MoveActionUp();
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetActionType(), 2u);
    EXPECT_TRUE(page.GetView()->topLevelItem(0)->isSelected());
    // The row is already at the top. Another move up must leave the order as it is.
    page.MoveActionUp();
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetActionType(), 2u);

    // Edit through a double-click, then delete after the question.
    OnNextDialog<TRV_DupActionDlg>([](TRV_DupActionDlg* dialog) {
        // Index 3 stands for action type 4.
        dialog->GetActionBox()->setCurrentIndex(3);
        dialog->Accept();
    });
    page.ActionClicked(page.GetView()->currentItem(), 1);
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Item->GetActionType(), 4u);
    // With No as the answer the count must stay at 2, and with Yes it falls to 1.
    prompt.Answer = QMessageBox::No;
    page.GetView()->setCurrentItem(page.GetView()->topLevelItem(0));
    page.GetView()->topLevelItem(0)->setSelected(true);
    page.DeleteAction();
    EXPECT_EQ(operation.GetActionCount(), 2u);
    // The last message is checked because the earlier one about moving is still in the list.
    EXPECT_EQ(prompt.Messages.back().Title, "Warning");
    EXPECT_EQ(prompt.Messages.back().Text, "Are you sure you want to delete the selected action?");
    prompt.Answer = QMessageBox::Yes;
    // Selected again, so that the second try does not rely on the selection outliving the first.
    page.GetView()->setCurrentItem(page.GetView()->topLevelItem(0));
    page.GetView()->topLevelItem(0)->setSelected(true);
    page.DeleteAction();
    EXPECT_EQ(operation.GetActionCount(), 1u);

    // Only the mode waits for the write-back.
    page.GetModeBox()->setCurrentIndex(0);
    EXPECT_EQ(operation.GetActionsMode(), 1u);
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetActionsMode(), 0u);

    // The menu is a child of the page and also held by a unique_ptr. Declared after the page, it
    // is destroyed first and removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<QMenu> menu(page.BuildActionMenu(&page));
    std::vector<std::string> texts;
    // Separators are noted as a bar, so one comparison covers the texts, their order and the
    // grouping.
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "|" : action->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Edit Action ...", "|", "Move Action Up", "Move Action Down", "|",
                                               "Delete Action"}));
}

TEST(GuiDupLaunch, HeaderValidationAndWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    operation.SetInputsMode(0);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    // The final 0 gives the form that starts a search; it has no mode box. A 1 gives the form that
    // saves a command.
    TRV_DupDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 0);
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetModeBox(), nullptr);
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Start");
    EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Select Files or Directories To Search In");
    FakePrompt prompt;
    // The dialog has to be visible before the refused click, or the check that it stays open would
    // prove nothing.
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
    // Directories come before files, each with its own singular or plural, and a kind with no
    // entries is left out of the sentence.
    const Case cases[] = {
        {{"/a"}, {"/f1", "/f2", "/f3"}, "1 Directory and 3 Files Selected For Search"},
        {{"/a", "/b"}, {}, "2 Directories Selected For Search"},
        {{}, {"/f"}, "1 File Selected For Search"},
    };
    for (const Case& c : cases) {
        TRV_InputsWidget* inputs = dialog.GetInputsWidget();
        // The dialog is shared by the cases, so the entries of the case before are removed first.
        inputs->GetInputDirs()->Clear();
        inputs->GetInputFiles()->Clear();
        for (const char* dir : c.Dirs)
            inputs->GetInputDirs()->AddField(dir, "", 1);
        for (const char* file : c.Files)
            inputs->GetInputFiles()->AddField(file, "", 1);
        // The lists were changed directly and not through the panel's controls, so the header has
        // to be brought up to date by hand.
        dialog.UpdateInputsDescription();
        EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), c.Header);
    }
    // The last case leaves one file in the panel, which is enough for the check that refused the
    // empty form earlier.
    dialog.GetAcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.UpdateDupOperation();
    // The caller's list was empty until UpdateDupOperation; the panel's entries arrive there with
    // that call.
    ASSERT_EQ(files.Count(), 1u);
    EXPECT_STREQ(files.GetHead()->m_Name, "/f");
}

TEST(GuiDupLaunch, SavedCommandModesAndCancelledOptionsKeepTheCallersObjects)
{
    // The two product types differ in the modes on offer: type 24 has three and type 1 has four.
    // The rest must work the same for both.
    for (uint32_t type : {1u, 24u}) {
        SCOPED_TRACE(type);
        TRV_HbkConfig config(type);
        TRV_DupOperation operation(nullptr);
        operation.SetInputsMode(3);
        operation.SetMaxDupFileSet(42);
        TRV_List<unsigned long> dirs;
        dirs.AddItemToTail(0, "/lists/a.txt");
        TRV_List<unsigned long> files;
        TRV_DupDlg dialog(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 1);
        dialog.FillDialog();
        ASSERT_NE(dialog.GetModeBox(), nullptr);
        EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Save");
        EXPECT_EQ(dialog.GetModeBox()->count(), type == 24 ? 3 : 4);
        // Mode 3 is found by its code, so the same text is current whichever number of items the
        // box has.
        EXPECT_EQ(dialog.GetModeBox()->currentText().toStdString(), "Read Inputs From Files");
        EXPECT_STREQ(dialog.GetHeader()->GetStatusText(), "Read Inputs From Files");
        EXPECT_EQ(dialog.GetInputsWidget()->GetInputCount(), 1u);

        // A change of mode empties the panel, not the caller's lists.
        dialog.GetModeBox()->setCurrentIndex(1);
        EXPECT_EQ(dialog.GetInputsWidget()->GetInputCount(), 0u);
        // Mode index 1 takes no inputs from the panel, so the panel is disabled as well as
        // emptied.
        EXPECT_FALSE(dialog.GetInputsWidget()->isEnabled());
        EXPECT_EQ(dirs.Count(), 1u);
        // The operation still holds mode 3. It changes with UpdateDupOperation, so a caller that
        // drops the dialog before then keeps its settings.
        EXPECT_EQ(operation.GetInputsMode(), 3u);

        // Options cancelled: nothing; accepted: into the dialog's copy only.
        OnNextDialog<TRV_DupOptionsDlg>([](TRV_DupOptionsDlg* options) {
            PageOf<TRV_DupOptionsTabG>(*options, "General")->GetDupSetsBox()->setValue(7);
            options->reject();
        });
        dialog.AdvancedOptions();
        // The working operation is the dialog's own copy. It still has the 42 it was filled with,
        // as the 7 was typed into a dialog that was then cancelled.
        EXPECT_EQ(dialog.GetWorkingOperation()->GetMaxDupFileSet(), 42u);
        OnNextDialog<TRV_DupOptionsDlg>([](TRV_DupOptionsDlg* options) {
            PageOf<TRV_DupOptionsTabG>(*options, "General")->GetDupSetsBox()->setValue(7);
            options->Accept();
        });
        dialog.AdvancedOptions();
        EXPECT_EQ(dialog.GetWorkingOperation()->GetMaxDupFileSet(), 7u);
        // Accepting the options moves 7 into the copy and leaves the caller's 42 alone.
        EXPECT_EQ(operation.GetMaxDupFileSet(), 42u);

        // The pending changes reach the caller together: the 7 from the options, mode 1 in place
        // of 3, and the now empty panel, which clears the caller's directory list.
        dialog.UpdateDupOperation();
        EXPECT_EQ(operation.GetMaxDupFileSet(), 7u);
        EXPECT_EQ(operation.GetInputsMode(), 1u);
        EXPECT_EQ(dirs.Count(), 0u);
    }
}

TEST(GuiDialogScreenshot, DuplicateDialogs)
{
    TRV_HbkConfig config(1);
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_DupOperation operation(nullptr);
    // Defaults come first, so that they cannot overwrite the values set below.
    operation.InitDefaultOptions();
    operation.SetSaveReport(1);
    operation.SetReportFile("/srv/reports/duplicates.html");
    AddExtensionRule(operation.GetSearchRules(), "txt doc");
    operation.GetExcludeDirs()->AddField("$TEMP", "", 1);
    // AddAction returns the new action through this pointer. After two calls it refers to the
    // second one, which becomes the move to /srv/archive, while the first keeps its defaults; the
    // actions page thus has two different rows to show.
    TRV_DupAction* action = nullptr;
    operation.GetActionList()->AddAction(&action);
    operation.GetActionList()->AddAction(&action);
    action->SetActionType(3);
    action->SetActionValue("/srv/archive");
    TRV_DupOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 0x1F);
    dialog.FillDialog(&operation);
    TakePageScreenshots(&dialog, "dup_options");
    TRV_DupActionDlg compact(nullptr, &config, nullptr, nullptr, action);
    compact.FillDialog();
    TakeScreenshot(&compact, "dup_action");
    // Expands the same dialog, so the two pictures differ in layout and not in content.
    compact.AdvancedOptions();
    TakeScreenshot(&compact, "dup_action_expanded");
    TRV_List<unsigned long> dirs;
    dirs.AddItemToTail(0, "/srv/data");
    TRV_List<unsigned long> files;
    // The saving form is pictured because it has the mode box that the starting form lacks.
    TRV_DupDlg launch(nullptr, &config, nullptr, nullptr, &operation, &dirs, &files, 1);
    launch.FillDialog();
    TakeScreenshot(&launch, "dup_launch");
}
