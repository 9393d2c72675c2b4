// The summary report dialog: the 22 charts in their order with their types,
// the checks of UpdateDialog, Select All / Unselect All, the double click,
// an empty selection refused with its message, the options (days in the
// line charts' names, checks kept; Cancel changes nothing) and the title
// bounded by the caller's buffer as whole UTF-8 characters.
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "summary/TRV_SummaryOptionsDlg.h"
#include "summary/TRV_SummaryReportDlg.h"

namespace {

std::string RowName(TRV_SummaryReportDlg& dialog, int row)
{
    return dialog.GetChartsView()->topLevelItem(row)->text(2).toStdString();
}

// Answers the options dialog with the days and title, Ok or Cancel.
struct OptionsAnswer {
    // The answers are declared before the driver, so they are set when it starts and outlive it.
    // The driver captures this, so an object must stay where it was made, and it answers dialogs
    // only while it is in scope.
    int Days;
    QString Title;
    bool Ok;
    ModalDriver Driver{[this](QWidget* modal) {
        if (auto* options = dynamic_cast<TRV_SummaryOptionsDlg*>(modal)) {
            options->GetDaysSpin()->setValue(Days);
            options->GetTitleEdit()->setText(Title);
            TakeScreenshot(options, "summary_report_options");
            (Ok ? options->GetOkButton() : options->GetCancelButton())->click();
        }
    }};
};

}  // namespace

TEST(TRV_SummaryReportDlg, ChartsTheirOrderAndChecks)
{
    TRV_SummaryReportDlg dialog(nullptr);
    // Each chart has one bit, so the checks equal the bits set: 0x3FFFFF has 22, and 0x4000 with
    // 0x2 gives 2.
    struct Case {
        unsigned long Flags;
        int Checked;
    } cases[] = {{1, 1}, {0, 0}, {0x3FFFFF, 22}, {0x4000 | 0x2, 2}};
    for (const Case& c : cases) {
        dialog.UpdateDialog(c.Flags);
        // The count stays at 22 over repeated calls, so UpdateDialog refills the list and does not
        // append to it.
        ASSERT_EQ(dialog.GetChartsView()->topLevelItemCount(), 22);
        int checked = 0;
        for (int i = 0; i < 22; ++i)
            checked += dialog.GetChartsView()->topLevelItem(i)->checkState(0) == Qt::Checked;
        EXPECT_EQ(checked, c.Checked) << c.Flags;
        EXPECT_EQ(dialog.GetSelectedFlags(), c.Flags & 0x3FFFFF);
    }
    EXPECT_EQ(RowName(dialog, 0), "Disk Space Per File Extension");
    EXPECT_EQ(RowName(dialog, 12), "Disk Space Per File Attribute");
    EXPECT_EQ(RowName(dialog, 16), "Last 30 Days Modified Disk Space");
    EXPECT_EQ(RowName(dialog, 21), "Last 30 Days Accessed File Count");
    // The rows do not follow the order of the bits: row 18 carries 0x1000, which is bit 12. Code
    // that needs a chart's flag has to read it from the item's data and not derive it from the
    // row.
    EXPECT_EQ(dialog.GetChartsView()->topLevelItem(18)->data(0, Qt::UserRole).toUInt(), 0x1000u);
    struct Type {
        unsigned long Flag;
        const char* Text;
        // The value 3 joins two flags and names no single chart, so it falls through to "NA" and
        // the disk space icon.
        const char* Icon;
    } types[] = {{0x800, "Pie Chart", ":/images/user_16px.png"},
                 {0x1000, "Line Chart", ":/images/time_16px.png"},
                 {3, "NA", ":/images/disk_space_16px.png"}};
    for (const Type& t : types) {
        EXPECT_STREQ(TRV_SummaryReportDlg::GetChartType(t.Flag), t.Text);
        EXPECT_STREQ(TRV_SummaryReportDlg::GetChartIcon(t.Flag), t.Icon);
    }
    dialog.UpdateDialog(1);
    dialog.show();
    TakeScreenshot(&dialog, "summary_report");
}

