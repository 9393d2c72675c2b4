// The value labels and the system-monitor chart label: font rules, the
// style sheets of every colour code and border flag, and the pictures.
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include "charts/TRV_DataLabel.h"
#include "charts/TRV_DataLabelEx.h"
#include "charts/TRV_DataLabelScheme.h"
#include "charts/TRV_DataLabelStats.h"
#include "charts/TRV_SysMonLabelChart.h"
#include "charts/TRV_SysMonLabelDisplay.h"
#include "charts/TRV_SysMonLabelStats.h"
#include "guiwidgets/GuiTest.h"
#include "monitors/TRV_SystemMonitorCounter.h"

// The value font grows with the label up to 28 points, the limit passed in. The title font follows
// the height: 13 pixels at 30, 16 at 60. For the statistics line the width counts too, as a label
// of 100x40 gets a smaller font than one of 1000x26.
TEST(ValueLabels, FontSizesFollowTheLabelSize)
{
    struct Case {
        int Width;
        int Height;
        int Value;
    } values[] = {{100, 20, 12}, {600, 200, 28}, {240, 84, 20}};
    for (const Case& c : values)
        EXPECT_EQ(TRV_DataLabelValuePoints(c.Width, c.Height, 28), c.Value) << c.Width << "x" << c.Height;
    EXPECT_EQ(TRV_DataLabelTitlePixels(400, 30), 13);
    EXPECT_EQ(TRV_DataLabelTitlePixels(400, 60), 16);
    EXPECT_EQ(TRV_DataLabelStats::CalcFontSize(1000, 26), 13);
    EXPECT_EQ(TRV_DataLabelStats::CalcFontSize(100, 40), 11);
}

// The sheets are compared character by character, so spacing counts as well: the title's sheet
// ends in a space after the brace and the other two do not. Changing the format strings in the
// label means changing these texts too.
TEST(ValueLabels, TheFramedLabelCarriesEveryBorderOfItsScheme)
{
    TRV_DataLabel label(nullptr, "Total Dirs", 2);
    EXPECT_EQ(label.GetTitleLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 13px; background-color : #e8f0f8; color: #506070; "
              "border-top: 1px solid #a0a0a0; border-left: 1px solid #a0a0a0; border-right: 1px solid #a0a0a0; } ");
    EXPECT_EQ(label.GetValueLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 12pt; background-color : #ffffff; color: #486888; "
              "border-top: 1px solid #c0d0e0; border-left: 1px solid #a0a0a0; border-right: 1px solid #a0a0a0; }");
    EXPECT_EQ(label.GetStatsLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: normal; font-size: 11px; background-color : #f4f4f4; color: #606060; "
              "border-top: 1px solid #d8d8d8; border-bottom: 1px solid #a0a0a0; border-left: 1px solid #a0a0a0; "
              "border-right: 1px solid #a0a0a0; }");
    // The format works as in printf, so the argument type must match: %lu takes 42ul.
    label.SetValueString(5, "%lu", 42ul);
    EXPECT_NE(label.GetTitleLabel()->styleSheet().indexOf("#FFD0A0"), -1);
    EXPECT_EQ(label.GetValueLabel()->text().toStdString(), "42");
    // Codes 0, 6 and 7 share the neutral look.
    for (uint32_t code : {0u, 6u, 7u}) {
        // The label comes from the look of code 5, so the first pass proves that code 0 switches
        // the colours back; 6 and 7 must then leave them neutral.
        label.SetValueString(code, "x");
        EXPECT_NE(label.GetTitleLabel()->styleSheet().indexOf("#e8f0f8"), -1) << code;
    }
}

