// The disk space window's side panel on a report the utility made of a small
// tree: it sorts the current directory's files into categories, a category
// filter narrows the size view to the matching files (going up past the
// filtered level asks first), and the batch export writes one report per
// selected category and clears the filter after.
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "savereport/TRV_SaveReportBatchDlg.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeViewModel.h"

namespace fs = std::filesystem;

namespace {

struct SizePanelFixture : space_test::SizeReportFixture {
    static std::vector<std::string> Categories(TRV_ClsSidePanel* panel)
    {
        std::vector<std::string> names;
        QAbstractItemModel* model = panel->GetModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(model->index(row, 1).data().toString().toStdString());
        return names;
    }
    static std::vector<std::string> SizeRows(TRV_HbkSizeDlg& window)
    {
        std::vector<std::string> names;
        TRV_SizeViewModel* model = window.GetSizeModel();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(model->index(row, 1).data().toString().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Selects the rows of the panel whose category text holds the part.
    static void SelectCategories(TRV_ClsSidePanel* panel, const std::vector<std::string>& parts)
    {
        QAbstractItemModel* model = panel->GetModel();
        QItemSelectionModel* selection = panel->GetView()->selectionModel();
        selection->clearSelection();
        for (int row = 0; row < model->rowCount(); ++row) {
            const std::string name = model->index(row, 1).data().toString().toStdString();
            for (const std::string& part : parts) {
                if (name.find(part) != std::string::npos)
                    selection->setCurrentIndex(model->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
    }
};

}  // namespace

TEST_F(SizePanelFixture, ThePanelClassifiesTheDirectoryAndItsFilterNarrowsTheSizeView)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    ASSERT_NE(panel, nullptr);
    // The first mode sorts by extension: five ".bin" files and one ".txt".
    EXPECT_EQ(panel->GetMode(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 2; }));
    const std::vector<std::string> names = Categories(panel);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [](const std::string& name) { return name.find("BIN") != std::string::npos; }),
              names.end())
        << ::testing::PrintToString(names);
    EXPECT_EQ(panel->GetModel()->index(0, 2).data().toString().toStdString().empty(), false);
    EXPECT_TRUE(panel->GetView()->header()->isHidden());
    EXPECT_EQ(panel->GetView()->header()->sectionSize(2), 94);
    // The empty directory has no row.
    EXPECT_EQ(SizeRows(window), (std::vector<std::string>{"alpha", "beta", "top.txt"}));

    window.show();
    TakeScreenshot(&window, "size_results_window_panel");

    // No category selected: no filter, every row stays.
    panel->GetView()->clearSelection();
    EXPECT_EQ(panel->ClsSetFiltersResult(), 0);
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_EQ(SizeRows(window).size(), 3u);

    // Filtering by ".txt" leaves only top.txt in the size view and its
    // figures in the counts label.
    SelectCategories(panel, {"TXT"});
    ASSERT_EQ(panel->ClsSetFiltersResult(), 1);
    EXPECT_TRUE(window.GetFilterActive());
    EXPECT_TRUE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(SizeRows(window), std::vector<std::string>{"top.txt"});
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "1 File, " + space_test::SizeText(12345));

    // ".bin" keeps the two directories and drops top.txt.
    SelectCategories(panel, {"BIN"});
    ASSERT_EQ(panel->ClsSetFiltersResult(), 1);
    EXPECT_EQ(SizeRows(window), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(window.GetCountsLabel()->text().toStdString(), "5 Files, " + space_test::SizeText(37107));

    // Going up from the filtered level asks; No keeps the filter.
    {
        FakePrompt prompt;
        prompt.Answer = QMessageBox::No;
        window.GoUp();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_TRUE(window.GetFilterActive());
        EXPECT_EQ(window.GetPathLabel()->text().toStdString(), Root);
    }

    // Clearing shows every row again and classifies anew.
    panel->ClsClearFilters();
    EXPECT_FALSE(window.GetFilterActive());
    EXPECT_FALSE(panel->GetClearButton()->isEnabled());
    EXPECT_EQ(SizeRows(window).size(), 3u);
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 2; }));
}

TEST_F(SizePanelFixture, BatchExportWritesOneReportPerSelectedCategory)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    TRV_ClsSidePanel* panel = window.GetClsPanel();
    ASSERT_TRUE(WaitUntil([&] { return panel->GetModel()->rowCount() == 2; }));
    window.show();
    FakePrompt prompt;
    const std::string target = Dir.Path() + "/batch";
    fs::create_directories(target);
    int dialogs = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* batch = qobject_cast<TRV_SaveReportBatchDlg*>(modal)) {
            ++dialogs;
            batch->GetFormatBox()->setCurrentIndex(batch->GetFormatBox()->findData(2));
            batch->GetDirectoryEdit()->setText(QString::fromStdString(target));
            batch->Accept();
        }
    });
    driver.Ignore(&window);

    // Nothing selected: said, nothing asked or written.
    panel->GetView()->clearSelection();
    window.BatchExportReports();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Please, select one or more file categories.\n");
    EXPECT_EQ(dialogs, 0);

    SelectCategories(panel, {"BIN", "TXT"});
    window.BatchExportReports();
    EXPECT_EQ(dialogs, 1);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(target))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 2u);
    for (const std::string& name : written) {
        EXPECT_EQ(name.rfind("Disk Analysis Report ", 0), 0u) << name;
        EXPECT_NE(name.find(".csv"), std::string::npos) << name;
    }
    // One report holds top.txt and not the .bin files; the other the reverse.
    std::vector<std::string> texts;
    for (const std::string& name : written)
        texts.push_back(space_test::ReadFile(target + "/" + name));
    const int txtFirst = texts[0].find("top.txt") != std::string::npos ? 0 : 1;
    EXPECT_NE(texts[txtFirst].find("top.txt"), std::string::npos);
    EXPECT_EQ(texts[txtFirst].find("three.bin"), std::string::npos);
    EXPECT_EQ(texts[1 - txtFirst].find("top.txt"), std::string::npos);
    EXPECT_FALSE(window.GetFilterActive());
}
