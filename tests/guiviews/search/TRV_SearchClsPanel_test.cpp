// The side panel of the search results window: its modes, the categories
// the classifier finds while the window is open, the category filters the
// result display applies (rules, owners, rule names), clearing them, the
// context menu, and the messages of an empty export and empty charts.
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catmodels/TRV_CategoryRows.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Runs the search results window over a made-up report and checks that its side panel and its
// table agree. Categories and table rows both arrive after the window is updated, so the helpers
// wait for them before anything is read or selected. A filter goes the same way each time: set the
// mode, wait for its categories, select some by name, call ClsSetFilters, then wait for the table
// to reach the expected row count.
struct SearchPanelFixture : ::testing::Test {
    SearchViewSetup Setup;

    // 12 results: 6 ".txt" of ann matched by "Text", 4 ".pdf" of bob
    // matched by "Papers", 2 ".iso" without owner or rule.
    void Fill()
    {
        // The three groups differ in extension, owner, rule, size and count at once, so a row
        // count of 6, 4 or 2 tells which group passed a filter.
        std::vector<SearchSpecResult> results;
        for (int i = 0; i < 6; ++i)
            results.push_back({"/srv/docs", "note" + std::to_string(i) + ".txt", 100, 0, kSearchTestTime, 0x20, "ann",
                               "Text"});
        for (int i = 0; i < 4; ++i)
            results.push_back({"/srv/papers", "paper" + std::to_string(i) + ".pdf", 5000, 0, kSearchTestTime, 0x20,
                               "bob", "Papers"});
        // The fields after the size are left out here; these two are the results that the "NA"
        // category of the rule name mode picks.
        for (int i = 0; i < 2; ++i)
            results.push_back({"/srv/images", "disk" + std::to_string(i) + ".iso", 90000});
        Setup.Report.SetCommandName("Find Documents");
        Setup.Report.SetShowUsers(1);
        AddSearchResults(&Setup.Report, results);
    }

    static std::vector<std::string> CategoryNames(TRV_ClsSidePanel* panel)
    {
        // Column 1 holds the name; the rows are read in model order, so the order can be compared
        // too.
        std::vector<std::string> names;
        for (int row = 0; row < panel->GetModel()->rowCount(); ++row)
            names.push_back(panel->GetModel()->index(row, 1).data().toString().toStdString());
        return names;
    }

    // Waits for the categories of the mode to be shown.
    static void WaitCategories(TRV_ClsSidePanel* panel, size_t count)
    {
        // Waits for at least count categories and does not look at which they are; callers that
        // care compare the names. A failed assertion leaves this helper only, and the calling test
        // goes on.
        ASSERT_TRUE(WaitUntil([&] { return CategoryNames(panel).size() >= count; }))
            << CategoryNames(panel).size();
    }

