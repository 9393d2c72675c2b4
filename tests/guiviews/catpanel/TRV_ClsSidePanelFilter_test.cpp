// The side panel's category filter in the result windows over reports the
// utility wrote: a double click on selected categories filters the main
// view to their files, the clear button and Escape take it off, no
// selection filters everything out, and going up past the level where the
// filter was set asks first.
#include <QApplication>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSetModel.h"
#include "dup/TRV_HbkDupDlg.h"
#include "engine/TRV_CategoryClassifier.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Selects the panel's rows of the names (none: clears the selection).
void SelectCategories(TRV_ClsSidePanel* panel, const std::vector<std::string>& names)
{
    QItemSelectionModel* selection = panel->GetView()->selectionModel();
    // The old selection goes first, so an empty name list leaves nothing selected and a second
    // call in the same test does not add to the rows chosen by the first.
    selection->clearSelection();
    QAbstractItemModel* model = panel->GetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The category name is read from column 1, while the selection starts at column 0 and is
        // widened by the Rows flag. The whole row has to be selected, because selectedRows(0) in
        // the double click helper reports only rows selected across their full width.
        std::string name = model->data(model->index(row, 1), Qt::DisplayRole).toString().toStdString();
        if (std::find(names.begin(), names.end(), name) != names.end())
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Emits the view's doubleClicked signal directly instead of sending mouse events, so no screen
// position is needed. With nothing selected it passes an invalid index. Call SelectCategories
// first, since the filter is expected to come from the selection.
void DoubleClickFirstSelected(TRV_ClsSidePanel* panel)
{
    QModelIndexList rows = panel->GetView()->selectionModel()->selectedRows(0);
    emit panel->GetView()->doubleClicked(rows.isEmpty() ? QModelIndex() : rows.front());
}

// Classifies the sample tree with the utility and loads the saved report for a test's window. The
// tree holds twelve .dat files (five in a, five in b, two in c) and one .txt file, which is where
// the two categories in the tests come from. Config and User stand before Report because Report is
// built with their addresses and must be destroyed before them.
struct ClsFilterFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_ClsReport Report{&Config, &User, nullptr};

    void SetUp() override
    {
        std::string tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunClassify(tree, Dir / "c.qrp", Dir / "c.csv");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }

    // Turns the main view into comparable strings of the form "group name, space, file count", so
    // one comparison covers the groups, their order and the number of files in them. A filter that
    // kept a group but changed its count would show up as well.
    static std::vector<std::string> Names(TRV_HbkClsDlg& window)
    {
        std::vector<std::string> names;
        for (int row = 0; row < window.GetModel()->rowCount(); ++row)
            names.push_back(window.GetModel()->RowName(row).toStdString() + " " +
                            std::to_string(window.GetModel()->RowFiles(row)));
        return names;
    }
};

TEST_F(ClsFilterFixture, DoubleClickFiltersTheGroupsAndTheButtonClearsIt)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    TRV_ClsSidePanel* panel = window.GetPanel();
    // The panel's rows may arrive after UpdateDialog has returned, so the test waits for the two
    // categories before it selects by name. Selecting earlier could find no row and leave the
    // selection empty.
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 2; }));
    // The unfiltered list is kept as the reference that the view must return to after the filter
    // is cleared, and again when both categories are let through.
    const std::vector<std::string> all = Names(window);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(panel->GetClearButton()->isEnabled());

    SelectCategories(panel, {"TXT Files"});
    DoubleClickFirstSelected(panel);
    ASSERT_TRUE(window.GetFilterActive());
    // Only unique.txt passes, so the group of the twelve .dat files disappears and the remaining
    // group shows the count 1.
    EXPECT_EQ(Names(window), std::vector<std::string>{"Documents, Books and Help Files 1"});
    EXPECT_TRUE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(panel->GetStatusLabel()->text().toStdString(), "File Filter is Active");
    // Only the start of the label is compared, because the text after the comma is not fixed by
    // this test.
    EXPECT_EQ(window.GetCountLabel()->text().toStdString().rfind("1 File, ", 0), 0u)
        << window.GetCountLabel()->text().toStdString();
    // The categories stay as they were, the filtered one marked.
    EXPECT_EQ(panel->GetModel()->rowCount(), 2);
    TakeScreenshot(&window, "cls_results_window_filtered");

    panel->GetClearButton()->click();
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_FALSE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(Names(window), all);
    EXPECT_EQ(panel->GetStatusLabel()->text().toStdString(), "File Categories");
    // Clearing must also reset the Selected mark in the category records, not just the window's
    // filter state.
    for (int row = 0; row < panel->GetModel()->rowCount(); ++row)
        EXPECT_EQ(panel->GetRows()->GetCategory(row)->Selected, 0);

    // Both categories under OR: every group again, through the filter.
    SelectCategories(panel, {"TXT Files", "DAT Files"});
    // Sets the filter by a direct call, without the double click signal. The 12 .dat files and the
    // 1 .txt file together make up the whole tree, so the groups and their counts must equal the
    // unfiltered list although a filter is active.
    panel->ClsSetFilters();
    ASSERT_TRUE(window.GetFilterActive());
    EXPECT_EQ(Names(window), all);
    // Escape takes an active filter off.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The result 1 is what the panel answers when it has used the key, here to drop the filter.
    EXPECT_EQ(panel->KeyPressEventCls(&escape), 1);
    EXPECT_FALSE(window.GetFilterActive());
}

