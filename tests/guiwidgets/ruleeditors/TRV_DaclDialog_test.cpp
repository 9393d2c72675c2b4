// The permission search dialog: fill, the two refusals of OK, the context
// menu's select entries, double-click toggling, write-back and its use from
// the "File Permissions" rule row.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_DaclPermissionsView.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleDaclDlg.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleDacl.h"

namespace {

// Returns the values in list order, so callers can check order as well as content. On the way it
// expects each item's id to equal its value, which makes every comparison through this helper test
// the ids too.
std::vector<unsigned long> DaclIds(const TRV_List<unsigned long>& list)
{
    std::vector<unsigned long> ids;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        unsigned long value = 0;
        list.GetItemByPos(i, &value);
        ids.push_back(value);
        EXPECT_EQ(list.GetListItemByPos(i)->m_Id, value);
    }
    return ids;
}

// Stores each number as both value and item id, the same pairing DaclIds expects when it reads a
// list back.
void DaclList(TRV_List<unsigned long>* list, const std::vector<unsigned long>& ids)
{
    for (unsigned long id : ids)
        list->AddItemToTail(id, static_cast<uint32_t>(id));
}

// The row of a permission number; -1 when none shows it.
int DaclRow(const TRV_SearchRuleDaclDlg& dialog, unsigned long permission)
{
    auto* view = dialog.GetPermissionsView();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        // Rows are found by the number kept in column 0's user data, not by position, since the
        // two differ: number 10, for example, is on row 18.
        if (view->topLevelItem(i)->data(0, Qt::UserRole).toULongLong() == permission)
            return i;
    }
    return -1;
}

void CheckDacl(TRV_SearchRuleDaclDlg& dialog, unsigned long permission)
{
    int row = DaclRow(dialog, permission);
    // Stops on -1, for which topLevelItem() would return null and the next line would dereference
    // it.
    ASSERT_GE(row, 0);
    dialog.GetPermissionsView()->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

}  // namespace

TEST(GuiDaclDialog, FillShowsTheValuesAndGetDataWritesThemBack)
{
    TRV_List<unsigned long> permissions;
    // The numbers are out of row order on purpose, and 99 belongs to no row. Filling still
    // succeeds and checks rows 18 and 0 for 10 and 1, while 99 leaves no mark.
    DaclList(&permissions, {10, 99, 1});
    TRV_SearchRuleDaclDlg dialog(nullptr);
    // The rows come from FillDialog; a newly built dialog has none.
    EXPECT_EQ(dialog.GetPermissionsView()->topLevelItemCount(), 0);
    ASSERT_EQ(dialog.FillDialog(&permissions, 3, 1, 1, "alice"), 1);
    auto* view = dialog.GetPermissionsView();
    ASSERT_EQ(view->topLevelItemCount(), 24);
    EXPECT_EQ(view->topLevelItem(0)->text(1).toStdString(), "Full Control");
    EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), "Execute");
    EXPECT_EQ(view->topLevelItem(17)->text(1).toStdString(), "Synchronize");
    EXPECT_EQ(view->topLevelItem(23)->text(1).toStdString(), "Directory Delete Files");
    std::vector<int> checked;
    for (int i = 0; i < 24; ++i) {
        if (view->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked.push_back(i);
    }
    EXPECT_EQ(checked, (std::vector<int>{0, 18}));
    EXPECT_EQ(dialog.GetAccessModeBox()->currentText().toStdString(), "Search DACLs Denying Selected Permissions");
    EXPECT_EQ(dialog.GetMatchBox()->currentText().toStdString(), "Match All");
    EXPECT_EQ(dialog.GetUserModeBox()->currentText().toStdString(), "Search User");
    EXPECT_TRUE(dialog.GetUserNameEdit()->isEnabled());
    EXPECT_EQ(dialog.GetUserNameEdit()->text().toStdString(), "alice");

    unsigned long access = 0, match = 0, user = 0;
    char name[260] = "old";
    // The same list goes in again while it still holds 10, 99 and 1. Getting back just 1 and 10
    // shows that GetData replaces the content instead of appending to it.
    ASSERT_EQ(dialog.GetData(&permissions, &access, &match, &user, name, sizeof(name)), 1);
    // Row order, and the number no row shows is gone.
    EXPECT_EQ(DaclIds(permissions), (std::vector<unsigned long>{1, 10}));
    EXPECT_EQ(access, 3u);
    EXPECT_EQ(match, 1u);
    EXPECT_EQ(user, 1u);
    EXPECT_STREQ(name, "alice");

    // The name is bounded by the buffer; a mode no entry carries has none current.
    char small[4];
    dialog.GetData(&permissions, &access, &match, &user, small, sizeof(small));
    EXPECT_STREQ(small, "ali");
    TRV_SearchRuleDaclDlg odd(nullptr);
    odd.FillDialog(&permissions, 7, 0, 0, "");
    EXPECT_EQ(odd.GetAccessModeBox()->currentIndex(), -1);
    EXPECT_FALSE(odd.GetUserNameEdit()->isEnabled());
    // Switching the user mode by hand must enable the name field as well, without another
    // FillDialog.
    odd.GetUserModeBox()->setCurrentIndex(1);
    EXPECT_TRUE(odd.GetUserNameEdit()->isEnabled());
}

