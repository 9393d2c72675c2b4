// The delete dialogs: the inputs dialog's description, its refusals, its
// modes and keys; the options dialog's pages, the Advanced page's controls,
// checks and write-back, and a cancelled options dialog leaving the
// operation as it was.
#include <QComboBox>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QApplication>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_InputsWidget.h"
#include "logs/TRV_LogManager.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_DelOperation.h"
#include "opdialogs/delete/TRV_DelOptionsDlg.h"
#include "opdialogs/delete/TRV_DelOptionsTabA.h"
#include "opdialogs/delete/TRV_DelOptionsTabG.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Sends the key press straight to the given widget, whichever widget has the focus, and returns
// once it has been handled. The event can live on the stack because sendEvent does not take
// ownership. No key release follows, so this suits handlers that act on the press.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// GoogleTest builds a new fixture for each test, so each one starts with empty lists and a fresh
// operation. The dialogs get pointers to these members; being locals of the test body, they are
// destroyed before the fixture is.
struct DeleteFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_DelOperation Operation{nullptr};
    TRV_List<unsigned long> Dirs;
    TRV_List<unsigned long> Files;

    // Appends count entries named by the stem and a running number: a count of 2 with /tmp/file
    // gives /tmp/file0 and /tmp/file1. A count of 0 adds nothing. Entries already in the list
    // stay, so a caller that needs an exact number clears the list first.
    void Add(TRV_List<unsigned long>* list, int count, const char* stem)
    {
        for (int i = 0; i < count; ++i)
            list->AddItemToTail(0, (std::string(stem) + std::to_string(i)).c_str());
    }
};

}  // namespace

TEST_F(DeleteFixture, DescriptionCountsFilesAndDirectories)
{
    struct Case {
        int Files;
        int Dirs;
        const char* Text;
    };
    // The wording depends on which counts are zero. With both kinds present each is counted with
    // its own singular or plural; files alone are called selected; directories alone mention their
    // subdirectories. With neither, the text names no number at all.
    const Case cases[] = {
        {3, 1, "3 Files and 1 Directory Will be Deleted"},
        {1, 2, "1 File and 2 Directories Will be Deleted"},
        {1, 0, "1 Selected File Will be Deleted"},
        {4, 0, "4 Selected Files Will be Deleted"},
        {0, 2, "2 Directories and All Subdirectories Will be Deleted"},
        {0, 1, "1 Directory and All Subdirectories Will be Deleted"},
        {0, 0, "All Selected Files and Directories Will be Deleted"},
    };
    for (const Case& c : cases) {
        // One fixture serves the whole loop and Add appends, so without clearing, the counts of
        // earlier cases would add up.
        Dirs.Clear();
        Files.Clear();
        Add(&Files, c.Files, "/tmp/file");
        Add(&Dirs, c.Dirs, "/tmp/dir");
        // The final 0 asks for the form that deletes at once; a 1 there gives the form that saves
        // a command.
        TRV_DeleteDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                             "Delete", 15, 0);
        ASSERT_EQ(dialog.FillDialog(), 1);
        EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), c.Text);
        EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
    }
}

