// Where a copy goes: the input directory's own name and the tree below it
// under the destination, a direct scan's file straight under it, ".zip"
// for a compressed copy of a file not compressed yet; a destination that
// would be the source or does not fit is refused. One task made again for
// each case, as the copy manager uses its tasks again for later files.
#include "sync/TRV_CopyTask.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/TRV_CopyOperation.h"
#include "support/ReportCapture.h"

TEST(TRV_CopyTask, DestinationNamesOfOneTaskMadeAgain)
{
    struct Case {
        const char* ScanRoot;
        const char* SourceDir;
        const char* Source;
        int Direct;
        const char* Dest;
        int Zip;
        const char* Expected;  // null: refused
    };
    const Case cases[] = {
        {"/data", "/data/docs/sub", "/data/docs/sub/a.txt", 0, "/backup", 0, "/backup/data/docs/sub/a.txt"},
        {"/data", "/data", "/data/a.txt", 0, "/backup/", 0, "/backup/data/a.txt"},
        {"/data/", "/data/docs", "/data/docs/a.txt", 0, "/backup", 0, "/backup/data/docs/a.txt"},
        {"/src/data", "/src/data/docs", "/src/data/docs/a.txt", 0, "/", 0, "/data/docs/a.txt"},
        {"/data", "/data/docs", "/data/docs/a.txt", 1, "/backup", 0, "/backup/a.txt"},
        {"/data", "/data/docs", "/data/docs/a.txt", 1, "/", 0, "/a.txt"},
        {"/", "/", "/a.txt", 0, "/backup", 0, "/backup/a.txt"},
        {"/", "/etc", "/etc/a.txt", 0, "/backup", 0, "/backup/etc/a.txt"},
        {"/data", "/data/docs", "/data/docs/a.txt", 0, "/backup", 1, "/backup/data/docs/a.txt.zip"},
        {"/data", "/data/docs", "/data/docs/a.zip", 0, "/backup", 1, "/backup/data/docs/a.zip"},
        {"/data", "/data/docs", "/data/docs/a.txt", 1, "/data/docs", 0, nullptr},
    };
    TRV_CopyOperation plain(nullptr);
    TRV_CopyOperation zipped(nullptr);
    zipped.GetProcessOptions()->SetCompressedCopy(1);
    ReportCapture capture;
    TRV_CopyTask task(TRV_COPY_TASK_FILE);
    for (const Case& c : cases) {
        task.Reset(TRV_COPY_TASK_FILE);
        const std::string root = c.ScanRoot;
        task.SetScanRoot(c.ScanRoot);
        task.SetScanRootLength(static_cast<uint32_t>(root.size()));
        task.SetSourceDirName(c.SourceDir);
        task.SetSourceFileName(c.Source);
        task.SetDirectScan(c.Direct);
        task.SetDestDirectory(c.Dest);
        char built[TRV_MAX_PATH];
        const int ok = task.BuildDestFileName(c.Zip ? &zipped : &plain, built, sizeof(built));
        EXPECT_EQ(ok, c.Expected ? 1 : 0) << c.Source << " to " << c.Dest;
        if (c.Expected) {
            EXPECT_STREQ(built, c.Expected) << c.Source << " to " << c.Dest;
        }
    }
    EXPECT_TRUE(capture.Contains("destination is the source"));

    // A path that does not fit the buffer is refused, the buffer left empty.
    task.Reset(TRV_COPY_TASK_FILE);
    task.SetScanRoot("/data");
    task.SetScanRootLength(5);
    task.SetSourceDirName("/data/docs");
    task.SetSourceFileName("/data/docs/a.txt");
    task.SetDestDirectory("/backup");
    char small[16];
    EXPECT_EQ(task.BuildDestFileName(&plain, small, sizeof(small)), 0);
    EXPECT_STREQ(small, "");
}
