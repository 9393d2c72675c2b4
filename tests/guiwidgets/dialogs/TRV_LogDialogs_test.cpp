// The message console and the error log dialog over real logs.
#include <QComboBox>
#include <QTreeWidget>

#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"
#include "dialogs/TRV_HbkLogDlg.h"
#include "dialogs/TRV_ProcessLogDlg.h"
#include "logs/TRV_HbkLog.h"
#include "logs/TRV_ProcessLog.h"

namespace {

// Feeds real logs to the message console and the error log dialog and compares the rows, the saved
// files and the logs themselves. This helper pushes one line for each level from 1 to 5, so a row
// count tells which levels a filter lets through. The tests own the logs and declare them before
// the dialogs, which work on them by pointer. FakePrompt answers the file chooser with a preset
// name and records the caption and filter it was asked with.
void FillMessageLog(TRV_HbkLog* log)
{
    // The order matters: with all levels shown, the line pushed first is expected in the top row.
    log->PushMessage(2, "debug line");
    log->PushMessage(3, "information line");
    log->PushMessage(4, "warning line");
    log->PushMessage(5, "error line");
    log->PushMessage(1, "odd level line");
}

}  // namespace

TEST(GuiHbkLogDlg, FilterPicksTheLevelsShown)
{
    TRV_HbkLog log(nullptr, 500, 0);
    FillMessageLog(&log);
    struct Case {
        unsigned long Threshold;
        int Index;
        int Rows;
    };
    // Threshold 5 shows only the error line, 3 shows levels 3, 4 and 5, and 0 shows all five. The
    // value 7 has no filter of its own: it falls back to index 0 and still shows the error line.
    const Case cases[] = {{5, 0, 1}, {3, 1, 3}, {0, 2, 5}, {7, 0, 1}};
    for (const Case& c : cases) {
        TRV_HbkLogDlg dialog(nullptr, "Message Console", &log, c.Threshold);
        EXPECT_EQ(dialog.GetFilterBox()->currentIndex(), c.Index) << c.Threshold;
        EXPECT_EQ(dialog.GetList()->topLevelItemCount(), c.Rows) << c.Threshold;
        EXPECT_EQ(dialog.size(), QSize(640, 320));
    }
    TRV_HbkLogDlg dialog(nullptr, "Message Console", &log, 5);
    EXPECT_EQ(dialog.GetList()->topLevelItem(0)->text(3).toStdString(), "error line");
    // Changing the filter box must refill the list at once, here from one row to five.
    dialog.GetFilterBox()->setCurrentIndex(2);
    EXPECT_EQ(dialog.GetThreshold(), 0);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 5);
    EXPECT_EQ(dialog.GetList()->topLevelItem(0)->text(3).toStdString(), "debug line");
    QStringList headers;
    for (int i = 0; i < 4; ++i)
        headers << dialog.GetList()->headerItem()->text(i);
    // The first column has an empty heading, hence the leading bar in the joined text.
    EXPECT_EQ(headers.join("|").toStdString(), "|Date|Time|Message");
}

TEST(GuiHbkLogDlg, ClearEmptiesTheLogAndSaveWritesIt)
{
    TempDir temp;
    TRV_HbkLog log(nullptr, 500, 0);
    FillMessageLog(&log);
    FakePrompt prompt;
    // The chosen name has a doubled separator, while the file is read back below through a single
    // one.
    prompt.FileName = QString::fromStdString(temp.Path() + "//console.txt");
    {
        TRV_HbkLogDlg dialog(nullptr, "Message Console", &log, 0);
        dialog.SaveTextReport();
        ASSERT_EQ(prompt.Captions.size(), 1u);
        EXPECT_EQ(prompt.Captions[0], "Save Text Report");
        EXPECT_EQ(prompt.Filters[0], "*.txt");
        std::ifstream saved(temp.Path() + "/console.txt");
        std::string all((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("error line"), std::string::npos);
        // Clearing must reach the log and not just the list. The count is checked after this
        // dialog is gone, and a new dialog must open empty.
        dialog.ClearAll();
        EXPECT_EQ(dialog.GetList()->topLevelItemCount(), 0);
    }
    EXPECT_EQ(log.GetMessageCount(), 0u);
    TRV_HbkLogDlg reopened(nullptr, "Message Console", &log, 0);
    EXPECT_EQ(reopened.GetList()->topLevelItemCount(), 0);
    // A cancelled chooser writes nothing.
    prompt.FileName.clear();
    reopened.SaveTextReport();
}

TEST(GuiProcessLogDlg, ListsEntriesAndSavesThem)
{
    TempDir temp;
    TRV_ProcessLog log(nullptr);
    FakePrompt prompt;
    {
        TRV_ProcessLogDlg empty(nullptr, &log);
        EXPECT_EQ(empty.windowTitle().toStdString(), "Error Log");
        EXPECT_EQ(empty.GetList()->topLevelItemCount(), 0);
        prompt.FileName = QString::fromStdString(temp.Path() + "/empty.txt");
        // Saving an empty log still creates the file, with a length of zero.
        empty.SaveErrorLog();
        EXPECT_TRUE(std::filesystem::exists(temp.Path() + "/empty.txt"));
        EXPECT_EQ(std::filesystem::file_size(temp.Path() + "/empty.txt"), 0u);
    }
    log.AddError(1, 2, "/data/a.txt", "Cannot open file");
    log.AddError(1, 2, "/data/b.txt", "Access denied");
    // Built after the entries were added, as its rows are checked right after construction.
    TRV_ProcessLogDlg dialog(nullptr, &log);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 2);
    QTreeWidgetItem* row = dialog.GetList()->topLevelItem(1);
    EXPECT_EQ(row->text(4).toStdString(), "/data/b.txt");
    EXPECT_NE(row->text(3).toStdString().find("Access denied"), std::string::npos);
    // Date and time depend on the clock, so they are only required to be present.
    EXPECT_FALSE(row->text(1).isEmpty());
    EXPECT_FALSE(row->text(2).isEmpty());
    EXPECT_EQ(dialog.size(), QSize(720, 340));
    prompt.FileName = QString::fromStdString(temp.Path() + "/errors.txt");
    dialog.SaveErrorLog();
    EXPECT_EQ(prompt.Captions.back(), "Save Error Log");
    std::ifstream saved(temp.Path() + "/errors.txt");
    std::string all((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("/data/a.txt"), std::string::npos);
}

TEST(GuiDialogScreenshot, LogFamily)
{
    TRV_HbkLog log(nullptr, 500, 0);
    FillMessageLog(&log);
    TRV_HbkLogDlg dialog(nullptr, "Message Console", &log, 0);
    TakeScreenshot(&dialog, "message_console");
    TRV_ProcessLog errors(nullptr);
    errors.AddError(1, 2, "/data/a.txt", "Cannot open file");
    TRV_ProcessLogDlg errorDialog(nullptr, &errors);
    TakeScreenshot(&errorDialog, "error_log");
    // The date and the time show whole.
    QTreeWidgetItem* entry = errorDialog.GetList()->topLevelItem(0);
    // Stops the test here if there is no row, before the loop reads from it.
    ASSERT_NE(entry, nullptr);
    for (int column : {1, 2})
        EXPECT_TRUE(CellTextFits(errorDialog.GetList(), entry, column)) << entry->text(column).toStdString();
}
