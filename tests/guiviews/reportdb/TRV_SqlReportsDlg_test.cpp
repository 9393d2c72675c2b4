// The report database window over a real report database (SQLite, and
// PostgreSQL where one runs): the list newest first, the type filter and the
// search, the selection messages, delete, export, backup and a restore into
// an empty database, opening a stored report, and the analyses' messages.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <filesystem>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportdb/TRV_StoredReportWindows.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "results/TRV_ResultWindowOpener.h"
#include "reports/TRV_HbkReport.h"
#include "guiviews/reportdb/ReportDbTestSupport.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

using namespace reportdb_test;

namespace {

// Each test starts with the six fixture reports stored and a window already filled with them.
// Questions, messages and file choosers are served by m_Prompt, which a test sets up before it
// calls a slot and reads afterwards.
class SqlReportsDlgTest : public SqlReportTest {
protected:
    void SetUp() override
    {
        SqlReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const StoredSpace& row : SpaceRows())
            m_Ids.push_back(StoreSpace(m_Sql.get(), row));
        // Created only after the reports are stored, as FillDialog loads the list that the tests
        // start from.
        m_Window = std::make_unique<TRV_SqlReportsDlg>(nullptr, nullptr, nullptr, &m_Params, nullptr, m_Sql.get(), 0);
        ASSERT_EQ(m_Window->FillDialog(), 1);
    }
    void TearDown() override
    {
        // The window works on the connection and parameters held by the base fixture, so it has to
        // go before the base tears them down.
        m_Window.reset();
        SqlReportTest::TearDown();
    }

