// The compare and integrity action dialogs and their Actions pages, the
// integrity Advanced page, the integrity and change monitor options dialogs
// and the change monitor Actions page: fill, checks with their messages and
// write-back.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "opdialogs/monitor/TRV_MonEmailDlg.h"
#include "opdialogs/monitor/TRV_MonTriggerDlg.h"
#include "opdialogs/compare/TRV_CmpActionDlg.h"
#include "opdialogs/compare/TRV_CmpActionsView.h"
#include "opdialogs/compare/TRV_CmpOptionsDlg.h"
#include "opdialogs/compare/TRV_CmpOptionsTabA.h"
#include "opdialogs/compare/TRV_CmpOptionsTabG.h"
#include "opdialogs/integrity/TRV_FimActionDlg.h"
#include "opdialogs/integrity/TRV_FimActionsView.h"
#include "opdialogs/integrity/TRV_FimOptionsDlg.h"
#include "opdialogs/integrity/TRV_FimOptionsTabA.h"
#include "opdialogs/integrity/TRV_FimOptionsTabG.h"
#include "opdialogs/integrity/TRV_FimOptionsTabO.h"
#include "opdialogs/TRV_FlagList.h"
#include "opdialogs/monitor/TRV_MonOperationDlg.h"
#include "opdialogs/monitor/TRV_MonOperationTabA.h"
#include "opdialogs/monitor/TRV_MonOperationTabG.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Returns the item texts in position order, so comparing the result with a literal list checks the
// count, the wording and the order in one step.
std::vector<std::string> ComboTexts(const QComboBox* box)
{
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i)
        texts.push_back(box->itemText(i).toStdString());
    return texts;
}

// A left click as the mouse gives it: press, then release.
void Click(QWidget* widget, QPoint at)
{
    // The point is in the widget's own coordinates. The global position is derived from it, so the
    // two positions in each event agree.
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    // The press reports the left button as held, while the release below reports no button held,
    // because an event's button state describes the moment after the change. sendEvent delivers at
    // once, so the widget's handlers have run by the time Click returns.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Selects an item by the code stored as its data, not by its position: in the compare list code 9
// sits at position 8. Changing the index runs the dialog's own reactions to a new type.
void SelectCode(QComboBox* box, int code)
{
    // findData gives -1 for an unknown code, and index -1 clears the selection, which the
    // assertion then catches. ASSERT leaves just this helper, so the calling test goes on after
    // such a failure.
    box->setCurrentIndex(box->findData(code));
    ASSERT_GE(box->currentIndex(), 0) << code;
}

}  // namespace