// With flags of 1 there is no statistics label at all, and GetStatsLabel returns null, so callers
// must know the flags before they use it. Flags of 0x3F set the six lowest bits and bring the
// statistics line and the borders. The last constructor argument is a minimum height, and -1
// leaves Qt's default of 0.
TEST(ValueLabels, FlagsSwitchTheBordersAndTheStatisticsLine)
{
    TRV_DataLabelEx plain(nullptr, "Files", 0, 1, -1);
    EXPECT_EQ(plain.GetStatsLabel(), nullptr);
    EXPECT_EQ(plain.GetTitleLabel()->styleSheet().indexOf("border"), -1);
    EXPECT_EQ(plain.GetValueLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 12pt; background-color : #ffffff; color: #486888; }");
    // The frame belongs to the widget itself and not to the style sheets, so it is there even when
    // no border flag is set.
    EXPECT_EQ(plain.frameStyle(), QFrame::StyledPanel | QFrame::Sunken);

    TRV_DataLabelEx all(nullptr, "Files", 0, 0x3F, 64);
    EXPECT_EQ(all.minimumHeight(), 64);
    all.SetValueString(4, "%s", "warn");
    EXPECT_EQ(all.GetTitleLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 13px; background-color : #F0E090; color: #A05030; "
              "border-top: 1px solid #D8B890; border-left: 1px solid #D8B890; border-right: 1px solid #D8B890; }");
    EXPECT_EQ(all.GetValueLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 12pt; background-color : #fdfdf4; color: #A86828; "
              "border-left: 1px solid #C8A880; border-right: 1px solid #C8A880; }");
    EXPECT_EQ(all.GetStatsLabel()->styleSheet().toStdString(),
              "QLabel { font-weight: normal; font-size: 11px; background-color : #f8f0e0; color: #804020; "
              "border-top: 1px solid #E0C0B0;  border-left: 1px solid #C8A880; border-right: 1px solid #C8A880; "
              "border-bottom: 1px solid #C8A880; }");

    // The same code again rebuilds no style sheet but shows the new text.
    all.GetTitleLabel()->setStyleSheet("kept");
    // "kept" stands in for the sheet as a marker: had the label built its sheet again for the
    // unchanged code, the marker would be gone.
    all.SetValueString(4, "%s", "second");
    EXPECT_EQ(all.GetTitleLabel()->styleSheet().toStdString(), "kept");
    EXPECT_EQ(all.GetValueLabel()->text().toStdString(), "second");

    TRV_DataLabelEx untouched(nullptr, "Files", 0, 3, -1);
    EXPECT_EQ(untouched.minimumHeight(), 0);
}

// The label holds two texts: GetStatsString returns the full one, while text() is cut to fit and
// ends in an ellipsis. Of the 120 pixels, 14 are kept free, so the shown text may take 106.
TEST(ValueLabels, TheStatisticsLineElidesToItsWidth)
{
    TRV_DataLabelStats stats(nullptr);
    stats.resize(120, 24);
    stats.SetStatsString("Read: %.1f MB/Sec   Write: %.1f MB/Sec", 120.5, 88.25);
    // 88.25 is exact in binary and lies halfway between two results, so printf rounds to the even
    // digit and gives 88.2.
    EXPECT_EQ(std::string(stats.GetStatsString()), "Read: 120.5 MB/Sec   Write: 88.2 MB/Sec");
    EXPECT_TRUE(stats.text().endsWith(QChar(0x2026)));
    EXPECT_LE(stats.fontMetrics().horizontalAdvance(stats.text()), 120 - 14);
}

// Update takes the colour code first, then a printf format with its values. One call changes the
// title's and the display's sheets together with the text. The expected strings are exact here
// too: the title's sheet for code 4 ends in a space, the first one does not.
TEST(SysMonLabelChart, StyleSheetsByCodeAndFlags)
{
    TRV_SysMonLabelChart label(nullptr, "CPU Usage", 0, 0x3F);
    EXPECT_EQ(label.GetTitle()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 13px; background-color : #e8f0f8; color: #506070; "
              "border-top: 1px solid #b0c0d0; border-left: 1px solid #b0c0d0; border-right: 1px solid #b0c0d0; }");
    EXPECT_EQ(label.GetDisplay()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 12pt; background-color : #ffffff; color: #486888; "
              "border-left: 1px solid #b0c0d0; border-right: 1px solid #b0c0d0; }");
    label.Update(3, "%.0f %%", 12.0);
    EXPECT_EQ(label.GetDisplay()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 12pt; background-color : #fcfffc; color: #608060; "
              "border-left: 1px solid #a0b0a0; border-right: 1px solid #a0b0a0; }");
    EXPECT_EQ(std::string(label.GetValueString()), "12 %");
    label.Update(4, "busy");
    EXPECT_EQ(label.GetTitle()->styleSheet().toStdString(),
              "QLabel { font-weight: bold; font-size: 13px; background-color : #F0E090; color: #A05030; "
              "border-top: 1px solid #C8A880; border-left: 1px solid #C8A880; border-right: 1px solid #C8A880; } ");
    // As with the value labels, flags of 1 create no statistics line.
    TRV_SysMonLabelChart noStats(nullptr, "Memory", 0, 1);
    EXPECT_EQ(noStats.GetStats(), nullptr);
}

// The chart is read from the counter when the display paints, so samples added after SetCounter
// show up without another Update.
TEST(SysMonLabelChart, DrawsTheHistoryOnceTwoSamplesAreThere)
{
    TRV_SystemMonitorCounter counter(TRV_SYSMON_CPU_USAGE);
    TRV_SysMonLabelChart label(nullptr, "CPU Usage", 0, 0);
    // Fill and line get the same pure red, so the pixel count below covers the whole drawn
    // history.
    label.SetChartFillColor(0xFF0000);
    label.SetChartLineColor(0xFF0000);
    label.SetCounter(&counter);
    label.resize(200, 160);
    label.Update(7, "%s", "");
    // Renders the display into an image and counts its strongly red pixels. Each comparison adds 0
    // or 1; the limits leave room for softened edges.
    auto redPixels = [&] {
        QImage image = label.GetDisplay()->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
        return red;
    };
    // One sample gives no line to draw, so not a single red pixel may appear.
    counter.AddValue(50.0, 1);
    EXPECT_EQ(redPixels(), 0);
    for (int i = 0; i < 60; ++i)
        counter.AddValue(100.0, 2 + i);
    // A full-scale history fills the whole chart area.
    int area = label.GetDisplay()->width() * label.GetDisplay()->height();
    // Four fifths of the area is enough, which leaves room for margins and for the first sample of
    // 50.
    EXPECT_GT(redPixels(), area * 8 / 10);
}

// Puts the four kinds of panel side by side. The statistics lines can be filled in because flags
// of 3 and 0x3F both create that label. The window is the parent of all panels and deletes them.
TEST(ValueLabelsScreenshot, Panels)
{
    QWidget window;
    window.resize(720, 300);
    auto* grid = new QGridLayout(&window);
    auto* files = new TRV_DataLabelEx(&window, "Total Files", 0, 3, -1);
    files->SetValueString(7, "%s", "1,000,000");
    files->GetStatsLabel()->SetStatsString("Total Size: %s", "512.00 GB");
    auto* rate = new TRV_DataLabel(&window, "Disk Transfer", 0);
    rate->SetValueString(3, "%.1f MB/Sec", 112.4);
    rate->GetStatsLabel()->SetStatsString("Read: %.1f MB/Sec   Write: %.1f MB/Sec", 80.1, 32.3);
    auto* space = new TRV_DataLabelEx(&window, "Free Disk Space", 0, 0x3F, -1);
    space->SetValueString(5, "%s", "2.10 GB");
    space->GetStatsLabel()->SetStatsString("Total: %s - Free: %.1f %%", "500.00 GB", 0.4);
    TRV_SystemMonitorCounter counter(TRV_SYSMON_CPU_USAGE);
    // A wave between 10 and 70 percent, about one and a half periods over the 60 samples. The last
    // one is 40 + 30 * sin(59 / 6.0), about 28.1, which the label shows as "28 %".
    for (int i = 0; i < 60; ++i)
        counter.AddValue(40.0 + 30.0 * std::sin(i / 6.0), i);
    auto* cpu = new TRV_SysMonLabelChart(&window, "CPU Usage", 0, 3);
    cpu->SetCounter(&counter);
    cpu->Update(7, "%.0f %%", counter.GetLastValue());
    cpu->GetStats()->SetStatsString("User: %.0f %%   Kernel: %.0f %%", 31.0, 9.0);
    grid->addWidget(files, 0, 0);
    grid->addWidget(rate, 0, 1);
    grid->addWidget(space, 1, 0);
    grid->addWidget(cpu, 1, 1);
    TakeScreenshot(&window, "value_labels");
}
