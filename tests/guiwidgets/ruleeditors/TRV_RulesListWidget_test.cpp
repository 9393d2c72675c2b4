// The rules list widget (rows of a rule list, the chooser behind Add and
// Edit, nested lists in their own dialog), the rule sets dialog and the
// quick find dialog.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "ruleeditors/TRV_FindDialog.h"
#include "ruleeditors/TRV_HbkRuleExt.h"
#include "ruleeditors/TRV_HbkRuleName.h"
#include "ruleeditors/TRV_HbkRuleSize.h"
#include "ruleeditors/TRV_HbkRulesView.h"
#include "ruleeditors/TRV_HbkSearchRuleDlg.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "ruleeditors/TRV_HbkSearchRulesDlg.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"
#include "ruleeditors/TRV_SearchRulesSetDlg.h"
#include "ruleeditors/TRV_SearchRulesSetView.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleHash.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "settings/TRV_SearchOperation.h"

namespace {

// Answers the next modal dialog with the action (which closes it or not).
void OnNextDialog(const std::function<void(QWidget*)>& action)
{
    // The zero timer fires in the event loop that the dialog itself starts, so this has to be
    // called before the line that opens the dialog; that line does not return until the dialog is
    // closed. The action is captured by copy because this function has returned long before the
    // timer fires.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        // A fatal assertion leaves only the lambda: the test is marked as failed and goes on after
        // the call that ran the event loop.
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// In the chooser: clicks the kind's row and lets the setup fill its widget.
void ChooseAndFill(QWidget* dialog, uint32_t code, const std::function<void(TRV_HbkSearchRuleWidget*)>& fill)
{
    auto* chooser = dynamic_cast<TRV_HbkSearchRuleDlg*>(dialog);
    ASSERT_NE(chooser, nullptr);
    QTreeWidget* list = chooser->GetRuleTypeList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Each row carries its rule kind code as the item type, so the row is found by code and
        // does not depend on its position or its text.
        if (static_cast<uint32_t>(item->type()) != code)
            continue;
        // Setting the current item does not send itemClicked, which only a mouse click does, so
        // the signal is emitted by hand after the row is selected.
        list->setCurrentItem(item);
        item->setSelected(true);
        emit list->itemClicked(item, 1);
        break;
    }
    // A code that has no row ends the loop without a click. Comparing the kind of the widget as
    // well keeps a widget that was already there from being filled by mistake.
    ASSERT_NE(chooser->GetRuleWidget(), nullptr);
    ASSERT_EQ(chooser->GetRuleWidget()->GetRuleType(), code);
    fill(chooser->GetRuleWidget());
}

// Builds a handler for OnNextDialog that picks the kind, types the text and presses Ok. The text
// is kept as a bare pointer until the timer fires, so it has to outlive the call; the callers pass
// string literals.
std::function<void(QWidget*)> AddKind(uint32_t code, const char* text)
{
    return [code, text](QWidget* dialog) {
        ChooseAndFill(dialog, code, [text](TRV_HbkSearchRuleWidget* widget) {
            // Usable only for kinds whose widget has a line edit: the first one found takes the
            // text, and value(0) gives null when there is none.
            widget->findChildren<QLineEdit*>().value(0)->setText(text);
        });
        static_cast<TRV_HbkSearchRuleDlg*>(dialog)->GetOkButton()->click();
    };
}

// Reads the top-level rows from top to bottom. Column 1 is the default because it shows the rule's
// text, while column 0 carries the id as data.
std::vector<std::string> Rows(QTreeWidget* view, int column = 1)
{
    std::vector<std::string> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows.push_back(view->topLevelItem(i)->text(column).toStdString());
    return rows;
}

// The row has to exist, since topLevelItem gives null outside the range. Both the current item and
// the selection are set, so a handler that looks at either one finds the row.
void SelectRow(QTreeWidget* view, int row)
{
    view->setCurrentItem(view->topLevelItem(row));
    view->topLevelItem(row)->setSelected(true);
}

// The ids come in list order, so one comparison checks both which rules are there and where they
// stand: {2, 1} means that rule 2 comes before rule 1.
std::vector<uint32_t> Ids(const TRV_SearchRuleList& list)
{
    std::vector<uint32_t> ids;
    for (const auto* node = list.GetRuleList()->GetHead(); node; node = node->m_Next)
        ids.push_back(node->m_Item->GetRuleId());
    return ids;
}

// The texts of the context menu that the event opens (closed at once).
std::vector<std::string> MenuTexts(const std::function<void(QContextMenuEvent*)>& open)
{
    std::vector<std::string> texts;
    // The texts are captured by reference, which holds only because the open menu runs its own
    // event loop: the timer fires while open() below has not returned yet.
    QTimer::singleShot(0, [&texts] {
        // A menu is a popup and not a modal dialog, so OnNextDialog would not find it.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        // Closing the menu without choosing an action lets open() return and leaves the rules as
        // they were.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    open(&event);
    return texts;
}

}  // namespace

// Follows the ids of one list through its changes: two additions give {0, 1}, an edit within the
// kind keeps {0, 1}, an edit to another kind gives {2, 1}, and deleting the second row leaves {2}.
TEST(GuiRulesList, AddEditAndDeleteChangeTheListInPlace)
{
    // The list is declared before the widget that gets a pointer to it, so it is destroyed after
    // the widget.
    TRV_SearchRuleList list;
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &list, "Global File Matching Rules");
    ASSERT_EQ(rules.UpdateWidget(), 1);
    QTreeWidget* view = rules.GetRulesView();
    EXPECT_EQ(view->headerItem()->text(1).toStdString(), "Global File Matching Rules");
    EXPECT_EQ(view->topLevelItemCount(), 0);
    // Nothing selected: Edit and Delete do nothing.
    rules.GetEditButton()->click();
    rules.GetDeleteButton()->click();
    EXPECT_EQ(list.GetRuleCount(), 0u);

    // One handler answers one dialog, so each click on Add gets its own, set up just before it.
    OnNextDialog(AddKind(6, "pdf txt"));
    rules.GetAddButton()->click();
    OnNextDialog(AddKind(1, "report"));
    rules.GetAddButton()->click();
    ASSERT_EQ(list.GetRuleCount(), 2u);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    // The UserRole data of column 0 is the rule's id, which ties a row to its rule. The first rule
    // added gets 0 and the next one 1.
    EXPECT_EQ(view->topLevelItem(0)->data(0, Qt::UserRole).toULongLong(), 0u);
    EXPECT_EQ(view->topLevelItem(1)->data(0, Qt::UserRole).toULongLong(), 1u);

    // A cancelled chooser adds nothing; an invalid value keeps it open.
    OnNextDialog([](QWidget* dialog) {
        // Collects the message in place of a real message box. It lives only inside this handler,
        // so the count of 1 belongs to this one press of Ok.
        FakePrompt prompt;
        // The empty fill leaves the value blank, which is what makes Ok refuse.
        ChooseAndFill(dialog, 13, [](TRV_HbkSearchRuleWidget*) {});
        static_cast<TRV_HbkSearchRuleDlg*>(dialog)->GetOkButton()->click();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Enter the text to search for.");
        // The refused Ok left the chooser open, so it has to be closed here or the click on Add
        // below would not return.
        static_cast<QDialog*>(dialog)->reject();
    });
    rules.GetAddButton()->click();
    EXPECT_EQ(list.GetRuleCount(), 2u);

    // Double-click edits in the chooser, which shows the rule's values; the
    // same kind keeps the rule's id and place.
    OnNextDialog([](QWidget* dialog) {
        auto* chooser = static_cast<TRV_HbkSearchRuleDlg*>(dialog);
        auto* name = dynamic_cast<TRV_HbkRuleName*>(chooser->GetRuleWidget());
        ASSERT_NE(name, nullptr);
        // The text was typed as "report" when the rule was added; the rule holds it in upper case
        // and the editor shows the stored form. "annual" below turns into "ANNUAL" in the same
        // way.
        EXPECT_EQ(name->GetValueEdit()->text().toStdString(), "REPORT");
        name->GetValueEdit()->setText("annual");
        chooser->GetOkButton()->click();
    });
    SelectRow(view, 1);
    emit view->itemDoubleClicked(view->topLevelItem(1), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 1}));
    EXPECT_NE(Rows(view)[1].find("ANNUAL"), std::string::npos) << Rows(view)[1];

    // Another kind puts a new rule in the old one's place.
    SelectRow(view, 0);
    OnNextDialog([](QWidget* dialog) {
        ChooseAndFill(dialog, 7, [](TRV_HbkSearchRuleWidget* widget) {
            static_cast<TRV_HbkRuleSize*>(widget)->GetFirstSpin()->setValue(5);
        });
        static_cast<TRV_HbkSearchRuleDlg*>(dialog)->GetOkButton()->click();
    });
    rules.GetEditButton()->click();
    // The replacement takes the next unused id, 2, and not the 0 of the rule it replaces, but it
    // stands at the head where that rule was.
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(list.GetRuleList()->GetHead()->m_Item->GetRuleType(), 7u);

    SelectRow(view, 1);
    rules.GetDeleteButton()->click();
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{2}));
    EXPECT_EQ(view->topLevelItemCount(), 1);
}