    static void Select(TRV_ClsSidePanel* panel, const std::vector<std::string>& names)
    {
        // Starting from no selection makes an empty list mean "nothing selected". A name that is
        // not in the panel is passed over silently, so the categories must have arrived before
        // this is called.
        panel->GetView()->clearSelection();
        for (int row = 0; row < panel->GetModel()->rowCount(); ++row) {
            const std::string name = panel->GetModel()->index(row, 1).data().toString().toStdString();
            for (const std::string& wanted : names) {
                // The Select flag adds to what is selected already, so several names build up one
                // selection.
                if (name == wanted)
                    panel->GetView()->selectionModel()->select(
                        panel->GetModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
    }

    // The table's names once the display has passed exactly count rows on.
    static std::vector<std::string> Rows(TRV_SearchResultsDlg& window, int count)
    {
        // Both conditions are needed: the row count may pass through the wanted number while the
        // display is still adding rows. On a timeout the failure is recorded and the rows present
        // are returned, so a caller may also use this purely as a wait.
        EXPECT_TRUE(WaitUntil(
            [&] { return window.IsDisplayComplete() && window.GetResultsModel()->rowCount() == count; }, 5000))
            << window.GetResultsModel()->rowCount();
        std::vector<std::string> names;
        for (int row = 0; row < window.GetResultsModel()->rowCount(); ++row)
            names.push_back(window.GetResultsModel()->index(row, 1).data().toString().toStdString());
        return names;
    }
};

}  // namespace

TEST_F(SearchPanelFixture, ModesAndTheCategoriesFoundWhileOpen)
{
    Fill();
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    QComboBox* modes = panel->GetModeBox();
    ASSERT_EQ(modes->count(), 18);
    EXPECT_EQ(modes->itemText(0).toStdString(), "Categorize By Extension");
    EXPECT_EQ(modes->itemText(13).toStdString(), "Categorize By Rule Name");
    // An entry's data is the mode's code and differs from its position: entry 13 carries 15 and
    // entry 17 carries 13. Code that picks a mode has to go by the data, as findData does below.
    EXPECT_EQ(modes->itemData(13).toUInt(), 15u);
    EXPECT_EQ(modes->itemData(14).toUInt(), 36u);
    EXPECT_EQ(modes->itemData(17).toUInt(), 13u);
    EXPECT_EQ(panel->GetStatusLabel()->GetStatusText(), std::string("File Categories"));
    EXPECT_FALSE(panel->GetClearButton()->isEnabled());
    WaitCategories(panel, 3);
    // The order follows the count of files, 6, 4 and 2. By total size it would be the reverse: 2 x
    // 90000 = 180000 for ISO, 4 x 5000 = 20000 for PDF and 6 x 100 = 600 for TXT.
    EXPECT_EQ(CategoryNames(panel), (std::vector<std::string>{"TXT Files", "PDF Files", "ISO Files"}));
    // Most files first; the size, the count, the bar.
    EXPECT_EQ(panel->GetModel()->index(0, 3).data().toString().toStdString(), "6");
    // Waiting for the complete table comes before the progress bar is read, which stands at 100
    // only at the end.
    EXPECT_EQ(Rows(window, 12).size(), 12u);
    EXPECT_EQ(panel->GetProgressBar()->value(), 100);

    // A result added to the report later reaches the categories.
    AddSearchResults(&Setup.Report, {{"/srv/music", "song.mp3", 4000}});
    // The first three extensions are all taken, so a fourth category can only come from the added
    // mp3.
    WaitCategories(panel, 4);

    // Mode by owner.
    modes->setCurrentIndex(modes->findData(3u));
    WaitCategories(panel, 3);
    const std::vector<std::string> owners = CategoryNames(panel);
    // ann, bob and one category for results without an owner; the mp3 has no owner either and
    // joins the ISO files there.
    EXPECT_EQ(owners.size(), 3u);
    EXPECT_NE(std::find(owners.begin(), owners.end(), "ann"), owners.end());
}

TEST_F(SearchPanelFixture, FiltersOfRulesOwnersAndRuleNames)
{
    Fill();
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    WaitCategories(panel, 3);
    Rows(window, 12);

    // Mode is the code carried in the mode box's data, not a position; Rows is how many of the 12
    // results must remain.
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Categories;
        int Rows;
    };
    // The counts follow from Fill: PDF and ISO give 4 + 2 = 6, "ann" her 6 text files, "Papers"
    // bob's 4, and "NA" the 2 without a rule.
    const Case cases[] = {
        {0, {"PDF Files"}, 4},
        {0, {"PDF Files", "ISO Files"}, 6},
        {3, {"ann"}, 6},
        {3, {}, 0},  // an owner filter of no owner passes nothing
        {15, {"Papers"}, 4},
        {15, {"NA"}, 2},
        {15, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.Categories.size()));
        panel->SetMode(c.Mode);
        // Each round must start unfiltered, or its row count would mix with the filter of the
        // round before.
        ASSERT_EQ(window.GetFilterActive(), 0);
        // An empty list has no category to look up, so there is nothing to wait for.
        if (!c.Categories.empty())
            WaitCategories(panel, 2);
        Select(panel, c.Categories);
        panel->ClsSetFilters();
        EXPECT_EQ(window.GetFilterActive(), 1);
        EXPECT_EQ(panel->GetStatusLabel()->GetStatusText(), std::string("File Filter is Active"));
        EXPECT_TRUE(panel->GetClearButton()->isEnabled());
        EXPECT_EQ(static_cast<int>(Rows(window, c.Rows).size()), c.Rows);
        // The filtered categories are marked.
        for (int row = 0; row < panel->GetModel()->rowCount(); ++row) {
            // Name can be null and is then compared as an empty string. The check runs both ways:
            // a chosen category must be marked and every other one must not, so with an empty list
            // none may be marked.
            const tagTRV_CLS_CATEGORY* category = panel->GetRows()->GetCategory(row);
            const std::string name = category->Name ? category->Name : "";
            EXPECT_EQ(category->Selected != 0,
                      std::find(c.Categories.begin(), c.Categories.end(), name) != c.Categories.end())
                << name;
        }
        // The clear button brings every result back.
        panel->GetClearButton()->click();
        EXPECT_EQ(window.GetFilterActive(), 0);
        EXPECT_EQ(panel->GetStatusLabel()->GetStatusText(), std::string("File Categories"));
        // Waiting for all 12 rows here also keeps the next round from starting on a half-filled
        // table.
        EXPECT_EQ(Rows(window, 12).size(), 12u);
    }

