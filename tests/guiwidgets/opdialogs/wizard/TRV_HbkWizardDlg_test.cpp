// The command wizard's selection dialog: the five types and the mode list
// each one fills, a picture of every page, Start and the double click, the
// refusals without a chosen mode, and the names, descriptions and rules the
// choices turn into (a table of cases).
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Reads the number stored under Qt::UserRole in column 0, in row order, so comparing the result
// checks both which codes a list holds and how they are sorted. toUInt() turns absent data into 0,
// so a row without a stored code looks the same as code 0.
std::vector<uint32_t> Codes(QTreeWidget* view)
{
    std::vector<uint32_t> codes;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        codes.push_back(view->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
    return codes;
}

// Does what a mouse click would do: setCurrentItem() moves the selection but does not emit
// itemClicked, so that signal is emitted by hand afterwards. The row must exist, as the item is
// passed on unchecked.
void ChooseType(TRV_HbkWizardDlg& dialog, int row)
{
    QTreeWidgetItem* item = dialog.GetTypeView()->topLevelItem(row);
    dialog.GetTypeView()->setCurrentItem(item);
    emit dialog.GetTypeView()->itemClicked(item, 1);
}

// The stored fields of one rule of the list, "key=value" joined by ";".
std::string RuleFields(const TRV_SearchRule* rule, std::initializer_list<const char*> keys)
{
    // The rule is written into a scratch object and read back by key, so the tests compare what
    // would be stored rather than the rule's getters.
    TRV_ConfigObj object("Rule", nullptr);
    // No expected text in the case table equals this marker, so a failed Serialize shows up as a
    // readable mismatch.
    if (!rule->Serialize(&object))
        return "<unserialisable>";
    std::string text;
    for (const char* key : keys) {
        const char* value = object.GetField(key);
        text += std::string(text.empty() ? "" : ";") + key + "=" + (value ? value : "<none>");
    }
    return text;
}

// googletest builds a new fixture for each test, so changes to the configs do not carry over. The
// dialogs get pointers into it and, being locals of the test bodies, are destroyed before it.
struct WizardFixture : ::testing::Test {
    GuiConfigs Configs;
};

}  // namespace

