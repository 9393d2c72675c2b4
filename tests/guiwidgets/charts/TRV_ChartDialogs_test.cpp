// The chart dialogs: pie slices and their correction, bars, the line chart,
// outputs (PNG and CSV read back with Python's csv module), options and the
// shared frame texts.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>

#include "guiwidgets/GuiTest.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "charts/TRV_BarsChartDlg.h"
#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "charts/TRV_LineChartDlg.h"
#include "containers/TRV_NameHashTable.h"
#include "records/TRV_Categories.h"
#include "records/TRV_LineChart.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_DateTime.h"

namespace {

// Builds a finished chart on the heap. The cases pass it to a dialog's AddChart and do not delete
// it themselves.
TRV_ChartData* NewChart(const char* name, std::initializer_list<std::pair<const char*, uint64_t>> values, int sort = 1)
{
    TRV_ChartData* chart = new TRV_ChartData();
    chart->SetName(name);
    chart->SetTitle("Disk Space Per Directory - /data");
    chart->SetFooter("Date: 2026-12-18 | Time: 07:00:00 | Host: alpha | Title: Daily");
    for (auto& value : values)
        chart->AddValue(value.first, value.second, 0);
    // Must follow the last AddValue, since each percentage needs the full total: 9970 and 30 make
    // 10000, so the 30 becomes 0.3 percent.
    chart->CalcChartData(TRV_CHART_ALL_VALUES, sort);
    return chart;
}

// Category records of a table the test owns.
struct CategoryTable {
    // The table stores pointers to the records made here, and Records keeps the same pointers for
    // the cleanup. Each record gets its own copy of the name.
    explicit CategoryTable(std::initializer_list<std::pair<const char*, uint64_t>> values)
    {
        for (auto& value : values) {
            auto* category = new tagTRV_CLS_CATEGORY{};
            category->Name = strdup(value.first);
            category->Files = static_cast<uint32_t>(value.second);
            // One number sets both measures, so a test can tell which one a chart used: 50 gives
            // 50 files and 51200 bytes.
            category->Space = value.second * 1024;
            Table.AddItem(category, value.first);
            Records.push_back(category);
        }
    }
    // The name goes first, because its pointer is lost with the record. strdup pairs with free,
    // new with delete.
    ~CategoryTable()
    {
        for (tagTRV_CLS_CATEGORY* category : Records) {
            free(category->Name);
            delete category;
        }
    }
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> Table;
    std::vector<tagTRV_CLS_CATEGORY*> Records;
};

// Rows of a CSV file as Python's csv module reads them.
int CsvRowCount(const std::string& path, std::string* firstRow)
{
    // Python prints the row count on one line and the third row, its cells trimmed and joined by
    // '|', on the next. The third row is the first value, as two lines come before the values. A
    // missing interpreter, a run over 10 seconds or an error exit gives -1, which no real count
    // can equal.
    QProcess python;
    python.start("python3", {"-c",
                             "import csv,sys\nrows=[r for r in csv.reader(open(sys.argv[1], newline=''))]\n"
                             "print(len(rows))\nprint('|'.join(x.strip() for x in rows[2]) if len(rows) > 2 else '')",
                             QString::fromStdString(path)});
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        return -1;
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    if (firstRow && lines.size() > 1)
        *firstRow = lines[1].toStdString();
    return lines.value(0).toInt();
}

// Building the colour from the plain pixel value drops alpha, so the comparisons concern red,
// green and blue alone.
QColor PixelAt(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

}  // namespace

TEST(GuiChartDlg, TinySliceIsWidenedAndTheLargestGivesWay)
{
    TRV_ChartDlg dialog(nullptr, nullptr, nullptr);
    TRV_ChartData* chart = NewChart("Chart", {{"big", 9970}, {"tiny", 30}});
    ASSERT_EQ(dialog.AddChart("Chart", chart), 1);
    // NormalizeDisplayList works on the display list, so the list has to be filled first.
    chart->InitDisplayList(20);
    EXPECT_EQ(dialog.NormalizeDisplayList(chart, 1.5), 1);
    auto* big = chart->GetDisplayList()->GetHead()->m_Item;
    auto* tiny = chart->GetDisplayList()->GetTail()->m_Item;
    EXPECT_NEAR(tiny->Percent, 0.3, 1e-9);
    EXPECT_NEAR(tiny->Percent + tiny->Correction, 1.5, 1e-9);
    // What the small slice gains the largest loses: 1.5 - 0.3 = 1.2 is added to one and taken from
    // the other. The corrections sum to 0 and the slices still close the circle.
    EXPECT_NEAR(big->Correction, -1.2, 1e-9);
    // Nothing below the share: no correction.
    TRV_ChartData* even = NewChart("Even", {{"a", 50}, {"b", 50}});
    ASSERT_EQ(dialog.AddChart("Even", even), 1);
    even->InitDisplayList(20);
    EXPECT_EQ(dialog.NormalizeDisplayList(even, 2.0), 1);
    EXPECT_EQ(even->GetDisplayList()->GetHead()->m_Item->Correction, 0.0);
}

TEST(GuiChartDlg, OneValueIsAFullCircleWithoutGaps)
{
    TRV_ChartDlg dialog(nullptr, nullptr, nullptr);
    TRV_ChartData* chart = NewChart("Single", {{"only", 1000}});
    ASSERT_EQ(dialog.AddChart("Single", chart), 1);
    QImage image(760, 480, QImage::Format_RGB32);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        ASSERT_EQ(dialog.DrawPieChart(chart, &painter, 760, 480, Qt::white), 1);
    }
    // The pie: area 382 x 390, diameter 382 starting at (20, 54).
    int cx = 20 + 191;
    int cy = 54 + 191;
    // With the centre at (211, 245) and a radius of 191, these points lie 150 or about 141 pixels
    // out, well inside. Four of them sit on the axes, where a gap at a slice edge on an axis would
    // show.
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{150, 0}, {-150, 0}, {0, 150}, {0, -150}, {100, 100}}) {
        QColor colour = PixelAt(image, cx + dx, cy + dy);
        EXPECT_GT(colour.green(), colour.red()) << dx << "," << dy;  // palette 0 is green
    }
    // Outside the circle: the background.
    EXPECT_EQ(PixelAt(image, 22, 56), QColor(Qt::white));
}

