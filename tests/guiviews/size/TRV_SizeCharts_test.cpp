// The disk space window's Charts menu on a report the utility made of a
// small tree: the menu lists the window's chart kinds, a classifier mode
// charts the current directory's categories, and the directory chart
// shows the current directory's entries from the size tree.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsSidePanel.h"
#include "charts/TRV_ChartDlgBase.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "reportdocs/TRV_ChartData.h"
#include "size/TRV_HbkSizeDlg.h"

namespace {

// Both tests build the window straight on the fixture's report and work through its Charts button.
// The first reads the menu of a freshly built window; the second calls UpdateDialog first, so that
// a current directory is there to chart. A menu entry carries its chart kind as a number in the
// action's data, and the second test finds entries by that number. The dialog is modal, so a
// ModalDriver callback reads its charts into local variables and closes it while the triggered
// action is still running, and the checks follow afterwards.
struct SizeChartsFixture : space_test::SizeReportFixture {};

TEST_F(SizeChartsFixture, TheMenuListsTheWindowsChartKinds)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_NE(window.GetChartsButton(), nullptr);
    EXPECT_EQ(window.GetChartsButton()->text().toStdString(), "Charts");
    QMenu* menu = window.GetChartsButton()->menu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    // Separators become "-", so the comparison also fixes where the groups begin and end,
    // including the separator after the last entry.
    for (QAction* action : menu->actions())
        entries.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
    const std::vector<std::string> expected = {
        "Disk Space Per Directory ...", "Disk Space Per Category ...", "Disk Space Per Extension ...",
        "Disk Space Per File Size ...", "Disk Space Per Attributes ...", "-",
        "Disk Space Per User Name ...", "Disk Space Per User Domain ...", "Disk Space Per Group Name ...",
        "Disk Space Per Group Domain ...", "-",
        "Disk Space Per Creation Time ...", "Disk Space Per Modification Time ...",
        "Disk Space Per Last Access Time ...", "-",
        "Disk Space Per Creation Date ...", "Disk Space Per Modification Date ...",
        "Disk Space Per Last Access Date ...", "-",
        "Disk Space Per Creation Week Day ...", "Disk Space Per Modification Week Day ...",
        "Disk Space Per Last Access Week Day ...", "-",
        "Disk Space Per Creation Year ...", "Disk Space Per Modification Year ...",
        "Disk Space Per Last Access Year ...", "-",
        "Disk Space Per Creation Hour ...", "Disk Space Per Modification Hour ...",
        "Disk Space Per Last Access Hour ...", "-"};
    EXPECT_EQ(entries, expected);
    // 17 is the number the next test uses to find the directory chart.
    EXPECT_EQ(menu->actions().front()->data().toUInt(), 17u);
}

TEST_F(SizeChartsFixture, ChoosingAKindOpensTheChartDialogWithItsValues)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    QMenu* menu = window.GetChartsButton()->menu();
    // Skips separators before comparing: an action without data reads as 0 through toUInt, which
    // is also the mode of the extension chart.
    auto actionOf = [&](uint32_t mode) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == mode)
                return action;
        }
        return nullptr;
    };
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Charts;  // the dialog's charts in order
        std::vector<std::string> Values;  // the first chart's values, sorted
        // Both cases expect 49452, since they split the same files differently: 32100 in alpha,
        // 5007 in beta and 12345 in top.txt, or 37107 in BIN files and 12345 in TXT files.
        uint64_t Total;                   // the first chart's total
        const char* Shot;
    } cases[] = {
        // The directories and files of the current directory; the empty
        // directory holds no files and stays out.
        {17, {"Disk Space Usage Per Directory", "Number of Files Per Directory"},
         {"alpha", "beta", "top.txt"}, 100 + 2000 + 30000 + 5000 + 7 + 12345, "disk_space_charts_directory"},
        // The classifier's categories of the current directory.
        {0, {"Disk Space Usage Per File Extension", "Number of Files Per File Extension"},
         {"BIN Files", "TXT Files"}, 49452, nullptr},
    };
    for (const Case& c : cases) {
        QAction* action = actionOf(c.Mode);
        ASSERT_NE(action, nullptr) << c.Mode;
        std::vector<std::string> charts;
        std::vector<std::string> values;
        uint64_t total = 0;
        // Made anew for each case, after the variables it captures by reference. If no chart
        // dialog appears, they stay empty and the checks below fail.
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<TRV_ChartDlgBase*>(modal);
            if (!dialog)
                return;
            for (auto* node = dialog->GetChartList()->GetHead(); node; node = node->m_Next)
                charts.push_back(node->m_Item->GetName());
            TRV_ChartData* first = dialog->GetChartList()->GetHead()->m_Item;
            for (auto* node = first->GetValueList()->GetHead(); node; node = node->m_Next)
                values.push_back(node->m_Item->Name);
            total = first->GetTotal();
            if (c.Shot)
                TakeScreenshot(modal, c.Shot);
            // Comes after all reading, because accepting ends the dialog and lets trigger()
            // return.
            dialog->accept();
        });
        action->trigger();
        // The expected names are in alphabetical order, so the chart's own order of values is not
        // tested here.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, c.Values) << c.Mode;
        // Stops the test before charts[0] and charts[1] are read from a shorter list.
        ASSERT_EQ(charts.size(), 2u) << c.Mode;
        EXPECT_EQ(charts[0], c.Charts[0]);
        EXPECT_EQ(charts[1], c.Charts[1]);
        EXPECT_EQ(total, c.Total) << c.Mode;
    }
}

}  // namespace
