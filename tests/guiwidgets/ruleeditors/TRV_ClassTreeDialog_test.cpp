// The class tree dialog of the category rules: plug-in choice, levels of
// groups and classes, the picked category, and the category kind widget and
// rule row that open it.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "controls/TRV_ToolButton.h"
#include "libhbkl/CategoryTestSupport.h"
#include "ruleeditors/TRV_ClsClassTreeDlg.h"
#include "ruleeditors/TRV_HbkRuleClass.h"
#include "ruleeditors/TRV_HbkSearchRuleFact.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleClass.h"

namespace {

using cls_test::ClassXml;
using cls_test::GroupXml;

// "Media" has no class of its own; "Pictures" sits one group deeper, in "Stills". A count of 1 on
// the "Media" row can therefore only come from counting nested classes, while "Office" gets its 2
// from the classes it lists directly.
const std::string kTreePlugin =
    ClassXml("Pictures", "<extension>JPG PNG</extension>") + ClassXml("Texts", "<extension>TXT</extension>") +
    ClassXml("Notes", "<extension>MD</extension>") + GroupXml("Media", {}, GroupXml("Stills", {"Pictures"})) +
    GroupXml("Office", {"Texts", "Notes"}) + GroupXml("Unknown Files", {});

// Joins columns 1 to 3 of each row, giving for example "Office|Class Group|2". Column 0 is left
// out. Reading top-level items is enough, because the dialog shows the current level as top-level
// rows and replaces them when the level changes.
std::vector<std::string> TreeRows(QTreeWidget* tree)
{
    std::vector<std::string> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        rows.push_back(item->text(1).toStdString() + "|" + item->text(2).toStdString() + "|" +
                       item->text(3).toStdString());
    }
    return rows;
}

// Matches the whole text of column 1 and requires exactly one hit, so names must be unique within
// the level shown. A failed ASSERT returns from this helper only; the calling test records the
// failure and carries on.
void PickRow(QTreeWidget* tree, const char* name)
{
    QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly, 1);
    ASSERT_EQ(found.size(), 1) << name;
    tree->setCurrentItem(found[0]);
    found[0]->setSelected(true);
}

// Calls the dialog's click handler directly instead of sending mouse events. The handler gets the
// current item, so PickRow has to run first to make the wanted row current.
void EnterGroup(TRV_ClsClassTreeDlg& dialog, const char* name)
{
    PickRow(dialog.GetTree(), name);
    dialog.ItemClicked(dialog.GetTree()->currentItem(), 1);
}

}  // namespace

TEST(GuiClassTree, LevelsOfGroupsAndClassesAndThePickedCategory)
{
    category_test::UserPlugins plugins;
    plugins.Register("Default File Classification Plugin", kTreePlugin);
    plugins.Register("Other", ClassXml("Logs", "<extension>LOG</extension>") + GroupXml("Admin", {"Logs"}));
    TRV_ClsClassTreeDlg dialog(nullptr, plugins.Product(), plugins.User(), nullptr, 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select File Class or Class Group");
    ASSERT_EQ(dialog.GetModuleBox()->count(), 2);
    ASSERT_EQ(dialog.LoadModule(), 1);
    // Top level: groups only, sorted, "Unknown Files" left out, nested
    // classes counted.
    EXPECT_EQ(TreeRows(dialog.GetTree()),
              (std::vector<std::string>{"Media|Class Group|1", "Office|Class Group|2"}));
    EXPECT_FALSE(dialog.GetUpButton()->isEnabled());
    EXPECT_EQ(dialog.GetPathLabel()->text().toStdString(), "Double-Click on a Group to See Additional Categories");

    char module[260], group[260], cls[260], display[260];
    EXPECT_EQ(dialog.GetData(module, group, cls, display), 0);
    {
        // The fake prompt lives only in this block and starts with no messages, so the count of 1
        // belongs to this Accept() alone.
        FakePrompt prompt;
        dialog.Accept();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Select a file class or a class group");
    }

    // A group: its full name with 0x04 before each level, no class.
    EnterGroup(dialog, "Media");
    EXPECT_TRUE(dialog.GetUpButton()->isEnabled());
    EXPECT_EQ(dialog.GetPathLabel()->text().toStdString(), "/Media");
    PickRow(dialog.GetTree(), "Stills");
    ASSERT_EQ(dialog.GetData(module, group, cls, display), 1);
    EXPECT_STREQ(module, "Default File Classification Plugin");
    // A hex escape takes in every hex digit that follows it. It ends after 04 here only because
    // "M" and "S" are not hex digits; a name starting with A to F or a digit would need its
    // literal split after the escape.
    EXPECT_EQ(std::string(group), "\x04Media\x04Stills");
    EXPECT_STREQ(cls, "");
    EXPECT_STREQ(display, "Stills");

    // A class: the group that holds it.
    EnterGroup(dialog, "Stills");
    EXPECT_EQ(TreeRows(dialog.GetTree()), (std::vector<std::string>{"Pictures|File Class|1"}));
    EnterGroup(dialog, "Pictures");  // a class row is not entered
    EXPECT_EQ(dialog.GetPathLabel()->text().toStdString(), "/Media/Stills");
    PickRow(dialog.GetTree(), "Pictures");
    ASSERT_EQ(dialog.GetData(module, group, cls, display), 1);
    // The group is the same as when "Stills" itself was picked. Only the class buffer, empty then
    // and "Pictures" now, tells the two choices apart.
    EXPECT_EQ(std::string(group), "\x04Media\x04Stills");
    EXPECT_STREQ(cls, "Pictures");
    EXPECT_STREQ(display, "Pictures");

    // Two steps are needed: from "/Media/Stills" to "/Media", then to the top level with its two
    // groups.
    dialog.GoUp();
    dialog.GoUp();
    EXPECT_FALSE(dialog.GetUpButton()->isEnabled());
    EXPECT_EQ(dialog.GetTree()->topLevelItemCount(), 2);

    // Another plug-in of one group opens inside it.
    dialog.GetModuleBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetUpButton()->isEnabled());
    EXPECT_EQ(TreeRows(dialog.GetTree()), (std::vector<std::string>{"Logs|File Class|1"}));
    dialog.show();
    dialog.resize(700, 300);
    // A shown window may take its new size only after events have run, so the test waits for the
    // width and then lets pending layout events reach the tree. The 440 of column 1 holds for a
    // dialog 700 wide.
    ASSERT_TRUE(WaitUntil([&] { return dialog.width() == 700; }));
    QApplication::processEvents();
    EXPECT_EQ(dialog.GetTree()->header()->sectionSize(1), 440);

    // Without the all-plug-ins flag only the default plug-in is offered.
    TRV_ClsClassTreeDlg onlyDefault(nullptr, plugins.Product(), plugins.User(), nullptr, 0);
    EXPECT_EQ(onlyDefault.GetModuleBox()->count(), 1);
    category_test::UserPlugins none;
    TRV_ClsClassTreeDlg empty(nullptr, none.Product(), none.User(), nullptr, 1);
    EXPECT_EQ(empty.LoadModule(), 0);
    TakeScreenshot(&dialog, "class_tree_dialog");
}