TEST(GuiChartDlg, BarsSaveAPngOfThePartSizeAndCsvWithOneLinePerValue)
{
    TempDir temp;
    FakePrompt prompt;
    TRV_ChartDlg dialog(nullptr, nullptr, nullptr);
    ASSERT_EQ(dialog.AddChart("Disk Space Usage Per Directory",
                              NewChart("x", {{"docs", 4000}, {"music", 3000}, {"video", 2000}, {"misc", 1000}})),
              1);
    // Switches from pie to bars before saving, since the image is drawn in the selected type.
    dialog.GetTypeSelector()->setCurrentIndex(1);
    // The fake prompt answers the file chooser with this name, so no real dialog opens.
    prompt.FileName = QString::fromStdString(temp.Path() + "/bars.png");
    ASSERT_EQ(dialog.SaveChartImage(20), 1);
    QImage saved(QString::fromStdString(temp.Path() + "/bars.png"));
    // The size is fixed and does not come from the dialog, which has not been shown here.
    EXPECT_EQ(saved.size(), QSize(760, 480));
    EXPECT_EQ(prompt.Captions.back(), "Save Chart Image");
    EXPECT_EQ(prompt.Filters.back(), "PNG Images (*.png)");
    // The proposal: the user's directory, the chart's name, a blank, the date-time text and the extension.
    std::string proposal = prompt.Proposals.back();
    EXPECT_NE(proposal.find("/Disk Space Usage Per Directory 2"), std::string::npos) << proposal;
    EXPECT_EQ(proposal.substr(proposal.size() - 4), ".png");

    prompt.FileName = QString::fromStdString(temp.Path() + "/data.csv");
    ASSERT_EQ(dialog.SaveChartData(2), 1);
    EXPECT_EQ(prompt.Captions.back(), "Save Chart Data");
    EXPECT_EQ(prompt.Messages.back().Text, "Operation Successfully Completed");
    std::string first;
    // Two leading lines plus one line for each of the four values.
    EXPECT_EQ(CsvRowCount(temp.Path() + "/data.csv", &first), 2 + 4);
    // Name, amount and share with six decimals: 4000 of 10000 is 40 percent.
    EXPECT_EQ(first, "docs|4000|40.000000");
    // Bad image format and cancelled chooser.
    {
        ReportCapture capture;
        EXPECT_EQ(dialog.SaveChartImage(7), 0);
        EXPECT_TRUE(capture.Contains("TRV_ChartDlg::SaveChartImage: invalid image format - 7"));
    }
    // An empty name is how the fake prompt plays a cancelled chooser; the save then returns 0.
    prompt.FileName.clear();
    EXPECT_EQ(dialog.SaveChartData(2), 0);
}