TEST_F(WizardFixture, OpensOnTheDiskSpaceAnalysisWizardsAndPicturesEveryPage)
{
    TRV_HbkWizardDlg dialog(nullptr, &Configs.Config, &Configs.User);
    // The constructor alone leaves the mode list empty; InitDialog() fills it.
    EXPECT_EQ(dialog.GetModeView()->topLevelItemCount(), 0);
    ASSERT_EQ(dialog.InitDialog(), 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Wizard");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.isSizeGripEnabled());
    // At least the designed size; wider where the system font needs it.
    EXPECT_GE(dialog.width(), 600);
    EXPECT_EQ(dialog.height(), 340);
    EXPECT_EQ(dialog.minimumSize(), QSize(600, 340));
    EXPECT_GE(dialog.GetTypeView()->width(), 194);
    EXPECT_EQ(dialog.GetHeading()->height(), 48);
    std::vector<std::string> types;
    for (int i = 0; i < dialog.GetTypeView()->topLevelItemCount(); ++i)
        types.push_back(dialog.GetTypeView()->topLevelItem(i)->text(1).toStdString());
    EXPECT_EQ(types, (std::vector<std::string>{"Disk Space Analysis", "File Classification", "Duplicate Files Search",
                                               "Rule-Based File Search", "Disk Change Monitor"}));
    // The code of a type equals its row, which is why ChooseType(dialog, 2) in a later test can
    // expect type 2 back.
    EXPECT_EQ(Codes(dialog.GetTypeView()), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(dialog.GetTypeView()->topLevelItem(0)->isSelected());

    // What one type must show. The position in the array is the row in the type list, so the order
    // of the entries matters. First and Last are the texts of the first and last mode rows.
    struct Page {
        const char* Heading;
        std::vector<uint32_t> Modes;
        const char* First;
        const char* Last;
        const char* Picture;
    };
    // The 22 codes in display order, which is not numeric: 27 leads and 17 closes the list.
    const std::vector<uint32_t> kinds = {27, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 17};
    std::vector<uint32_t> analyze = {0};
    // The analysis list is the same sequence with code 0 in front, 23 rows in all; the duplicates
    // page expects exactly the same codes.
    analyze.insert(analyze.end(), kinds.begin(), kinds.end());
    // Compared with the analysis list, classification leaves out 27, 2, 1, 3 and 4, which leaves
    // 18 rows.
    std::vector<uint32_t> classify = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 17};
    const Page pages[] = {
        {"Select Disk Space Analysis Wizard", analyze, "Analyze All Types Of Files", "Analyze Files With Long File Names",
         "wizard-disk-space-analysis"},
        {"Select File Classification Wizard", classify, "Classify All Types Of Files",
         "Classify Files With Long File Names", "wizard-file-classification"},
        {"Select Duplicate Files Search Wizard", analyze, "Search All Types Of Duplicate Files",
         "Search Duplicate Files With Long File Names", "wizard-duplicate-files"},
        {"Select Rule-Based File Search Wizard", kinds, "Search Video and Movie Files",
         "Search Files With Long File Names", "wizard-file-search"},
        {"Select Disk Change Monitoring Wizard", {0, 22, 23, 2, 1, 3, 4, 24, 25, 26, 21}, "Monitor All Local Disks",
         "Monitor Files Owned By Specific User", "wizard-disk-change-monitor"},
    };
    for (int row = 0; row < 5; ++row) {
        const Page& page = pages[row];
        // Row 0 is deliberately not clicked: the first pass checks the state InitDialog() left
        // behind, so the dialog has to open with that type already applied.
        if (row > 0)
            ChooseType(dialog, row);
        QTreeWidget* modes = dialog.GetModeView();
        EXPECT_STREQ(dialog.GetHeading()->GetStatusText(), page.Heading);
        EXPECT_EQ(dialog.GetHeading()->GetStatusCode(), 3u);
        EXPECT_EQ(Codes(modes), page.Modes) << page.Heading;
        // Stops the test on an empty list, because the next lines dereference the first and the
        // last item.
        ASSERT_GT(modes->topLevelItemCount(), 0);
        EXPECT_EQ(modes->topLevelItem(0)->text(1).toStdString(), page.First);
        EXPECT_EQ(modes->topLevelItem(modes->topLevelItemCount() - 1)->text(1).toStdString(), page.Last);
        TakeScreenshot(&dialog, page.Picture);
        // No text is cut.
        for (int i = 0; i < modes->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = modes->topLevelItem(i);
            EXPECT_FALSE(item->icon(0).isNull()) << page.Heading << " row " << i;
            // The text starts after the icon column, so that column's width plus the measured text
            // must fit into the visible part of the list. Measuring with the item's own font keeps
            // the check valid whichever system font is in use.
            EXPECT_LE(modes->header()->sectionSize(0) + QFontMetrics(item->font(1)).horizontalAdvance(item->text(1)),
                      modes->viewport()->width())
                << item->text(1).toStdString();
        }
        QTreeWidgetItem* typeRow = dialog.GetTypeView()->topLevelItem(row);
        // The type's text must leave at least 6 pixels of its column free; a text 150 pixels wide
        // needs a column of 156 or more.
        EXPECT_LE(QFontMetrics(typeRow->font(1)).horizontalAdvance(typeRow->text(1)) + 6,
                  dialog.GetTypeView()->header()->sectionSize(1))
            << typeRow->text(1).toStdString();
        // Both columns together must fit the viewport, otherwise the type list would have to
        // scroll sideways.
        EXPECT_LE(dialog.GetTypeView()->header()->sectionSize(0) + dialog.GetTypeView()->header()->sectionSize(1),
                  dialog.GetTypeView()->viewport()->width());
    }
    // The monitor's rows carry their own texts and icons.
    EXPECT_EQ(dialog.GetModeView()->topLevelItem(1)->text(1).toStdString(), "Monitor System Files");
    // The loop ended on the monitor type, so its list is still showing. Row 7 holds code 24, for
    // which GetWizardDescription() gives only the general "All Types Of Files"; this row's text
    // therefore cannot come from there.
    EXPECT_EQ(dialog.GetModeView()->topLevelItem(7)->text(1).toStdString(), "Monitor Newly Created Files and Folders");
    // The arrow keys move between the types as a click does.
    dialog.GetTypeView()->setCurrentItem(dialog.GetTypeView()->topLevelItem(3));
    // No itemClicked was emitted this time, so the list must follow the change of the current
    // item. The monitor page had 11 rows, so a list that was not refilled would fail here.
    EXPECT_EQ(dialog.GetModeView()->topLevelItemCount(), 22);
}

TEST_F(WizardFixture, EveryIconOfTheListsExists)
{
    std::vector<std::string> icons = {":/images/analyze.png", ":/images/classify.png", ":/images/duplicates.png",
                                      ":/images/search_files.png", ":/images/connect_32px.png",
                                      ":/images/play_16px.png"};
    // The range covers each code used in the page lists, the highest being 27. GetWizardIconName()
    // is static, so no dialog is needed.
    for (uint32_t mode = 0; mode <= 28; ++mode)
        icons.push_back(TRV_HbkWizardDlg::GetWizardIconName(mode));
    // EXPECT rather than ASSERT lets one run name each icon that is absent from the resources.
    for (const std::string& icon : icons)
        EXPECT_TRUE(QFile::exists(QString::fromStdString(icon))) << icon;
    // A code outside the known range gets the general text and icon instead of a null pointer.
    EXPECT_STREQ(TRV_HbkWizardDlg::GetWizardDescription(99), "All Types Of Files");
    EXPECT_STREQ(TRV_HbkWizardDlg::GetWizardIconName(99), ":/images/harbrook_16px.png");
    EXPECT_STREQ(TRV_HbkWizardDlg::GetWizardDescription(4), "Archives, Backup and Disk Image Files");
    EXPECT_STREQ(TRV_HbkWizardDlg::GetWizardDescription(24), "All Types Of Files");
}

TEST_F(WizardFixture, StartNeedsAChosenModeAndADoubleClickStartsLikeStart)
{
    FakePrompt prompt;
    TRV_HbkWizardDlg dialog(nullptr, &Configs.Config, &Configs.User);
    dialog.InitDialog();
    dialog.show();
    // Focus can only be checked in an active window, and a window system may not activate the
    // dialog; the second condition lets the test pass then.
    EXPECT_TRUE(dialog.GetCancelButton()->hasFocus() || !dialog.isActiveWindow());
    dialog.GetStartButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Select a wizard to start.");
    EXPECT_TRUE(dialog.isVisible());
    // Type 9 is not one of the five types, so finding it unchanged below proves that the refused
    // call did not write to it.
    uint32_t type = 9, mode = 9;
    // Asking for the selection without a chosen mode fails with a message of its own, worded
    // differently from the one Start shows.
    EXPECT_EQ(dialog.GetSelectedWizard(&type, &mode), 0);
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Select a wizard to execute.");
    EXPECT_EQ(type, 9u);

    // A single click only selects.
    ChooseType(dialog, 2);
    // Row 1 of the duplicates list holds code 27, the mode expected after the double click; row 0
    // holds code 0.
    QTreeWidgetItem* video = dialog.GetModeView()->topLevelItem(1);
    dialog.GetModeView()->setCurrentItem(video);
    emit dialog.GetModeView()->itemClicked(video, 1);
    EXPECT_TRUE(dialog.isVisible());
    emit dialog.GetModeView()->itemDoubleClicked(video, 1);
    EXPECT_FALSE(dialog.isVisible());
    // 1 is QDialog::Accepted, the same result the Start button gives below.
    EXPECT_EQ(dialog.result(), 1);
    ASSERT_EQ(dialog.GetSelectedWizard(&type, &mode), 1);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(mode, 27u);
    // Still the two earlier messages: a successful selection prompts nothing.
    EXPECT_EQ(prompt.Messages.size(), 2u);

    // Start on a chosen mode; Cancel rejects.
    TRV_HbkWizardDlg again(nullptr, &Configs.Config, &Configs.User);
    again.InitDialog();
    again.show();
    // No type is clicked here, so the one InitDialog() selected counts. Row 5 of its list (0, 27,
    // 2, 1, 3, 4) holds mode 4.
    again.GetModeView()->setCurrentItem(again.GetModeView()->topLevelItem(5));
    again.GetStartButton()->click();
    EXPECT_EQ(again.result(), 1);
    ASSERT_EQ(again.GetSelectedWizard(&type, &mode), 1);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(mode, 4u);
    again.show();
    again.GetCancelButton()->click();
    EXPECT_EQ(again.result(), 0);
}

TEST_F(WizardFixture, ChoicesBecomeNamesDescriptionsAndRules)
{
    // One choice of type and mode with what it must turn into. RuleTypes and Fields run in
    // parallel, one entry per rule in list order, so both need the same length.
    struct Case {
        uint32_t Type;
        uint32_t Mode;
        const char* User;
        const char* Name;
        const char* Description;  // "untouched": the buffer keeps its text
        std::vector<uint32_t> RuleTypes;
        std::vector<std::string> Fields;  // per rule; a category stores Equals by leaving "Op" out
    };
    // The name carries the type's verb, the description does not: 2/27 gives "Search Duplicate
    // Video and Movie Files" and "Video and Movie Files". The user name keeps its case in both
    // texts, but the rule stores it in capitals, jdoe as JDOE. Modes 19 and 20 give two rules,
    // time before size. The unknown pair 9/99 still succeeds, with an empty name and no rules.
    const Case cases[] = {
        {0, 4, "", "Analyze Archive, Backup and Disk Image Files", "Archives, Backup and Disk Image Files",
         {TRV_RULE_TYPE_CATEGORY},
         {"Op=<none>;ModuleName=Default File Classification Plugin;GroupName=Archive, Backup and Disk Image "
          "Files;DisplayName=Archive, Backup and Disk Image Files;ClassName="}},
        {2, 27, "", "Search Duplicate Video and Movie Files", "Video and Movie Files", {TRV_RULE_TYPE_CATEGORY},
         {"Op=<none>;ModuleName=Default File Classification Plugin;GroupName=Movies, Clips and Video "
          "Files;DisplayName=Movies, Clips and Video Files;ClassName="}},
        {4, 22, "", "Monitor ", "untouched", {}, {}},
        {4, 0, "", "Monitor All Types Of Files", "untouched", {}, {}},
        {0, 0, "", "Analyze All Types Of Files", "untouched", {}, {}},
        {1, 21, "jdoe", "Classify Files Owned By - jdoe", "Files Owned By - jdoe", {TRV_RULE_TYPE_USER},
         {"Op=0;Value=JDOE"}},
        {0, 19, "", "Analyze Large Files Modified Long Time Ago", "Large Files Modified Long Time Ago",
         {TRV_RULE_TYPE_MTIME, TRV_RULE_TYPE_SIZE}, {"Op=2;Time1=3;Units=3", "Op=2;Units=2;Size1=10"}},
        {3, 5, "", "Search Files Created Today", "Files Created Today", {TRV_RULE_TYPE_CTIME},
         {"Op=14;Time1=0;Units=0"}},
        {1, 12, "", "Classify Files Modified During This Year", "Files Modified During This Year",
         {TRV_RULE_TYPE_MTIME}, {"Op=3;Time1=365;Units=0"}},
        {0, 13, "", "Analyze Files Last Accessed Today", "Files Last Accessed Today", {TRV_RULE_TYPE_ATIME},
         {"Op=14;Time1=0;Units=0"}},
        {2, 15, "", "Search Duplicate Files Last Accessed More Than 3 Years Ago",
         "Files Last Accessed More Than 3 Years Ago", {TRV_RULE_TYPE_ATIME}, {"Op=2;Time1=3;Units=3"}},
        {3, 17, "", "Search Files With Long File Names", "Files With Long File Names", {TRV_RULE_TYPE_FLENGTH},
         {"Op=2;Length1=260"}},
        {3, 20, "", "Search Large Files Accessed Long Time Ago", "Large Files Accessed Long Time Ago",
         {TRV_RULE_TYPE_ATIME, TRV_RULE_TYPE_SIZE}, {"Op=2;Time1=3;Units=3", "Op=2;Units=2;Size1=10"}},
        {9, 99, "", "", "untouched", {}, {}},
    };
    // InitDialog() is not called: both methods tested here take type and mode as arguments and do
    // not depend on the lists. One dialog serves the whole table.
    TRV_HbkWizardDlg dialog(nullptr, &Configs.Config, &Configs.User);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + "/" + std::to_string(c.Mode));
        // The old text must be overwritten in each case, even where the expected name is empty.
        char name[260] = "stale";
        EXPECT_EQ(dialog.BuildCommandName(c.Type, c.Mode, c.User, name, sizeof(name)), 1);
        EXPECT_STREQ(name, c.Name);
        TRV_SearchRuleList rules;
        char description[260] = "untouched";
        ASSERT_EQ(dialog.SetupRules(c.Type, c.Mode, c.User, &rules, description, sizeof(description)), 1);
        EXPECT_STREQ(description, c.Description);
        EXPECT_EQ(rules.GetRuleLogic(), TRV_RULE_LOGIC_AND);
        // The count has to match before the walk, which uses the node's position as an index into
        // RuleTypes and Fields.
        ASSERT_EQ(rules.GetRuleCount(), c.RuleTypes.size());
        size_t index = 0;
        for (const auto* node = rules.GetRuleList()->GetHead(); node; node = node->m_Next, ++index) {
            EXPECT_EQ(node->m_Item->GetRuleType(), c.RuleTypes[index]);
            EXPECT_EQ(node->m_Item->GetRuleId(), index);
            // Each rule type stores its own set of fields. The default branch takes the three time
            // rules, which share Op, Time1 and Units.
            switch (c.RuleTypes[index]) {
            case TRV_RULE_TYPE_CATEGORY:
                EXPECT_EQ(RuleFields(node->m_Item, {"Op", "ModuleName", "GroupName", "DisplayName", "ClassName"}),
                          c.Fields[index]);
                break;
            case TRV_RULE_TYPE_USER:
                EXPECT_EQ(RuleFields(node->m_Item, {"Op", "Value"}), c.Fields[index]);
                break;
            case TRV_RULE_TYPE_SIZE:
                EXPECT_EQ(RuleFields(node->m_Item, {"Op", "Units", "Size1"}), c.Fields[index]);
                break;
            case TRV_RULE_TYPE_FLENGTH:
                EXPECT_EQ(RuleFields(node->m_Item, {"Op", "Length1"}), c.Fields[index]);
                break;
            default:
                EXPECT_EQ(RuleFields(node->m_Item, {"Op", "Time1", "Units"}), c.Fields[index]);
            }
        }
    }
    // The rules join those already in the list, with the next ids.
    TRV_SearchRuleList rules;
    char description[260] = "";
    ASSERT_EQ(dialog.SetupRules(0, 9, "", &rules, description, sizeof(description)), 1);
    // The list is not cleared between the calls. Together they add three rules, so ids counted
    // from 0 must end at 2.
    ASSERT_EQ(dialog.SetupRules(0, 18, "", &rules, description, sizeof(description)), 1);
    ASSERT_EQ(rules.GetRuleCount(), 3u);
    EXPECT_EQ(rules.GetRuleList()->GetTail()->m_Item->GetRuleId(), 2u);
}

