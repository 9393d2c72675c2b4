// New runs started from a result window on its selection, on this computer:
// the classification window analyses a selected group into a disk space
// window; the disk space window classifies a selected directory into a
// classification window and previews its compression into the compression
// preview window. Each run's options dialog is accepted as it opens.
#include <gtest/gtest.h>

#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "zip/TRV_PZipResultsDlg.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "opdialogs/classify/TRV_ClsDlg.h"
#include "opdialogs/size/TRV_SizeDlg.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"
#include "zip/TRV_PZipReport.h"

namespace {

// Accepts the options dialogs and records the result windows' figures.
struct RunDriver {
    uint32_t SizeFiles = 0;
    uint32_t ClsFiles = 0;
    uint32_t PZipFiles = 0;
    int Windows = 0;
    ModalDriver Driver{[this](QWidget* modal) {
        if (qobject_cast<TRV_SizeDlg*>(modal) || qobject_cast<TRV_ClsDlg*>(modal)) {
            static_cast<QDialog*>(modal)->accept();
        } else if (auto* pzip = qobject_cast<TRV_PZipOperationDlg*>(modal)) {
            pzip->Accept();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        } else if (auto* size = qobject_cast<TRV_HbkSizeDlg*>(modal)) {
            ++Windows;
            SizeFiles = static_cast<TRV_SizeReport*>(size->GetReportObject())->GetTotalFiles();
            size->accept();
        } else if (auto* cls = qobject_cast<TRV_HbkClsDlg*>(modal)) {
            ++Windows;
            ClsFiles = cls->GetReport()->GetTotalFiles();
            cls->accept();
        } else if (auto* preview = qobject_cast<TRV_PZipResultsDlg*>(modal)) {
            ++Windows;
            PZipFiles = preview->GetReport()->GetFileCount();
            preview->accept();
        }
    }};
};

using RunsFixture = space_test::SizeReportFixture;

void SelectBeta(TRV_HbkSizeDlg& window)
{
    window.GetSizeView()->clearSelection();
    for (int row = 0; row < window.GetSizeModel()->rowCount(); ++row) {
        if (window.GetSizeModel()->index(row, 1).data().toString() == "beta")
            window.GetSizeView()->selectionModel()->setCurrentIndex(
                window.GetSizeModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

}  // namespace

TEST_F(RunsFixture, ClassifyAnalyzeAndPreviewTheSelection)
{
    FakePrompt prompt;
    RegisterSearchDefaultPlugin(&User);
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.show();
    {
        RunDriver driver;
        driver.Driver.Ignore(&window);
        SelectBeta(window);
        window.ClassifyFiles();
        EXPECT_EQ(driver.Windows, 1);
        // beta holds four.bin and five.bin.
        EXPECT_EQ(driver.ClsFiles, 2u);
    }
    {
        RunDriver driver;
        driver.Driver.Ignore(&window);
        SelectBeta(window);
        window.CompressionPreview();
        EXPECT_EQ(driver.Windows, 1);
        EXPECT_EQ(driver.PZipFiles, 2u);
    }

    // The classification window of the whole tree analyses its one group.
    ASSERT_EQ(RunClassify(Root, Dir / "c.qrp", Dir / "c.csv").ExitCode, 0);
    TRV_ClsReport cls(&Config, &User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(cls.Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_HbkClsDlg classes(nullptr, &Config, &User, nullptr, nullptr, &cls, 0);
    ASSERT_EQ(classes.UpdateDialog(), 1);
    classes.show();
    RunDriver driver;
    driver.Driver.Ignore(&classes);
    classes.GetView()->selectionModel()->setCurrentIndex(classes.GetModel()->index(0, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const uint32_t files = classes.GetModel()->RowFiles(0);
    classes.AnalyzeFiles();
    EXPECT_EQ(driver.Windows, 1);
    EXPECT_EQ(driver.SizeFiles, files);
}
