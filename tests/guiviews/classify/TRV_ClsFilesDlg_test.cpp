// The top files window of a classification report the utility wrote: its
// rows largest first with the singular or plural title, reached from the
// results window's "Top Files" button; the whole list saved as a CSV
// report, the selected rows on the clipboard and in a table of the user's
// database (values bound, one row per file), the selection checked first.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "classify/TRV_ClsFilesDlg.h"
#include "classify/TRV_ClsFilesView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsFileList.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dialogs/TRV_EntryDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "filetools/TRV_FilePropDlg.h"
#include "guiwidgets/GuiTest.h"
#include "sql/TRV_SqlInterface.h"

namespace {

// Each test starts with a report loaded from a real run and a file list already processed from it.
// Member order matters: Report and List are built with the addresses of Config and User, so those
// two are declared first and destroyed last.
struct TopFilesFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_ClsReport Report{&Config, &User, nullptr};
    TRV_ClsFileList List{&Config, &User, TRV_CLS_TOP_FILES_DEFAULT};

    void SetUp() override
    {
        std::string tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunClassify(tree, Dir / "c.qrp", Dir / "c.csv");
        // A fatal assertion in SetUp keeps the test body from running, so a failed run shows the
        // utility's output rather than a string of failures on an empty list.
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "c.qrp").c_str(), 1, nullptr, &error), 1) << error;
        // DoProcess takes a list of group pointers, so the report's own group list is walked node
        // by node and each pointer is passed on. The groups themselves stay with the report's
        // results module.
        TRV_List<TRV_ClsResultsGroup*> groups;
        for (auto* node = Report.GetResultsModule()->GetGroupList()->GetHead(); node; node = node->m_Next)
            groups.AddItemToTail(node->m_Item);
        ASSERT_EQ(List.DoProcess(&Report, &groups, nullptr, 0), 1);
    }
};

TEST_F(TopFilesFixture, RowsLargestFirstAndTheWindowIsReachedFromTheResults)
{
    TRV_ClsFilesDlg dialog(nullptr, &Config, &User, nullptr, nullptr, &List);
    // The rows come from FillDialog, so it runs before the view is counted.
    ASSERT_EQ(dialog.FillDialog(), 1);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Top 13 Files by File Size");
    QTreeWidget* view = dialog.GetView();
    ASSERT_EQ(view->topLevelItemCount(), 13);
    EXPECT_EQ(view->headerItem()->text(1).toStdString(), "File Name");
    // Column 1 is searched for the name rather than compared whole, because the temporary folder
    // can be part of the text. Rows 0 and 12 are the two ends of the 13, which pins the descending
    // order.
    EXPECT_NE(view->topLevelItem(0)->text(1).toStdString().find("f5.dat"), std::string::npos);
    EXPECT_NE(view->topLevelItem(12)->text(1).toStdString().find("unique.txt"), std::string::npos);
    dialog.show();
    TakeScreenshot(&dialog, "cls_top_files_window");

    // The third argument limits the list, so 1 leaves a single file and the title must switch to
    // the singular. The title is read without FillDialog, so it is already set once the dialog is
    // constructed.
    TRV_ClsFileList one(&Config, &User, 1);
    TRV_List<TRV_ClsResultsGroup*> groups;
    groups.AddItemToTail(Report.GetResultsModule()->GetGroupList()->GetHead()->m_Item);
    ASSERT_EQ(one.DoProcess(&Report, &groups, nullptr, 0), 1);
    TRV_ClsFilesDlg single(nullptr, &Config, &User, nullptr, nullptr, &one);
    EXPECT_EQ(single.windowTitle().toStdString(), "Top 1 File by File Size");

    TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    QToolButton* top = window.GetButton("Top Files");
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isEnabled());
    std::string title;
    int rows = 0;
    // The driver has to exist before the click, because the click opens a modal window that must
    // be read and accepted from inside. If no files window appears, title stays empty and rows
    // stays 0, and the checks below fail.
    ModalDriver driver([&](QWidget* modal) {
        if (auto* files = qobject_cast<TRV_ClsFilesDlg*>(modal)) {
            title = files->windowTitle().toStdString();
            rows = files->GetView()->topLevelItemCount();
            files->accept();
        }
    });
    top->click();
    EXPECT_EQ(title, "Top 13 Files by File Size");
    EXPECT_EQ(rows, 13);
}