// The rule comes in by XML import. Edit then has to answer with a message instead of opening a
// chooser that has no row for this kind.
TEST(GuiRulesList, KindsTheChooserDoesNotOfferAreLeftAlone)
{
    TRV_SearchRuleList list;
    rules_test::ImportRules(&list, "<rules logic='OR'><match/></rules>");
    ASSERT_EQ(list.GetRuleCount(), 1u);
    // The exported text is compared instead of the rule count, so a changed value inside the rule
    // would show as well.
    std::string before = rules_test::ExportLines(list);
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &list, "Rules");
    rules.UpdateWidget();
    SelectRow(rules.GetRulesView(), 0);
    // Has to exist before the click, since the message is given from within it.
    FakePrompt prompt;
    rules.GetEditButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "This kind of rule cannot be edited in the file matching rules list; it is kept as it is.");
    EXPECT_EQ(rules_test::ExportLines(list), before);
}

// Takes one nested list through add, cancel, edit and delete. The outer widget shows it as a
// single row, so its content is checked through that row's text, the exported rules and the inner
// dialog.
TEST(GuiRulesList, NestedListsAreEditedInTheirOwnDialog)
{
    TRV_SearchRuleList list;
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &list, "Rules");
    rules.UpdateWidget();
    QTreeWidget* view = rules.GetRulesView();

    // "Add Rule List..." cancelled removes the new list again.
    OnNextDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    rules.AddRuleList();
    EXPECT_EQ(list.GetRuleCount(), 0u);

    // Accepted with two rules inside, and the inner logic.
    OnNextDialog([](QWidget* dialog) {
        auto* nested = dynamic_cast<TRV_HbkSearchRulesDlg*>(dialog);
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->windowTitle().toStdString(), "Nested File Matching Rules");
        EXPECT_EQ(nested->size(), QSize(400, 220));
        TRV_HbkSearchRules* inner = nested->GetRulesWidget();
        // The handler is set up while the nested dialog is already open. The chooser then opens on
        // top of it and is the active modal widget when the timer fires, so it gets the answer and
        // the nested dialog does not.
        OnNextDialog(AddKind(6, "jpg"));
        inner->GetAddButton()->click();
        OnNextDialog(AddKind(21, "alice"));
        inner->GetAddButton()->click();
        // A box starts at index 0, so index 1 shows that accepting the dialog really stores the
        // choice as the nested list's own logic.
        inner->GetLogicBox()->setCurrentIndex(1);
        nested->accept();
    });
    rules.AddRuleList();
    ASSERT_EQ(list.GetRuleCount(), 1u);
    // The row starts with the number of rules inside. With two it reads "Rules"; after one is
    // deleted further down it reads "1 - Nested File Matching Rule", in the singular.
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"2 - Nested File Matching Rules"}));
    // A nested list is itself an item of the outer list, so a cast of the stored rule gives access
    // to its logic.
    auto* nested = dynamic_cast<TRV_SearchRuleList*>(list.GetRuleList()->GetHead()->m_Item);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetRuleLogic(), 1u);

    // Cancel of the nested dialog drops what was changed inside it.
    std::string before = rules_test::ExportLines(list);
    SelectRow(view, 0);
    OnNextDialog([](QWidget* dialog) {
        TRV_HbkSearchRules* inner = static_cast<TRV_HbkSearchRulesDlg*>(dialog)->GetRulesWidget();
        // The reopened dialog has to show what was accepted before: the two rules and logic index
        // 1.
        EXPECT_EQ(inner->GetRulesView()->topLevelItemCount(), 2);
        EXPECT_EQ(inner->GetLogicBox()->currentIndex(), 1);
        SelectRow(inner->GetRulesView(), 0);
        // The row leaves the inner widget at once, so the comparison after reject() shows that the
        // outer list did not take the deletion over.
        inner->GetDeleteButton()->click();
        static_cast<QDialog*>(dialog)->reject();
    });
    // The kind of the selected rule decides what opens: a nested list gets its own dialog and not
    // the chooser, which the cast in the handler relies on.
    rules.EditRule();
    EXPECT_EQ(rules_test::ExportLines(list), before);

    // Ok keeps them.
    OnNextDialog([](QWidget* dialog) {
        TRV_HbkSearchRules* inner = static_cast<TRV_HbkSearchRulesDlg*>(dialog)->GetRulesWidget();
        SelectRow(inner->GetRulesView(), 0);
        inner->GetDeleteButton()->click();
        static_cast<QDialog*>(dialog)->accept();
    });
    rules.EditRule();
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"1 - Nested File Matching Rule"}));
}