// The compare dialog is examined before any FillDialog call, so its title, type list, status text
// and trigger range must be in place once the constructor returns.
TEST(GuiChangeActionDlg, ListsAndLooks)
{
    TRV_CmpAction cmp;
    TRV_CmpActionDlg cmpDialog(nullptr, nullptr, nullptr, nullptr, &cmp);
    EXPECT_EQ(cmpDialog.windowTitle().toStdString(), "Compare Directories Action");
    EXPECT_GE(cmpDialog.width(), 400);
    EXPECT_EQ(cmpDialog.height(), 192);
    EXPECT_EQ(ComboTexts(cmpDialog.GetTypeBox()),
              (std::vector<std::string>{"Send HTML Notification To", "Send Text Notification To",
                                        "Execute User Command", "Execute Custom Command", "Save HTML Report To",
                                        "Save Text Report To", "Save CSV Report To", "Save XML Report To",
                                        "Save PDF Report To", "Save To SQL Database"}));
    // Position and code part ways at the end of this list: position 8 holds code 9 and position 9
    // holds code 8. Storing the current index instead of the item data would swap the last two
    // types.
    EXPECT_EQ(cmpDialog.GetTypeBox()->itemData(8).toInt(), 9);
    EXPECT_EQ(cmpDialog.GetTypeBox()->itemData(9).toInt(), 8);
    EXPECT_TRUE(cmpDialog.GetTypeBox()->itemIcon(0).isNull());
    EXPECT_STREQ(cmpDialog.GetStatusLabel()->GetStatusText(), "Select an Action To Execute");
    EXPECT_EQ(cmpDialog.GetStatusLabel()->GetStatusCode(), 3u);
    // The suffix starts with a space, so that a value of 5 reads "5 Or More Changes Detected".
    EXPECT_EQ(cmpDialog.GetTriggerBox()->suffix().toStdString(), " Or More Changes Detected");
    EXPECT_EQ(cmpDialog.GetTriggerBox()->maximum(), 1000000);

    TRV_FimAction fim;
    TRV_FimActionDlg fimDialog(nullptr, nullptr, nullptr, nullptr, &fim);
    EXPECT_EQ(fimDialog.windowTitle().toStdString(), "File Integrity Monitoring Action");
    EXPECT_GE(fimDialog.width(), 420);
    // The expected code for each list position. Up to position 4 the two are equal; then position
    // 5 holds code 7, position 6 holds 12 and the last position holds 6. The assertion on the
    // count keeps the loop from asking for rows that don't exist.
    const std::vector<int> codes = {0, 1, 2, 3, 4, 7, 12, 8, 9, 10, 11, 5, 6};
    ASSERT_EQ(fimDialog.GetTypeBox()->count(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(fimDialog.GetTypeBox()->itemData(i).toInt(), codes[i]) << i;
        EXPECT_FALSE(fimDialog.GetTypeBox()->itemIcon(i).isNull()) << i;
    }
    EXPECT_EQ(fimDialog.GetTypeBox()->itemText(2).toStdString(), "Send Error to Event Log");

    // A new action: enabled, 1, the first type, empty.
    fimDialog.FillDialog();
    EXPECT_TRUE(fimDialog.GetEnableBox()->isChecked());
    EXPECT_EQ(fimDialog.GetTriggerBox()->value(), 1);
    EXPECT_EQ(fimDialog.GetTypeBox()->currentText().toStdString(), "Send HTML Notification To");
    EXPECT_TRUE(fimDialog.GetValueEdit()->text().isEmpty());
}

TEST(GuiChangeActionDlg, ChecksRefuseWithTheirMessages)
{
    // One click on OK: which dialog, the type code, the state of the enable box, the value text
    // and the expected message. Type is an item code, and its meaning depends on Fim: code 3 asks
    // for a custom command in the compare dialog but accepts a log text in the integrity dialog.
    struct Case {
        bool Fim;
        int Type;  // -1: no item current
        bool Enabled;
        const char* Value;
        const char* Message;  // null: accepted
    };
    // Edge cases among the rows: three spaces count as a command, since just the empty text is
    // refused; a disabled action passes with an empty value; no current type is checked as an
    // e-mail type; codes 8 (compare) and 11 (integrity) need no value; and an address followed by
    // a line break is refused although the same address alone passes.
    const Case cases[] = {
        {false, 0, true, "", "Enter an E-Mail address to send notification to."},
        {false, 1, true, "ops@example.org\nBcc: x@y.z", TRV_BAD_MAIL_ADDRESS},
        {false, 1, true, "ops@example.org", nullptr},
        {false, 2, true, "", "Enter the user-defined command to execute."},
        {false, 3, true, "", "Enter the custom command to execute."},
        {false, 3, true, "   ", nullptr},
        {false, 9, true, "", "Enter a file or directory name to save the report to."},
        {false, 8, true, "", nullptr},
        {false, 4, false, "", nullptr},
        {false, -1, true, "", "Enter an E-Mail address to send notification to."},
        {true, 2, true, "", "Enter a message to send to the system event log."},
        {true, 4, true, "", "Enter a message to send to the system event log."},
        {true, 5, true, "", "Enter the user-defined command to execute."},
        {true, 6, true, "", "Enter the custom command to execute."},
        {true, 12, true, "", "Enter a file or directory name to save the report to."},
        {true, 11, true, "", nullptr},
        {true, 3, true, "disk check failed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Fim) + " type " + std::to_string(c.Type));
        // Both actions are declared ahead of the dialog, which is given a pointer to one of them.
        // Locals are destroyed in reverse order, so the action outlives the dialog. The base class
        // pointer lets the same steps drive either kind.
        TRV_CmpAction cmp;
        TRV_FimAction fim;
        std::unique_ptr<TRV_ChangeActionDlg> dialog;
        if (c.Fim)
            dialog = std::make_unique<TRV_FimActionDlg>(nullptr, nullptr, nullptr, nullptr, &fim);
        else
            dialog = std::make_unique<TRV_CmpActionDlg>(nullptr, nullptr, nullptr, nullptr, &cmp);
        // Filling comes first because it loads the controls from the new action; done later, it
        // would overwrite the type, enable state and value the case sets.
        dialog->FillDialog();
        if (c.Type >= 0)
            SelectCode(dialog->GetTypeBox(), c.Type);
        else
            dialog->GetTypeBox()->setCurrentIndex(-1);
        dialog->GetEnableBox()->setChecked(c.Enabled);
        dialog->GetValueEdit()->setText(c.Value);
        // A new prompt for each case starts with an empty message list, so the count below belongs
        // to this click alone.
        FakePrompt prompt;
        dialog->GetOkButton()->click();
        if (c.Message) {
            // Exactly one message is expected, so a refusal must stop at the first failed check.
            // ASSERT also guards the access to Messages[0] below.
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
            // A new QDialog has the result Rejected, so this shows that the refused click didn't
            // accept the dialog.
            EXPECT_NE(dialog->result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
    }
}

// Starts from stored values the controls cannot show as they are: trigger 0, an unlisted type and
// a value of 300 characters. It then follows what the controls display and what UpdateAction
// writes back, first untouched and then edited.
TEST(GuiChangeActionDlg, FillControlsAndWriteBack)
{
    TRV_CmpAction action;
    action.SetEnable(1);
    action.SetActionTrigger(0);
    action.SetActionType(42);  // not in the list
    const std::string longValue(300, 'v');
    action.SetActionValue(longValue.c_str());
    TRV_CmpActionDlg dialog(nullptr, nullptr, nullptr, nullptr, &action);
    dialog.FillDialog();
    // Type 42 matches no item, so no type is current, and trigger 0 is shown as 1. The value field
    // stays usable without a current type.
    EXPECT_EQ(dialog.GetTypeBox()->currentIndex(), -1);
    EXPECT_EQ(dialog.GetTriggerBox()->value(), 1);
    EXPECT_TRUE(dialog.GetValueEdit()->isEnabled());
    // The field holds 260 of the 300 characters. The write-back must therefore tell a shortened
    // display from an edit, or opening and saving the dialog would cut the stored value.
    EXPECT_EQ(dialog.GetValueEdit()->text().size(), 260);
    // Untouched, the stored value stays whole.
    dialog.UpdateAction();
    // With no current type the action gets type 0, and the trigger takes the 1 that was displayed.
    // The value keeps its 300 characters because the field's text wasn't changed.
    EXPECT_EQ(action.GetActionType(), 0u);
    EXPECT_EQ(action.GetActionTrigger(), 1u);
    EXPECT_EQ(std::string(action.GetActionValue()), longValue);

    // The database greys the value out and keeps it; unchecking greys all.
    dialog.FillDialog();
    // Replaces the last visible character and keeps the length at 260, so an edit has to be
    // recognised by content, not by length. From here on the new text replaces the 300 stored
    // characters.
    dialog.GetValueEdit()->setText(dialog.GetValueEdit()->text().left(259) + "w");
    SelectCode(dialog.GetTypeBox(), TRV_CMP_ACTION_REPORT_SQL);
    EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
    EXPECT_TRUE(dialog.GetTriggerBox()->isEnabled());
    dialog.GetEnableBox()->click();
    EXPECT_FALSE(dialog.GetTriggerBox()->isEnabled());
    EXPECT_FALSE(dialog.GetTypeBox()->isEnabled());
    // setValue works on a disabled spin box too. The checks below show that UpdateAction writes
    // the trigger, type and value although their controls are greyed out: 25, the database type,
    // and 259 times "v" followed by "w".
    dialog.GetTriggerBox()->setValue(25);
    dialog.UpdateAction();
    EXPECT_EQ(action.GetEnable(), 0);
    EXPECT_EQ(action.GetActionTrigger(), 25u);
    EXPECT_EQ(action.GetActionType(), TRV_CMP_ACTION_REPORT_SQL);
    EXPECT_EQ(std::string(action.GetActionValue()), std::string(259, 'v') + "w");
    char description[256];
    action.BuildDescription(description, sizeof(description));
    // The description of a database action leaves out the value that is still stored with it, and
    // its wording differs from the item text in the type box.
    EXPECT_STREQ(description, "Save Report to SQL Database");
}

namespace {

// Both actions pages, driven alike.
template <class Tab, class Operation, class Dialog>
void DriveActionsPage(const char* header)
{
    // The steps below share one operation and one page and build on each other: ids, rows and
    // enable flags carry over from step to step, so moving or dropping a step changes the later
    // expectations. The trace names the page under test when a check fails.
    SCOPED_TRACE(header);
    Operation operation(nullptr);
    Tab page(nullptr, nullptr, nullptr, nullptr, &operation);
    auto* view = page.GetView();
    EXPECT_EQ(view->headerItem()->text(1).toStdString(), header);
    page.FillTab(&operation);
    // The operation has no actions yet, so the commands that follow are tried on an empty list. No
    // dialog hook is waiting at this point, so EditAction must return without opening a dialog.
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // Nothing selected: the commands do nothing.
    page.EditAction();
    page.DeleteAction();
    page.EnableAllActions();

    // Add, cancelled: the id is used up.
    OnNextDialog<Dialog>([](Dialog* dialog) { dialog->reject(); });
    // The hook has to be set before the click, because the dialog is handled while the click is
    // still running. Afterwards neither the view nor the operation's list may keep the cancelled
    // action.
    page.GetPage()->GetAddButton()->click();
    EXPECT_EQ(view->topLevelItemCount(), 0);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    // Add two, accepted.
    for (const char* address : {"first@example.org", "second@example.org"}) {
        // The hook is set anew on each pass since it serves a single dialog. The address is
        // captured by value, and it points to a string literal, so it stays valid while the timer
        // waits.
        OnNextDialog<Dialog>([address](Dialog* dialog) {
            dialog->GetValueEdit()->setText(address);
            dialog->GetTriggerBox()->setValue(3);
            dialog->Accept();
        });
        page.AddAction();
    }
    // A row's text joins the type's name and the value with a colon. The type wasn't touched in
    // the dialog, so both rows show the first type of the list.
    EXPECT_EQ(RowTexts(view), (std::vector<std::string>{"Send HTML Notification To: first@example.org",
                                                         "Send HTML Notification To: second@example.org"}));
    // Keeps a pointer to the stored action, so that the flag checks below look at the operation's
    // data and not just at the view. It isn't read again once DeleteAction has taken this action
    // out of the list.
    auto* first = operation.GetActionList()->GetHead()->m_Item;
    // Ids count from 0 and aren't handed out twice: the cancelled add used 0, so these two actions
    // have 1 and 2.
    EXPECT_EQ(first->GetActionId(), 1u);
    EXPECT_EQ(first->GetActionTrigger(), 3u);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Checked);

    // A click in column 0 of a selected row flips the flag; column 1 not.
    QTreeWidgetItem* row = view->topLevelItem(0);
    view->setCurrentItem(row);
    // The slot is called directly, without mouse events, so the view doesn't toggle the check box
    // itself. Column 1 leaves the flag at 1; column 0 turns it to 0 and the row's check mark
    // follows.
    page.ActionSelected(row, 1);
    EXPECT_EQ(first->GetEnable(), 1);
    page.ActionSelected(row, 0);
    EXPECT_EQ(first->GetEnable(), 0);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    // A check box toggled by the view (keyboard) reaches the action.
    row->setCheckState(0, Qt::Checked);
    // No page method was called here: setCheckState makes the tree emit itemChanged, and the
    // action has to follow from that alone.
    EXPECT_EQ(first->GetEnable(), 1);

    // Edit the second row; it keeps its place.
    view->setCurrentItem(view->topLevelItem(1));
    OnNextDialog<Dialog>([](Dialog* dialog) {
        dialog->GetValueEdit()->setText("third@example.org");
        dialog->Accept();
    });
    // Activating a row opens the edit dialog for the current action, so the second row is made
    // current first. The new address must show up at index 1 again, not at the end of the list.
    page.ActionClicked(view->topLevelItem(1), 1);
    EXPECT_EQ(RowTexts(view)[1], "Send HTML Notification To: third@example.org");

    // Disable All leaves nothing selected; Edit then does nothing.
    page.GetPage()->GetDisableAllButton()->click();
    EXPECT_EQ(first->GetEnable(), 0);
    // Read through the list's nodes, because just the first action has a pointer of its own here.
    // Both flags must be 0 in the operation as well as in the view.
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Next->m_Item->GetEnable(), 0);
    EXPECT_EQ(view->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(view->selectedItems().isEmpty());
    page.EditAction();
    // The selected row only.
    view->setCurrentItem(view->topLevelItem(0));
    // Unlike the button for all rows, this command works on the selection: the first action goes
    // back to 1 and the second stays at 0.
    page.EnableActions();
    EXPECT_EQ(first->GetEnable(), 1);
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Next->m_Item->GetEnable(), 0);
    // Delete without a question.
    view->setCurrentItem(view->topLevelItem(0));
    FakePrompt prompt;
    page.DeleteAction();
    // Deleting shows no message. If a confirmation were added to DeleteAction, this check would
    // catch it.
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(RowTexts(view), (std::vector<std::string>{"Send HTML Notification To: third@example.org"}));
    // The next id follows the used ones.
    OnNextDialog<Dialog>([](Dialog* dialog) {
        dialog->GetValueEdit()->setText("fourth@example.org");
        dialog->Accept();
    });
    page.AddAction();
    // The list now holds ids 2 and 3. Id 1 became free with the delete but isn't reused, so the
    // new action continues after the highest id given out.
    EXPECT_EQ(operation.GetActionList()->GetHead()->m_Next->m_Item->GetActionId(), 3u);
    EXPECT_EQ(page.UpdateOperation(&operation), 1);

    // The caller owns the menu that BuildActionMenu returns, hence the unique_ptr. Separators are
    // noted as "-", so the comparison covers the grouping as well as the order of the commands.
    std::unique_ptr<QMenu> menu(page.BuildActionMenu());
    std::vector<std::string> items;
    for (QAction* action : menu->actions())
        items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Add Action ...", "-", "Edit Action ...", "-", "Enable Actions",
                                               "Disable Actions", "-", "Delete Action"}));
}

}  // namespace

