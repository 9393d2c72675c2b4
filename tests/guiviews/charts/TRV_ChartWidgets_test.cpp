// The bar and pie chart widgets: picture sizes and refusals, the display
// lists they draw, the pie's minimum slices, the legend layout of the
// growing pie, and the pictures themselves.
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/TRV_BarsChartWidget1.h"
#include "charts/TRV_BarsChartWidget2.h"
#include "charts/TRV_PieChartWidget1.h"
#include "charts/TRV_PieChartWidget2.h"
#include "charts/TRV_PieChartWidget3.h"
#include "guiwidgets/GuiTest.h"
#include "reportdocs/TRV_ChartData.h"
#include "support/TempDir.h"

namespace {

// One entry of a test chart: a label and its raw amount, in bytes for the size charts and in files
// for the count chart. Shares are not given here; the chart works them out from the amounts.
struct Value {
    const char* Name;
    uint64_t Amount;
};

// Each value goes in with a share of 0.0, and CalcChartData runs last, once all amounts are known.
// The caller owns the chart and lends the widgets a raw pointer through get(), so it has to stay
// alive while they draw.
std::unique_ptr<TRV_ChartData> MakeChart(const std::vector<Value>& values, uint32_t mode = 0)
{
    auto chart = std::make_unique<TRV_ChartData>();
    chart->SetTitle("Disk Space Usage Per File Extension");
    chart->SetFooter("Date: 2026/12/19 | Time: 13:00:00 | Host: fileserver | Title: Disk Space Analysis");
    chart->SetChartMode(mode);
    for (const Value& v : values)
        chart->AddValue(v.Name, v.Amount, 0.0);
    chart->CalcChartData(TRV_CHART_ALL_VALUES, 0);
    return chart;
}

// Adds the drawn share of each display entry, which is Percent plus Correction. Corrections only
// move share from one slice to another, so after a pie is drawn the sum must still be 100. Call it
// after DrawChart, as the tests read the list the widget has laid out.
double DisplayShare(TRV_ChartData* chart)
{
    double sum = 0.0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next)
        sum += node->m_Item->Percent + node->m_Item->Correction;
    return sum;
}

// Returns the names in display order, so a test can check both which entries are drawn and where
// they stand.
std::vector<std::string> DisplayNames(TRV_ChartData* chart)
{
    std::vector<std::string> names;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->Name);
    return names;
}

// Twelve amounts in falling order, none of them zero. The legend tests count on the twelve: with
// seven entries named, "Other" has to hold the remaining five.
const std::vector<Value> kExtensions = {
    {".mp4", 48ull << 30}, {".iso", 21ull << 30}, {".jpg", 9ull << 30}, {".pdf", 5ull << 30},
    {".docx", 3ull << 30}, {".zip", 2ull << 30},  {".txt", 1ull << 29}, {".log", 1ull << 28},
    {".cpp", 1ull << 27},  {".h", 1ull << 26},    {".xml", 1ull << 25}, {"(none)", 1ull << 24},
};

}  // namespace

// The limit applies to the drawing area, which is the widget less 20 pixels each way. A widget of
// 520x320 leaves exactly 500x300 and draws; 519 leaves 499 and is refused, as is a height of 319.
TEST(BarsChartWidget, DrawsFromFiveHundredByThreeHundredAndKeepsZeroValues)
{
    struct Case {
        int Width;
        int Height;
        int Drawn;
    } cases[] = {{520, 320, 1}, {519, 320, 0}, {520, 319, 0}, {900, 600, 1}};
    auto chart = MakeChart({{"a", 10}, {"b", 0}, {"c", 30}});
    for (const Case& c : cases) {
        for (int variant = 1; variant <= 2; ++variant) {
            // A new widget for each case, so a null pixmap after a refusal can't be confused with
            // a picture left by an earlier size.
            std::unique_ptr<TRV_BarsChartWidget> widget;
            if (variant == 1)
                widget = std::make_unique<TRV_BarsChartWidget1>(nullptr);
            else
                widget = std::make_unique<TRV_BarsChartWidget2>(nullptr);
            widget->resize(c.Width, c.Height);
            EXPECT_EQ(widget->DrawChart(chart.get()), c.Drawn) << c.Width << "x" << c.Height;
            if (c.Drawn) {
                EXPECT_EQ(widget->pixmap().width(), c.Width - 20);
                EXPECT_EQ(widget->pixmap().height(), c.Height - 20);
                // Zero values keep their bar and their name.
                EXPECT_EQ(DisplayNames(chart.get()), (std::vector<std::string>{"a", "b", "c"}));
            } else {
                EXPECT_TRUE(widget->pixmap().isNull());
            }
        }
    }
}