TEST(GuiChartDlg, AddChartFormsAndTheScreen)
{
    TRV_ChartDlg dialog(nullptr, nullptr, nullptr);
    // A table without records still returns 1 but adds no entry to the selector, so the next chart
    // takes index 0.
    CategoryTable empty({});
    EXPECT_EQ(dialog.AddChart("Empty", "", "2026/12/18", "07:00", "alpha", "Daily", &empty.Table, "Type", 0,
                              "Disk Space"),
              1);
    EXPECT_EQ(dialog.GetChartSelector()->count(), 0);
    CategoryTable table({{"Images", 30}, {"Text", 50}, {"Audio", 20}});
    ASSERT_EQ(dialog.AddChart("Types", "/data", "2026/12/18", "07:00:00", "alpha", "Daily", &table.Table, "Type", 1,
                              "Number of Files"),
              1);
    TRV_ChartData* chart = dialog.GetCurrentChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_STREQ(chart->GetTitle(), "Number of Files Per Type - /data");
    // 50 is the file count of Text, which was added second; its space would be 51200. So the 1
    // before the measure's name selects the files, and sorting moved the largest to the head.
    EXPECT_EQ(chart->GetValueList()->GetHead()->m_Item->Value, 50u);  // sorted by amount
    EXPECT_NE(std::string(chart->GetFooter()).find("| Time: 07:00:00 | Host: alpha | Title: Daily"),
              std::string::npos);
    // A date that cannot be read is no reason to refuse the chart: its text goes into the footer
    // unchanged.
    ASSERT_EQ(dialog.AddChart("Odd Date", "", "yesterday", "07:00", "beta", "Weekly", &table.Table, "Type", 0,
                              "Disk Space"),
              1);
    dialog.GetChartSelector()->setCurrentIndex(1);
    EXPECT_STREQ(dialog.GetCurrentChart()->GetFooter(), "Date: yesterday | Time: 07:00 | Host: beta | Title: Weekly");
    // With an empty path the title ends after the type, without the " - " that joins a path to it.
    EXPECT_STREQ(dialog.GetCurrentChart()->GetTitle(), "Disk Space Per Type");
    tagTRV_DATE date{};
    EXPECT_EQ(dialog.ExtractDate("2026/12/18", &date), 1);
    EXPECT_EQ(date.Year, 2026);
    EXPECT_EQ(date.Day, 18);
    // Year, month and day are all required; two parts give 0.
    EXPECT_EQ(dialog.ExtractDate("2026/12", &date), 0);

    // Painting waits for FillDialog; then the title follows the chart.
    dialog.show();
    // The layout gets its real size through events, so the test waits until the label is wide
    // enough for a picture.
    EXPECT_TRUE(WaitUntil([&] { return dialog.GetChartLabel()->width() > 520; }));
    EXPECT_TRUE(dialog.GetChartLabel()->pixmap().isNull());
    dialog.FillDialog();
    EXPECT_FALSE(dialog.GetChartLabel()->pixmap().isNull());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Odd Date");
    // Too small a picture keeps the last one.
    QPixmap before = dialog.GetChartLabel()->pixmap();
    // The minimum must come down first, as Qt does not let resize() go below it.
    dialog.setMinimumSize(100, 100);
    dialog.resize(300, 200);
    WaitUntil([&] { return dialog.GetChartLabel()->width() < 480; });
    EXPECT_EQ(dialog.DrawChart(), 0);
    EXPECT_EQ(dialog.GetChartLabel()->pixmap().cacheKey(), before.cacheKey());
    dialog.hide();
    // Values of a live chart (no report date, time or host): the footer
    // says only what is known.
    ASSERT_EQ(dialog.AddChart("Live", "", "", "", "", "Changes", &table.Table, "Type", 0, "Disk Space"), 1);
    // The third chart: Types is 0, Odd Date 1, and the empty table took no index.
    dialog.GetChartSelector()->setCurrentIndex(2);
    EXPECT_STREQ(dialog.GetCurrentChart()->GetFooter(), "Title: Changes");
}