    // The column of every row, in view order.
    std::vector<std::string> Column(int column) const
    {
        // Reads the view and not the loaded list, so rows hidden by a filter or search are missing
        // here while GetReportList() still counts them.
        std::vector<std::string> out;
        TRV_SqlTreeView* view = m_Window->GetReportView();
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out.push_back(view->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    void SelectRows(std::vector<int> rows, int current)
    {
        // The order matters: setCurrentItem also selects the item, and clearSelection then drops
        // the selection but leaves the current item. That way the current row can lie outside the
        // selected ones, as with rows {1, 2} and current 0.
        TRV_SqlTreeView* view = m_Window->GetReportView();
        view->setCurrentItem(view->topLevelItem(current));
        view->clearSelection();
        for (int row : rows)
            view->topLevelItem(row)->setSelected(true);
    }

    // Database ids in the order of SpaceRows(), not in view order.
    std::vector<uint32_t> m_Ids;
    std::unique_ptr<TRV_SqlReportsDlg> m_Window;
    FakePrompt m_Prompt;
};

// The position is the view row of the freshly filled window, so tests that select rows 0 to 2 mean
// the reports of 12:30, 12:00 and 11:00.
const std::vector<std::string> kNewestFirst = {"Space 12:30:00", "Space 12:00:00", "Space 11:00:00",
                                               "Space 10:30:00", "Space 10:00:00", "Space 09:00:00"};

}  // namespace

TEST_P(SqlReportsDlgTest, ListsEveryReportNewestFirstWithItsColumns)
{
    EXPECT_EQ(m_Window->windowTitle().toStdString(), "Report Database");
    EXPECT_EQ(m_Window->size(), QSize(780, 316));
    EXPECT_EQ(Column(8), kNewestFirst);
    TRV_SqlTreeView* view = m_Window->GetReportView();
    ASSERT_EQ(view->columnCount(), 9);
    const char* headers[] = {"", "Date", "Time", "Host", "Inputs", "Files", "Space", "Label", "Title"};
    // Column 0 has no header text; it holds the icon of the report type.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(view->headerItem()->text(i).toStdString(), headers[i]);
    QTreeWidgetItem* first = view->topLevelItem(0);
    EXPECT_EQ(first->text(2).toStdString(), "12:30:00");
    EXPECT_EQ(first->text(3).toStdString(), "hostB");
    EXPECT_EQ(first->text(4).toStdString(), "/d/s1");
    EXPECT_EQ(first->text(5).toStdString(), "1");
    EXPECT_EQ(first->text(7).toStdString(), "L");
    EXPECT_FALSE(first->text(1).isEmpty());
    // Ties the row to its record: the newest report is the last one of the fixture stored, index
    // 5, yet it stands in row 0.
    EXPECT_EQ(TRV_SqlTreeView::RowId(first), m_Ids[5]);
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_STREQ(TRV_SqlReportsDlg::GetReportIcon(TRV_REPORT_TYPE_DISK_SPACE), ":/images/analyze_16px.png");
    EXPECT_STREQ(TRV_SqlReportsDlg::GetReportIcon(TRV_REPORT_TYPE_SYNCHRONIZATION), ":/images/error_16px.png");
    QStringList analyze;
    for (QAction* action : m_Window->GetAnalyzeMenu()->actions())
        analyze << action->text();
    EXPECT_EQ(analyze, QStringList({"Users ...", "Hosts ...", "History ...", "Directories ..."}));
}

TEST_P(SqlReportsDlgTest, FiltersByTypeAndSearchesIgnoringCase)
{
    QComboBox* types = m_Window->GetTypeFilter();
    ASSERT_EQ(types->count(), 8);
    // Type and Field are indexes into the two boxes. For example, "space 1" in field 0 matches the
    // titles from 10:00 to 12:30 but not "Space 09:00:00", which gives 5 rows, and "HOSTA" finds
    // the three reports of hostA despite its case.
    struct Case {
        int Type;
        int Field;
        const char* Text;
        size_t Rows;
    } cases[] = {
        {0, 0, "", 6},        {1, 0, "", 6},         {2, 0, "", 0},        {0, 0, "space 1", 5},
        {0, 1, "m", 2},       {0, 2, "HOSTA", 3},    {0, 4, "/D/S2", 1},   {0, 3, "2024", 6},
        {0, 2, "nothing", 0},
    };
    for (const Case& c : cases) {
        // Both boxes are set before the text, because changing one of them would empty the text
        // again.
        types->setCurrentIndex(c.Type);
        m_Window->GetSearchField()->setCurrentIndex(c.Field);
        m_Window->GetSearchText()->setText(c.Text);
        m_Window->SearchReports();
        EXPECT_EQ(Column(8).size(), c.Rows) << c.Text;
    }
    // A change of either box empties the search text.
    m_Window->GetSearchText()->setText("hostA");
    // The last case left this box at index 2, so going to 0 is a real change; Qt doesn't signal a
    // change to the index already set. Six rows afterwards show that the search has been lifted
    // along with its text.
    m_Window->GetSearchField()->setCurrentIndex(0);
    EXPECT_TRUE(m_Window->GetSearchText()->text().isEmpty());
    EXPECT_EQ(Column(8).size(), 6u);
}

TEST_P(SqlReportsDlgTest, ActionsOnTheSelectionNeedASelectedCurrentRow)
{
    // The slots are called through member pointers, so the three actions share one check: a single
    // message and nothing done.
    struct Case {
        void (TRV_SqlReportsDlg::*Slot)();
        const char* Message;
    } cases[] = {
        {&TRV_SqlReportsDlg::OpenReport, "Select a report to open"},
        {&TRV_SqlReportsDlg::DeleteReports, "Select one or more reports to delete."},
        {&TRV_SqlReportsDlg::ExportReports, "Select one or more reports to export."},
    };
    // Rows selected, but not the current one.
    SelectRows({1, 2}, 0);
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below covers this call alone.
        m_Prompt.Messages.clear();
        (m_Window.get()->*c.Slot)();
        ASSERT_EQ(m_Prompt.Messages.size(), 1u);
        EXPECT_EQ(m_Prompt.Messages[0].Title, "Message");
        EXPECT_EQ(m_Prompt.Messages[0].Text, c.Message);
    }
}

TEST_P(SqlReportsDlgTest, DeletesTheSelectedReportsAfterTheQuestion)
{
    // The cases build on each other: the first is answered with No and leaves all six reports,
    // from which the second deletes three. They also cover the singular and plural wording of the
    // question.
    struct Case {
        std::vector<int> Rows;
        QMessageBox::StandardButton Answer;
        const char* Question;
        size_t Left;
    } cases[] = {
        {{0}, QMessageBox::No, "Are you sure you want to delete 1 selected report?", 6},
        {{0, 1, 2}, QMessageBox::Yes, "Are you sure you want to delete 3 selected reports?", 3},
    };
    ModalWatcher watcher;
    for (const Case& c : cases) {
        SelectRows(c.Rows, c.Rows[0]);
        m_Prompt.Answer = c.Answer;
        m_Prompt.Messages.clear();
        m_Window->DeleteReports();
        ASSERT_EQ(m_Prompt.Messages.size(), 1u);
        EXPECT_EQ(m_Prompt.Messages[0].Title, "Warning");
        EXPECT_EQ(m_Prompt.Messages[0].Text, c.Question);
        // The loaded list and the view are checked separately, as a row could vanish from one and
        // stay in the other.
        EXPECT_EQ(m_Window->GetReportList()->Count(), c.Left);
        EXPECT_EQ(Column(8).size(), c.Left);
    }
    // Rows 0 to 2 are gone, so what remains is the tail from "Space 10:30:00" on, in unchanged
    // order.
    EXPECT_EQ(Column(8), std::vector<std::string>(kNewestFirst.begin() + 3, kNewestFirst.end()));
    // The database lost them too.
    TRV_SqlReportsDlg fresh(nullptr, nullptr, nullptr, &m_Params, nullptr, m_Sql.get(), 0);
    ASSERT_EQ(fresh.FillDialog(), 1);
    EXPECT_EQ(fresh.GetReportList()->Count(), 3u);
}