TEST_F(DeleteFixture, DeletingFormRefusesNoInputsAndEnterOnCancelCancels)
{
    FakePrompt prompt;
    TRV_DeleteDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                         "Delete", 15, 0);
    dialog.FillDialog();
    // The deleting form has no choice of inputs mode, so its mode box is null and must not be used
    // unchecked.
    EXPECT_EQ(dialog.GetModeBox(), nullptr);
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Delete");
    EXPECT_EQ(dialog.size(), QSize(452, 230));
    // open() returns at once, unlike exec(), so the test can go on clicking and checking while the
    // dialog is up.
    dialog.open();
    dialog.GetAcceptButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Please, select one or more files or directories to delete.");
    EXPECT_TRUE(dialog.isVisible());
    // Enter on the focused Cancel cancels: it never deletes.
    Add(&Files, 1, "/tmp/file");
    // Filled again so that the dialog takes up the file just added to the list.
    dialog.FillDialog();
    dialog.GetCancelButton()->setFocus();
    // The key goes to the dialog and not to the Cancel button, so the dialog itself has to notice
    // that Cancel has the focus. If it did not, Enter would accept here, as the inputs are no
    // longer empty.
    PressKey(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Enter elsewhere accepts with the same checks; Escape cancels.
    dialog.open();
    dialog.GetInputsWidget()->setFocus();
    // Key_Enter is the key on the number pad and Key_Return the main one; between them the two
    // presses cover both.
    PressKey(&dialog, Qt::Key_Enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.open();
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DeleteFixture, SavingFormModesEmptyTheInputsAndWriteBack)
{
    FakePrompt prompt;
    Add(&Files, 2, "/tmp/file");
    Operation.SetInputsMode(0);
    // In the saving form the name passed in becomes the window title, and the accept button reads
    // Save.
    TRV_DeleteDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                         "Old Logs", 15, 1);
    dialog.FillDialog();
    ASSERT_NE(dialog.GetModeBox(), nullptr);
    EXPECT_EQ(dialog.GetModeBox()->count(), 3);
    EXPECT_EQ(dialog.GetAcceptButton()->text().toStdString(), "Save");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Old Logs");
    TakeScreenshot(&dialog, "delete_inputs_dialog");
    // Read Inputs From Files: the inputs go; saving without one is refused.
    dialog.GetModeBox()->setCurrentIndex(2);
    // The change of mode acts on the caller's own objects at once: the fixture's list is emptied
    // and the operation gets the new mode before anything is accepted.
    EXPECT_EQ(Files.Count(), 0u);
    EXPECT_EQ(dialog.GetInputsWidget()->GetInputCount(), 0u);
    // The mode is a code and not the item's index: the item at index 2 stores 3.
    EXPECT_EQ(Operation.GetInputsMode(), 3u);
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Read Inputs From Files");
    dialog.GetAcceptButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, specify one or more files or directories to read inputs from.");
    // External inputs need none and disable the list.
    dialog.GetModeBox()->setCurrentIndex(1);
    // The click below is accepted with an empty list, since the check for inputs depends on the
    // mode.
    EXPECT_FALSE(dialog.GetInputsWidget()->isEnabled());
    dialog.GetAcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.GetData(), 1);
    EXPECT_EQ(Operation.GetInputsMode(), 1u);

    // A server offers no external inputs; a mode without an item selects none.
    TRV_HbkConfig server(23);
    // Mode 1, external inputs, is valid in the operation but has no item on a server, so the box
    // must show no selection and not a wrong one. The inputs list still follows the stored mode
    // and stays disabled.
    Operation.SetInputsMode(1);
    TRV_DeleteDlg onServer(nullptr, &server, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files, "x", 15, 1);
    onServer.FillDialog();
    EXPECT_EQ(onServer.GetModeBox()->count(), 2);
    // With the external item left out, reading from files moves up from index 2 to index 1, so
    // code that selects by fixed index would pick a different mode on a server.
    EXPECT_EQ(onServer.GetModeBox()->itemText(1).toStdString(), "Read Inputs From Files");
    EXPECT_EQ(onServer.GetModeBox()->currentIndex(), -1);
    EXPECT_FALSE(onServer.GetInputsWidget()->isEnabled());
}

TEST_F(DeleteFixture, OptionsPagesFollowTheFlagsAndTheSaveFlag)
{
    struct Case {
        int Flags;
        int Save;
        std::vector<std::string> Tabs;
        const char* Accept;
    };
    // Each bit of the flags adds one page: 1 gives General, 2 gives Advanced, and 15 gives the
    // four pages. With 0 the dialog still opens, without pages. The save flag changes the accept
    // button and not the pages.
    const Case cases[] = {
        {15, 1, {"General", "Advanced", "Rules", "Exclude"}, "Save"},
        {2, 0, {"Advanced"}, "Ok"},
        {1, 0, {"General"}, "Ok"},
        {0, 0, {}, "Ok"},
    };
    for (const Case& c : cases) {
        TRV_DelOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, c.Flags,
                                 c.Save);
        EXPECT_EQ(TabNames(dialog), c.Tabs);
        EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), c.Accept);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "File Delete Options");
        // The given size, wider or taller where this system's font needs it.
        EXPECT_EQ(dialog.size(), QSize(560, 300).expandedTo(dialog.minimumSizeHint()));
    }
}