TEST(GuiClassTree, CategoryKindAndRowPickTheirCategoryInTheTree)
{
    category_test::UserPlugins plugins;
    plugins.Register("Default File Classification Plugin", kTreePlugin);
    // Must end by closing the dialog, because the click() that opened it returns only after that.
    // Takes a plain QWidget since activeModalWidget() supplies one, and the cast proves which
    // dialog was opened.
    auto pickTexts = [](QWidget* modal) {
        auto* dialog = dynamic_cast<TRV_ClsClassTreeDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EnterGroup(*dialog, "Office");
        PickRow(dialog->GetTree(), "Texts");
        dialog->Accept();
    };

    // The kind widget of the chooser.
    TRV_HbkSearchRuleFact factory(plugins.Product(), plugins.User());
    QWidget host;
    // The widget has both a Qt parent and a unique_ptr. That works because it is declared after
    // host and so destroyed first, which removes it from host's children before host deletes them.
    std::unique_ptr<TRV_HbkSearchRuleWidget> widget(factory.CreateRuleWidget(&host, 14));
    auto* kind = dynamic_cast<TRV_HbkRuleClass*>(widget.get());
    ASSERT_NE(kind, nullptr);
    // Cancel keeps the widget as it was.
    QTimer::singleShot(0, [] { static_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    kind->GetSelectButton()->click();
    EXPECT_EQ(kind->GetDescriptionEdit()->text().toStdString(), "Select File Category");
    QTimer::singleShot(0, [&] { pickTexts(QApplication::activeModalWidget()); });
    kind->GetSelectButton()->click();
    EXPECT_EQ(kind->GetDescriptionEdit()->text().toStdString(), "Texts");
    EXPECT_EQ(kind->Validate(), 1);
    TRV_SearchRuleClass rule;
    ASSERT_EQ(kind->UpdateSearchRule(&rule), 1);
    EXPECT_STREQ(rule.GetModuleName(), "Default File Classification Plugin");
    EXPECT_EQ(std::string(rule.GetGroupName()), "\x04Office");
    EXPECT_STREQ(rule.GetClassName(), "Texts");

    // The rule row's "..." button.
    TRV_SearchRuleControl row(nullptr, plugins.Product(), plugins.User(), 1, TRV_RULE_KINDS_ALL);
    ASSERT_EQ(row.SetRuleType(14), 1);
    ASSERT_NE(row.GetSelectButton(), nullptr);
    QTimer::singleShot(0, [&] { pickTexts(QApplication::activeModalWidget()); });
    row.GetSelectButton()->click();
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Texts");
    EXPECT_EQ(row.Validate(nullptr), 1);
    TRV_SearchRuleList list;
    ASSERT_EQ(row.AddRule(&list), 1);
    // The cast checks that the row added a rule of the class kind, not just any rule, before its
    // names are compared.
    auto* stored = dynamic_cast<TRV_SearchRuleClass*>(list.GetRuleList()->GetHead()->m_Item);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->GetClassName(), "Texts");
    EXPECT_EQ(std::string(stored->GetGroupName()), "\x04Office");
}
