// The options dialog shell, and the Exclude and Rules pages every options
// dialog shares: page tables, selection, validation, fill and write-back.
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "opdialogs/dup/TRV_DupOptionsTabE.h"
#include "opdialogs/dup/TRV_DupOptionsTabR.h"
#include "opdialogs/TRV_OptionsDlg.h"
#include "opdialogs/TRV_OptionsTabE.h"
#include "ruleeditors/TRV_HbkRulesView.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_DupOperation.h"

namespace {

// A page that counts its calls and refuses when told to.
class CountingTab : public TRV_DupOptionsTab {
public:
    explicit CountingTab(QWidget* parent) : TRV_DupOptionsTab(parent) {}
    int Validate() override { return Refuse ? 0 : 1; }
    int FillTab(TRV_DupOperation* operation) override
    {
        ++Fills;
        Seen = operation;
        return 1;
    }
    int UpdateOperation(TRV_DupOperation*) override
    {
        ++Updates;
        return 1;
    }
    int Refuse = 0;
    int Fills = 0;
    int Updates = 0;
    TRV_DupOperation* Seen = nullptr;
};

TRV_OptionsTab* MakeCounting(const TRV_OptionsPageArgs& args)
{
    return new CountingTab(args.Parent);
}
TRV_OptionsTab* MakeExclude(const TRV_OptionsPageArgs& args)
{
    return new TRV_DupOptionsTabE(args.Parent, args.Config);
}
TRV_OptionsTab* MakeRules(const TRV_OptionsPageArgs& args)
{
    return new TRV_DupOptionsTabR(args.Parent, args.Config, args.UserConfig, args.Profile,
                                  args.Operation->GetSearchRules(), "Process Files Matching Criteria");
}

const TRV_OptionsPageDef kTestPages[] = {
    {0x01, "General", ":/images/options_32px.png", MakeCounting},
    {0x08, "Rules", ":/images/select.png", MakeRules},
    {0x04, "Exclude", ":/images/exclude_32px.png", MakeExclude},
    {0x10, "Actions", ":/images/action.png", MakeCounting},
};

class TestOptionsDlg : public TRV_OptionsDlg {
public:
    TestOptionsDlg(TRV_HbkConfig* config, TRV_DupOperation* operation, unsigned long flags)
        : TRV_OptionsDlg(nullptr, "Test Options", 520, 268)
    {
        TRV_OptionsPageArgs args;
        args.Config = config;
        args.Operation = operation;
        BuildPages(kTestPages, flags, args);
    }
};

std::vector<std::string> Fields(const TRV_ConfigObj* object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

bool SameIcon(const QIcon& icon, const char* path)
{
    return icon.pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
}

// Types into the next directory input dialog and accepts it (or cancels);
// records whether it offered the browse button.
void AnswerDirectory(const QString& text, bool accept = true, int* browse = nullptr, QString* shown = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TRV_CommandInputDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (browse)
            *browse = dialog->GetBrowseButton() ? 1 : 0;
        if (shown)
            *shown = dialog->windowTitle() + "|" + dialog->GetEntry()->text();
        dialog->GetEntry()->setText(text);
        if (accept)
            dialog->Accept();
        else
            dialog->reject();
    });
}

}  // namespace

TEST(GuiOptionsShell, PageTableFlagsChooseThePagesInTableOrder)
{
    struct Case {
        unsigned long Flags;
        std::vector<std::string> Names;
    };
    const Case cases[] = {
        {0x1F, {"General", "Rules", "Exclude", "Actions"}},
        {0x14, {"Exclude", "Actions"}},
        {0x20, {}},
        {0x3D, {"General", "Rules", "Exclude", "Actions"}},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flags);
        TRV_DupOperation operation(nullptr);
        TestOptionsDlg dialog(&config, &operation, c.Flags);
        EXPECT_EQ(TabNames(dialog), c.Names);
        EXPECT_EQ(dialog.GetPageStack()->count(), static_cast<int>(c.Names.size()));
        EXPECT_EQ(dialog.GetPageList()->Count(), c.Names.size());
        if (!c.Names.empty()) {
            // The first page is selected and shown; later ones did not move it.
            ASSERT_NE(dialog.GetTabList()->currentItem(), nullptr);
            EXPECT_EQ(dialog.GetTabList()->currentItem()->text(1).toStdString(), c.Names.front());
            EXPECT_TRUE(dialog.GetTabList()->currentItem()->isSelected());
            EXPECT_EQ(dialog.GetPageStack()->currentIndex(), 0);
        }
    }
}