TEST(GuiChartOptions, AcceptedTextsAreCutToTheFieldAndShownAtOnce)
{
    TRV_ChartOptionsDlg options(nullptr);
    EXPECT_EQ(options.size(), QSize(340, 120));
    TRV_ChartData chart;
    chart.SetTitle("Old");
    chart.SetFooter("Footer");
    options.FillDialog(&chart);
    EXPECT_EQ(options.GetHeaderEdit()->text().toStdString(), "Old");
    QString wide;
    for (int i = 0; i < 260; ++i)
        wide += QChar(0x00E9);  // two bytes in UTF-8
    options.GetHeaderEdit()->setText(wide);
    // The 260 characters take 520 bytes and are cut to 258, which is 129 whole characters. A cut
    // at an odd byte would split the last one and break the UTF-8 text.
    options.UpdateChartData(&chart);
    EXPECT_EQ(strlen(chart.GetTitle()), 258u);
    EXPECT_TRUE(QString::fromUtf8(chart.GetTitle()).startsWith(QString(129, QChar(0x00E9))));
    TRV_LineChart line;
    line.SetTitle("Rate");
    // The same dialog serves both chart kinds, so the fields are filled again from the line chart
    // before one is edited.
    options.FillDialog(&line);
    options.GetFooterEdit()->setText("New footer");
    options.UpdateChartData(&line);
    EXPECT_STREQ(line.GetFooter(), "New footer");
}

TEST(GuiChartFrame, PrintSizesAndPalette)
{
    // With both flags 0 the width is kept and the height becomes 480; either flag alone gives the
    // whole page.
    EXPECT_EQ(TRV_ChartPrintSize(QSize(800, 1100), 0, 0), QSize(800, 480));
    EXPECT_EQ(TRV_ChartPrintSize(QSize(1100, 800), 1, 0), QSize(1100, 800));
    EXPECT_EQ(TRV_ChartPrintSize(QSize(800, 1100), 0, 1), QSize(800, 1100));
    // The palette repeats after eight entries, and an ordinary name does not affect the colour.
    EXPECT_EQ(TRV_ChartColours(8, "x").Medium, TRV_ChartColours(0, "y").Medium);
    EXPECT_EQ(TRV_ChartRowFactor(8), 130);
    EXPECT_EQ(TRV_ChartRowFactor(0), 120);
    EXPECT_EQ(TRV_ChartRowFactor(5), 120);
    EXPECT_EQ(TRV_ChartRowFactor(2), 124);
    // The name wins over the index here: an "Other (4)" entry is grey, not the colour of palette
    // entry 3.
    EXPECT_EQ(TRV_ChartColours(3, "Other (4)").Medium, QColor("#808080"));
}

TEST(GuiBarsChartDlg, TableOrderOrNameOrderNeverOtherAndZeroBarsStand)
{
    TRV_BarsChartDlg dialog(nullptr, nullptr, nullptr);
    EXPECT_EQ(dialog.size(), QSize(652, 420));
    EXPECT_EQ(dialog.GetTypeSelector(), nullptr);
    CategoryTable days({{"Mon", 5}, {"Tue", 0}, {"Wed", 9}, {"Thu", 1}, {"Fri", 3}, {"Sat", 7}, {"Sun", 2}});
    // The last argument picks the order: 0 keeps that of the table, 1 sorts by name. The two
    // charts share one table and differ in nothing else but their names.
    ASSERT_EQ(dialog.AddChart("Days", "", "2026/12/18", "07:00", "alpha", "Daily", &days.Table, "Day", 1, "Files", 0),
              1);
    ASSERT_EQ(dialog.AddChart("Sorted", "", "2026/12/18", "07:00", "alpha", "Daily", &days.Table, "Day", 1, "Files",
                              1),
              1);
    // Selects a chart by its name and joins its value names in list order, so a whole order can be
    // compared as one string.
    auto names = [&](const char* chartName) {
        dialog.GetChartSelector()->setCurrentText(chartName);
        std::string all;
        for (auto* node = dialog.GetCurrentChart()->GetValueList()->GetHead(); node; node = node->m_Next)
            all += std::string(node->m_Item->Name) + " ";
        return all;
    };
    std::string tableOrder;
    // The table's order follows its hash buckets, not the order of adding, so the expected text is
    // collected by walking the buckets the same way. Empty ones may be null and are skipped.
    for (uint32_t b = 0; b < 256; ++b) {
        auto* bucket = days.Table.GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next)
            tableOrder += std::string(node->m_Item->Name) + " ";
    }
    EXPECT_EQ(names("Days"), tableOrder);
    EXPECT_EQ(names("Sorted"), "Fri Mon Sat Sun Thu Tue Wed ");
    QImage image(760, 480, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        ASSERT_EQ(dialog.DrawChart(dialog.GetCurrentChart(), &painter, 760, 480, Qt::white), 1);
    }
    // Read after drawing, on the sorted chart: Tue with its 0 keeps its place and nothing is
    // gathered into an extra entry.
    EXPECT_EQ(dialog.GetCurrentChart()->GetDisplayList()->Count(), 7u);  // zero included, no Other

    // All amounts 0: frame, grid and labels, every bar 3 pixels high.
    CategoryTable zeros({{"2024", 0}, {"2025", 0}});
    // With 0 as the largest amount there is nothing to scale the bars by, yet drawing has to
    // succeed.
    ASSERT_EQ(dialog.AddChart("Zeros", "", "", "", "", "", &zeros.Table, "Year", 0, "Disk Space", 1), 1);
    dialog.GetChartSelector()->setCurrentText("Zeros");
    {
        QPainter painter(&image);
        EXPECT_EQ(dialog.DrawChart(dialog.GetCurrentChart(), &painter, 760, 480, Qt::white), 1);
    }
}