TEST_F(TopFilesFixture, ReportClipboardAndDatabase)
{
    TRV_ClsFilesDlg dialog(nullptr, &Config, &User, nullptr, nullptr, &List);
    dialog.FillDialog();
    QTreeWidget* view = dialog.GetView();
    {
        // Each block makes its own prompt, so the message count starts from zero and a size of 1
        // means this one command reported once.
        FakePrompt prompt;
        prompt.FileName = QString::fromUtf8((Dir / "top.csv").c_str());
        ASSERT_EQ(dialog.SaveReportFile(TRV_REPORT_FORMAT_CSV), 1);
        EXPECT_EQ(prompt.Captions[0], "Save Report File");
        EXPECT_NE(ReadText(Dir / "top.csv").find("f5.dat"), std::string::npos);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Operation Successfully Completed");
    }
    {
        // Rows selected but the current row not: the selection message.
        FakePrompt prompt;
        // Making row 0 current can also select it, so the selection is cleared afterwards, which
        // leaves the current row in place. Then only row 1 is selected, and the command must
        // refuse although the selection is not empty.
        view->setCurrentItem(view->topLevelItem(0));
        view->clearSelection();
        view->topLevelItem(1)->setSelected(true);
        dialog.CopyToClipboard();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, "Select one or more files to copy to the clipboard.");
    }
    // The current row is set first because doing so can replace the selection; adding row 1
    // afterwards leaves both rows selected.
    view->setCurrentItem(view->topLevelItem(0));
    view->topLevelItem(1)->setSelected(true);
    {
        FakePrompt prompt;
        dialog.CopyToClipboard();
        // Each row ends in a newline, and skipping empty parts keeps the last one from counting as
        // a third line. Within a line the tabs separate five fields, with the path at index 2 and
        // the size in plain bytes at index 3.
        QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        QStringList fields = lines[0].split('\t');
        ASSERT_EQ(fields.size(), 5);
        EXPECT_TRUE(fields[2].endsWith("f5.dat"));
        EXPECT_EQ(fields[3].toStdString(), "5007");
    }
    // The same connection string serves the export and the reading back below, so both work on one
    // SQLite file in the temporary folder.
    const std::string database = "Driver=SQLite3;Database=" + Dir.Path() + "/user.db";
    User.SetEnableOdbc(1);
    User.SetOdbcDataSource(database.c_str());
    // The second pass names a table that already exists, which shows that an export adds to it
    // instead of replacing it. The driver types the table name while ExportToDatabase waits for
    // the entry dialog.
    for (int pass = 0; pass < 2; ++pass) {
        FakePrompt prompt;
        ModalDriver driver([](QWidget* modal) {
            if (auto* entry = qobject_cast<TRV_EntryDlg*>(modal)) {
                entry->GetEdit(0)->setText("top_files");
                entry->accept();
            }
        });
        dialog.ExportToDatabase();
        ASSERT_FALSE(prompt.Messages.empty());
        EXPECT_EQ(prompt.Messages.back().Text, "2 Files Exported to the SQL Database");
    }
    TRV_SqlInterface sql;
    char error[1024] = {};
    ASSERT_EQ(sql.Connect(database.c_str(), "", "", error, sizeof(error)), 1) << error;
    uint32_t id = 0;
    sql.CreateSqlStatement(&id);
    ASSERT_TRUE(sql.ExecuteStatement(id, "SELECT fname, size FROM top_files ORDER BY id"));
    char name[4100] = {};
    uint64_t size = 0;
    // The result columns are bound to local buffers before the first fetch. Each fetch overwrites
    // them, so the loop copies size out before asking for the next row.
    sql.BindResultColumn(id, 1, name, sizeof(name));
    sql.BindResultColumn(id, 2, &size);
    // Two selected rows exported in two passes make four records, and both files are 5007 bytes
    // long.
    std::vector<uint64_t> sizes;
    while (sql.GetNextRowData(id))
        sizes.push_back(size);
    // The same table twice holds both exports.
    EXPECT_EQ(sizes, (std::vector<uint64_t>{5007, 5007, 5007, 5007}));
}

}  // namespace

// Properties of several selected files show the selection form ("3 Files
// Selected"), as in the disk space top files window.
TEST_F(TopFilesFixture, PropertiesOfASelectionShowTheSelectionForm)
{
    TRV_ClsFilesDlg dialog(nullptr, &Config, &User, nullptr, nullptr, &List);
    ASSERT_EQ(dialog.FillDialog(), 1);
    QTreeWidget* view = dialog.GetView();
    // The loop below uses the item pointers directly, and topLevelItem returns null for an index
    // out of range.
    ASSERT_GE(view->topLevelItemCount(), 3);
    view->clearSelection();
    // Row 0 becomes current before the loop, so that the current row is one of the three selected
    // ones.
    view->setCurrentItem(view->topLevelItem(0));
    for (int i = 0; i < 3; ++i)
        view->topLevelItem(i)->setSelected(true);
    std::string shown;
    {
        // The form is modal, so its text is read from the driver while FileProperties is still
        // running. Rejecting it lets that call return.
        ModalDriver driver([&](QWidget* modal) {
            if (auto* properties = dynamic_cast<TRV_FilePropDlg*>(modal)) {
                shown = properties->GetSelectString();
                properties->reject();
            }
        });
        dialog.FileProperties();
    }
    EXPECT_EQ(shown, "3 Files Selected");
}
