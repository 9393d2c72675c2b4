/*
 * Saves finished tasks through TRV_TaskLog into a temporary directory and reads the files back.
 * LoggedTask supplies a task with a scripted engine, so no task manager has to run and the figures
 * in the records are fixed. The user configuration chooses the directory, the mode and the number
 * of files kept, and the tests change it between saves on the same log object. Names are matched
 * by pattern because they carry the current date and time, while the text is compared literally.
 */
#include "tasks/TRV_TaskLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "libhbki/TaskTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/ReportCapture.h"

using task_test::ScriptedEngine;
using task_test::TaskSetup;

namespace {

// A finished task of a scripted engine, without a task manager.
struct LoggedTask {
    TRV_Task* Task;
    explicit LoggedTask(TaskSetup& setup, const char* name, uint32_t type = TRV_TASK_TYPE_ANALYZE,
                        uint32_t status = TRV_TASK_STATUS_COMPLETED)
        : Task(new TRV_Task(nullptr))
    {
        // The engine is handed over to the task: with SetOwnsProcessManager(1) the fixture has
        // nothing to delete but its own reference to the task.
        auto* engine = new ScriptedEngine(&setup.User);
        Task->SetProcessManager(engine);
        Task->SetOwnsProcessManager(1);
        Task->SetTaskType(type);
        Task->SetStatus(status);
        // Without a name the command name stays unset, which the daily log test uses to see the
        // type's title in its place.
        if (name)
            Task->SetCommandName(name);
    }
    ~LoggedTask() { Task->Release(); }
    LoggedTask(const LoggedTask&) = delete;
    LoggedTask& operator=(const LoggedTask&) = delete;
};

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorting makes files[0] predictable: with "x.txt"
    // and "x_2.txt" it is "x.txt", since '.' sorts before '_'.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text each log file starts with, including the empty line after it. The version is spelled
// out, so this helper has to follow a change of the product's version.
std::string Header(TaskSetup& setup)
{
    return std::string("GENERATOR: ") + TRV_HbkGetProductName(23) + " v16.8.24 - " + setup.Product.GetProductUrl() +
           "\n\n";
}

}  // namespace

// A day's tasks share one file: the header once, then one record per task,
// each ended by an empty line.
TEST(TRV_TaskLog, DailyFileHoldsEveryRecord)
{
    TaskSetup setup;
    const std::string dir = setup.Dir / "logs";
    std::filesystem::create_directories(dir);
    setup.User.SetTasksLogsDirectory(dir.c_str());
    setup.User.SetTasksLogsMode(TRV_TASKS_LOG_DAILY);
    setup.User.SetMaxReportFiles(100);
    LoggedTask first(setup, "Weekly");
    LoggedTask second(setup, nullptr, TRV_TASK_TYPE_SEARCH, TRV_TASK_STATUS_CANCELED);
    // The record expected below has no line for the group, and the save still succeeds.
    second.Task->SetCommandGroupId(4711);  // a group that no longer exists
    TRV_TaskLog log(&setup.Product, &setup.User);
    ASSERT_EQ(log.SaveTasksLog(first.Task), 1);
    ASSERT_EQ(log.SaveTasksLog(second.Task), 1);
    const std::vector<std::string> files = FilesIn(dir);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex("harbrook_tasks_log_[0-9]{8}\\.txt"))) << files[0];
    // The whole file is compared, so a second header, a missing empty line or a changed column
    // width fails the test. The second task has no name and shows "File Search" as its command
    // name.
    const std::string expected = Header(setup) +
                                 "Task Type:        Disk Space Analysis\n"
                                 "Task Status:      Completed\n"
                                 "Command Name:     Weekly\n"
                                 "Total Files:      7\n"
                                 "Total Space:      1.5 KB\n"
                                 "\n"
                                 "Task Type:        File Search\n"
                                 "Task Status:      Canceled\n"
                                 "Command Name:     File Search\n"
                                 "Total Files:      7\n"
                                 "Total Space:      1.5 KB\n"
                                 "\n";
    EXPECT_EQ(ReadWhole(dir + "/" + files[0]), expected);
}