    // A mode change while a filter is active clears it and refills the
    // table.
    panel->SetMode(0);
    WaitCategories(panel, 3);
    Select(panel, {"ISO Files"});
    panel->ClsSetFilters();
    EXPECT_EQ(Rows(window, 2).size(), 2u);
    panel->SetMode(2);
    EXPECT_EQ(window.GetFilterActive(), 0);
    EXPECT_EQ(Rows(window, 12).size(), 12u);
    // A rule-list mode without a selection filters nothing: every result
    // stays shown.
    Select(panel, {});
    // Unlike modes 3 and 15, where setting the filter with no selection leaves 0 rows, this mode
    // does not turn the filter on at all.
    panel->ClsSetFilters();
    EXPECT_EQ(window.GetFilterActive(), 0);
    EXPECT_EQ(Rows(window, 12).size(), 12u);
}

TEST_F(SearchPanelFixture, MenuEmptyExportAndEmptyCharts)
{
    Setup.Report.SetCommandName("Nothing Found");
    AddSearchResults(&Setup.Report, {});
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    // Messages gather in this one prompt, so the counts below are running totals: 1 after the
    // export, 2 after the chart.
    FakePrompt prompt;
    panel->ClsExportCategoriesHtml();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No file categories to export.");
    QMenu* charts = window.GetChartsButton()->menu();
    ASSERT_NE(charts, nullptr);
    std::vector<std::string> entries;
    for (QAction* action : charts->actions())
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(entries[0], "Search Results Per Category ...");
    EXPECT_EQ(entries[5], "-");
    charts->actions()[0]->trigger();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "No data to display.");

    // The context menu: filters, then the save submenu (custom rules only
    // in their mode).
    std::vector<std::string> menu;
    // The menu runs its own event loop inside ContextMenuEventCls, so the reader has to be queued
    // before that call; it then fires while the popup is open.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        for (QAction* action : shown->actions())
            menu.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        // Closing the popup lets ContextMenuEventCls return; without it the test would hang there.
        shown->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    panel->ContextMenuEventCls(&event);
    EXPECT_EQ(menu, (std::vector<std::string>{"Set Selected Filters", "Clear Filters", "-", "Save Categories"}));
}

TEST_F(SearchPanelFixture, WindowWithPanelScreenshot)
{
    Fill();
    TRV_SearchResultsDlg window(nullptr, &Setup.Product, &Setup.User, &Setup.Params, nullptr, &Setup.Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.resize(900, 560);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    WaitCategories(panel, 3);
    Select(panel, {"PDF Files"});
    panel->ClsSetFilters();
    // The returned names are not needed; the call holds the screenshot back until only the 4 PDF
    // rows are shown.
    Rows(window, 4);
    TakeScreenshot(&window, "search_results_filtered");
}
