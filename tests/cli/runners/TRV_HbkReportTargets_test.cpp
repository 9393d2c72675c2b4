#include "runners/TRV_HbkReportTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "settings/actions/TRV_ReportAction.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The name a database takes in messages: the SQLite file, the data source
// name, never the rest of a connection text (a password).
TEST(HbkReportTargetsTest, DatabaseNamesNeverShowTheConnectionText)
{
    struct Case {
        std::string DataSource;
        std::string Name;
    } cases[] = {
        {"Driver=SQLite3;Database=/var/lib/h/harbrook_reports.db", "/var/lib/h/harbrook_reports.db"},
        {"DSN=Reports;UID=me;PWD=secret", "Reports"},
        {"Driver=PostgreSQL;Server=127.0.0.1;PWD=secret", "the report database"},
        {"Reports", "Reports"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HbkReportTargets::DatabaseName(c.DataSource), c.Name) << c.DataSource;
}

// A fixed name in a batch gets the input's name before its extension (and
// ".zip" with -compress); a name this process wrote is never used again.
TEST(HbkReportTargetsTest, BatchNamesAreTheInputsAndNeverRepeat)
{
    CliEnvironment env;
    const std::string dir = env.Dir().Path();
    const TRV_HbkReportOption csv{"save_csv_report", TRV_REPORT_FORMAT_CSV, TRV_MAX_NAME};
    struct Case {
        std::vector<std::string> Args;
        std::string Input;
        std::string Expected;
    } cases[] = {
        {{"-save_csv_report", dir + "/r.csv"}, "", dir + "/r.csv"},
        {{"-save_csv_report", dir + "/r.csv"}, "one", dir + "/r_one.csv"},
        {{"-save_csv_report", dir + "/report"}, "one", dir + "/report_one"},
        {{"-save_csv_report", dir + "/r.csv", "-compress"}, "two", dir + "/r_two.csv.zip"},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        std::string path;
        int generated = 1;
        ASSERT_EQ(TRV_HbkReportTargets::BuildTarget(&tool, &csv, "Test", c.Input, &path, &generated), 1);
        EXPECT_EQ(path, c.Expected);
        EXPECT_EQ(generated, 0);
    }
    TRV_HbkTool tool;
    ASSERT_EQ(ParseArgs(&tool, {"-save_csv_report", dir + "/same.csv"}), 1);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        std::string path;
        int generated = 0;
        ASSERT_EQ(TRV_HbkReportTargets::BuildTarget(&tool, &csv, "Test", "data", &path, &generated), 1);
        TRV_HbkReportTargets::AddWritten(path);
        paths.push_back(path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{dir + "/same_data.csv", dir + "/same_data_2.csv",
                                               dir + "/same_data_3.csv"}));
}

}  // namespace