// One file per task, named by the type and the time; two tasks in the same
// second keep both files. The PDF holds the same record.
TEST(TRV_TaskLog, FilePerTaskInTextAndPdf)
{
    TaskSetup setup;
    const std::string dir = setup.Dir / "logs";
    std::filesystem::create_directories(dir);
    setup.User.SetTasksLogsDirectory(dir.c_str());
    // Far above the number of files written here, so pruning cannot remove one and upset the
    // counts.
    setup.User.SetMaxReportFiles(100);
    setup.User.SetTasksLogsMode(TRV_TASKS_LOG_TEXT);
    LoggedTask task(setup, "Weekly <all> & more");
    TRV_TaskLog log(&setup.Product, &setup.User);
    ASSERT_EQ(log.SaveTasksLog(task.Task), 1);
    ASSERT_EQ(log.SaveTasksLog(task.Task), 1);
    std::vector<std::string> files = FilesIn(dir);
    ASSERT_EQ(files.size(), 2u);
    // The suffix is optional because the clock may move to the next second between the two saves;
    // then both files have plain names. In the same second the second file must end in "_2".
    const std::regex name("harbrook_disk_space_analysis_[0-9]{8}_[0-9]{6}(_2)?\\.txt");
    for (const std::string& file : files)
        EXPECT_TRUE(std::regex_match(file, name)) << file;
    const std::string text = ReadWhole(dir + "/" + files[0]);
    // rfind with position 0 can match only at the start, so this tests that the file begins with
    // the header, the title and the first property.
    EXPECT_EQ(text.rfind(Header(setup) + "Disk Space Analysis - Task Report\n\nTask Type:        Disk Space Analysis\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find("Command Name:     Weekly <all> & more\n"), std::string::npos);

    setup.User.SetTasksLogsMode(TRV_TASKS_LOG_PDF);
    ASSERT_EQ(log.SaveTasksLog(task.Task), 1);
    std::string pdf;
    // The two text files are still in the directory, so the PDF is picked out by its extension.
    for (const std::string& file : FilesIn(dir)) {
        if (file.size() > 4 && file.substr(file.size() - 4) == ".pdf")
            pdf = dir + "/" + file;
    }
    ASSERT_FALSE(pdf.empty());
    const std::string shown = PdfText(pdf);
    // Each piece is looked for on its own: the order in which text comes out of a PDF page is not
    // part of the test. The name with "<", ">" and "&" must appear unescaped.
    for (const char* line : {"Disk Space Analysis - Task Report", "Property", "Value", "Task Type", "Disk Space Analysis",
                             "Task Status", "Completed", "Command Name", "Weekly <all> & more", "Total Files"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;

    // A mode that is none of the known ones fails the save and is named by its number in the
    // message.
    setup.User.SetTasksLogsMode(7);
    ReportCapture capture;
    EXPECT_EQ(log.SaveTasksLog(task.Task), 0);
    EXPECT_TRUE(capture.Contains("TRV_TaskManager::SaveTasksLog: invalid tasks logs mode - 7"));
    // The mode is still 7 here, yet the missing directory is reported: a bad directory does not
    // hide behind a bad mode.
    setup.User.SetTasksLogsDirectory((setup.Dir / "missing").c_str());
    EXPECT_EQ(log.SaveTasksLog(task.Task), 0);
    EXPECT_TRUE(capture.Contains("TRV_TaskManager::SaveTasksLog: invalid tasks logs directory - " + setup.Dir / "missing"));
}

// Pruning keeps the newest task logs of the kind written and touches no
// other file, error logs and foreign "harbrook_" files included.
TEST(TRV_TaskLog, PruningTouchesOnlyTaskLogs)
{
    TaskSetup setup;
    const std::string dir = setup.Dir / "logs";
    std::filesystem::create_directories(dir);
    // Each of these resembles a task log in some way or not at all. The third is a real task log
    // name, but a PDF, and the save below writes text.
    const std::vector<std::string> others = {"harbrook_notes.txt", "harbrook_analyze_errors_01022024_101010.txt",
                                             "harbrook_disk_space_analysis_20240101_101010.pdf", "mine.txt"};
    for (const std::string& file : others)
        std::ofstream(dir + "/" + file) << "keep";
    const std::vector<std::string> old = {"harbrook_tasks_log_20240101.txt", "harbrook_file_search_20240102_080000.txt",
                                          "harbrook_disk_space_analysis_20240103_080000_2.txt"};
    int age = 0;
    for (const std::string& file : old) {
        std::ofstream(dir + "/" + file) << "old";
        // Pruning goes by age, so the times are set by hand: the files become 100, 99 and 98 hours
        // old in the order of the list.
        std::filesystem::last_write_time(dir + "/" + file,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(100 - age++));
    }
    setup.User.SetTasksLogsDirectory(dir.c_str());
    setup.User.SetTasksLogsMode(TRV_TASKS_LOG_TEXT);
    // Two files may stay: the one written now and the youngest old one, old[2]. The four others do
    // not count, which makes 4 + 2 = 6 files in the end.
    setup.User.SetMaxReportFiles(2);
    LoggedTask task(setup, "Weekly");
    ASSERT_EQ(TRV_TaskLog(&setup.Product, &setup.User).SaveTasksLog(task.Task), 1);
    const std::vector<std::string> files = FilesIn(dir);
    std::set<std::string> present(files.begin(), files.end());
    for (const std::string& file : others)
        EXPECT_TRUE(present.count(file)) << file;
    EXPECT_FALSE(present.count(old[0]));
    EXPECT_FALSE(present.count(old[1]));
    EXPECT_TRUE(present.count(old[2]));
    EXPECT_EQ(files.size(), others.size() + 2);
}

// Saves the error log of one task twice. As with the task logs, a name already taken in the same
// second gets "_2" instead of overwriting the first file.
TEST(TRV_TaskLog, ProcessLogGetsAUniqueName)
{
    TaskSetup setup;
    const std::string dir = setup.Dir / "errors";
    std::filesystem::create_directories(dir);
    setup.User.SetProcessLogsDirectory(dir.c_str());
    LoggedTask task(setup, "Weekly", TRV_TASK_TYPE_SEARCH);
    // The cast holds because LoggedTask always installs a ScriptedEngine. The entry gives the
    // saved file a text to be found by.
    auto* engine = static_cast<ScriptedEngine*>(task.Task->GetProcessManager());
    engine->Log()->AddError(0, 13, "/srv/private", "%s", "Permission denied");
    TRV_TaskLog log(&setup.Product, &setup.User);
    ASSERT_EQ(log.SaveProcessLog(task.Task), 1);
    ASSERT_EQ(log.SaveProcessLog(task.Task), 1);
    const std::vector<std::string> files = FilesIn(dir);
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& file : files)
        EXPECT_TRUE(std::regex_match(file, std::regex("harbrook_search_errors_[0-9]{8}_[0-9]{6}(_2)?\\.txt"))) << file;
    EXPECT_NE(ReadWhole(dir + "/" + files[0]).find("Permission denied"), std::string::npos);
}
