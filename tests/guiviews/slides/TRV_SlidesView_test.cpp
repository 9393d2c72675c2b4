// The chart slide show: the chart selection dialog (captions and icons of
// the kinds, the checks FillDialog sets, the kinds read back in row order,
// the double click, an empty choice refused), the show over a chart list
// (pie or bar page by kind, wrapping navigation by buttons and keys, saving
// the current chart's values) and the disk space window's Slides button
// from the choice to the show.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/TRV_BarsChartWidget2.h"
#include "charts/TRV_PieChartWidget2.h"
#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "reportdocs/TRV_ChartList.h"
#include "results/TRV_HbkProgressDlg.h"
#include "slides/TRV_SlidesSelectDlg.h"
#include "slides/TRV_SlidesView.h"
#include "slides/TRV_StackedWidget.h"
#include "size/TRV_HbkSizeDlg.h"
#include "summary/TRV_ChartCheckTree.h"
#include "support/TempDir.h"

namespace {

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

std::vector<uint32_t> Kinds(const TRV_List<uint32_t>& list)
{
    std::vector<uint32_t> kinds;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        kinds.push_back(node->m_Item);
    return kinds;
}

void FillKinds(TRV_List<uint32_t>* list, const std::vector<uint32_t>& kinds)
{
    for (uint32_t kind : kinds)
        list->AddItemToTail(kind);
}

std::vector<int> Checks(TRV_SlidesSelectDlg& dialog)
{
    std::vector<int> checks;
    QTreeWidget* tree = dialog.GetChartsView();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        checks.push_back(tree->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checks;
}

// A chart of the kind with three values.
TRV_ChartData* NewChart(uint32_t kind, const char* name)
{
    auto* chart = new TRV_ChartData();
    chart->SetClsMode(kind);
    chart->SetName(name);
    chart->SetTitle(name);
    chart->SetFooter("Date: 2026/12/19 | Time: 10:00:00 | Host: test | Title: Slides");
    chart->AddValue("alpha", 3000, 0);
    chart->AddValue("beta", 2000, 0);
    chart->AddValue("gamma", 1000, 0);
    chart->CalcChartData(TRV_CHART_ALL_VALUES, 1);
    return chart;
}

}  // namespace

TEST(TRV_SlidesSelectDlg, CaptionsAndIconsOfTheKinds)
{
    struct Case {
        unsigned long Kind;
        const char* Name;
        const char* Icon;
    };
    const Case cases[] = {
        {0, "File Extension", ":/images/disk_space_16px.png"}, {1, "File Category", ":/images/plugin_16px.png"},
        {2, "File Size", ":/images/size_16px.png"},           {3, "User Name", ":/images/user_16px.png"},
        {6, "Last Access Time", ":/images/time_16px.png"},    {9, "Last Access Date", ":/images/date_16px.png"},
        {11, "File Category", ":/images/plugin_16px.png"},    {14, "Change Type", ":/images/perf_16px.png"},
        {16, "File Attribute", ":/images/attr_16px.png"},     {17, "Top Directory", ":/images/folder_16px.png"},
        {19, "Modification Year", ":/images/year_16px.png"},  {23, "Change Hour", ":/images/time_16px.png"},
        {25, "User Group", ":/images/user_16px.png"},         {32, "Change Week Day", ":/images/date_16px.png"},
        {99, "File Category", ":/images/plugin_16px.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_SlidesSelectDlg::GetChartName(c.Kind), c.Name) << c.Kind;
        EXPECT_STREQ(TRV_SlidesSelectDlg::GetChartIcon(c.Kind), c.Icon) << c.Kind;
    }
}

TEST(TRV_SlidesSelectDlg, ChecksChoiceAndOrder)
{
    FakePrompt prompt;
    TRV_SlidesSelectDlg dialog(nullptr);
    TRV_List<uint32_t> kinds;
    FillKinds(&kinds, {0, 3, 16, 25, 2});
    // Flag 0 leaves the user name and user group unchecked; flag 1 checks all.
    dialog.FillDialog(&kinds, 0);
    EXPECT_EQ(Checks(dialog), (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(dialog.GetChartsView()->topLevelItem(2)->text(2).toStdString(),
              "Show Disk Space Usage Per File Attribute");
    EXPECT_EQ(dialog.GetChartsView()->topLevelItem(2)->data(0, Qt::UserRole).toUInt(), 16u);
    dialog.FillDialog(&kinds, 1);
    EXPECT_EQ(Checks(dialog), (std::vector<int>{1, 1, 1, 1, 1}));
    TakeScreenshot(&dialog, "slides_select_charts");

    // Unchecked all: Show refuses and the list comes back empty.
    dialog.GetButton("Unselect All")->click();
    dialog.GetButton("Show")->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select at least one chart type.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetReportData(&kinds), 0);
    EXPECT_EQ(kinds.Count(), 0u);

    // Checks made bottom-up come back in row order.
    FillKinds(&kinds, {0, 3, 16, 25, 2});
    dialog.FillDialog(&kinds, 1);
    dialog.GetButton("Unselect All")->click();
    QTreeWidget* tree = dialog.GetChartsView();
    tree->topLevelItem(4)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // A double click on the check column does nothing; on the caption of the
    // selected row it toggles, and again back.
    tree->setCurrentItem(tree->topLevelItem(2));
    dialog.ChartClicked(tree->topLevelItem(2), 0);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
    dialog.ChartClicked(tree->topLevelItem(2), 2);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
    dialog.ChartClicked(tree->topLevelItem(2), 1);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
    dialog.GetButton("Show")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.GetReportData(&kinds), 1);
    EXPECT_EQ(Kinds(kinds), (std::vector<uint32_t>{3, 2}));
}

TEST(TRV_SlidesView, PagesNavigationKeysAndSaving)
{
    TempDir dir;
    FakePrompt prompt;
    TRV_HbkConfig config{23};
    TRV_ConfigObj params{"Params", nullptr};
    TRV_HbkConfigUser user{&config, &params};

    TRV_SlidesView empty(nullptr, &config, &user, nullptr);
    EXPECT_EQ(empty.Fill(), 0);
    TRV_ChartList none;
    TRV_SlidesView emptyList(nullptr, &config, &user, &none);
    EXPECT_EQ(emptyList.Fill(), 0);
    EXPECT_EQ(emptyList.Update(), 0);

    TRV_ChartList charts;
    uint32_t id = 0;
    ASSERT_EQ(charts.AddChart(NewChart(0, "File Extension"), &id), 1);
    ASSERT_EQ(charts.AddChart(NewChart(18, "Creation Year"), &id), 1);
    ASSERT_EQ(charts.AddChart(NewChart(2, "File Size"), &id), 1);
    TRV_SlidesView show(nullptr, &config, &user, &charts);
    EXPECT_EQ(show.GetChartType(), -1);
    ASSERT_EQ(show.Fill(), 1);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "File Extension");
    EXPECT_EQ(show.GetPages()->currentWidget(), show.GetPieChart());
    TakeScreenshot(&show, "slides_show_pie");

    // Left from the first chart wraps to the last; Right from it to the first.
    PressKey(&show, Qt::Key_Left);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "File Size");
    PressKey(&show, Qt::Key_Right);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "File Extension");
    PressKey(&show, Qt::Key_PageDown);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "Creation Year");
    EXPECT_EQ(show.GetChartType(), 1);
    EXPECT_EQ(show.GetPages()->currentWidget(), show.GetBarsChart());
    QApplication::processEvents();
    TakeScreenshot(&show, "slides_show_bars");
    PressKey(&show, Qt::Key_PageUp);
    EXPECT_EQ(show.GetPages()->currentWidget(), show.GetPieChart());
    // Shown as a user sees it, the arrows reach the show from where the focus
    // is (a focused tool button would take them to move the focus).
    show.show();
    show.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    PressKey(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "Creation Year");
    PressKey(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "File Extension");
    show.PrevChart();
    show.NextChart();
    EXPECT_STREQ(show.GetCurrentChart()->GetName(), "File Extension");
    // Other keys do nothing.
    PressKey(&show, Qt::Key_Return);
    EXPECT_TRUE(show.isVisible());

    // Save Chart: six entries; a cancelled chooser writes nothing, a chosen
    // file gets the chart's values.
    QMenu* menu = show.GetSaveButton()->menu();
    ASSERT_EQ(menu->actions().size(), 6);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "HTML Report ...");
    EXPECT_EQ(menu->actions()[4]->text().toStdString(), "CSV Report ...");
    menu->actions()[4]->trigger();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Chart Data");
    EXPECT_NE(prompt.Proposals[0].find("/File Extension "), std::string::npos) << prompt.Proposals[0];
    EXPECT_EQ(prompt.Proposals[0].substr(prompt.Proposals[0].size() - 4), ".csv");
    EXPECT_EQ(prompt.Filters[0], "CSV Files (*.csv)");
    EXPECT_TRUE(prompt.Messages.empty());
    prompt.FileName = QString::fromStdString(dir / "chart.csv");
    menu->actions()[4]->trigger();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Operation Successfully Completed");
    std::string saved = space_test::ReadFile(dir / "chart.csv");
    EXPECT_NE(saved.find("alpha"), std::string::npos) << saved;
    EXPECT_NE(saved.find("3000"), std::string::npos) << saved;

    PressKey(&show, Qt::Key_Escape);
    EXPECT_EQ(show.result(), QDialog::Accepted);
}