TEST(GuiChangeActionsPage, CompareAndIntegrityPages)
{
    DriveActionsPage<TRV_CmpOptionsTabA, TRV_CmpOperation, TRV_CmpActionDlg>("Compare Directories Actions");
    DriveActionsPage<TRV_FimOptionsTabA, TRV_FimOperation, TRV_FimActionDlg>("File Integrity Monitoring Actions");
}

// A real click on the check box can reach the action in two ways: the view toggles the check state
// itself, and the page also handles clicks in column 0. If both flipped the flag, it would end
// where it started, so one click must take it from 1 to 0.
TEST(GuiChangeActionsPage, AMouseClickOnTheCheckBoxFlipsOnce)
{
    TRV_CmpOperation operation(nullptr);
    TRV_CmpAction* action = nullptr;
    ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
    action->SetActionValue("ops@example.org");
    TRV_CmpOptionsTabA page(nullptr, nullptr, nullptr, nullptr, &operation);
    page.resize(400, 200);
    page.FillTab(&operation);
    page.show();
    // Item rectangles depend on the layout of the view, so the test waits until the window is
    // really exposed before it computes a point to click.
    ASSERT_TRUE(WaitUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }));
    QTreeWidget* view = page.GetView();
    QRect cell = view->visualItemRect(view->topLevelItem(0));
    cell.setWidth(view->columnWidth(0));
    // The check indicator sits at the left of column 0.
    const QPoint indicator(cell.left() + 11, cell.center().y());
    // visualItemRect gives viewport coordinates, and a tree view gets its mouse events through the
    // viewport, so the click goes there and not to the view itself.
    Click(view->viewport(), indicator);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), action->GetEnable() ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(action->GetEnable(), 0);
    // The events are sent by hand, so two clicks in quick succession stay two clicks and no double
    // click is formed. The second one must bring flag and check mark back to the enabled state.
    Click(view->viewport(), indicator);
    EXPECT_EQ(action->GetEnable(), 1);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Checked);
}

