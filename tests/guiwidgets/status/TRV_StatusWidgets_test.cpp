// Status labels and the status lamp: colours by code, eliding, the moving
// highlight and the sweep.
#include <QImage>

#include "guiwidgets/GuiTest.h"
#include "status/TRV_StatusIcon.h"
#include "status/TRV_StatusLabel.h"
#include "status/TRV_StatusLabelEx.h"

TEST(GuiStatusLabel, CodesPickTheirColours)
{
    struct Case {
        unsigned long Code;
        const char* Edge;
        const char* Border;
        const char* Text;
    };
    const Case cases[] = {
        {1, "#B4E0B0", "#60A040", "#206030"}, {3, "#C0D8E8", "#90B0C0", "#305070"},
        {4, "#F2DA55", "#AE912D", "#483800"}, {5, "#ffd4c0", "#F0A080", "#B05020"},
        {2, "#d0d2d4", "#909498", "#404448"}, {7, "#d0d2d4", "#909498", "#404448"},
    };
    TRV_StatusLabel label(nullptr, 13);
    for (const Case& c : cases) {
        label.SetStatusString(c.Code, "Ready");
        std::string sheet = label.styleSheet().toStdString();
        EXPECT_NE(sheet.find(std::string("stop: 0.00 ") + c.Edge + ", "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(std::string("stop: 1.00 ") + c.Edge + "); "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(std::string("border: 1px solid ") + c.Border + "; "), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(std::string("color: ") + c.Text + "; "), std::string::npos) << sheet;
    }
    EXPECT_EQ(TRV_StatusLabel::BuildStyleSheet(1, 13, 1, 0, 0.4, 0.6, 1).toStdString(),
              "font-size: 13px; font-weight: bold; background-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, "
              "stop: 0.00 #B4E0B0, stop: 0.40 #D4F0D0, stop: 0.60 #D4F0D0, stop: 1.00 #B4E0B0); "
              "border: 1px solid #60A040; color: #206030; ");
}

TEST(GuiStatusLabel, LongTextIsElidedAndComesBackWhenTheLabelGrows)
{
    TRV_StatusLabel label(nullptr, 13);
    label.resize(120, 40);
    const char* text = "Scanning /data/projects/archive/2026/very/long/directory/name";
    label.SetStatusString(4, text);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    label.resize(1200, 40);
    label.show();
    EXPECT_TRUE(WaitUntil([&] { return label.text().toStdString() == text; }));
    // Text beyond the field is cut at a character boundary.
    std::string longText(1030, 'a');
    longText += "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    label.SetStatusString(1, longText.c_str());
    EXPECT_EQ(strlen(label.GetStatusText()), 1038u);
}

// A banner of fixed height shows a long text whole on two lines; one too
// low for them cuts it.
TEST(GuiStatusLabel, AFixedBannerWrapsWhatItsLinesHold)
{
    const char* text = "Duplicate Files - 2026-12-20 010059 - Operation Successfully Completed";
    struct Case {
        int Height;
        bool Whole;
    } cases[] = {{48, true}, {22, false}};
    for (const Case& c : cases) {
        TRV_StatusLabel label(nullptr, 13);
        label.setFixedSize(536, c.Height);
        label.show();
        label.SetStatusString(1, text);
        ASSERT_TRUE(WaitUntil([&] { return label.isVisible(); }));
        EXPECT_EQ(label.text().toStdString() == text, c.Whole) << c.Height << ": " << label.text().toStdString();
        EXPECT_EQ(label.text().endsWith(QChar(0x2026)), !c.Whole) << c.Height;
    }
}

TEST(GuiStatusLabelEx, CodeFourIsBrighterOnlyWhileActive)
{
    TRV_StatusLabelEx label(nullptr);
    EXPECT_EQ(label.GetStatusCode(), 7u);
    label.SetStatusString(4, "Working");
    EXPECT_NE(label.styleSheet().indexOf("stop: 0.400 #F8F0C0"), -1) << label.styleSheet().toStdString();
    label.SetActive(1);
    label.SetStatusString(4, "Working");
    EXPECT_NE(label.styleSheet().indexOf("stop: 0.400 #FFFBE0"), -1);
    label.SetActive(0);
    EXPECT_FALSE(label.IsTimerRunning());
    label.SetStatusString(0, "Idle");
    EXPECT_NE(label.styleSheet().indexOf("stop: 0.0 #d8dadd"), -1);
    label.SetStatusString(9, "Other");
    EXPECT_NE(label.styleSheet().indexOf("stop: 0.0 #d4d6d8"), -1);
}

TEST(GuiStatusLabelEx, HighlightSweepsToTheEndAndBackWithinRange)
{
    TRV_StatusLabelEx label(nullptr);
    label.SetStatusString(4, "Working");
    label.SetActive(1);
    EXPECT_DOUBLE_EQ(label.GetHighlightStart(), 0.025);
    EXPECT_DOUBLE_EQ(label.GetHighlightEnd(), 0.075);
    ASSERT_TRUE(label.IsTimerRunning());
    // Drive the ticks by hand, one step each: a foreign timer is ignored.
    QTimerEvent foreign(label.GetTimerId() + 1000);
    QApplication::sendEvent(&label, &foreign);
    EXPECT_DOUBLE_EQ(label.GetHighlightStart(), 0.025);
    bool turned = false;
    double previousStart = label.GetHighlightStart();
    for (int tick = 0; tick < 100; ++tick) {
        QTimerEvent event(label.GetTimerId());
        QApplication::sendEvent(&label, &event);
        double start = label.GetHighlightStart();
        EXPECT_GE(start, 0.0);
        EXPECT_LE(label.GetHighlightEnd(), 1.0 + 1e-9);
        if (tick == 0) {
            EXPECT_NEAR(start, 0.05, 1e-9);
        }
        if (start < previousStart)
            turned = true;
        if (turned && start > previousStart + 1e-6) {
            // Back at the start (reset to one step), then forward again.
            EXPECT_NEAR(start, 0.05, 1e-9);
            break;
        }
        previousStart = start;
    }
    EXPECT_TRUE(turned);
    label.SetActive(0);
}

TEST(GuiStatusIcon, LampColoursAndSweep)
{
    struct Case {
        unsigned long Code;
        QRgb Centre;
    };
    const Case cases[] = {{1, qRgb(0x40, 0xB0, 0x20)}, {4, qRgb(0xD0, 0xC0, 0x20)}, {5, qRgb(0xE8, 0x30, 0x30)},
                          {3, qRgb(0xB8, 0xB8, 0xB8)}, {10, qRgb(0xB8, 0xB8, 0xB8)}};
    TRV_StatusIcon icon(nullptr, 24, 2);
    EXPECT_EQ(icon.size(), QSize(24, 24));
    for (const Case& c : cases) {
        icon.SetStatus(c.Code);
        QImage image = icon.pixmap().toImage();
        ASSERT_EQ(image.size(), QSize(24, 24));
        QRgb centre = image.pixel(12, 12);
        EXPECT_NEAR(qRed(centre), qRed(c.Centre), 12) << c.Code;
        EXPECT_NEAR(qGreen(centre), qGreen(c.Centre), 12) << c.Code;
        EXPECT_NEAR(qBlue(centre), qBlue(c.Centre), 12) << c.Code;
    }
    icon.SetActive(1);
    EXPECT_TRUE(icon.IsTimerRunning());
    uint32_t before = icon.GetCounter();
    icon.SetStatus(1);
    EXPECT_EQ(icon.GetCounter(), before + 1);
    EXPECT_TRUE(WaitUntil([&] { return icon.GetCounter() >= before + 3; }));
    icon.SetActive(0);
    EXPECT_FALSE(icon.IsTimerRunning());
}