TEST_F(WizardFixture, TextsAreCutToTheBufferAndAnOwnerNeedsAName)
{
    TRV_HbkWizardDlg dialog(nullptr, &Configs.Config, &Configs.User);
    char name[10] = "";
    // Ten bytes hold nine characters and the terminator. Cutting the text is not an error, so the
    // call still returns 1.
    EXPECT_EQ(dialog.BuildCommandName(0, 4, "", name, sizeof(name)), 1);
    EXPECT_STREQ(name, "Analyze A");
    char description[8] = "";
    TRV_SearchRuleList rules;
    EXPECT_EQ(dialog.SetupRules(0, 1, "", &rules, description, sizeof(description)), 1);
    EXPECT_STREQ(description, "Images,");
    // Only the text is shortened; the rule is added as usual.
    EXPECT_EQ(rules.GetRuleCount(), 1u);
    // A name of several bytes per character is cut between characters.
    char owner[27] = "";
    // The fixed part takes 25 bytes and the terminator one, which leaves a single byte of the 27.
    // The first accented letter needs two, so it is dropped whole.
    EXPECT_EQ(dialog.BuildCommandName(0, 21, "\xc3\xa9\xc3\xa9", owner, sizeof(owner)), 1);
    EXPECT_STREQ(owner, "Analyze Files Owned By - ");
    char longer[28] = "";
    // One byte more makes room for the first letter, 25 + 2 + 1 = 28, but not for the second.
    EXPECT_EQ(dialog.BuildCommandName(0, 21, "\xc3\xa9\xc3\xa9", longer, sizeof(longer)), 1);
    EXPECT_STREQ(longer, "Analyze Files Owned By - \xc3\xa9");
    // An owner rule without a user name is refused; nothing is added.
    TRV_SearchRuleList none;
    char text[260] = "";
    EXPECT_EQ(dialog.SetupRules(1, 21, "", &none, text, sizeof(text)), 0);
    EXPECT_EQ(none.GetRuleCount(), 0u);
}