// The index in the box and the logic number in the list are the same value here, as 3 is "Exclude
// Any Rules" in both. The test follows that value in both directions, between UpdateWidget and
// UpdateSearchOperation.
TEST(GuiRulesList, LogicBoxAndContextMenu)
{
    TRV_SearchRuleList list;
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &list, "Rules");
    QComboBox* logic = rules.GetLogicBox();
    ASSERT_EQ(logic->count(), 5);
    EXPECT_EQ(logic->itemText(3).toStdString(), "Exclude Any Rules");
    EXPECT_EQ(logic->currentIndex(), 0);
    // Changing the list does not touch the box; UpdateWidget has to be called to bring the new
    // value in.
    list.SetRuleLogic(3);
    rules.UpdateWidget();
    EXPECT_EQ(logic->currentText().toStdString(), "Exclude Any Rules");
    logic->setCurrentIndex(2);
    EXPECT_EQ(list.GetRuleLogic(), 3u);  // only stored by UpdateSearchOperation
    rules.UpdateSearchOperation();
    EXPECT_EQ(list.GetRuleLogic(), 2u);
    // A logic the box does not show is kept.
    list.SetRuleLogic(9);
    rules.UpdateWidget();
    // An index of -1 means that no entry is chosen. UpdateSearchOperation has to leave the list
    // alone then, or the 9 would be lost.
    EXPECT_EQ(logic->currentIndex(), -1);
    rules.UpdateSearchOperation();
    EXPECT_EQ(list.GetRuleLogic(), 9u);

    EXPECT_EQ(MenuTexts([&](QContextMenuEvent* event) { rules.ContextMenuEvent(event); }),
              (std::vector<std::string>{"Add Rule ...", "Add Rule List...", "-", "Edit Rule ...", "-",
                                        "Delete Rule..."}));
}

