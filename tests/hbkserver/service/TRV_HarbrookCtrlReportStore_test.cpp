// The report store's own files stay the store's: every way a server run
// writes a report file - a command's report setting, each report action
// type, and the web interface's export - refuses a name of the store (a
// numbered report, one not made yet, the index, the report database and a
// temporary of the store) with the reason, leaves the store's files as they
// were, ends "Completed With Errors" where a task runs, and writes a new
// name.
#include "service/TRV_HarbrookCtrl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "fs/TRV_AtomicFile.h"
#include "hbkserver/ServerTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/actions/TRV_CmpAction.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_SearchAction.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "web/TRV_WebTask.h"
#include "web/TRV_WebTaskReport.h"

namespace {

using namespace server_test;
using test_support::Eventually;

// Reads the bytes untranslated. A file that can't be opened gives an empty string, just as an
// empty file does, so a caller that compares contents has to rule out a missing file first.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Any status outside these four counts as an end, failures included, so a wait on this stops early
// on a failed task and the caller still has to compare the status it gets.
bool IsFinal(uint32_t status)
{
    return status != TRV_TASK_STATUS_IDLE && status != TRV_TASK_STATUS_RUNNING && status != TRV_TASK_STATUS_PAUSED &&
           status != TRV_TASK_STATUS_PENDING;
}

class ReportStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Places.WriteProductConfig();
        // The controller runs inside the test process, so the places reach it through this
        // process's own environment. The variables have to be set before the controller is made
        // and initialised below.
        for (const auto& [name, value] : m_Places.Env)
            m_Set.emplace_back(new ScopedVariable(name.c_str(), value));
        m_Tree = m_Places.Dir() / "tree";
        std::filesystem::create_directories(m_Tree);
        std::ofstream(m_Tree + "/a.txt") << "content of a.txt";
        m_Controller = std::make_unique<TRV_HarbrookCtrl>();
        const char* args[] = {"hbkserver", "-console"};
        ASSERT_EQ(m_Controller->Init(2, const_cast<char**>(args)), 1);
        ASSERT_EQ(m_Controller->GetReportManager()->Init(), 1);
        // ExecuteCommand is refused with "Task manager is not running." until this call, so Run
        // depends on it.
        ASSERT_EQ(m_Controller->GetTaskManager()->Init(1), 1);
        char buffer[TRV_MAX_PATH] = {};
        ASSERT_EQ(m_Controller->GetUserConfig()->BuildReportsDirName(buffer, sizeof(buffer)), 1);
        // Kept without a trailing slash: the test appends "/" to build names and cuts size() + 1
        // characters to get back to a relative one.
        m_Reports = buffer;
    }
    void TearDown() override
    {
        // Tasks are stopped while the controller they work with still exists. The pointer is null
        // when SetUp ended before making it, as TearDown runs even then.
        if (m_Controller)
            m_Controller->GetTaskManager()->StopAll();
        // Goes before the variables are released, so that the controller is taken down in the same
        // environment it was started in.
        m_Controller.reset();
        m_Set.clear();
    }

    // Runs the command to its end; its final status and process log.
    uint32_t Run(TRV_Command* command, std::string* log)
    {
        uint32_t taskId = TRV_NO_ID;
        EXPECT_EQ(m_Controller->ExecuteCommand(command, nullptr, nullptr, 1, TRV_NO_ID, &taskId), 1);
        TRV_TaskRef task;
        // Idle stands for "no task" here. No caller expects it, so a command that never started
        // fails the comparison of the status instead of passing unnoticed.
        if (!m_Controller->GetTaskManager()->GetTask(taskId, &task) || !task)
            return TRV_TASK_STATUS_IDLE;
        // A timeout is recorded but doesn't end the function: the log gathered so far is still
        // returned, and the status that is not final then fails the caller's check. The log is
        // read only after this wait because the task adds to it while it runs.
        EXPECT_TRUE(Eventually([&] { return IsFinal(task->GetStatus()); }));
        for (auto* item = task->GetProcessManager()->GetProcessLog()->GetOperationList()->GetHead(); item;
             item = item->m_Next)
            *log += item->m_Item->FormatLine() + "\n";
        return task->GetStatus();
    }

    // The command comes back without settings of its own; a caller that needs them serializes an
    // operation into GetData() before running it. Its only input is the tree with the single file
    // a.txt.
    std::unique_ptr<TRV_Command> MakeCommand(const std::string& name, uint32_t type)
    {
        auto command = std::make_unique<TRV_Command>(m_Controller->GetUserConfig());
        command->SetName(name.c_str());
        command->SetType(type);
        command->AddInputDir(m_Tree.c_str());
        return command;
    }

    // Members are destroyed in reverse order, so the controller, declared last, goes before the
    // variables and the places even if TearDown did not reset it.
    ServerPlaces m_Places;
    std::vector<std::unique_ptr<ScopedVariable>> m_Set;
    std::string m_Tree;
    std::string m_Reports;
    std::unique_ptr<TRV_HarbrookCtrl> m_Controller;
};