TEST_P(SqlReportsDlgTest, BackupAndRestoreIntoAnEmptyDatabaseGiveTheSameList)
{
    TempDir backup;
    ModalWatcher watcher;
    // The directory that the chooser hands back; the backup and the later restore both take it
    // from here.
    m_Prompt.FileName = QString::fromStdString(backup.Path());
    m_Window->BackupDatabase();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(backup.Path()))
        files += entry.path().extension() == ".qrp" ? 1 : 0;
    // One file for each stored report.
    EXPECT_EQ(files, 6u);
    // Title and space are kept for comparison with the restored list: the titles show the order,
    // the spaces that the contents came through.
    const std::vector<std::string> before = Column(8);
    const std::vector<std::string> spaces = Column(6);

    // An empty database of its own.
    ReportDatabase empty;
    bool skip = false;
    const std::string connect = empty.Create(GetParam(), &skip);
    ASSERT_FALSE(connect.empty());
    TRV_SqlManager other(nullptr, nullptr, &m_Params);
    char error[4096] = {};
    ASSERT_EQ(other.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
    {
        TRV_SqlReportsDlg window(nullptr, nullptr, nullptr, &m_Params, nullptr, &other, 0);
        ASSERT_EQ(window.FillDialog(), 1);
        EXPECT_EQ(window.GetReportView()->topLevelItemCount(), 0);
        // From a directory without report files: a message and nothing else.
        TempDir none;
        // The prompt keeps its last values, so the chooser's answer is replaced before each step
        // and the messages are emptied.
        m_Prompt.FileName = QString::fromStdString(none.Path());
        m_Prompt.Messages.clear();
        window.RestoreDatabase();
        ASSERT_EQ(m_Prompt.Messages.size(), 1u);
        EXPECT_EQ(m_Prompt.Messages[0].Text, "There are no report files in the specified directory.");
        // An empty list asks nothing before the restore.
        m_Prompt.FileName = QString::fromStdString(backup.Path());
        m_Prompt.Messages.clear();
        window.RestoreDatabase();
        // No message at all means that there was neither a question nor a failure notice.
        EXPECT_TRUE(m_Prompt.Messages.empty());
        std::vector<std::string> after;
        std::vector<std::string> afterSpaces;
        // Column() reads only the fixture's window, so the rows of this one are collected here.
        for (int i = 0; i < window.GetReportView()->topLevelItemCount(); ++i) {
            after.push_back(window.GetReportView()->topLevelItem(i)->text(8).toStdString());
            afterSpaces.push_back(window.GetReportView()->topLevelItem(i)->text(6).toStdString());
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(afterSpaces, spaces);
    }
    // A restore over a full list asks first, counting every loaded report.
    m_Window->GetTypeFilter()->setCurrentIndex(2);
    // No ends the restore at the question, and the question is the only thing checked.
    m_Prompt.Answer = QMessageBox::No;
    m_Prompt.Messages.clear();
    m_Window->RestoreDatabase();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text,
              "6 reports currently stored in the database will be deleted.\nAre you sure you want to restore the "
              "database?");
}

TEST_P(SqlReportsDlgTest, BackupIntoADirectoryWithReportFilesAsksWhatToDoWithThem)
{
    ModalWatcher watcher;
    // The old file plus six reports explain the counts: Cancel writes nothing and leaves 1, No
    // keeps the old one beside the new for 1 + 6 = 7, and Yes removes it first for 6.
    struct Case {
        QMessageBox::StandardButton Answer;
        bool OldKept;
        size_t Files;
    } cases[] = {
        {QMessageBox::Cancel, true, 1},
        {QMessageBox::No, true, 7},
        {QMessageBox::Yes, false, 6},
    };
    for (const Case& c : cases) {
        // A new directory per case, so files written by one answer don't count in the next.
        TempDir dir;
        // The content is no real report; the extension is enough to bring up the question.
        dir.WriteFile("old.qrp", "old");
        m_Prompt.FileName = QString::fromStdString(dir.Path());
        m_Prompt.Answer = c.Answer;
        m_Prompt.Messages.clear();
        m_Window->BackupDatabase();
        ASSERT_EQ(m_Prompt.Messages.size(), 1u);
        EXPECT_EQ(m_Prompt.Messages[0].Text,
                  "The directory you have selected already contains one\nor more report files. Would you like to "
                  "delete them?");
        EXPECT_EQ(std::filesystem::exists(dir / "old.qrp"), c.OldKept);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            files += entry.path().extension() == ".qrp" ? 1 : 0;
        EXPECT_EQ(files, c.Files);
    }
}