// Besides the picture this checks completeness: the kinds in the list have to equal the full range
// of codes. The XML brings 36 kinds and the loop below adds 5, which makes 41.
TEST(GuiRulesList, Screenshot)
{
    // One row of each kind the rule engine has.
    TRV_SearchRuleList list;
    rules_test::ImportRules(
        &list,
        "<rules logic='AND'><name op='CS'>report</name><path>/srv</path><fullname>/srv/a.txt</fullname>"
        "<dirname>logs</dirname><topdir op='EW'>projects</topdir><nameonly>readme</nameonly>"
        "<extension>pdf txt</extension><size op='GT'>MBytes(5)</size><atime op='NE'>Weeks(2)</atime><ctime op='GT'>Months(3)</ctime>"
        "<mtime op='GT'>Days(30)</mtime><attr>HIDDEN SYSTEM</attr><text>invoice</text>"
        "<adate>2024:01:01</adate><cdate>2024:06:30</cdate><mdate>2024:03:07</mdate><exif tag='9003'>2021:05:06</exif>"
        "<user>alice</user><nlength op='GT'>40</nlength><plength op='LT'>200</plength><flength op='GT'>250</flength>"
        "<cmd op='CS' output='ELF'>file -b</cmd><depth op='GT'>5</depth><ahour op='NE'>12:00:00</ahour>"
        "<chour>08:00:00</chour><mhour>18:00:00</mhour>"
        "<dacl op='EQ' access-mode='ALLOW' match-mode='ANY'>READ_DATA WRITE_DATA</dacl><group>staff</group>"
        "<program mode='8'>Contoso Backup</program><udom>CORP</udom><gdom>CORP</gdom>"
        "<awday op='NE'>Sunday Saturday</awday><cwday>Monday</cwday><mwday>Friday</mwday>"
        "<extlength op='LT'>5</extlength><rules logic='OR'><extension>jpg</extension></rules></rules>");
    // These five kinds are not in the XML above and are added by code. AddRule hands back the rule
    // that is already in the list, so its values are filled in afterwards, in place.
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (uint32_t code : {12u, 14u, 26u, 29u, 41u}) {
        TRV_SearchRule* rule = nullptr;
        ASSERT_EQ(list.AddRule(&factory, code, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1) << code;
        // Each cast takes effect only for a rule of its class; a rule that fits none of the three
        // keeps the values it was created with.
        if (auto* pattern = dynamic_cast<TRV_SearchRulePattern*>(rule))
            pattern->SetPattern("4D 5A 90");
        if (auto* hash = dynamic_cast<TRV_SearchRuleHash*>(rule))
            hash->SetValue("d41d8cd98f00b204e9800998ecf8427e");
        if (auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule)) {
            category->SetModuleName("Default");
            category->SetClassName("Images");
            category->SetDisplayName("Images");
        }
    }
    std::vector<uint32_t> kinds;
    for (const auto* node = list.GetRuleList()->GetHead(); node; node = node->m_Next)
        kinds.push_back(node->m_Item->GetRuleType());
    // The list is in the order of adding, so the codes are sorted before the comparison. A kind
    // that is missing or present twice makes the two vectors differ.
    std::sort(kinds.begin(), kinds.end());
    std::vector<uint32_t> every;
    // The codes run from 0 to 42, which is 43 values; leaving out 19 and 20 gives the 41 expected.
    // A kind with a new code needs this range widened and a rule of its own above.
    for (uint32_t code = 0; code <= 42; ++code) {
        if (code != 19 && code != 20)
            every.push_back(code);
    }
    EXPECT_EQ(kinds, every);
    TRV_HbkSearchRules rules(nullptr, nullptr, nullptr, nullptr, &list, "Global File Matching Rules");
    rules.UpdateWidget();
    rules.GetRulesView()->header()->resizeSection(1, 440);
    rules.resize(520, 900);
    TakeScreenshot(&rules, "rules_list_all_kinds");

    // The nested rules dialog over a list of its own.
    TRV_SearchRuleList nested;
    rules_test::ImportRules(&nested, "<rules logic='OR'><extension>jpg png</extension><size op='GT'>MBytes(5)</size>"
                                     "<rules logic='AND'><name op='CS'>holiday</name></rules></rules>");
    TRV_HbkSearchRulesDlg dialog(nullptr, nullptr, nullptr, nullptr, &nested, "Nested File Matching Rules");
    dialog.FillDialog();
    EXPECT_EQ(dialog.GetRulesWidget()->GetLogicBox()->currentText().toStdString(), "Match Any Rules");
    TakeScreenshot(&dialog, "nested_rules_dialog");
}