TEST(GuiOptionsShell, TabsAreFoundByExactNameAndSelectingShowsThePage)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    TestOptionsDlg dialog(&config, &operation, 0x1F);
    TRV_OptionsTab* tab = nullptr;
    EXPECT_EQ(dialog.GetTab("exclude", &tab), 0);
    EXPECT_EQ(dialog.GetTab(nullptr, &tab), 0);
    EXPECT_EQ(tab, nullptr);
    ASSERT_EQ(dialog.GetTab("Exclude", &tab), 1);
    EXPECT_NE(dynamic_cast<TRV_DupOptionsTabE*>(tab), nullptr);

    QTreeWidgetItem* row = dialog.GetTabList()->topLevelItem(2);
    dialog.GetTabList()->setCurrentItem(row);
    row->setSelected(true);
    dialog.TabSelected(row, 1);
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), tab);
    // An unselected current row changes nothing.
    QTreeWidgetItem* first = dialog.GetTabList()->topLevelItem(0);
    dialog.GetTabList()->setCurrentItem(first);
    first->setSelected(false);
    dialog.TabSelected(first, 1);
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), tab);
}

TEST(GuiOptionsShell, AcceptStopsAtTheFirstRefusingPageAndFillUpdateReachEveryPage)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    TestOptionsDlg dialog(&config, &operation, 0x11);
    TRV_OptionsTab* general = nullptr;
    TRV_OptionsTab* actions = nullptr;
    ASSERT_EQ(dialog.GetTab("General", &general), 1);
    ASSERT_EQ(dialog.GetTab("Actions", &actions), 1);
    auto* refusing = static_cast<CountingTab*>(actions);
    refusing->Refuse = 1;
    EXPECT_EQ(dialog.FillDialog(&operation), 1);
    EXPECT_EQ(static_cast<CountingTab*>(general)->Fills, 1);
    EXPECT_EQ(refusing->Seen, &operation);

    dialog.show();
    dialog.GetOkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), actions);
    EXPECT_EQ(dialog.GetTabList()->currentItem()->text(1).toStdString(), "Actions");

    refusing->Refuse = 0;
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.UpdateOperation(&operation), 1);
    EXPECT_EQ(static_cast<CountingTab*>(general)->Updates, 1);
    EXPECT_EQ(refusing->Updates, 1);
}

TEST(GuiExcludePage, FillAndWriteBackKeepTheOrderAndTheListIsTheWholeTruth)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    operation.GetExcludeDirs()->AddField("/data/b", "", 1);
    operation.GetExcludeDirs()->AddField("$TEMP", "", 1);
    TRV_DupOptionsTabE page(nullptr, &config);
    EXPECT_EQ(page.GetLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(page.GetList()->headerItem()->text(1).toStdString(), "Exclude Directories");
    TRV_OptionsTab* generic = &page;
    ASSERT_EQ(generic->FillTab(&operation), 1);
    EXPECT_EQ(RowTexts(page.GetList()), (std::vector<std::string>{"/data/b", "$TEMP"}));
    EXPECT_TRUE(SameIcon(page.GetList()->topLevelItem(0)->icon(0), ":/images/folder_16px.png"));
    EXPECT_TRUE(SameIcon(page.GetList()->topLevelItem(1)->icon(0), ":/images/action_folder_16px.png"));
    // A second fill shows the rows once.
    ASSERT_EQ(generic->FillTab(&operation), 1);
    EXPECT_EQ(page.GetList()->topLevelItemCount(), 2);

    FakePrompt prompt;
    AnswerDirectory("/data/a");
    page.AddExcludeDir();
    page.GetList()->topLevelItem(0)->setSelected(true);
    page.DeleteExcludeDir();
    // Nothing reaches the operation before the write-back.
    EXPECT_EQ(Fields(operation.GetExcludeDirs()), (std::vector<std::string>{"/data/b", "$TEMP"}));
    ASSERT_EQ(generic->UpdateOperation(&operation), 1);
    EXPECT_EQ(Fields(operation.GetExcludeDirs()), (std::vector<std::string>{"$TEMP", "/data/a"}));
    EXPECT_TRUE(prompt.Messages.empty());

    // An empty page writes an empty exclude list.
    TRV_DupOperation empty(nullptr);
    ASSERT_EQ(generic->FillTab(&empty), 1);
    EXPECT_EQ(page.GetList()->topLevelItemCount(), 0);
    ASSERT_EQ(generic->UpdateOperation(&operation), 1);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
}

