// The compression preview's save-report dialog: its lists, the choices
// returned as made, the remembered choice, the refused empty name.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "zip/TRV_PZipSaveReportDlg.h"
#include "controls/TRV_ToolButton.h"
#include "guiviews/zip/PZipTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Entries(QComboBox* box)
{
    std::vector<std::string> texts;
    for (int i = 0; i < box->count(); ++i)
        texts.push_back(box->itemText(i).toStdString() + "=" + std::to_string(box->itemData(i).toUInt()));
    return texts;
}

}  // namespace

TEST(PZipSaveReportDlg, ListsChoicesAndReturnsThemAsChosen)
{
    PZipReportSetup setup;
    // Choices stored by another dialog that this one does not offer.
    setup.User.SetLastRepFormat(4);
    setup.User.SetLastRepMode(0);
    TRV_PZipSaveReportDlg dialog(nullptr, &setup.Product, &setup.User);
    ASSERT_EQ(dialog.InitDialog(&setup.Report), 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Compression Preview Report");
    EXPECT_EQ(Entries(dialog.GetFormatBox()),
              (std::vector<std::string>{"HTML Format=0", "PDF Format=6", "Excel Format=16", "Text Format=1",
                                        "CSV Format=2", "XML Format=5", "QRP Format=3"}));
    EXPECT_EQ(Entries(dialog.GetTypeBox()), (std::vector<std::string>{"Compact Report=1", "Detailed Report=5"}));
    EXPECT_EQ(dialog.GetFormat(), 0u);
    EXPECT_EQ(dialog.GetType(), 1u);
    EXPECT_TRUE(dialog.GetAdvancedButton()->isHidden());
    EXPECT_NE(dialog.GetFileName()->text().toStdString().find("/Compression Preview Report "), std::string::npos);
    EXPECT_TRUE(dialog.GetFileName()->text().endsWith(".html"));
    EXPECT_EQ(dialog.size(), QSize(380, 158));

    // The native file keeps the compact type; the name follows the format.
    dialog.GetFormatBox()->setCurrentIndex(dialog.GetFormatBox()->findData(3u));
    EXPECT_TRUE(dialog.GetFileName()->text().endsWith(".qrp"));
    dialog.GetFileName()->setText("/tmp/x/preview.qrp");
    uint32_t format = 0, type = 0;
    char path[4096] = {};
    ASSERT_EQ(dialog.GetData(&format, &type, path, sizeof(path)), 1);
    EXPECT_EQ(format, 3u);
    EXPECT_EQ(type, 1u);
    EXPECT_STREQ(path, "/tmp/x/preview.qrp");

    // The chosen file lies in a directory that exists: a missing one is
    // refused on accepting.
    TempDir chosenDir;
    FakePrompt prompt;
    prompt.FileName = QString::fromStdString(chosenDir / "chosen.qrp");
    dialog.BrowseFileName();
    ASSERT_FALSE(prompt.Captions.empty());
    EXPECT_EQ(prompt.Captions.back(), "Save QRP Report");
    EXPECT_EQ(prompt.Filters.back(), "QRP Files (*.qrp)");
    TakeScreenshot(&dialog, "pzip_save_report_dialog");

    // Accepting stores the choice; an empty name is refused for every format.
    dialog.GetTypeBox()->setCurrentIndex(1);
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setup.User.GetLastRepFormat(), 3u);
    EXPECT_EQ(setup.User.GetLastRepMode(), 5u);
    for (int i = 0; i < dialog.GetFormatBox()->count(); ++i) {
        TRV_PZipSaveReportDlg empty(nullptr, &setup.Product, &setup.User);
        empty.GetFormatBox()->setCurrentIndex(i);
        empty.GetFileName()->clear();
        prompt.Messages.clear();
        empty.Accept();
        EXPECT_NE(empty.result(), QDialog::Accepted);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Please, specify a report file name.");
    }
    // The stored choice is found again by the next dialog.
    TRV_PZipSaveReportDlg next(nullptr, &setup.Product, &setup.User);
    EXPECT_EQ(next.GetFormat(), 3u);
    EXPECT_EQ(next.GetType(), 5u);
}