namespace {

// Types the text into the entry dialog and presses Ok; then runs next (the
// message and the dialog shown again, or nothing).
std::function<void(QWidget*)> Enter(const char* text, std::function<void(QWidget*)> next = {})
{
    // Chains build a conversation: Enter("", Enter("Logs", Enter("logs"))) gives three answers,
    // each one setting up the next just before it presses Ok.
    return [text, next](QWidget* dialog) {
        auto* entry = dynamic_cast<TRV_EntryDlg*>(dialog);
        ASSERT_NE(entry, nullptr);
        entry->GetEdit(0)->setText(QString::fromUtf8(text));
        // Set up before Accept so that it meets whichever dialog is modal when the event loop runs
        // next. Without a next step no timer may be left over, as it would fire with no dialog
        // open and fail the test.
        if (next)
            OnNextDialog(next);
        entry->Accept();
    };
}

// Gives the names in set order. A null name is read as an empty one, since a std::string cannot be
// built from null.
std::vector<std::string> SetNames(const TRV_SearchRuleSet& set)
{
    std::vector<std::string> names;
    for (const auto* node = set.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Name ? node->m_Name : "");
    return names;
}

}  // namespace

// The caller's set and the dialog's copy are followed side by side: the dialog's rows change with
// each step, while the caller's set has to stay the same until UpdateSet.
TEST(GuiRuleSets, ListsAreAddedRenamedAndDeletedOnACopy)
{
    TRV_SearchRuleSet caller(nullptr);
    TRV_SearchRuleList* first = nullptr;
    ASSERT_EQ(caller.AddRuleList("Images", &first), 1);
    rules_test::ImportRules(first, "<rules logic='OR'><extension>jpg png</extension></rules>");
    TRV_SearchRuleList* second = nullptr;
    ASSERT_EQ(caller.AddRuleList("Logs", &second), 1);
    std::string before = rules_test::ExportLines(*caller.GetHead()->m_Item);

    // The plural form heads the column. The singular one goes into the titles of the dialogs
    // opened from here, such as "Add Custom Rule" and "Edit Custom Rule - Images".
    TRV_SearchRulesSetDlg dialog(nullptr, nullptr, nullptr, "Custom Rules", "Custom Rule");
    EXPECT_EQ(dialog.size(), QSize(460, 220));
    ASSERT_EQ(dialog.FillDialog(&caller), 1);
    QTreeWidget* view = dialog.GetListView();
    EXPECT_EQ(view->headerItem()->text(1).toStdString(), "Custom Rules");
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"Images", "Logs"}));

    // Add: an empty name, then one in use, then a name differing in case.
    FakePrompt prompt;
    OnNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Add Custom Rule");
        // Three entries but only two messages: "" and "Logs" are refused, and "logs" is taken
        // because names are compared with regard to case.
        Enter("", Enter("Logs", Enter("logs")))(dialog);
    });
    dialog.AddRuleList();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[0].Text, "The name is empty.");
    EXPECT_EQ(prompt.Messages[1].Text, "The specified name is already in use.");
    EXPECT_EQ(prompt.Messages[1].Icon, QMessageBox::Warning);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"Images", "Logs", "logs"}));

    // Rename: its own name is refused too; a name of blanks is a name.
    prompt.Messages.clear();
    SelectRow(view, 1);
    OnNextDialog(Enter("Logs", Enter("   ")));
    dialog.RenameRuleList();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified name is already in use.");
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"Images", "   ", "logs"}));

    // Edit opens the rule list dialog on the list, with its logic choice.
    SelectRow(view, 0);
    OnNextDialog([](QWidget* dialog) {
        auto* rules = dynamic_cast<TRV_SearchRulesDialog*>(dialog);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->windowTitle().toStdString(), "Edit Custom Rule - Images");
        ASSERT_NE(rules->GetLogicBox(), nullptr);
        EXPECT_EQ(rules->GetRowCount(), 1);
        // Replaces the whole value "jpg png", so afterwards the list matches gif files and no
        // longer jpg files, which the Matches checks below rely on.
        rules->GetRow(0)->GetRuleControl()->GetValueEdit()->setText("gif");
        rules->GetLogicBox()->setCurrentIndex(1);
        rules->Accept();
    });
    emit view->itemDoubleClicked(view->topLevelItem(0), 1);

    SelectRow(view, 2);
    dialog.DeleteRuleList();
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"Images", "   "}));
    EXPECT_EQ(MenuTexts([&](QContextMenuEvent* event) { dialog.ContextMenuEvent(event); }),
              (std::vector<std::string>{"Add Rule ...", "-", "Edit Rule ...", "Rename ...", "-", "Delete Rule",
                                        "Delete All"}));

    // Nothing reached the caller's set; UpdateSet copies it all.
    EXPECT_EQ(SetNames(caller), (std::vector<std::string>{"Images", "Logs"}));
    EXPECT_EQ(rules_test::ExportLines(*caller.GetHead()->m_Item), before);
    ASSERT_EQ(dialog.UpdateSet(&caller), 1);
    EXPECT_EQ(SetNames(caller), (std::vector<std::string>{"Images", "   "}));
    // Read from the set again after UpdateSet instead of through the earlier pointer, since the
    // content of the set has been replaced.
    const TRV_SearchRuleList* images = caller.GetHead()->m_Item;
    EXPECT_EQ(images->GetRuleLogic(), 1u);
    // The upper-case file extension matches the value "gif", so case does not count in this rule.
    EXPECT_TRUE(rules_test::Matches(*images, "/d/a.GIF"));
    EXPECT_FALSE(rules_test::Matches(*images, "/d/a.jpg"));

    // Delete All, then the copy is empty.
    dialog.DeleteAllRuleLists();
    EXPECT_EQ(view->topLevelItemCount(), 0);
    TRV_SearchRuleSet emptied(nullptr);
    // Copying an empty set is a success and not an error: the call returns 1 and the target has no
    // lists.
    ASSERT_EQ(dialog.UpdateSet(&emptied), 1);
    EXPECT_TRUE(SetNames(emptied).empty());
}