TEST(GuiFimOptions, AdvancedPage)
{
    // The first six fields go into the operation before FillTab; the rest is what the page shows
    // or writes back. ShownSignature is a position in the signature box, with -1 for a type it
    // doesn't list, whereas StoredSignature is the type's code.
    struct Case {
        uint32_t Signature, Streams, ScanThreads, MaxChange, PerfMode;
        int32_t UseMax;
        int ShownSignature;
        uint32_t StoredSignature, StoredStreams, StoredMaxChange, StoredPerf;
    };
    // In the second row type 7 is shown at position 1 and stored as 7 again, 40 streams come back
    // as 16 and a limit of 0 as 1. In the third row type 3 isn't listed, so it is stored as 0, and
    // 0 streams become 1. The last row keeps its limit of 70 although the limit is switched off.
    const Case cases[] = {
        {0, 1, 1, 1000, 0, 0, 0, 0, 1, 1000, 0},
        {7, 40, 2, 0, 2, 1, 1, 7, 16, 1, 2},
        {3, 0, 0, 50, 1, 1, -1, 0, 1, 50, 1},
        {6, 4, 8, 70, 9, 0, 5, 6, 4, 70, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Signature);
        TRV_FimOperation operation(nullptr);
        operation.SetSignatureType(c.Signature);
        operation.SetUseMaxChange(c.UseMax);
        operation.SetMaxChange(c.MaxChange);
        // Streams, scan threads and performance mode belong to the operation's process options,
        // while signature and change limit are its own fields. One page has to read and write both
        // places.
        operation.GetProcessOptions()->SetStreamCount(c.Streams);
        operation.GetProcessOptions()->SetDirScanThreads(c.ScanThreads);
        operation.GetProcessOptions()->SetPerfMode(c.PerfMode);
        TRV_FimOptionsTabG page(nullptr, nullptr, nullptr);
        page.FillTab(&operation);
        EXPECT_EQ(page.GetSignatureBox()->currentIndex(), c.ShownSignature);
        EXPECT_EQ(page.GetMaxChangeBox()->isEnabled(), c.UseMax != 0);
        page.UpdateOperation(&operation);
        EXPECT_EQ(operation.GetSignatureType(), c.StoredSignature);
        EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), c.StoredStreams);
        // Just the lower bound is checked: the third case stores 0 scan threads and must come back
        // with at least 1.
        EXPECT_GE(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
        EXPECT_EQ(operation.GetMaxChange(), c.StoredMaxChange);
        EXPECT_EQ(operation.GetUseMaxChange(), c.UseMax ? 1 : 0);
        EXPECT_EQ(operation.GetProcessOptions()->GetPerfMode(), c.StoredPerf);
    }
    TRV_FimOperation operation(nullptr);
    operation.InitDefaultOptions();
    TRV_FimOptionsTabG page(nullptr, nullptr, nullptr);
    page.FillTab(&operation);
    EXPECT_EQ(page.GetSignatureBox()->currentText().toStdString(), "Verify SHA-256 Signature");
    EXPECT_FALSE(page.GetMaxChangeCheck()->isChecked());
    EXPECT_FALSE(page.GetMaxChangeBox()->isEnabled());
    // The default limit of 1000 is shown even while its box is disabled, so ticking the check box
    // offers a usable number at once.
    EXPECT_EQ(page.GetMaxChangeBox()->value(), 1000);
    page.GetMaxChangeCheck()->click();
    EXPECT_TRUE(page.GetMaxChangeBox()->isEnabled());
}

