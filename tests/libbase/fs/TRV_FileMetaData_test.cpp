#include "fs/TRV_FileMetaData.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "core/TRV_Errors.h"
#include "options/TRV_ProcessOptions.h"
#include "support/TempDir.h"

// Times and permission bits follow the flags; nothing else is touched; a
// missing source fails.
TEST(TRV_FileMetaData, CopiesWhatTheFlagsAsk)
{
    TempDir dir;
    const std::string source = dir.WriteFile("s", "x");
    const std::string target = dir.WriteFile("t", "y");
    chmod(source.c_str(), 0604);
    chmod(target.c_str(), 0600);
    struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

    ASSERT_EQ(TRV_CopyFileMetaData(source.c_str(), target.c_str(), TRV_COPY_META_FILE_TIMES), 1);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    ASSERT_EQ(TRV_CopyFileMetaData(source.c_str(), target.c_str(), TRV_COPY_META_ATTRIBUTES | TRV_COPY_META_DACL |
                                                                      TRV_COPY_META_OWNER),
              1);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    uint32_t error = 0;
    EXPECT_EQ(TRV_CopyFileMetaData((dir / "none").c_str(), target.c_str(), TRV_COPY_META_ALL, &error), 0);
    EXPECT_NE(error, 0u);
}