TEST(GuiRuleSets, Screenshot)
{
    TRV_SearchRuleSet set(nullptr);
    for (const char* name : {"Images", "Office Documents", "Large Archives"}) {
        TRV_SearchRuleList* list = nullptr;
        ASSERT_EQ(set.AddRuleList(name, &list), 1);
    }
    TRV_SearchRulesSetDlg dialog(nullptr, nullptr, nullptr, "Custom Rules", "Custom Rule");
    ASSERT_EQ(dialog.FillDialog(&set), 1);
    TakeScreenshot(&dialog, "rule_sets_dialog");
}

TEST(GuiFindDialog, RowsAndLogicOfTheQuickSearch)
{
    TRV_SearchOperation operation(nullptr);
    TRV_FindDialog dialog(nullptr, nullptr, nullptr, nullptr, &operation, "Search Files");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Search Files");
    // One row makes the dialog 108 high and the second row below makes it 138, so each row adds
    // 30.
    EXPECT_EQ(dialog.height(), 108);
    EXPECT_GE(dialog.width(), 525);
    ASSERT_EQ(dialog.GetRowCount(), 1);
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.GetLogicBox()->currentText().toStdString(), "Match All Rules");
    // No kinds that read contents, run programs or check permissions.
    QComboBox* kinds = dialog.GetRow(0)->GetRuleControl()->GetKindBox();
    // findText gives -1 for an entry that is not there. The check for "Extension" after the loop
    // shows that the box is filled at all.
    for (const char* hidden : {"Text String", "HEX Pattern", "File Permissions", "User Command"})
        EXPECT_EQ(kinds->findText(hidden), -1) << hidden;
    EXPECT_NE(kinds->findText("Extension"), -1);

    // Two rows read back into the operation with "Match Any Rule".
    dialog.GetRow(0)->GetRuleControl()->GetValueEdit()->setText("report");
    TRV_SearchRuleControl* second = dialog.DoAddRuleControl()->GetRuleControl();
    EXPECT_EQ(dialog.height(), 138);
    second->SetRuleType(6);
    second->GetValueEdit()->setText("pdf");
    dialog.GetLogicBox()->setCurrentIndex(0);
    dialog.show();
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accept checks the rows and closes the dialog; the rules are read from the operation only
    // after this call.
    ASSERT_EQ(dialog.GetSearchData(), 1);
    TRV_SearchRuleList* rules = operation.GetSearchRules();
    EXPECT_EQ(rules->GetRuleCount(), 2u);
    EXPECT_EQ(rules->GetRuleLogic(), 0u);
    // The three names tell the logics apart: x.pdf fits only the second row, report.doc only the
    // first and x.doc neither. Matching all rules would refuse the first two.
    EXPECT_TRUE(rules_test::Matches(*rules, "/d/x.pdf"));
    EXPECT_TRUE(rules_test::Matches(*rules, "/d/report.doc"));
    EXPECT_FALSE(rules_test::Matches(*rules, "/d/x.doc"));

    // A logic of another kind shows no choice and is kept.
    rules->SetRuleLogic(3);
    TRV_FindDialog again(nullptr, nullptr, nullptr, nullptr, &operation, "Search Files");
    ASSERT_EQ(again.FillDialog(), 1);
    EXPECT_EQ(again.GetRowCount(), 2);
    EXPECT_EQ(again.GetLogicBox()->currentIndex(), -1);
    ASSERT_EQ(again.GetSearchData(), 1);
    EXPECT_EQ(rules->GetRuleLogic(), 3u);

    // An empty value keeps it open with the row's message.
    TRV_SearchOperation fresh(nullptr);
    TRV_FindDialog empty(nullptr, nullptr, nullptr, nullptr, &fresh, "Search Files");
    // Shown first because a dialog that was never shown is not visible anyway, and the check after
    // Accept would prove nothing.
    empty.show();
    FakePrompt prompt;
    empty.Accept();
    EXPECT_TRUE(empty.isVisible());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Enter a file name pattern to search for.");
    TakeScreenshot(&dialog, "quick_find_dialog");

    // "Options" opens the search options of the same operation.
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_SearchOperation searched(&user);
    TRV_FindDialog options(nullptr, nullptr, &user, nullptr, &searched, "Search Files");
    std::string title;
    // The title can be captured by reference because the click below returns only after the
    // options dialog is closed. Had no dialog opened, the title would still be empty.
    OnNextDialog([&title](QWidget* modal) {
        title = modal->windowTitle().toStdString();
        static_cast<QDialog*>(modal)->reject();
    });
    options.GetOptionsButton()->click();
    EXPECT_EQ(title, "File Search Options");
}
