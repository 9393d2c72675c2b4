/*
 * Checks the names, the line layout, the buffering and the pruning of the organize logs. The first
 * test calls the static helpers of TRV_HsmLog without a log object. The second runs a whole
 * operation through TRV_HsmEngine into a directory prepared with old logs and inspects what is
 * left there, with LogNames and LogLines reading the results back from disk. It then fills a
 * TRV_HsmLog of its own, which appends to the file the engine has already written, so the last
 * line count includes the lines of that run.
 */
#include "organize/TRV_HsmLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/OrganizeTestSupport.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"

using organize_test::OrganizeFixture;

namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives the entries in no specified order.
std::vector<std::string> LogNames(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Splits at each line feed and drops it. Text after the last line feed is not returned, so a line
// counts only once it is terminated.
std::vector<std::string> LogLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string text = ReadSyncFile(path);
    size_t start = 0;
    // For "a\nb\n" the line feeds are found at 1 and 3, which gives "a" and "b"; the search from 4
    // then ends the loop.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

// The names: the command part lowered, blanks made "_", made a safe file
// name; a log's own files are the prefix, a stamp of the mode's shape and
// the extension, nothing else.
TEST(TRV_HsmLog, NamesAndTheirOwnFiles)
{
    EXPECT_EQ(TRV_HsmLog::CommandPart("Move To Archive"), "move_to_archive");
    // The dots stay, but with the slash replaced they are part of a plain file name and no longer
    // a step to the parent directory.
    EXPECT_EQ(TRV_HsmLog::CommandPart("../x*y"), ".._x_y");
    const std::string prefix = "harbrook_organize_log_a_";
    struct Case {
        const char* Name;
        uint32_t Mode;
        int Own;
    };
    // Mode 2 takes eight digits, 0 a date and a six-digit time, 1 a date and an hour, 3 six
    // digits. The second name also starts with the prefix, but "b_20261218" is not a stamp; the
    // last one has a digit too few.
    const Case cases[] = {{"harbrook_organize_log_a_20261218.txt", 2, 1},
                          {"harbrook_organize_log_a_b_20261218.txt", 2, 0},
                          {"harbrook_organize_log_a_20261218_101112.txt", 0, 1},
                          {"harbrook_organize_log_a_20261218_10.txt", 1, 1},
                          {"harbrook_organize_log_a_202612.txt", 3, 1},
                          {"harbrook_organize_log_a_202612.csv", 3, 0},
                          {"harbrook_organize_log_a_2026121.txt", 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HsmLog::IsOwnLogName(c.Name, prefix, c.Mode, "txt"), c.Own) << c.Name;
    // The time varies, so the length stands for the shape: 8 for the date, 8 + 1 + 6 = 15 with the
    // time. An unknown mode gives an empty stamp.
    EXPECT_EQ(TRV_HsmLog::BuildStamp(2).size(), 8u);
    EXPECT_EQ(TRV_HsmLog::BuildStamp(0).size(), 15u);
    EXPECT_EQ(TRV_HsmLog::BuildStamp(7), "");
    const std::string text = TRV_HsmLog::BuildActionString(1, 7, "Cmd", TRV_HSM_ACTION_DELETE, "", "/a/f", 2048, 0.5,
                                                           1.25, "READY");
    EXPECT_EQ(text.rfind("00000007 ", 0), 0u) << text;
    EXPECT_NE(text.find(" Cmd                  READY    "), std::string::npos) << text;
    EXPECT_NE(text.find("0.50 Sec     1.25 MB/Sec    Delete"), std::string::npos) << text;
    // CSV leaves the 7 unpadded and quotes the fields that hold a comma, so that each stays one
    // column.
    const std::string csv =
        TRV_HsmLog::BuildActionString(2, 7, "C, d", TRV_HSM_ACTION_COPY_TO, "/o", "/a/f,g", 1, 0, 0, "ERROR");
    EXPECT_EQ(csv.rfind("7,", 0), 0u) << csv;
    EXPECT_NE(csv.find(",\"C, d\",ERROR,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",\"/a/f,g\""), std::string::npos) << csv;
}

// Lines wait in memory and go out in blocks of 5001; the run writes the
// rest and keeps the history newest files of this command only, so that a
// command "a" never removes the logs of "a b"; the task log is a block per
// run (CSV read back by Python), the error log only for a run with errors.
TEST(TRV_HsmLog, ActionTaskAndErrorLogsByModeAndFormat)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    fs::create_directories(dir / "logs");
    // Stamps 20200110 to 20200121. With the file of the run they make thirteen, so a history of 10
    // leaves three to remove.
    for (int i = 0; i < 12; ++i) {
        const std::string own = dir / ("logs/harbrook_organize_log_a_202001" + std::to_string(10 + i) + ".txt");
        WriteSyncFile(own, "old\n", i);
    }
    for (int i = 0; i < 3; ++i)
        WriteSyncFile(dir / ("logs/harbrook_organize_log_a_b_202001" + std::to_string(10 + i) + ".txt"), "other\n");
    WriteSyncFile(dir / "in/x.tmp", "x");
    WriteSyncFile(dir / "in/y.tmp", "y");
    auto operation = fixture.Operation("a");
    operation->SetSaveProcessLog(1);
    operation->SetProcessLogDirectory((dir / "logs").c_str());
    operation->GetProcessLogOptions()->SetMode(TRV_LOG_MODE_DAILY);
    operation->GetProcessLogOptions()->SetHistory(10);
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory((dir / "logs").c_str());
    operation->GetTaskLogOptions()->SetFormat(2);
    // Switched on although nothing fails, so that finding no error log below proves something.
    operation->SetSaveErrorLog(1);
    operation->SetErrorLogDirectory((dir / "logs").c_str());
    OrganizeFixture::AddRule(operation.get(), "Purge", "tmp", TRV_HSM_ACTION_DELETE, "");
    TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_EQ(fixture.Run(&engine, operation.get(), dir / "in"), TRV_STATUS_COMPLETED);

    const std::string actionLog = engine.GetHsmLog()->GetLogFilePath();
    EXPECT_EQ(actionLog, dir / ("logs/harbrook_organize_log_a_" + TRV_HsmLog::BuildStamp(2) + ".txt"));
    const std::vector<std::string> lines = LogLines(actionLog);
    // One line for each of the two .tmp files.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(" Purge                READY    "), std::string::npos) << line;
        EXPECT_NE(line.find("Delete"), std::string::npos) << line;
    }
    std::vector<std::string> names = LogNames(dir / "logs");
    size_t own = 0;
    size_t other = 0;
    std::string taskLog;
    for (const std::string& name : names) {
        // The result is 1 or 0, so the sum is a count.
        own += TRV_HsmLog::IsOwnLogName(name.c_str(), "harbrook_organize_log_a_", 2, "txt");
        other += name.rfind("harbrook_organize_log_a_b_", 0) == 0;
        if (name.rfind("harbrook_organize_tasks_", 0) == 0)
            taskLog = dir / ("logs/" + name);
        EXPECT_EQ(name.rfind("harbrook_organize_errors_", 0), std::string::npos) << name;
    }
    // Nine of the twelve old files and the one of this run.
    EXPECT_EQ(own, 10u);
    EXPECT_EQ(other, 3u);
    EXPECT_TRUE(fs::exists(actionLog));
    EXPECT_FALSE(fs::exists(dir / "logs/harbrook_organize_log_a_20200110.txt"));  // the oldest went
    ASSERT_FALSE(taskLog.empty());
    const CsvTable rows = ReadCsvRows(taskLog, {.SkipEmptyRows = true});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Command Name", "a"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Process Status", "Completed"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Total Files", "2"}));
    EXPECT_EQ(rows[9], (std::vector<std::string>{"Process Errors", "0"}));

    // 12000 actions: written when the 5001st and the 10002nd arrive, the
    // rest by the flush.
    TRV_HsmLog log;
    // The same operation leads this second log to the same day's file.
    ASSERT_EQ(log.Init(fixture.User(), operation.get()), 1);
    for (uint32_t i = 0; i < 12000; ++i)
        ASSERT_EQ(log.AddAction(i, "a", TRV_HSM_ACTION_DELETE, "", "/f", 1, 0, 0, "READY"), 1);
    EXPECT_EQ(log.GetWriteCount(), 2u);
    // Two blocks of 5001 lines are out, and 12000 - 10002 = 1998 still wait.
    EXPECT_EQ(log.GetWaitingCount(), 1998u);
    ASSERT_EQ(log.Flush(0), 1);
    EXPECT_EQ(log.GetWriteCount(), 3u);
    EXPECT_EQ(LogLines(actionLog).size(), 12002u);  // appended to the day's file
}