TEST(GuiLineChartDlg, PointsSpanThePlotAndEqualValuesRunAlongTheTop)
{
    TRV_LineChart rate;
    rate.SetTitle("Changes Per Day");
    rate.SetFooter("Host: alpha");
    for (int i = 0; i < 5; ++i)
        rate.AddValue(8.0, "d");
    // Minimum and maximum are both 8, so the value range is 0 and a height cannot come from
    // dividing by it. The line is expected along the top of the plot.
    rate.GetConfig()->AddField("Minimum", "8", 1);
    rate.GetConfig()->AddField("Maximum", "8", 1);
    TRV_LineChartDlg dialog(nullptr, nullptr, "Disk Change Rate");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Disk Change Rate");
    ASSERT_EQ(dialog.AddChart(&rate), 1);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_EQ(dialog.DrawChart(&rate, &painter, 600, 400, QColor("#f4f4f4")), 1);
    }
    // The line along y = L + T = 40, from x = L + LW = 170 to W - L = 590.
    QColor line("#4060A0");
    // Two pixels in from each end and one near the middle, so a line that stops short is noticed.
    for (int x : {172, 380, 588}) {
        QColor c = PixelAt(image, x, 40);
        // The tolerance lets smoothed edges pass but not the neighbours: the filled area is 160
        // off in red and 80 in blue, 240 together, far over 60.
        EXPECT_LT(std::abs(c.blue() - line.blue()) + std::abs(c.red() - line.red()), 60) << x;
    }
    // The filled area below it.
    EXPECT_EQ(PixelAt(image, 380, 200), QColor("#E0E8F0"));
    // A series without values paints nothing.
    TRV_LineChart empty;
    QPainter painter(&image);
    EXPECT_EQ(dialog.DrawChart(&empty, &painter, 600, 400, Qt::white), 0);
}

// Makes pictures for people to look at and checks nothing itself. Each dialog is filled first,
// because its chart is not painted before FillDialog.
TEST(GuiDialogScreenshot, ChartFamily)
{
    TRV_ChartDlg pie(nullptr, nullptr, nullptr);
    // The 2 among about 10000 is roughly 0.02 percent, so the picture also shows how a very thin
    // slice is drawn.
    pie.AddChart("Disk Space Usage Per Directory",
                 NewChart("x", {{"docs", 4000}, {"music", 3000}, {"video", 2000}, {"misc", 1000}, {"tiny", 2}}));
    pie.FillDialog();
    TakeScreenshot(&pie, "chart_pie");
    pie.GetTypeSelector()->setCurrentIndex(1);
    TakeScreenshot(&pie, "chart_bars_in_pie_dialog");
    TRV_BarsChartDlg bars(nullptr, nullptr, nullptr);
    CategoryTable days({{"Mon", 5}, {"Tue", 0}, {"Wed", 9}, {"Thu", 1}, {"Fri", 3}});
    bars.AddChart("Days", "", "2026/12/18", "07:00", "alpha", "Daily", &days.Table, "Day", 1, "Files", 1);
    bars.FillDialog();
    TakeScreenshot(&bars, "chart_bars");
    TRV_LineChart rate;
    rate.SetTitle("Changes Per Day");
    for (double v : {3.0, 8.0, 5.0, 9.0, 2.0, 7.0})
        rate.AddValue(v, "d");
    // Matches the largest value added above, so the highest point fits the scale.
    rate.GetConfig()->AddField("Maximum", "9", 1);
    TRV_LineChartDlg line(nullptr, nullptr, "Disk Change Rate");
    line.AddChart(&rate);
    line.FillDialog();
    TakeScreenshot(&line, "chart_line");
}