// One way of writing a report file: a command whose run writes the target
// (null Export), or the web interface's export of report 0 (Export set).
struct Writer {
    const char* Name;
    // Serializes settings that name the target into data, which is the data object of the command
    // about to run. Returns 1 on success and 0 when an action could not be added; the loop asserts
    // the 1.
    std::function<int(TRV_HbkConfigUser*, const std::string& target, TRV_ConfigObj* data)> Store;
    // The command type that reads those settings back; it has to match the operation class used in
    // Store. The export runs no command and leaves it 0.
    uint32_t Type;
    bool Export = false;
};

int SearchAction(TRV_HbkConfigUser* user, uint32_t type, const std::string& target, TRV_ConfigObj* data)
{
    TRV_SearchOperation search(user);
    search.SetSearchMode(TRV_SEARCH_MODE_FILES);
    TRV_SearchAction* action = nullptr;
    if (!search.GetActionList()->AddAction(&action))
        return 0;
    action->SetActionType(type);
    action->SetActionValue(target.c_str());
    // With the trigger 0 below this reads "more than 0", the lowest bar, so the one file of the
    // tree is enough to set the action off. An action that stayed quiet would write nothing, and
    // the "new name" case would fail.
    action->SetActionOperator(TRV_SEARCH_ACTION_MORE);
    action->SetActionTrigger(0);
    action->SetEnable(1);
    return search.Serialize(data);
}

}  // namespace