TEST(GuiDaclDialog, OkRefusesWithoutNameOrPermission)
{
    struct Case {
        int UserMode;
        const char* Name;
        std::vector<unsigned long> Checked;
        const char* Refusal;  // nullptr: accepted
    };
    // The table fixes the order of the checks: with both name and permission missing, the name is
    // reported. The name matters only in user mode 1, and two blanks count as a name.
    const Case cases[] = {
        {0, "", {2}, nullptr},
        {0, "", {}, "Please, select at least one permission to search for."},
        {1, "", {}, "Please, specify a user name to search for."},
        {1, "", {2}, "Please, specify a user name to search for."},
        {1, "  ", {2}, nullptr},
        {1, "bob", {}, "Please, select at least one permission to search for."},
    };
    for (const Case& c : cases) {
        // Prompt and dialog are new for each case, so the message count and the result start fresh
        // and nothing carries over from the case before.
        FakePrompt prompt;
        TRV_List<unsigned long> none;
        TRV_SearchRuleDaclDlg dialog(nullptr);
        dialog.FillDialog(&none, 1, 0, static_cast<unsigned long>(c.UserMode), c.Name);
        for (unsigned long permission : c.Checked)
            CheckDacl(dialog, permission);
        dialog.Accept();
        if (c.Refusal) {
            // The dialog is never run, so its result starts as Rejected. A refusal leaves it that
            // way, and only a successful Accept() changes it.
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.Refusal;
            ASSERT_EQ(prompt.Messages.size(), 1u) << c.Refusal;
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Refusal);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.UserMode << " '" << c.Name << "'";
            EXPECT_TRUE(prompt.Messages.empty());
        }
    }
}

TEST(GuiDaclDialog, MenuEntriesAndDoubleClickCheckRows)
{
    TRV_List<unsigned long> permissions;
    TRV_SearchRuleDaclDlg dialog(nullptr);
    dialog.FillDialog(&permissions, 1, 0, 0, "");
    auto* view = dialog.GetPermissionsView();
    // Selecting a row and checking it are separate states. These two rows are only highlighted;
    // SelectPermissions then turns the highlight into check marks.
    view->topLevelItem(DaclRow(dialog, 2))->setSelected(true);
    view->topLevelItem(DaclRow(dialog, 3))->setSelected(true);
    dialog.SelectPermissions();
    dialog.GetPermissions(&permissions);
    EXPECT_EQ(DaclIds(permissions), (std::vector<unsigned long>{2, 3}));
    // Checks all 24 rows but must leave the highlight alone. Rows 2 and 3 by number are still
    // highlighted, so UnselectPermissions clears just those and 24 - 2 = 22 remain.
    dialog.SelectAll();
    dialog.GetPermissions(&permissions);
    EXPECT_EQ(permissions.Count(), 24u);
    dialog.UnselectPermissions();
    dialog.GetPermissions(&permissions);
    EXPECT_EQ(permissions.Count(), 22u);
    dialog.UnselectAll();
    dialog.GetPermissions(&permissions);
    EXPECT_EQ(permissions.Count(), 0u);
    // An emptied list also starts its item ids again from 0, which keeps ids from growing each
    // time the same list is refilled.
    EXPECT_EQ(permissions.GetNextItemId(), 0u);

    // Checking "Delete", then "Full Control", gives the row order.
    QTreeWidgetItem* deleteRow = view->topLevelItem(DaclRow(dialog, 10));
    view->clearSelection();
    view->setCurrentItem(deleteRow);
    // A click in column 1 leaves the check mark as it was; the same call with column 0 toggles it.
    dialog.PermissionClicked(deleteRow, 1);
    EXPECT_EQ(deleteRow->checkState(0), Qt::Unchecked);
    dialog.PermissionClicked(deleteRow, 0);
    QTreeWidgetItem* fullRow = view->topLevelItem(0);
    view->setCurrentItem(fullRow);
    dialog.PermissionClicked(fullRow, 0);
    dialog.GetPermissions(&permissions);
    EXPECT_EQ(DaclIds(permissions), (std::vector<unsigned long>{1, 10}));
    dialog.PermissionClicked(fullRow, 0);
    EXPECT_EQ(fullRow->checkState(0), Qt::Unchecked);
}