TEST(GuiFimOptions, DialogPagesAndConfirmation)
{
    TRV_HbkConfig config(0);
    TRV_FimOperation operation(nullptr);
    operation.InitDefaultOptions();
    struct Case {
        QMessageBox::StandardButton Answer;
        unsigned long Mode;
        bool Accepted;
    };
    // The order matters because the cases share one operation. Cancel has to come first: it
    // expects the stream count to be still 1, and the accepted No case stores 5. Each answer maps
    // to an accept mode: Cancel 0, No 1, Yes 2.
    const Case cases[] = {
        {QMessageBox::Cancel, 0, false},
        {QMessageBox::No, 1, true},
        {QMessageBox::Yes, 2, true},
    };
    for (const Case& c : cases) {
        TRV_FimOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 31);
        EXPECT_EQ(TabNames(dialog),
                  (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Actions"}));
        EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), "Save");
        dialog.FillDialog(&operation);
        auto* advanced = PageOf<TRV_FimOptionsTabG>(dialog, "Advanced");
        ASSERT_NE(advanced, nullptr);
        advanced->GetThreadsBox()->setValue(5);
        FakePrompt prompt;
        // The answer must be set before the click, since the question is asked and answered while
        // the click is being handled.
        prompt.Answer = c.Answer;
        dialog.GetOkButton()->click();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Title, TRV_FimOptionsDlg::kConfirmTitle);
        EXPECT_EQ(dialog.GetAcceptMode(), c.Mode);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.Accepted);
        // A cancelled question writes nothing.
        EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), c.Accepted ? 5u : 1u);
    }
    // The General page refuses an empty selection before the question.
    TRV_FimOptionsDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 31);
    dialog.FillDialog(&operation);
    auto* general = PageOf<TRV_FimOptionsTabO>(dialog, "General");
    ASSERT_NE(general, nullptr);
    // The default selection has the six lowest flag bits set. Unchecking each row below leaves no
    // flag, which the page must refuse.
    EXPECT_EQ(general->GetFlagList()->GetFlags(), 0x3Fu);
    for (int i = 0; i < general->GetFlagList()->topLevelItemCount(); ++i)
        general->GetFlagList()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    FakePrompt prompt;
    dialog.GetOkButton()->click();
    // A single message proves the order of the checks: the refusal came and the confirmation
    // question was never asked, so the accept mode stays 0.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No change types selected for monitoring.");
    EXPECT_EQ(dialog.GetAcceptMode(), 0u);
}

