// The classification plug-in dialogs: the editor's levels, counts, refusals
// and deletions, and the class rules dialog.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "clsmodel/TRV_ClsClass.h"
#include "clsmodel/TRV_ClsClassGroup.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "opdialogs/classify/TRV_ClsClassDlg.h"
#include "opdialogs/classify/TRV_ClsPluginDlg.h"
#include "opdialogs/classify/TRV_ClsPluginView.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

// Runs the plug-in editor and the class rules dialog against a real module held in memory, then
// checks the prompts, the list and the module's own contents. Adding a group or class opens
// further dialogs, so the helpers queue the answers first and the editor's method is called
// afterwards. The members build on each other in the order of declaration: the user configuration
// takes the first two, and the module takes all three.
struct PluginFixture {
    TRV_HbkConfig Config{1};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    TRV_ClsModule Module{&Config, &User, &Params};
};

// Must be called before the action that asks for the name, and serves one dialog only. The lambda
// keeps the bare pointer, so the text has to live until that dialog opens; string literals do.
void TypeName(const char* name)
{
    OnNextDialog<TRV_EntryDlg>([name](TRV_EntryDlg* dialog) {
        dialog->GetEdit(0)->setText(QString::fromUtf8(name));
        dialog->Accept();
    });
}

void SelectRow(QTreeWidget* list, const char* name)
{
    // Searches column 1 for the exact name; value(0) yields null when nothing matches, so a
    // missing row is reported instead of dereferenced.
    QTreeWidgetItem* item = list->findItems(QString::fromUtf8(name), Qt::MatchExactly, 1).value(0);
    ASSERT_NE(item, nullptr) << name;
    list->setCurrentItem(item);
    item->setSelected(true);
}

// Adds a class with one extension rule through the class rules dialog.
void AddClassThroughDialog(TRV_ClsPluginDlg* editor, const char* name, const char* extensions)
{
    // The answers are queued in the order in which the dialogs open: first the name, then the
    // rules.
    TypeName(name);
    OnNextDialog<TRV_ClsClassDlg>([extensions](TRV_ClsClassDlg* rules) {
        // The rule goes straight into the class's list, because the rules dialog refuses OK while
        // that list is empty.
        AddExtensionRule(rules->GetClass()->GetRuleList(), extensions);
        rules->Accept();
    });
    editor->AddClass();
}

}  // namespace

TEST(GuiClsPluginEditor, GroupsNestClassesAreCountedAndSaveNeedsBoth)
{
    PluginFixture f;
    f.Module.SetModuleName("Office Files");
    TRV_ClsPluginDlg editor(nullptr, &f.Config, &f.User, &f.Params, &f.Module);
    editor.FillDialog();
    EXPECT_EQ(editor.windowTitle().toStdString(), "Office Files");
    EXPECT_STREQ(editor.GetLocation()->GetStatusText(), "Office Files");
    EXPECT_FALSE(editor.GetUpButton()->isEnabled());
    FakePrompt prompt;

    // Groups are checked before classes: with neither present, only the missing group is reported.
    editor.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages.back().Text, "Please, add one or more class groups.");
    // Refused before a name is asked for, which is why no answer is queued here.
    editor.AddClass();
    EXPECT_EQ(prompt.Messages.back().Text, "Please, open the class group to add the class to.");

    TypeName("Documents");
    editor.AddGroup();
    // The first answer was used up, so the same name is queued again to provoke the refusal.
    TypeName("Documents");
    editor.AddGroup();
    EXPECT_EQ(prompt.Messages.back().Text, "The specified group name is already in use.");
    editor.Accept();
    EXPECT_EQ(prompt.Messages.back().Text, "Please, add one or more file classes.");

    SelectRow(editor.GetList(), "Documents");
    editor.OpenGroup();
    EXPECT_TRUE(editor.GetUpButton()->isEnabled());
    EXPECT_STREQ(editor.GetLocation()->GetStatusText(), "Documents");
    // Documents is open at this point, so Letters becomes its sub-group.
    TypeName("Letters");
    editor.AddGroup();
    AddClassThroughDialog(&editor, "Text", "txt");
    // Cancelled rules add nothing; a used name is refused anywhere.
    TypeName("Sheets");
    OnNextDialog<TRV_ClsClassDlg>([](TRV_ClsClassDlg* rules) { rules->reject(); });
    editor.AddClass();
    // The name Sheets was accepted, yet only Text is counted: a class enters the module once its
    // rules are confirmed.
    EXPECT_EQ(f.Module.GetClassList()->Count(), 1u);
    SelectRow(editor.GetList(), "Letters");
    editor.OpenGroup();
    EXPECT_STREQ(editor.GetLocation()->GetStatusText(), "Documents - Letters");
    // Text belongs to Documents while Letters is open, so names are unique across the module and
    // not per group. The refusal comes before the rules dialog, for which nothing is queued.
    TypeName("Text");
    editor.AddClass();
    EXPECT_EQ(prompt.Messages.back().Text, "The specified class name is already in use.");
    AddClassThroughDialog(&editor, "Word", "doc");
    TakeScreenshot(&editor, "cls_plugin_editor_group");

    // Up to the top: the group counts its direct sub-groups and all classes.
    editor.GoUp();
    // Two steps up, one for Letters and one for Documents.
    editor.GoUp();
    EXPECT_FALSE(editor.GetUpButton()->isEnabled());
    ASSERT_EQ(editor.GetList()->topLevelItemCount(), 1);
    QTreeWidgetItem* top = editor.GetList()->topLevelItem(0);
    // Column 2 counts Letters; column 3 counts Text in Documents and Word in Letters, giving 2.
    EXPECT_EQ(top->text(2).toStdString(), "1");
    EXPECT_EQ(top->text(3).toStdString(), "2");
    // Emptied so that the check after Accept sees only new prompts.
    prompt.Messages.clear();
    editor.show();
    editor.Accept();
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    // Deleting the group takes its whole subtree's classes along.
    prompt.Answer = QMessageBox::Yes;
    SelectRow(editor.GetList(), "Documents");
    editor.Delete();
    EXPECT_EQ(f.Module.GetGroupList()->Count(), 0u);
    // Text and Word are both gone, though Word was in the sub-group.
    EXPECT_EQ(f.Module.GetClassList()->Count(), 0u);
}

TEST(GuiClsClassRules, OkNeedsARuleAndStoresTheMatchMode)
{
    PluginFixture f;
    TRV_ClsClass cls;
    cls.SetClassName("Pictures");
    TRV_ClsClassDlg dialog(nullptr, &f.Config, &f.User, &f.Params, &cls);
    dialog.FillDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Pictures");
    FakePrompt prompt;
    dialog.show();
    dialog.GetOkButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, add one or more file classification rules.");
    // The refused OK must leave the dialog open, so that a rule can still be added.
    EXPECT_TRUE(dialog.isVisible());
    AddExtensionRule(cls.GetRuleList(), "jpg png");
    // The rule was added to the class behind the dialog's back, so the dialog is filled again
    // before OK.
    dialog.FillDialog();
    dialog.GetRulesWidget()->GetLogicBox()->setCurrentIndex(1);
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The match mode is stored as the position in the box, here 1.
    EXPECT_EQ(cls.GetRuleList()->GetRuleLogic(), 1u);
}