TEST(GuiDaclDialog, RuleRowEditsAndStoresThePermissionRule)
{
    FakePrompt prompt;
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    row.SetRuleType(TRV_RULE_TYPE_DACL);
    ASSERT_NE(row.GetSelectButton(), nullptr);
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Select DACL Permissions");

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TRV_SearchRuleDaclDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SelectAll();
        dialog->reject();
    });
    row.GetSelectButton()->click();
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Select DACL Permissions");

    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TRV_SearchRuleDaclDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetPermissionsView()->topLevelItemCount(), 24);
        // Still unchecked although the cancelled dialog had every row checked, so the row kept
        // none of those edits.
        EXPECT_EQ(dialog->GetPermissionsView()->topLevelItem(0)->checkState(0), Qt::Unchecked);
        CheckDacl(*dialog, 2);
        CheckDacl(*dialog, 3);
        // Box index and stored value differ for the access mode: index 2 is stored as mode 3. For
        // the match and user modes set below, index 1 is stored as 1.
        dialog->GetAccessModeBox()->setCurrentIndex(2);
        dialog->GetMatchBox()->setCurrentIndex(1);
        dialog->GetUserModeBox()->setCurrentIndex(1);
        dialog->GetUserNameEdit()->setText("carol");
        TakeScreenshot(dialog, "rule_permissions_dialog");
        dialog->Accept();
    });
    row.GetSelectButton()->click();
    EXPECT_NE(row.GetValueEdit()->text().toStdString(), "Select DACL Permissions");
    // Looks only for the user name inside the summary, so the rest of its wording can change
    // without breaking this test.
    EXPECT_NE(row.GetValueEdit()->text().indexOf("carol"), -1) << row.GetValueEdit()->text().toStdString();
    EXPECT_EQ(row.Validate(nullptr), 1);
    TRV_SearchRuleList list;
    ASSERT_EQ(row.AddRule(&list), 1);
    auto* head = list.GetRuleList()->GetHead();
    ASSERT_NE(head, nullptr);
    // The base pointer in the list has to turn out to be a permission rule before its modes, user
    // and numbers can be read.
    auto* rule = dynamic_cast<TRV_SearchRuleDacl*>(head->m_Item);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetAccessMode(), 3u);
    EXPECT_EQ(rule->GetMatchMode(), 1u);
    EXPECT_EQ(rule->GetUserMode(), 1u);
    EXPECT_STREQ(rule->GetUserName(), "carol");
    EXPECT_EQ(DaclIds(*rule->GetPermissionList()), (std::vector<unsigned long>{2, 3}));

    // A loaded rule opens the dialog with its values.
    TRV_SearchRuleControl loaded(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    // Feeds the stored rule into a second, new row. This closes the circle from dialog to rule and
    // back, and access mode 3 has to appear as box index 2 again.
    ASSERT_EQ(loaded.SetRule(rule), 1);
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TRV_SearchRuleDaclDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetUserNameEdit()->text().toStdString(), "carol");
        EXPECT_EQ(dialog->GetPermissionsView()->topLevelItem(2)->checkState(0), Qt::Checked);
        EXPECT_EQ(dialog->GetAccessModeBox()->currentIndex(), 2);
        // Ends the modal loop so that the click() below can return; the dialog was opened only to
        // look at its values.
        dialog->reject();
    });
    ASSERT_NE(loaded.GetSelectButton(), nullptr);
    loaded.GetSelectButton()->click();
}