TEST_F(DeleteFixture, AdvancedPageControlsChecksAndWriteBack)
{
    FakePrompt prompt;
    // A history of 0 lies below what the box can show. It is displayed as 1 further down, and the
    // write-back then stores 1.
    Operation.SetLogHistory(0);
    Operation.SetSaveLog(0);
    TRV_DelOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, 15, 1);
    auto* general = PageOf<TRV_DelOptionsTabG>(dialog, "General");
    auto* page = PageOf<TRV_DelOptionsTabA>(dialog, "Advanced");
    // Both pages are looked up by name and may be null, so this stops the test before they are
    // used.
    ASSERT_TRUE(general && page);
    // Checked before FillDialog, so these are settings the page makes when it is built.
    EXPECT_EQ(general->GetMaxInputListBox()->value(), 1000000);
    EXPECT_EQ(general->GetScanThreadsBox()->minimum(), 1);
    dialog.FillDialog(&Operation);
    TakeScreenshot(&dialog, "delete_options_general");
    EXPECT_EQ(page->GetLogHistoryBox()->value(), 1);
    EXPECT_FALSE(page->GetLogFormatBox()->isEnabled());
    EXPECT_FALSE(page->GetBrowseButton()->isEnabled());
    // Clicked as a user would, so the handlers that enable the log controls run.
    page->GetSaveLogBox()->click();
    EXPECT_TRUE(page->GetLogDirEdit()->isEnabled());
    EXPECT_TRUE(page->GetBrowseButton()->isEnabled());
    page->GetLogFormatBox()->setCurrentIndex(2);
    // With the SQL format the directory field holds a table name prefix instead. It stays
    // editable, but browsing for a directory makes no sense and the button is disabled.
    EXPECT_EQ(page->GetLogDirLabel()->text().toStdString(), "Table Name Prefix:");
    EXPECT_FALSE(page->GetBrowseButton()->isEnabled());
    EXPECT_TRUE(page->GetLogDirEdit()->isEnabled());
    page->GetWipeBox()->click();
    page->GetWipeModeBox()->setCurrentIndex(6);  // RCMP TSSIT OPS-II
    dialog.GetTabList()->setCurrentItem(dialog.GetTabList()->topLevelItem(1));
    // The handler is called with a null item, so the current item set just before is what it has
    // to go by.
    dialog.TabSelected(nullptr, 0);
    TakeScreenshot(&dialog, "delete_options_advanced");

    // Refusals, in order, each keeping the dialog open on the Advanced page.
    page->GetErrorBox()->click();
    // With both boxes ticked, each of the two addresses is required.
    page->GetStatusBox()->click();
    // Back to General, so that the first refusal has to bring the Advanced page to the front by
    // itself.
    dialog.GetTabList()->setCurrentItem(dialog.GetTabList()->topLevelItem(0));
    dialog.TabSelected(nullptr, 0);
    dialog.open();
    // Each row mends the field that the row before was refused for, which shows the order of the
    // checks: error address, status address, then table prefix. One click gives one message, even
    // when several fields are wrong. An address followed by a line break and more text is refused
    // as a whole and not cut down to its first part.
    const struct {
        const char* Error;
        const char* Status;
        const char* Prefix;
        const char* Message;
    } refusals[] = {
        {"", "", "logs", "Please enter a destination E-Mail address."},
        {"ops@example.com", "", "logs", "Please enter a destination E-Mail address."},
        {"ops@example.com", "a@b.org\r\nBcc: x@y.z", "logs",
         "The E-Mail address is not valid: enter one address, like name@example.com."},
        {"ops@example.com", "boss@example.com", "logs; DROP TABLE x",
         "The table name prefix may hold only letters, digits and '_' (at most 63), and must not begin with a "
         "digit."},
    };
    for (const auto& r : refusals) {
        // Emptied for each row so that the count of one below belongs to this click alone.
        prompt.Messages.clear();
        page->GetErrorAddress()->setText(r.Error);
        page->GetStatusAddress()->setText(r.Status);
        page->GetLogDirEdit()->setText(r.Prefix);
        dialog.GetOkButton()->click();
        ASSERT_EQ(prompt.Messages.size(), 1u) << r.Status;
        EXPECT_EQ(prompt.Messages[0].Title, "Warning");
        EXPECT_EQ(prompt.Messages[0].Text, r.Message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.GetPageStack()->currentWidget(), page);
    }
    page->GetLogDirEdit()->setText("hbk_delete");
    prompt.Messages.clear();
    dialog.GetOkButton()->click();
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.UpdateOperation(&Operation);
    EXPECT_EQ(Operation.GetProcessOptions()->GetDoWipe(), 1u);
    // The box stores a code: index 6, chosen above, is wipe mode 8.
    EXPECT_EQ(Operation.GetProcessOptions()->GetWipeMode(), 8u);
    EXPECT_EQ(Operation.GetSaveLog(), 1);
    EXPECT_EQ(Operation.GetLogFormat(), TRV_LOG_FORMAT_SQL);
    EXPECT_STREQ(Operation.GetLogDirectory(), "hbk_delete");
    EXPECT_EQ(Operation.GetLogHistory(), 1u);
    EXPECT_STREQ(Operation.GetErrorNotificationsAddress(), "ops@example.com");
    EXPECT_STREQ(Operation.GetStatusNotificationsAddress(), "boss@example.com");
    EXPECT_EQ(Operation.GetSendStatusNotifications(), 1);
}

