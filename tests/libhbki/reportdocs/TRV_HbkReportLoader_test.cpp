// The report loader's parts that need no server: owner loading of a report
// held here (twice: the counts do not double), the byte progress, the file
// names built from a report's global id, and refused starts.
#include "reportdocs/TRV_HbkReportLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fs/TRV_Users.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_UserInfo.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Polls until the loader leaves status 11 and returns the status it ended with.
uint32_t FinishLocalLoader(TRV_HbkReportLoader* loader)
{
    while (loader->GetProcessStatus() == 11)
        loader->Wait(10);
    return loader->GetProcessStatus();
}

}  // namespace

// The files are created on disk because the owner is looked up there, while the sizes come from
// the report: 1 + 2 = 3 bytes.
TEST(ReportLoaderLocal, OwnersOfAReportTwiceCountEachFileOnce)
{
    TempDir tree;
    std::filesystem::create_directories(tree / "d");
    std::ofstream(tree / "d/one") << "x";
    std::ofstream(tree / "two") << "xy";
    auto report = MakeSizeReport({{tree / "d", "one", 1}, {tree.Path(), "two", 2}});
    char me[260] = {};
    // This process made the files, so its own user name is the owner to expect.
    ASSERT_EQ(TRV_GetUserNameFromId(getuid(), me, sizeof(me)), 1);
    // Each round uses a new loader on the same report. Owners added on top of the first round's
    // would show as 4 files and 6 bytes.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TRV_HbkReportLoader loader(nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(loader.LoadUsers(report.get()), 1);
        ASSERT_EQ(FinishLocalLoader(&loader), 1u);
        EXPECT_EQ(report->GetShowUsers(), 1);
        EXPECT_EQ(loader.GetFilesHandled(), 2u);
        TRV_UserInfo* user = nullptr;
        ASSERT_EQ(report->GetUserList()->GetUserInfo(me, &user), 1);
        EXPECT_EQ(user->GetTotalFiles(), 2u);
        EXPECT_EQ(user->GetTotalSpace(), 3u);
    }
    ReportCapture capture;
    TRV_HbkReportLoader refused(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(refused.LoadUsers(nullptr), 0);
    EXPECT_EQ(refused.DownloadReport(nullptr, report.get()), 0);
    // Status 10 is that of a loader that never started; a refused call must not change it.
    EXPECT_EQ(refused.GetProcessStatus(), 10u);
}

TEST(ReportLoaderLocal, ByteProgressAndFileNamesFromGlobalIds)
{
    TRV_HbkReportLoader loader(nullptr, nullptr, nullptr, nullptr);
    struct Progress {
        uint64_t Total, Done;
        uint32_t Percent;
    } progress[] = {{0, 0, 0}, {0, 5, 0}, {3, 1, 33}, {3, 2, 66}, {3, 3, 100}};
    // A total of zero gives 0 %, even with 5 bytes done, so nothing is divided by zero. Fractions
    // are cut: 2 of 3 gives 66, not 67.
    for (const Progress& p : progress) {
        loader.ProgressCallback(p.Total, p.Done, 0);
        EXPECT_EQ(loader.GetProgress(), p.Percent) << p.Total << "/" << p.Done;
    }
    // A global id is used when it consists of letters, digits, dots, dashes and underscores.
    // Others, and "." and ".." alone, fall back to the report id padded to six digits, as 42
    // becomes 000042; a slash in the name would lead to another directory.
    struct Name {
        const char* GlobalId;
        const char* File;
    } names[] = {{"", "/x/harbrook_report_000042.qrp"},     {"0f3A-77", "/x/harbrook_report_0f3A-77.qrp"},
                 {"a.b_c-1", "/x/harbrook_report_a.b_c-1.qrp"}, {"../x", "/x/harbrook_report_000042.qrp"},
                 {"..", "/x/harbrook_report_000042.qrp"},       {".", "/x/harbrook_report_000042.qrp"},
                 {"a/b", "/x/harbrook_report_000042.qrp"},      {"a b", "/x/harbrook_report_000042.qrp"}};
    TRV_HbkReportInfo info;
    info.SetReportId(42);
    for (const Name& n : names) {
        info.SetGlobalId(n.GlobalId);
        EXPECT_EQ(TRV_HbkReportLoader::ReportFileName("/x", &info, "qrp"), n.File) << n.GlobalId;
    }
}