TEST(GuiCmpOptions, GeneralPageRows)
{
    TRV_CmpOperation operation(nullptr);
    TRV_CmpOptionsTabG page(nullptr, nullptr, nullptr);
    page.FillTab(&operation);
    EXPECT_EQ(page.GetFlagList()->topLevelItemCount(), 14);
    EXPECT_EQ(page.GetFlagList()->GetFlags(), 0x384Fu);
    // A row's position isn't its bit number: row 5 stands for 0x400. Added to the initial 0x384F
    // this gives 0x3C4F, and the other bits must come through the page unchanged.
    page.GetFlagList()->topLevelItem(5)->setCheckState(0, Qt::Checked);  // contents
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetCompareFlags(), 0x384Fu | 0x400u);
}

TEST(GuiMonOperation, DialogAndGeneralPage)
{
    TRV_HbkConfig config(0);
    TRV_MonOperation operation(nullptr);
    // The same operation is opened as a new monitor and as an existing one. The edit flag changes
    // the OK button from "Start" to "Save" but not the title or the pages.
    for (int edit : {0, 1}) {
        TRV_MonOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, edit, 15);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Disk Change Monitor");
        EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), edit ? "Save" : "Start");
        EXPECT_EQ(TabNames(dialog), (std::vector<std::string>{"General", "Rules", "Exclude", "Actions"}));
    }
    operation.SetAutoStart(1);
    TRV_MonOperationDlg dialog(nullptr, &config, nullptr, nullptr, &operation, 1, 15);
    // UpdateDialog carries the settings into the controls and UpdateOperation carries them back,
    // so auto start is set on the operation before this call.
    dialog.UpdateDialog(&operation);
    EXPECT_TRUE(dialog.GetAutoStartBox()->isChecked());
    auto* general = PageOf<TRV_MonOperationTabG>(dialog, "General");
    ASSERT_NE(general, nullptr);
    TRV_FlagList* flags = general->GetFlagList();
    ASSERT_EQ(flags->topLevelItemCount(), 9);
    // Only the subdirectories row: refused; only directory names: 0x2.
    for (int i = 1; i < 9; ++i)
        flags->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    FakePrompt prompt;
    // Row 0 is still checked here, but it sets the recursive option and not a change type, so it
    // can't satisfy the check on its own.
    EXPECT_EQ(general->Validate(), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No change types selected for monitoring.");
    flags->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    flags->topLevelItem(8)->setCheckState(0, Qt::Checked);
    dialog.GetAutoStartBox()->setChecked(false);
    dialog.UpdateOperation(&operation);
    // The last row alone gives 0x2, so rows aren't in bit order either. The subdirectories row
    // shows up in GetRecursive and adds nothing to the flags.
    EXPECT_EQ(operation.GetFlags(), 0x2u);
    EXPECT_EQ(operation.GetRecursive(), 0);
    EXPECT_EQ(operation.GetAutoStart(), 0);
}

TEST(GuiMonOperation, ActionsPageFillControlsAndWriteBack)
{
    TRV_MonOperation operation(nullptr);
    TRV_MonOperationTabA page(nullptr, nullptr, nullptr, nullptr);
    page.FillTab(&operation);
    // New settings: only the first check box enabled, nothing checked.
    EXPECT_FALSE(page.GetActionsCheck()->isChecked());
    EXPECT_EQ(page.GetCountBox()->value(), 1000);
    EXPECT_EQ(page.GetReportTypeBox()->currentText().toStdString(), "Save HTML Report");
    // The controls are enabled in two levels: the actions check box releases the check boxes of
    // the single actions, and each of these releases its own fields. With the first one off,
    // Validate accepts the page as it is.
    EXPECT_TRUE(page.GetActionsCheck()->isEnabled());
    EXPECT_FALSE(page.GetEmailCheck()->isEnabled());
    EXPECT_FALSE(page.GetCountBox()->isEnabled());
    EXPECT_EQ(page.Validate(), 1);
    EXPECT_EQ(ComboTexts(page.GetReportTypeBox()),
              (std::vector<std::string>{"Save HTML Report", "Save Excel Report", "Save Text Report",
                                        "Save CSV Report", "Save XML Report", "Save PDF Report",
                                        "Save Harbrook Report", "Save Database Report", "Save To Database Table"}));

    // The order of the clicks matters, as click() does nothing on a disabled button: the actions
    // check box has to release the report check box first.
    page.GetActionsCheck()->click();
    page.GetReportCheck()->click();
    EXPECT_TRUE(page.GetReportEdit()->isEnabled());
    // The report type decides which fields apply. Code 4 needs no target, so edit field and button
    // are both off. Code 9 takes a table name, so the edit field is on while the file chooser
    // button stays off.
    SelectCode(page.GetReportTypeBox(), 4);
    EXPECT_FALSE(page.GetReportEdit()->isEnabled());
    EXPECT_FALSE(page.GetReportButton()->isEnabled());
    SelectCode(page.GetReportTypeBox(), 9);
    EXPECT_TRUE(page.GetReportEdit()->isEnabled());
    EXPECT_FALSE(page.GetReportButton()->isEnabled());
    page.GetReportEdit()->setText("monitor_changes");
    page.GetEmailCheck()->click();
    page.GetEmailEdit()->setText("ops@example.org");
    page.GetCustomCommandCheck()->click();
    page.GetCustomCommandEdit()->setText("/usr/local/bin/notify --changes");
    page.GetCountBox()->setValue(250);
    EXPECT_EQ(page.Validate(), 1);
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetEnableActions(), 1);
    EXPECT_EQ(operation.GetTriggerChanges(), 250u);
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_EQ(operation.GetReportType(), 9u);
    EXPECT_STREQ(operation.GetReportFile(), "monitor_changes");
    EXPECT_EQ(operation.GetSendNotification(), 1);
    EXPECT_STREQ(operation.GetEmailAddress(), "ops@example.org");
    EXPECT_EQ(operation.GetExecuteCustomCommand(), 1);
    EXPECT_STREQ(operation.GetCustomCommandName(), "/usr/local/bin/notify --changes");
    // The user command was never checked, so its flag stays 0. The subject wasn't edited either,
    // and the default text survives the write-back.
    EXPECT_EQ(operation.GetExecuteUserCommand(), 0);
    EXPECT_STREQ(operation.GetEmailSubject(), "Harbrook Disk Monitor Notification");

    // A stored type outside the list: no type, stored as 0; count 0 as 1.
    operation.SetReportType(77);
    operation.SetTriggerChanges(0);
    page.FillTab(&operation);
    EXPECT_EQ(page.GetReportTypeBox()->currentIndex(), -1);
    // Without a current type the page treats the report target as a file, so the chooser button is
    // available again after the table type had switched it off.
    EXPECT_TRUE(page.GetReportButton()->isEnabled());
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetReportType(), 0u);
    EXPECT_EQ(operation.GetTriggerChanges(), 1u);
}