TEST_F(ReportStoreTest, NoWriterReplacesAFileOfTheStore)
{
    TRV_HbkConfigUser* user = m_Controller->GetUserConfig();
    // Every command run below stores one more report. With a limit in force the oldest would be
    // dropped to make room, and report 0 has to last to the end.
    user->SetMaxReportFiles(TRV_INFINITE);
    // Report 0, a stored disk space analysis, and the index that lists it.
    {
        std::string log;
        auto first = MakeCommand("First", TRV_CMD_ANALYZE);
        ASSERT_EQ(Run(first.get(), &log), TRV_TASK_STATUS_COMPLETED) << log;
    }
    const std::string report = m_Reports + "/report_000000.qrp";
    const std::string index = m_Reports + "/" + TRV_REPORT_INDEX_FILE;
    const std::string database = TRV_ReportStoreGuard(user).GetDatabaseFile();
    ASSERT_FALSE(database.empty());
    // The database may not have been made at this point. Any bytes will do in its place, since the
    // test only checks that they stay the same.
    std::filesystem::create_directories(std::filesystem::path(database).parent_path());
    if (!std::filesystem::exists(database))
        std::ofstream(database) << "the report database";
    ASSERT_TRUE(std::filesystem::exists(database));
    // Every run stores a report and indexes it: report 0 and the database
    // keep their bytes, the index stays an index that lists report 0.
    const std::map<std::string, std::string> store = {{report, Contents(report)}, {database, Contents(database)}};
    // Two unreadable files would compare equal as empty strings, so the later byte checks mean
    // something only if report 0 has content now.
    ASSERT_FALSE(store.at(report).empty());
    // Loads the index from disk into a new object at each call, so it judges the file and not what
    // the report manager holds in memory. Bytes can't be compared here, because each run adds its
    // own entry.
    const auto indexHoldsFirst = [&] {
        TRV_HbkReportIndex read(m_Controller->GetConfig(), user, m_Reports.c_str());
        TRV_HbkReportInfo* info = nullptr;
        return read.Load() == 1 && read.GetReportInfo(0, &info) == 1 && info &&
               info->GetReportType() == TRV_REPORT_TYPE_DISK_SPACE;
    };
    ASSERT_TRUE(indexHoldsFirst());
    // Names of the store not made yet: the next numbered report and a
    // temporary of the index's writer.
    const std::string next = m_Reports + "/report_900000.qrp";
    const std::string temporary =
        TRV_AtomicFile::TempPrefix(m_Reports, TRV_REPORT_INDEX_FILE) + "Ab12Cd";

    // Each row reaches the disk by its own route: the operation's report setting, an action that a
    // search sets off, a report action of the size operation, the hash setting, and the export
    // called directly.
    const std::vector<Writer> writers = {
        {"report setting",
         [](TRV_HbkConfigUser* u, const std::string& target, TRV_ConfigObj* data) {
             TRV_SearchOperation search(u);
             search.SetSearchMode(TRV_SEARCH_MODE_FILES);
             search.SetSaveReport(1);
             search.SetReportFormat(TRV_REPORT_FORMAT_TEXT);
             search.SetReportFile(target.c_str());
             return search.Serialize(data);
         },
         TRV_CMD_SEARCH},
        {"REPORT-HTML", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_HTML, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-TEXT", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_TEXT, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-CSV", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_CSV, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-XML", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_XML, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-QRP", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_QRP, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-PDF", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_PDF, t, d); },
         TRV_CMD_SEARCH},
        {"REPORT-XLS", [](auto* u, auto& t, auto* d) { return SearchAction(u, TRV_SEARCH_ACTION_REPORT_XLS, t, d); },
         TRV_CMD_SEARCH},
        {"disk space report action",
         [](TRV_HbkConfigUser* u, const std::string& target, TRV_ConfigObj* data) {
             TRV_SizeOperation operation(u);
             operation.InitDefaultOptions();
             TRV_ReportAction* action = nullptr;
             if (!operation.GetReportActions()->AddAction(&action))
                 return 0;
             action->SetActionType(TRV_REPORT_ACTION_SAVE);
             action->SetReportFormat(TRV_REPORT_FORMAT_CSV);
             action->SetReportTitle("Space");
             action->SetDestination(target.c_str());
             return operation.Serialize(data);
         },
         TRV_CMD_ANALYZE},
        {"hash report setting",
         [](TRV_HbkConfigUser* u, const std::string& target, TRV_ConfigObj* data) {
             TRV_HashOperation operation(u);
             operation.SetSaveReport(1);
             operation.SetReportType(TRV_REPORT_FORMAT_CSV);
             operation.SetReportFile(target.c_str());
             return operation.Serialize(data);
         },
         TRV_CMD_HASH},
        {"web export", nullptr, 0, true},
    };
    struct Name {
        const char* What;
        std::string Path;
        bool Refused;
    };
    // The last row is the counter-check: the same writer with the same settings must succeed under
    // a free name, so a refusal above it can't come from a writer that never works. That name lies
    // inside the report directory, because report actions are refused outside it.
    const std::vector<Name> names = {
        {"numbered report", report, true},
        {"numbered report not made yet", next, true},
        {"index", index, true},
        {"database", database, true},
        {"temporary of the store", temporary, true},
        {"new name", m_Reports + "/written.txt", false},
    };
    int run = 0;
    for (const Writer& writer : writers) {
        for (const Name& name : names) {
            SCOPED_TRACE(std::string(writer.Name) + " x " + name.What);
            std::error_code ec;
            // Removes what the previous writer left, so that the file found afterwards is this
            // writer's. On the first pass there is nothing to remove, which is no error.
            std::filesystem::remove(m_Reports + "/written.txt", ec);
            ReportCapture capture;
            if (writer.Export) {
                TRV_WebTaskReport task(m_Controller->GetConfig(), user, m_Controller->GetParams(), m_Controller.get(),
                                       TRV_WEB_TASK_SAVE_FILE);
                task.ReportId = 0;
                task.ReportFormat = TRV_REPORT_FORMAT_TEXT;
                // The export takes a name relative to the report directory. A path inside loses
                // the directory and its slash, so "/p/reports/written.txt" becomes "written.txt";
                // one outside is expressed with "..", so "/p/db/x" becomes "../db/x".
                const std::string relative = name.Path.substr(0, m_Reports.size()) == m_Reports
                                                 ? name.Path.substr(m_Reports.size() + 1)
                                                 : std::filesystem::relative(name.Path, m_Reports).string();
                snprintf(task.FileName, sizeof(task.FileName), "%s", relative.c_str());
                // Called directly on the test's thread, so there is no task, status or process log
                // to look at: the return value and the captured messages are the whole result.
                EXPECT_EQ(task.SaveReportFile(), name.Refused ? 0 : 1);
            } else {
                // The number gives each command a name of its own. Only command runs count, so ten
                // writers by six names end at "Writer 60".
                auto command = MakeCommand(std::string("Writer ") + std::to_string(++run), writer.Type);
                ASSERT_EQ(writer.Store(user, name.Path, command->GetData()), 1);
                std::string log;
                const uint32_t status = Run(command.get(), &log);
                if (name.Refused) {
                    // The search, analysis or hash itself still finishes; the refused report turns
                    // the result into "with errors" rather than a failure, and the reason stands
                    // in the task's own log.
                    EXPECT_EQ(status, TRV_TASK_STATUS_COMPLETED_WITH_ERRORS) << log;
                    EXPECT_NE(log.find(TRV_MSG_REPORT_STORE_FILE), std::string::npos) << log;
                } else {
                    EXPECT_EQ(status, TRV_TASK_STATUS_COMPLETED) << log;
                }
            }
            // The export names its file inside the report directory: the
            // database outside it cannot be named at all.
            const bool outsideReports = name.Path.compare(0, m_Reports.size() + 1, m_Reports + "/") != 0;
            // For the export of the database only the returned 0 is checked, since that name is
            // turned down for leading outside the directory and the store's message need not
            // appear. All other refusals must give it.
            if (name.Refused && !(writer.Export && outsideReports)) {
                EXPECT_TRUE(capture.Contains(TRV_MSG_REPORT_STORE_FILE));
            } else if (!name.Refused) {
                EXPECT_TRUE(std::filesystem::exists(name.Path));
                EXPECT_FALSE(capture.Contains(TRV_MSG_REPORT_STORE_FILE));
            }
            // Checked after every single pair rather than once at the end, so that the trace names
            // the writer and the target that did the damage.
            for (const auto& [path, bytes] : store)
                EXPECT_EQ(Contents(path), bytes) << path;
            EXPECT_TRUE(indexHoldsFirst());
            // The runs themselves store only some sixty reports, far too few to count up to number
            // 900000, so a file of this name could only be the writer's.
            EXPECT_FALSE(std::filesystem::exists(next));
            EXPECT_FALSE(std::filesystem::exists(temporary));
        }
    }
}