TEST_P(SqlReportsDlgTest, ExportsTheSelectedReportsAndImportsThemBack)
{
    ModalWatcher watcher;
    TempDir dir;
    SelectRows({0, 1}, 0);
    m_Prompt.FileName = QString::fromStdString(dir.Path());
    m_Window->ExportReports();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().string());
    // Two selected rows give two files, and their paths are then fed back as the import chooser's
    // answer.
    ASSERT_EQ(names.size(), 2u);
    // Importing what is stored already adds nothing.
    m_Prompt.FileNames.clear();
    for (const std::string& name : names)
        m_Prompt.FileNames << QString::fromStdString(name);
    m_Window->ImportReports();
    // Still six: a report that is stored already isn't added a second time.
    EXPECT_EQ(m_Window->GetReportList()->Count(), 6u);
    // After a delete they come back.
    SelectRows({0, 1}, 0);
    // DeleteReports asks first, and with any answer but Yes the import below would have nothing to
    // bring back.
    m_Prompt.Answer = QMessageBox::Yes;
    m_Window->DeleteReports();
    EXPECT_EQ(m_Window->GetReportList()->Count(), 4u);
    // The chooser still returns the two files from above.
    m_Window->ImportReports();
    // The imported reports are back on top although they were stored last, so the list goes by the
    // report's date and not by the order of storing.
    EXPECT_EQ(Column(8), kNewestFirst);
    // A cancelled chooser does nothing.
    m_Prompt.FileNames.clear();
    m_Prompt.Messages.clear();
    m_Window->ImportReports();
    EXPECT_TRUE(m_Prompt.Messages.empty());
}

TEST_P(SqlReportsDlgTest, OpensAStoredReportInTheWindowOfItsType)
{
    std::string opened;
    // OpenReport shows the report's window modally, so the callback notes its class and title and
    // then rejects it; without that the call wouldn't return.
    ModalWatcher watcher([&](QWidget* modal) {
        opened = std::string(modal->metaObject()->className()) + " " + modal->windowTitle().toStdString();
        qobject_cast<QDialog*>(modal)->reject();
    });
    SelectRows({2}, 2);
    m_Window->OpenReport();
    // Position 0 makes this a prefix check, and the space after the name keeps a longer class name
    // from matching.
    EXPECT_EQ(opened.find("TRV_HbkSizeDlg "), 0u) << opened;
    EXPECT_EQ(m_Window->GetLastLoadWithDialog(), 0);
    // A double click opens the current row too.
    opened.clear();
    m_Window->ItemClicked(m_Window->GetReportView()->topLevelItem(2), 3);
    EXPECT_EQ(opened.find("TRV_HbkSizeDlg "), 0u) << opened;
}

// A plain TEST: the map from types to windows needs no database, so it runs once and not for each
// server.
TEST(StoredReportWindows, EveryStoredTypeHasItsWindowAndOthersTheReportsProperties)
{
    // The report file, the report database and the task results open
    // reports through one map: every type the reports browser lists has a
    // window in it.
    for (uint32_t type : {TRV_REPORT_TYPE_DUPLICATES, TRV_REPORT_TYPE_DISK_SPACE, TRV_REPORT_TYPE_CLASSIFICATION,
                          TRV_REPORT_TYPE_CHANGE_MONITOR, TRV_REPORT_TYPE_SEARCH, TRV_REPORT_TYPE_INTEGRITY,
                          TRV_REPORT_TYPE_COMPARE, TRV_REPORT_TYPE_COMPRESSION_PREVIEW, TRV_REPORT_TYPE_DELETE,
                          TRV_REPORT_TYPE_ORGANIZING, TRV_REPORT_TYPE_HASH})
        EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(type), 1) << type;
    // A type without a window.
    constexpr uint32_t kType = 9999;
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(kType), 0);
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    report.SetReportTitle("Space Report");
    // The window context is all null, so the report is shown without a parent or other
    // surroundings.
    const tagTRV_STORED_REPORT_WINDOW window = {nullptr, nullptr, nullptr, nullptr, nullptr, 0};
    std::string title;
    ModalWatcher watcher([&](QWidget* modal) {
        title = modal->windowTitle().toStdString();
        qobject_cast<QDialog*>(modal)->reject();
    });
    // 0 tells the caller that the type has no window of its own. The report's properties have
    // still been shown by then, under the report's title, and the watcher has closed them.
    EXPECT_EQ(TRV_ResultWindowOpener::ShowReport(window, kType, &report), 0);
    EXPECT_EQ(title, "Space Report");
}