TEST_F(ClsFilterFixture, GoingUpPastTheFilterLevelAsksBeforeClearing)
{
    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    TRV_ClsSidePanel* panel = window.GetPanel();
    // Opening a group moves the window from depth 0 to depth 1 and narrows the panel to that
    // group's one category. The filter set next therefore belongs to depth 1, and one step up from
    // there is enough to raise the question.
    ASSERT_EQ(window.GroupClicked("Data and Configuration"), 1);
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 1; }));
    SelectCategories(panel, {"DAT Files"});
    ASSERT_EQ(panel->ClsSetFiltersResult(), 1);
    EXPECT_EQ(window.GetFilterDepth(), 1u);

    // Stands in for the message box: it records the question and returns the answer set
    // beforehand. After No, both the open depth and the filter must be as they were.
    FakePrompt prompt;
    prompt.Answer = QMessageBox::No;
    window.GoUp();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "You have requested to go up beyond the level where you have\nactivated the file filter. Would you "
              "like to clear the file filter?");
    EXPECT_EQ(window.GetOpenDepth(), 1u);
    EXPECT_TRUE(window.GetFilterActive());

    // The same step up with Yes does two things at once: the window goes to depth 0 and the filter
    // is dropped, so both groups are listed again.
    prompt.Answer = QMessageBox::Yes;
    window.GoUp();
    EXPECT_EQ(window.GetOpenDepth(), 0u);
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_FALSE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(Names(window).size(), 2u);
}

// The same arrangement for a duplicate report: Report borrows Config and User and so is declared
// after them. The search finds five sets with twelve files in all; unique.txt has no twin and is
// in none of them.
struct DupFilterFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_DupReport Report{&Config, &User, nullptr};

    void SetUp() override
    {
        std::string tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunDuplicates(tree, Dir / "d.qrp", Dir / "d.txt");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "d.qrp").c_str(), 1, nullptr, &error), 1);
    }
};

TEST_F(DupFilterFixture, FilterKeepsTheSetsWithAMatchingFile)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    TRV_ClsSidePanel* panel = window.GetPanel();
    // All the duplicates end in .dat, so the panel has a single category here, unlike the two of
    // the classification report over the same tree.
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 1; }));

    // The one extension category: all five sets pass.
    SelectCategories(panel, {"DAT Files"});
    DoubleClickFirstSelected(panel);
    ASSERT_TRUE(window.GetFilterActive());
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    TakeScreenshot(&window, "dup_results_window_filtered");

    // No row selected: an empty OR filter that no file passes.
    SelectCategories(panel, {});
    panel->ClsSetFilters();
    ASSERT_TRUE(window.GetFilterActive());
    // The duplicate view is refilled by a process of its own. The row count is read only after the
    // display's status has left 11 and the pending events have been delivered, so that late row
    // changes are included.
    EXPECT_TRUE(WaitUntil([&] { return window.GetDisplay()->GetProcessStatus() != 11; }));
    QApplication::processEvents();
    EXPECT_EQ(window.GetModel()->rowCount(), 0);

    // A mode change takes the filter off and shows every set again.
    ASSERT_TRUE(panel->SetMode(TRV_CLS_MODE_SIZE));
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
}

}  // namespace