TEST(GuiExcludePage, AddAndEditRefuseDuplicatesCaseSensitively)
{
    struct Case {
        const char* What;
        bool Edit;
        const char* Entered;
        bool Accept;
        std::vector<std::string> Rows;
        bool Message;
    };
    const Case cases[] = {
        {"new path", false, "/data/c", true, {"/data/a", "$B", "/data/c"}, false},
        {"same path", false, "/data/a", true, {"/data/a", "$B"}, true},
        {"other case", false, "/DATA/A", true, {"/data/a", "$B", "/DATA/A"}, false},
        {"cancelled", false, "/data/c", false, {"/data/a", "$B"}, false},
        {"edit to itself", true, "/data/a", true, {"/data/a", "$B"}, false},
        {"edit to another row", true, "$B", true, {"/data/a", "$B"}, true},
        {"edit to a macro", true, "$HOME/x", true, {"$HOME/x", "$B"}, false},
        {"edit cancelled", true, "/x", false, {"/data/a", "$B"}, false},
    };
    TRV_HbkConfig config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TRV_DupOptionsTabE page(nullptr, &config);
        page.GetList()->AddExcludeDirectory("/data/a");
        page.GetList()->AddExcludeDirectory("$B");
        FakePrompt prompt;
        QString shown;
        AnswerDirectory(c.Entered, c.Accept, nullptr, &shown);
        if (c.Edit) {
            QTreeWidgetItem* row = page.GetList()->topLevelItem(0);
            page.GetList()->setCurrentItem(row);
            row->setSelected(true);
            page.ExcludeDirClicked(row, 1);
            EXPECT_EQ(shown.toStdString(), "Edit Exclude Directory|/data/a");
        } else {
            page.AddExcludeDir();
            EXPECT_EQ(shown.toStdString(), "Add Exclude Directory|");
        }
        EXPECT_EQ(RowTexts(page.GetList()), c.Rows);
        ASSERT_EQ(prompt.Messages.size(), c.Message ? 1u : 0u);
        if (c.Message) {
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, "The specified exclude directory already exists.");
        }
        const char* icon = c.Rows[0][0] == '$' ? ":/images/action_folder_16px.png" : ":/images/folder_16px.png";
        EXPECT_TRUE(SameIcon(page.GetList()->topLevelItem(0)->icon(0), icon));
    }
}

TEST(GuiExcludePage, DeleteWithoutSelectionKeepsTheListAndServersOfferNoBrowse)
{
    TRV_HbkConfig local(1);
    TRV_DupOptionsTabE page(nullptr, &local);
    for (const char* path : {"/c", "/a", "/b"})
        page.GetList()->AddExcludeDirectory(path);
    page.DeleteExcludeDir();
    EXPECT_EQ(RowTexts(page.GetList()), (std::vector<std::string>{"/c", "/a", "/b"}));
    page.GetList()->topLevelItem(0)->setSelected(true);
    page.GetList()->topLevelItem(2)->setSelected(true);
    page.DeleteExcludeDir();
    EXPECT_EQ(RowTexts(page.GetList()), (std::vector<std::string>{"/a"}));

    for (uint32_t type : {1u, 23u, 24u, 25u}) {
        SCOPED_TRACE(type);
        TRV_HbkConfig config(type);
        TRV_OptionsTabE generic(nullptr, &config);
        EXPECT_EQ(generic.GetBrowseFlag(), type >= 23 ? 0 : 1);
        // The generic page keeps the default margins.
        EXPECT_NE(generic.GetLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
        int browse = -1;
        AnswerDirectory("/x", false, &browse);
        generic.AddExcludeDir();
        EXPECT_EQ(browse, type >= 23 ? 0 : 1);
    }
}

TEST(GuiRulesPage, FillShowsTheRulesAndOnlyTheMatchChoiceWaitsForTheWriteBack)
{
    TRV_HbkConfig config(1);
    TRV_DupOperation operation(nullptr);
    TRV_SearchRuleFactory factory(nullptr, 1);
    AddExtensionRule(operation.GetSearchRules(), "txt doc");
    AddExtensionRule(operation.GetSearchRules(), "bak");
    operation.GetSearchRules()->SetRuleLogic(1);
    TRV_DupOptionsTabR page(nullptr, &config, nullptr, nullptr, operation.GetSearchRules(),
                            "Process Files Matching Criteria");
    EXPECT_EQ(page.GetLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
    TRV_HbkSearchRules* editor = page.GetRulesWidget();
    EXPECT_EQ(editor->GetRulesView()->headerItem()->text(1).toStdString(), "Process Files Matching Criteria");
    TRV_OptionsTab* generic = &page;
    ASSERT_EQ(generic->FillTab(&operation), 1);
    ASSERT_EQ(generic->FillTab(&operation), 1);
    EXPECT_EQ(editor->GetRulesView()->topLevelItemCount(), 2);
    EXPECT_EQ(editor->GetLogicBox()->currentText().toStdString(), "Match All Rules");

    // A deleted rule is gone at once; the match choice only on write-back.
    editor->GetRulesView()->setCurrentItem(editor->GetRulesView()->topLevelItem(0));
    editor->GetRulesView()->topLevelItem(0)->setSelected(true);
    editor->GetDeleteButton()->click();
    EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), 1u);
    EXPECT_EQ(editor->GetRulesView()->topLevelItemCount(), 1);
    editor->GetLogicBox()->setCurrentIndex(4);
    EXPECT_EQ(operation.GetSearchRules()->GetRuleLogic(), 1u);
    ASSERT_EQ(generic->UpdateOperation(&operation), 1);
    EXPECT_EQ(operation.GetSearchRules()->GetRuleLogic(), 4u);
}