TEST_F(DeleteFixture, CancelledOptionsLeaveTheRulesAndAcceptedOnesKeepTheInputs)
{
    AddExtensionRule(Operation.GetSearchRules(), "log");
    Add(&Files, 1, "/tmp/file");
    TRV_DeleteDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation, &Dirs, &Files,
                         "Delete", 15, 0);
    dialog.FillDialog();
    // Set up before AdvancedDeleteOptions, because that call opens the options dialog and comes
    // back when it has been closed; the function given here works on the dialog while it is open.
    OnNextDialog<TRV_DelOptionsDlg>([](TRV_DelOptionsDlg* options) {
        auto* general = PageOf<TRV_DelOptionsTabG>(*options, "General");
        // Changed before the cancel, so that there is something that must not reach the operation.
        general->GetEmptyDirsBox()->setChecked(true);
        auto* rules = PageOf<TRV_OptionsTab>(*options, "Rules");
        ASSERT_NE(rules, nullptr);
        options->reject();
    });
    dialog.AdvancedDeleteOptions();
    EXPECT_EQ(Operation.GetDeleteEmptyDirs(), 0);
    // Still exactly one rule: cancelling has neither dropped it nor added it a second time.
    EXPECT_EQ(Operation.GetSearchRules()->GetRuleCount(), 1u);
    OnNextDialog<TRV_DelOptionsDlg>([](TRV_DelOptionsDlg* options) {
        PageOf<TRV_DelOptionsTabG>(*options, "General")->GetEmptyDirsBox()->setChecked(true);
        options->GetOkButton()->click();
    });
    dialog.AdvancedDeleteOptions();
    // Accepted options reach the operation at once, before the delete dialog itself is accepted.
    EXPECT_EQ(Operation.GetDeleteEmptyDirs(), 1);
    EXPECT_EQ(Operation.GetSearchRules()->GetRuleCount(), 1u);
    // The round trip through the options dialogs must not empty or refill the inputs panel.
    EXPECT_EQ(dialog.GetInputsWidget()->GetInputCount(), 1u);
}