namespace {

struct SlidesFixture : space_test::SizeReportFixture {};

}  // namespace

TEST_F(SlidesFixture, TheDiskSpaceWindowShowsTheChosenSlides)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    QToolButton* slides = nullptr;
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->text() == "Slides")
            slides = button;
    }
    ASSERT_NE(slides, nullptr);
    std::vector<std::string> shown;
    std::vector<uint32_t> offered;
    int userChecked = -1;
    std::string progressTitle;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* progress = dynamic_cast<TRV_HbkProgressDlg*>(modal)) {
            // The charts are built under the wait window with the figures.
            progressTitle = progress->windowTitle().toStdString();
        } else if (auto* select = dynamic_cast<TRV_SlidesSelectDlg*>(modal)) {
            QTreeWidget* tree = select->GetChartsView();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                offered.push_back(tree->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
            userChecked = tree->topLevelItem(tree->topLevelItemCount() - 1)->checkState(0) == Qt::Checked;
            select->GetButton("Unselect All")->click();
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            tree->topLevelItem(3)->setCheckState(0, Qt::Checked);
            select->GetButton("Show")->click();
        } else if (auto* show = dynamic_cast<TRV_SlidesView*>(modal)) {
            if (shown.empty())
                TakeScreenshot(show, "slides_disk_space_report");
            for (int i = 0; i < 4 && show->GetCurrentChart(); ++i) {
                shown.push_back(show->GetCurrentChart()->GetName());
                show->NextChart();
            }
            show->accept();
        }
    });
    slides->click();
    EXPECT_EQ(offered, (std::vector<uint32_t>{0, 1, 16, 2, 4, 5, 6, 7, 8, 9, 18, 19, 20, 3}));
    EXPECT_EQ(userChecked, 0);
    EXPECT_NE(progressTitle, "");
    // Two charts (space, files) per chosen kind, then round to the first.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(shown[0], shown[2]);
}

// Code may close the disk space window while its "Select Charts" dialog is
// open (a disconnect, a server restart): the dialog goes with the window,
// and the window's run of it ends without touching what is gone.
TEST_F(SlidesFixture, TheDiskSpaceWindowClosedUnderItsSelectChartsDialogGoesWithIt)
{
    QPointer<TRV_HbkSizeDlg> window = new TRV_HbkSizeDlg(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window->UpdateDialog(), 1);
    QToolButton* slides = nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->text() == "Slides")
            slides = button;
    }
    ASSERT_NE(slides, nullptr);
    QPointer<QWidget> select;
    ModalDriver driver([&](QWidget* modal) {
        if (dynamic_cast<TRV_SlidesSelectDlg*>(modal) && window) {
            select = modal;
            delete window.data();
        }
    });
    slides->click();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(select.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