TEST(GuiMonOperation, ActionsPageChecks)
{
    // The flags are the states of the page's check boxes, and Type is the code of the report type,
    // not its position in the box.
    struct Case {
        bool Actions, Email, UserCmd, Custom, Report;
        int Type;
        const char* Text;     // the text of every checked row's field
        const char* Message;  // null: accepted
    };
    // The commands are checked even with the actions switched off, as the second row shows,
    // whereas an empty table name matters just while they are on. File reports (type 0) and type 4
    // pass with an empty field. For type 9 both a name starting with "rp_" and one with a
    // semicolon and spaces get the bad table message.
    const Case cases[] = {
        {true, false, false, false, false, 0, "", "At least one action should be selected."},
        {false, false, false, true, false, 0, "", "Custom command is missing."},
        {true, false, true, false, false, 0, "", "User-defined command is missing."},
        {true, true, false, false, false, 0, "", "Notification e-mail address is missing."},
        {true, true, false, false, false, 0, "a@b.c\r\nBcc: x@y.z", TRV_BAD_MAIL_ADDRESS},
        {true, false, false, false, true, 9, "", "Please, specify an SQL database table name."},
        {true, false, false, false, true, 9, "rp_5_changes", TRV_MonOperationTabA::kBadTable},
        {true, false, false, false, true, 9, "x; DROP TABLE reports", TRV_MonOperationTabA::kBadTable},
        {false, false, false, false, true, 9, "", nullptr},
        {true, false, false, false, true, 0, "", nullptr},
        {true, false, false, false, true, 4, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message ? c.Message : "accepted");
        TRV_MonOperation operation(nullptr);
        TRV_MonOperationTabA page(nullptr, nullptr, nullptr, nullptr);
        page.FillTab(&operation);
        // setChecked is used instead of click because it also works on disabled check boxes, which
        // the cases with the actions switched off depend on.
        page.GetActionsCheck()->setChecked(c.Actions);
        page.GetEmailCheck()->setChecked(c.Email);
        page.GetUserCommandCheck()->setChecked(c.UserCmd);
        page.GetCustomCommandCheck()->setChecked(c.Custom);
        page.GetReportCheck()->setChecked(c.Report);
        SelectCode(page.GetReportTypeBox(), c.Type);
        // The text goes into each of the four fields, checked or not. A case still expects one
        // message at most, so fields whose check box is off must not be looked at.
        for (QLineEdit* edit : {page.GetEmailEdit(), page.GetUserCommandEdit(), page.GetCustomCommandEdit(),
                                page.GetReportEdit()})
            edit->setText(c.Text);
        FakePrompt prompt;
        EXPECT_EQ(page.Validate(), c.Message ? 0 : 1);
        if (c.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
        }
    }
}