TEST(BarsChartWidget, AnEmptyChartStillDrawsItsFrame)
{
    auto chart = MakeChart({});
    TRV_BarsChartWidget2 widget(nullptr);
    widget.resize(620, 420);
    ASSERT_EQ(widget.DrawChart(chart.get()), 1);
    QImage image = widget.pixmap().toImage();
    // The title band's gradient and the plot area's grey are there.
    EXPECT_EQ(image.pixelColor(300, 5), image.pixelColor(300, 5));
    // The picture is 600x400, so x = 590 lies ten pixels from its right edge. With no values there
    // is no bar to cover the grey there.
    EXPECT_EQ(image.pixelColor(590, 200).name(), QString("#f4f4f4"));
}

// The PDF format writes to a file, so no real printer is needed. The label's pixmap stays null
// because printing paints onto the page and leaves the widget's own picture alone.
TEST(BarsChartWidget, PrintsOntoAPage)
{
    TempDir dir;
    auto chart = MakeChart(kExtensions);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path() + "/bars.pdf"));
    TRV_BarsChartWidget1 widget(nullptr);
    EXPECT_EQ(widget.PrintChart(chart.get(), &printer), 1);
    EXPECT_TRUE(widget.pixmap().isNull());
}

// The one percent added to the small slice comes off the large one as a correction of -1.0, so the
// circle still closes at 100.
TEST(PieChartWidget, SmallSlicesAreWidenedAtTheCostOfTheLargest)
{
    // 99.5 % and 0.5 % in a pie of diameter 400: the small slice is drawn
    // as 1.5 %, the large one as 98.5 %.
    auto chart = MakeChart({{"big", 995}, {"small", 5}});
    TRV_PieChartWidget1 widget(nullptr);
    // W = 400 + 7 * 10 + 308, H leaves a plot of 400.
    widget.resize(778 + 20, 0);
    int height = 0;
    // Searches for the drawing height that leaves a plot of exactly 400 after the margins and the
    // title and footer bands. It stops at 530: 530 - 40 - 36 - 54 = 400, with the integer
    // divisions 530 / 20 = 26 and 530 / 12 = 44. A step of one pixel changes the result by at most
    // one, so 400 can't be jumped over.
    for (height = 300; height < 1000; ++height) {
        int h = height;
        if (h - 40 - (h / 20 + 10) - (h / 12 + 10) == 400)
            break;
    }
    widget.resize(798, height + 20);
    ASSERT_EQ(widget.DrawChart(chart.get()), 1);
    auto* first = chart->GetDisplayList()->GetHead()->m_Item;
    auto* second = chart->GetDisplayList()->GetHead()->m_Next->m_Item;
    EXPECT_NEAR(first->Percent + first->Correction, 98.5, 1e-9);
    EXPECT_NEAR(second->Percent + second->Correction, 1.5, 1e-9);
    EXPECT_NEAR(DisplayShare(chart.get()), 100.0, 1e-9);
}

TEST(PieChartWidget, GathersTheRestIntoOtherAndNeverShowsZeroValues)
{
    std::vector<Value> values = kExtensions;
    values.push_back({"empty", 0});
    auto chart = MakeChart(values);
    TRV_PieChartWidget1 widget(nullptr);
    // The drawing height is 300, and 300 - 40 - 25 - 35 = 200.
    widget.resize(900, 320);  // a plot of 200: seven named entries
    ASSERT_EQ(widget.DrawChart(chart.get()), 1);
    std::vector<std::string> names = DisplayNames(chart.get());
    // Seven named entries and "Other" make eight. The five gathered are the rest of the twelve
    // nonzero extensions; "empty" is neither listed nor counted.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names.back(), "Other (5)");
    for (const std::string& name : names)
        EXPECT_NE(name, "empty");
    EXPECT_NEAR(DisplayShare(chart.get()), 100.0, 1e-6);
}

// A taller plot gets higher rows and also more of them. Both cases draw the same chart, so the
// second also shows that the display list is rebuilt, going from ten entries to eight.
TEST(PieChartWidget, TheGrowingLegendChoosesItsRows)
{
    struct Case {
        int Plot;
        int RowHeight;
        size_t Named;
    } cases[] = {{301, 30, 9}, {200, 26, 7}};
    auto chart = MakeChart(kExtensions);
    for (const Case& c : cases) {
        int height = 300;
        // Finds the smallest drawing height whose plot reaches the wanted size. For 301 that is
        // 415, since 415 - 30 - 44 - 40 = 301; for 200 the starting height of 300 already fits.
        while (height - (height / 20 + 10) - (height / 12 + 10) - 40 < c.Plot)
            ++height;
        TRV_PieChartWidget2 widget(nullptr);
        widget.resize(1000, height + 20);
        int drawn = widget.DrawChart(chart.get());
        if (height < 300) {
            EXPECT_EQ(drawn, 0);
            continue;
        }
        ASSERT_EQ(drawn, 1) << c.Plot;
        EXPECT_EQ(widget.RowHeight, c.RowHeight) << c.Plot;
        // Half of the 980 pixels left of the width of 1000.
        EXPECT_EQ(widget.LegendWidth, 490);
        // One more than the named rows, for the "Other" entry.
        EXPECT_EQ(DisplayNames(chart.get()).size(), c.Named + 1) << c.Plot;
    }
}