TEST(TRV_SummaryReportDlg, SelectionButtonsDoubleClickAndEmptySave)
{
    TRV_SummaryReportDlg dialog(nullptr);
    dialog.UpdateDialog(1);
    dialog.GetButton("Select All")->click();
    EXPECT_EQ(dialog.GetSelectedFlags(), 0x3FFFFFu);
    dialog.GetButton("Unselect All")->click();
    EXPECT_EQ(dialog.GetSelectedFlags(), 0u);
    FakePrompt prompt;
    // The dialog is shown first, so that its being visible after Save proves the refusal left it
    // open.
    dialog.show();
    dialog.GetButton("Save")->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Select at least one chart type to export.");
    EXPECT_TRUE(dialog.isVisible());
    // A double click toggles the selected current row, not in column 0.
    QTreeWidgetItem* item = dialog.GetChartsView()->topLevelItem(3);
    // The toggle works on the current, selected row, so the row is set before the clicks. Column 0
    // is the check box column, where the click itself must change nothing.
    dialog.GetChartsView()->setCurrentItem(item);
    dialog.ChartClicked(item, 0);
    EXPECT_EQ(dialog.GetSelectedFlags(), 0u);
    dialog.ChartClicked(item, 2);
    // Row 3 carries the flag 0x8.
    EXPECT_EQ(dialog.GetSelectedFlags(), 0x8u);
    dialog.ChartClicked(item, 2);
    EXPECT_EQ(dialog.GetSelectedFlags(), 0u);
    // Two clicks cancelled each other out, and this third one leaves the chart checked, so Save
    // has something to accept.
    dialog.ChartClicked(item, 2);
    dialog.GetButton("Save")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    uint32_t flags = 0;
    uint32_t days = 0;
    char title[260];
    // The options dialog was never opened here, so the days and the title are the defaults.
    dialog.GetReportData(&flags, &days, title, sizeof(title));
    EXPECT_EQ(flags, 0x8u);
    EXPECT_EQ(days, 30u);
    EXPECT_STREQ(title, "Harbrook Summary Report");
}

TEST(TRV_SummaryReportDlg, OptionsChangeDaysAndTitleOnlyOnOk)
{
    TRV_SummaryReportDlg dialog(nullptr);
    dialog.UpdateDialog(0x4000 | 0x1);
    {
        // The answer has to exist before OptionsClicked, which blocks until the driver has pressed
        // a button.
        OptionsAnswer answer{7, "Weekly", true};
        dialog.OptionsClicked();
    }
    // New days rename the line charts' rows, while both checks, 0x4000 and 0x1, survive the
    // change.
    EXPECT_EQ(RowName(dialog, 16), "Last 7 Days Modified Disk Space");
    EXPECT_EQ(dialog.GetSelectedFlags(), 0x4001u);
    EXPECT_STREQ(dialog.GetTitle(), "Weekly");
    {
        OptionsAnswer answer{90, "Other", false};
        dialog.OptionsClicked();
    }
    // The cancelled dialog had 90 and "Other" typed in, yet the values of the accepted one remain.
    EXPECT_EQ(dialog.GetHistoryDays(), 7u);
    EXPECT_STREQ(dialog.GetTitle(), "Weekly");
    char small[8];
    uint32_t flags = 0;
    uint32_t days = 0;
    dialog.GetReportData(&flags, &days, small, sizeof(small));
    EXPECT_STREQ(small, "Weekly");
    // The size counts the terminator, so 4 bytes leave room for three characters of "Weekly".
    dialog.GetReportData(&flags, &days, small, 4);
    EXPECT_STREQ(small, "Wee");
}

TEST(TRV_SummaryOptionsDlg, DaysRangeAndUtf8Title)
{
    TRV_SummaryOptionsDlg options(nullptr);
    options.FillDialog(30, "x");
    EXPECT_EQ(options.GetDaysSpin()->minimum(), 3);
    EXPECT_EQ(options.GetDaysSpin()->maximum(), 3650);
    EXPECT_EQ(options.GetDaysSpin()->suffix().toStdString(), " Days");
    // This limit counts characters and not bytes, so a title within it can still be too long for
    // the caller's buffer in UTF-8.
    EXPECT_EQ(options.GetTitleEdit()->maxLength(), 130);
    options.GetTitleEdit()->setText(QString(130, QChar(0x00E9)));  // two bytes each
    uint32_t days = 0;
    char title[260];
    // The title needs 260 bytes and the buffer has 259 beside the terminator, so the last
    // character would be split.
    options.GetReportData(&days, title, sizeof(title));
    EXPECT_EQ(strlen(title), 259u - 1u);  // 129 whole characters; the cut one left out
    char tiny[6];
    options.GetReportData(&days, tiny, sizeof(tiny));
    // Six bytes leave five for text: two characters take 4, and the third would need a sixth byte,
    // so it is dropped whole.
    EXPECT_EQ(strlen(tiny), 4u);
    EXPECT_EQ(QString::fromUtf8(tiny), QString(2, QChar(0x00E9)));
    EXPECT_EQ(days, 30u);
}