// The trigger and e-mail dialogs change copies held by the page. The operation sees the changes
// once UpdateOperation runs, so a page that is abandoned leaves the settings as they were.
TEST(GuiMonOperation, ActionsPageSubDialogsEditWorkingCopies)
{
    TRV_MonOperation operation(nullptr);
    TRV_MonOperationTabA page(nullptr, nullptr, nullptr, nullptr);
    page.FillTab(&operation);
    page.GetActionsCheck()->click();
    page.GetCountBox()->setValue(300);
    OnNextDialog<TRV_MonTriggerDlg>([](TRV_MonTriggerDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Monitor Actions Trigger Options");
        // The dialog must open with the 300 typed on the page, not with the count stored in the
        // operation, and on accept its 700 must return to the page's box.
        EXPECT_EQ(dialog->GetCountBox()->value(), 300);
        dialog->GetCountBox()->setValue(700);
        dialog->GetTimeoutCheck()->click();
        // Clears the unit on purpose. Accepting without a current unit has to keep the previous
        // one, 2, instead of storing -1 in an unsigned field.
        dialog->GetTimeoutUnitBox()->setCurrentIndex(-1);
        dialog->accept();
    });
    page.GetTriggerButton()->click();
    EXPECT_EQ(page.GetCountBox()->value(), 700);
    EXPECT_EQ(page.GetWorkingTriggers().TriggerTimeout, 1);
    EXPECT_EQ(page.GetWorkingTriggers().TimeoutUnits, 2u);  // kept, not -1
    // Not yet in the settings.
    EXPECT_EQ(operation.GetTriggerTimeout(), 0);
    page.GetEmailCheck()->click();
    OnNextDialog<TRV_MonEmailDlg>([](TRV_MonEmailDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "E-Mail Notification Options");
        dialog->GetSubjectEdit()->setText("Changes on the file server");
        // The format is picked by its code, as the code 5 is what the operation must hold in the
        // end.
        dialog->GetFormatBox()->setCurrentIndex(dialog->GetFormatBox()->findData(5));
        dialog->accept();
    });
    page.GetEmailButton()->click();
    EXPECT_STREQ(page.GetWorkingSubject(), "Changes on the file server");
    page.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetTriggerChanges(), 700u);
    EXPECT_EQ(operation.GetTriggerTimeout(), 1);
    EXPECT_STREQ(operation.GetEmailSubject(), "Changes on the file server");
    EXPECT_EQ(operation.GetEmailFormat(), 5u);

    // The custom command chooser: any file, normalised into the field.
    FakePrompt prompt;
    // The file name the fake chooser returns contains a double slash, so the field shows whether
    // the page normalises the path: "bin//notify" becomes "bin/notify".
    prompt.FileName = "/usr/local/bin//notify";
    // Checking the row first releases its button; a click on the disabled button would open no
    // chooser.
    page.GetCustomCommandCheck()->click();
    page.GetCustomCommandButton()->click();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Select Command To Execute");
    EXPECT_EQ(page.GetCustomCommandEdit()->text().toStdString(), "/usr/local/bin/notify");
}

// Makes pictures and checks no values. The actions and operations get sample data before the
// dialogs are filled, since a later change to them wouldn't reach the controls.
TEST(GuiDialogScreenshot, ChangeActionDialogs)
{
    TRV_HbkConfig config(0);
    TRV_CmpAction cmp;
    cmp.SetActionType(TRV_CMP_ACTION_REPORT_PDF);
    cmp.SetActionValue("/srv/reports/compare.pdf");
    TRV_CmpActionDlg cmpDialog(nullptr, &config, nullptr, nullptr, &cmp);
    cmpDialog.FillDialog();
    TakeScreenshot(&cmpDialog, "compare_action");
    TRV_FimAction fim;
    fim.SetActionType(TRV_FIM_ACTION_EVENT_LOG_WARNING);
    fim.SetActionValue("Integrity check found changed files");
    TRV_FimActionDlg fimDialog(nullptr, &config, nullptr, nullptr, &fim);
    fimDialog.FillDialog();
    TakeScreenshot(&fimDialog, "integrity_action");

    TRV_CmpOperation compare(nullptr);
    TRV_CmpAction* action = nullptr;
    compare.GetActionList()->AddAction(&action);
    action->SetActionValue("ops@example.org");
    // AddAction sets the same pointer again, so from here on it means the second action. The first
    // keeps its default type, and the second is switched off to show an unchecked row.
    compare.GetActionList()->AddAction(&action);
    action->SetActionType(TRV_CMP_ACTION_REPORT_HTML);
    action->SetActionValue("/srv/reports");
    action->SetEnable(0);
    TRV_CmpOptionsDlg cmpOptions(nullptr, &config, nullptr, nullptr, &compare, 31);
    cmpOptions.FillDialog(&compare);
    TakePageScreenshots(&cmpOptions, "compare_options");

    TRV_FimOperation integrity(nullptr);
    integrity.InitDefaultOptions();
    TRV_FimAction* fimAction = nullptr;
    integrity.GetActionList()->AddAction(&fimAction);
    fimAction->SetActionType(TRV_FIM_ACTION_EVENT_LOG_ERROR);
    fimAction->SetActionValue("Files changed on the server");
    TRV_FimOptionsDlg fimOptions(nullptr, &config, nullptr, nullptr, &integrity, 31);
    fimOptions.FillDialog(&integrity);
    // The page name is appended to the prefix, so this writes integrity_options_General,
    // integrity_options_Advanced and so on, one picture for each page.
    TakePageScreenshots(&fimOptions, "integrity_options");

    TRV_MonOperation monitor(nullptr);
    // The actions must be switched on here, or the e-mail and report rows would appear greyed out
    // in the picture of the Actions page.
    monitor.SetEnableActions(1);
    monitor.SetSendNotification(1);
    monitor.SetEmailAddress("ops@example.org");
    monitor.SetSaveReport(1);
    monitor.SetReportFile("/srv/reports/monitor");
    TRV_MonOperationDlg monOptions(nullptr, &config, nullptr, nullptr, &monitor, 1, 15);
    monOptions.UpdateDialog(&monitor);
    TakePageScreenshots(&monOptions, "monitor_options");
}