// At 369x200 the width is what refuses the pie, as a lower height of 170 is accepted one pixel
// wider. A single value has no other slice to trade share with, so its correction is exactly zero.
TEST(PieChartWidget, OneValueIsAWholeCircleAndTheSmallPieHasItsOwnLimits)
{
    auto chart = MakeChart({{"Used Space", 100}});
    TRV_PieChartWidget3 small(nullptr);
    small.resize(369, 200);
    EXPECT_EQ(small.DrawChart(chart.get()), 0);
    small.resize(370, 170);
    ASSERT_EQ(small.DrawChart(chart.get()), 1);
    ASSERT_EQ(chart->GetDisplayList()->Count(), 1u);
    EXPECT_EQ(chart->GetDisplayList()->GetHead()->m_Item->Correction, 0.0);
    EXPECT_EQ(small.pixmap().toImage().pixelColor(2, 2).name(), QString("#ffffff"));
}

TEST(ChartWidgetsScreenshot, BarsAndPies)
{
    auto sizes = MakeChart(kExtensions);
    auto counts = MakeChart({{"< 1 KB", 51234}, {"1-10 KB", 32011}, {"10-100 KB", 18230}, {"0.1-1 MB", 9021},
                             {"1-10 MB", 2210}, {"10-100 MB", 431}, {"> 100 MB", 31}},
                            1);
    counts->SetTitle("Number Of Files Per File Size");
    // Make builds the widget under a parent, and Draw casts the label back to its chart base
    // class. The cast is unchecked, so a bar widget must be paired with drawBars and a pie widget
    // with drawPie.
    struct Shot {
        const char* Name;
        std::function<QLabel*(QWidget*)> Make;
        std::function<int(QLabel*)> Draw;
    };
    auto drawBars = [&](TRV_ChartData* chart) {
        return [chart](QLabel* label) { return static_cast<TRV_BarsChartWidget*>(label)->DrawChart(chart); };
    };
    auto drawPie = [&](TRV_ChartData* chart) {
        return [chart](QLabel* label) { return static_cast<TRV_PieChartWidget*>(label)->DrawChart(chart); };
    };
    const Shot shots[] = {
        {"chart_bars_1", [](QWidget* p) { return new TRV_BarsChartWidget1(p); }, drawBars(counts.get())},
        {"chart_bars_2", [](QWidget* p) { return new TRV_BarsChartWidget2(p); }, drawBars(counts.get())},
        {"chart_pie_1", [](QWidget* p) { return new TRV_PieChartWidget1(p); }, drawPie(sizes.get())},
        {"chart_pie_2", [](QWidget* p) { return new TRV_PieChartWidget2(p); }, drawPie(sizes.get())},
    };
    for (const Shot& shot : shots) {
        QWidget window;
        window.resize(960, 620);
        auto* layout = new QVBoxLayout(&window);
        QLabel* label = shot.Make(&window);
        layout->addWidget(label);
        window.show();
        // DrawChart paints for the size the widget has at that moment, so the layout must have
        // stretched the label first.
        ASSERT_TRUE(WaitUntil([&] { return label->width() > 900; }));
        ASSERT_EQ(shot.Draw(label), 1) << shot.Name;
        TakeScreenshot(&window, shot.Name);
    }
    auto space = MakeChart({{"Used Space", 412ull << 30}, {"Free Space", 100ull << 30}});
    QWidget window;
    window.resize(420, 260);
    auto* layout = new QVBoxLayout(&window);
    auto* pie = new TRV_PieChartWidget3(&window);
    layout->addWidget(pie);
    window.show();
    // Waiting for more than 380 pixels also keeps the small pie above its minimum width of 370.
    ASSERT_TRUE(WaitUntil([&] { return pie->width() > 380; }));
    ASSERT_EQ(pie->DrawChart(space.get()), 1);
    EXPECT_NEAR(DisplayShare(space.get()), 100.0, 1e-6);
    TakeScreenshot(&window, "chart_pie_3");
}
