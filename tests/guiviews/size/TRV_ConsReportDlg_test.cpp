// The consolidated report dialog: one row per offered chart kind with its
// name and icon (an unknown kind shown as "File Category" and handed back
// unchanged), only the first ticked, select and unselect all, a double
// click on the text toggling the current row, Save refusing an empty
// choice, and the options sub-dialog writing the title and the maximum.
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <cstring>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "size/TRV_ConsReportDlg.h"
#include "size/TRV_ConsReportOptionsDlg.h"

namespace {

std::vector<unsigned long> Kinds(TRV_List<unsigned long>* list)
{
    std::vector<unsigned long> kinds;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        kinds.push_back(node->m_Item);
    return kinds;
}

}  // namespace

TEST(GuiConsReportDlg, RowsNamesAndTheChoiceHandedBack)
{
    const struct {
        unsigned long Kind;
        const char* Name;
        const char* Icon;
    } names[] = {{0, "File Extension", ":/images/disk_space_16px.png"},
                 {3, "User Name", ":/images/user_16px.png"},
                 {16, "File Attribute", ":/images/file_attr_16px.png"},
                 {20, "Last Access Year", ":/images/year_16px.png"},
                 {10, "File Category", ":/images/plugin_16px.png"}};
    for (const auto& c : names) {
        EXPECT_STREQ(TRV_ConsReportDlg::GetChartName(c.Kind), c.Name) << c.Kind;
        EXPECT_STREQ(TRV_ConsReportDlg::GetChartIcon(c.Kind), c.Icon) << c.Kind;
    }

    FakePrompt prompt;
    TRV_List<unsigned long> kinds;
    for (unsigned long kind : {0UL, 1UL, 2UL, 3UL, 8UL, 10UL})
        kinds.AddItemToTail(kind);
    TRV_ConsReportDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Consolidated Report");
    EXPECT_STREQ(dialog.GetTitle(), "Consolidated Disk Space Usage Report");
    EXPECT_EQ(dialog.GetMaxCategories(), 45u);
    ASSERT_EQ(dialog.FillDialog(&kinds, 30, "Quarterly Space"), 1);
    QTreeWidget* view = dialog.GetChartsView();
    ASSERT_EQ(view->topLevelItemCount(), 6);
    EXPECT_EQ(view->topLevelItem(0)->checkState(0), Qt::Checked);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(view->topLevelItem(i)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(view->topLevelItem(3)->text(2).toStdString(), "Show Disk Space Usage Per User Name");
    EXPECT_EQ(view->topLevelItem(5)->text(2).toStdString(), "Show Disk Space Usage Per File Category");
    dialog.show();
    TakeScreenshot(&dialog, "space_consolidated_report");

    // A double click on the text of the current selected row toggles it;
    // one in the check-box column is left to the box.
    view->setCurrentItem(view->topLevelItem(4));
    dialog.ChartClicked(view->topLevelItem(4), 2);
    EXPECT_EQ(view->topLevelItem(4)->checkState(0), Qt::Checked);
    dialog.ChartClicked(view->topLevelItem(4), 0);
    EXPECT_EQ(view->topLevelItem(4)->checkState(0), Qt::Checked);
    view->setCurrentItem(view->topLevelItem(5));
    dialog.ChartClicked(view->topLevelItem(5), 1);

    unsigned long maximum = 7;
    char title[260] = "kept";
    ASSERT_EQ(dialog.GetReportData(&kinds, &maximum, title, sizeof(title)), 1);
    EXPECT_EQ(Kinds(&kinds), (std::vector<unsigned long>{0, 8, 10}));
    EXPECT_EQ(maximum, 30u);
    EXPECT_STREQ(title, "Quarterly Space");

    dialog.SelectAll();
    ASSERT_EQ(dialog.GetReportData(&kinds, &maximum, title, sizeof(title)), 1);
    EXPECT_EQ(kinds.Count(), 6u);

    // Nothing ticked: Save refuses and the caller's values stay.
    dialog.UnselectAll();
    maximum = 7;
    std::strcpy(title, "kept");
    EXPECT_EQ(dialog.GetReportData(&kinds, &maximum, title, sizeof(title)), 0);
    EXPECT_EQ(maximum, 7u);
    EXPECT_STREQ(title, "kept");
    dialog.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, TRV_ConsReportDlg::kNoChart);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(GuiConsReportDlg, OptionsWriteTheTitleAndTheMaximumBack)
{
    TRV_List<unsigned long> kinds;
    kinds.AddItemToTail(2UL);
    TRV_ConsReportDlg dialog(nullptr);
    dialog.FillDialog(&kinds, 45, "Old Title");
    int shots = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* options = dynamic_cast<TRV_ConsReportOptionsDlg*>(modal)) {
            EXPECT_EQ(options->GetTitleEdit()->text().toStdString(), "Old Title");
            EXPECT_EQ(options->GetMaxCategoriesBox()->value(), 45);
            EXPECT_EQ(options->GetMaxCategoriesBox()->minimum(), 3);
            EXPECT_EQ(options->GetMaxCategoriesBox()->maximum(), 1000000);
            EXPECT_EQ(options->GetTitleEdit()->maxLength(), 130);
            if (!shots++)
                TakeScreenshot(options, "space_consolidated_report_options");
            options->GetTitleEdit()->setText(QString::fromUtf8("Größen im Überblick"));
            options->GetMaxCategoriesBox()->setValue(2);  // below the minimum: 3
            options->accept();
        }
    });
    dialog.show();
    dialog.ViewOptions();
    EXPECT_EQ(shots, 1);
    unsigned long maximum = 0;
    char title[12] = {};
    ASSERT_EQ(dialog.GetReportData(&kinds, &maximum, title, sizeof(title)), 1);
    EXPECT_EQ(maximum, 3u);
    // Cut to the buffer at a character boundary: "Größen im" is 11 bytes.
    EXPECT_STREQ(title, "Größen im");
    EXPECT_STREQ(dialog.GetTitle(), "Größen im Überblick");
}
