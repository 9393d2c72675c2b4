// The search result properties dialog: its rows for a file and for a
// directory result, and the buttons each kind gets.
#include <QTreeWidget>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "search/TRV_SearchResultDlg.h"

namespace {

// Builds a report with one file result and one directory result, opens the properties dialog on
// each, and compares the dialog's tree with a table of expected texts. Properties turns the tree
// into a map from the text of column 1 to that of column 2, so the checks look rows up by name and
// do not depend on their order.
std::map<std::string, std::string> Properties(TRV_SearchResultDlg& dialog)
{
    std::map<std::string, std::string> rows;
    QTreeWidget* tree = dialog.GetTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows[tree->topLevelItem(i)->text(1).toStdString()] = tree->topLevelItem(i)->text(2).toStdString();
    return rows;
}

}  // namespace

TEST(SearchResultDlg, RowsOfAFileAndOfADirectory)
{
    SearchViewSetup setup;
    AddSearchResults(&setup.Report, {{"/srv/data", "a.txt", 1000, TRV_SEARCH_RESULT_FILE, kSearchTestTime, 0x21},
                                     {"/srv", "data", 1024, 1, kSearchTestTime, 0, "", "Size > 1 KB"}});
    // Length counts the whole path with its separator: "/srv/data" (9) + "/" + "a.txt" (5) gives
    // 15, and "/srv" + "/" + "data" gives 9.
    struct Case {
        uint32_t Index;
        const char* Type;
        const char* Size;
        const char* Length;
        const char* Rule;
        bool OpenFile;
    } cases[] = {{0, "File", "1000 Bytes", "15", nullptr, true},
                 {1, "Directory", "1.00 KB (1024 Bytes)", "9", "Size > 1 KB", false}};
    for (const Case& c : cases) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        ASSERT_EQ(setup.Report.GetResult(c.Index, &result), 1);
        TRV_SearchResultDlg dialog(nullptr, &setup.User, &setup.Report, result);
        ASSERT_EQ(dialog.FillDialog(), 1);
        std::map<std::string, std::string> rows = Properties(dialog);
        EXPECT_EQ(rows["Type"], c.Type);
        EXPECT_EQ(rows["Size"], c.Size);
        EXPECT_EQ(rows["Name Length"], c.Length);
        EXPECT_EQ(rows["User Name"], "NA");
        // Counted before the lookup below, because operator[] on the map would insert an empty
        // "Search Rule" entry and make a missing row look present.
        EXPECT_EQ(rows.count("Search Rule"), c.Rule ? 1u : 0u);
        if (c.Rule) {
            EXPECT_EQ(rows["Search Rule"], c.Rule);
        }
        EXPECT_EQ(dialog.GetOpenFileButton() != nullptr, c.OpenFile);
        if (c.Index == 0) {
            // Position 0 means the text starts with READONLY, the lowest bit of 0x21.
            EXPECT_EQ(rows["Attributes"].find("READONLY"), 0u) << rows["Attributes"];
            EXPECT_EQ(dialog.windowTitle().toStdString(), "a.txt - Search Result Properties");
            TakeScreenshot(&dialog, "search_result_properties");
        }
    }
}