TEST_P(SqlReportsDlgTest, AReportOfAnUnknownTypeOpensNothing)
{
    // The date of 2030 is later than those of the fixture reports, which puts this one in row 0.
    const uint32_t id = AddReport(TRV_REPORT_TYPE_SYNCHRONIZATION, "2030/01/01", "01:00:00", "hostC", "sync");
    ASSERT_NE(id, TRV_NO_ID);
    // The report was stored past the window, which learns of it only by loading again.
    m_Window->RefreshView();
    ASSERT_EQ(Column(8).size(), 7u);
    EXPECT_EQ(m_Window->GetReportView()->topLevelItem(0)->text(3).toStdString(), "hostC");
    SelectRows({0}, 0);
    // In place before the call, so that the message reported by OpenReport is caught.
    ReportCapture capture;
    m_Window->OpenReport();
    // The message names the type by its number, here 205 for the synchronization report.
    EXPECT_TRUE(capture.Contains("Unsupported report type - 205"));
}

TEST_P(SqlReportsDlgTest, AnalysesWithTooLittleDataSayWhy)
{
    // Only the disk space reports of hostA: one host.
    std::vector<int> hostB;
    for (int i = 0; i < m_Window->GetReportView()->topLevelItemCount(); ++i) {
        // The rows are found by their host column, so the test doesn't rely on where the hostB
        // reports stand in the list.
        if (m_Window->GetReportView()->topLevelItem(i)->text(3) == "hostB")
            hostB.push_back(i);
    }
    // The current row is one of the selected ones, as DeleteReports does nothing but show a
    // message otherwise.
    SelectRows(hostB, hostB[0]);
    m_Prompt.Answer = QMessageBox::Yes;
    ModalWatcher watcher;
    m_Window->DeleteReports();
    // Six less the three of hostB. Several reports are left, so the message below is about the
    // number of hosts and not the number of reports.
    ASSERT_EQ(m_Window->GetReportList()->Count(), 3u);
    m_Prompt.Messages.clear();
    m_Window->ViewHosts();
    ASSERT_EQ(m_Prompt.Messages.size(), 1u);
    EXPECT_EQ(m_Prompt.Messages[0].Text,
              "There are not enough reports in the database to show disk usage\nstatistics per host. Submit disk space "
              "analysis or file classification\nreports from multiple hosts and try again.");
    // An empty database: too little for every analysis.
    SelectRows({0, 1, 2}, 0);
    // The answer is still Yes from the first delete.
    m_Window->DeleteReports();
    ASSERT_EQ(m_Window->GetReportList()->Count(), 0u);
    // With no report left, each of these analyses stops at a message that tells which reports it
    // needs.
    struct Case {
        void (TRV_SqlReportsDlg::*Slot)();
        const char* Message;
    } cases[] = {
        {&TRV_SqlReportsDlg::ViewUsers, "There are not enough reports in the database to show users' statistics.\n"
                                        "Submit reports containing files owned by multiple users and try again."},
        {&TRV_SqlReportsDlg::ViewHistory,
         "There are not enough reports in the database to show history charts.\nSubmit multiple disk space analysis "
         "reports to the database and try again."},
        {&TRV_SqlReportsDlg::ViewDirectories, "There are no disk space analysis reports in the database.\nSubmit one "
                                              "or more disk space analysis reports and try again."},
    };
    for (const Case& c : cases) {
        m_Prompt.Messages.clear();
        (m_Window.get()->*c.Slot)();
        ASSERT_EQ(m_Prompt.Messages.size(), 1u);
        EXPECT_EQ(m_Prompt.Messages[0].Text, c.Message);
    }
}

// Runs each TEST_P above once per server that SqlServers() returns.
INSTANTIATE_TEST_SUITE_P(Servers, SqlReportsDlgTest, ::testing::ValuesIn(SqlServers()), ParamName);
