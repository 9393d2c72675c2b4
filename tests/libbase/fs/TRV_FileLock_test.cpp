/*
 * Takes and gives back locks through separate lock objects, within one thread and across two. The
 * lock sits in a companion file with ".lock" appended, so settings.qly itself is never created
 * here. Lock returns 1 or 0 and gives the reason in an error code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileLock.h"
#include "support/TempDir.h"

TEST(FileLockTest, OneHolderAtATimeBesideTheFile)
{
    TempDir dir;
    const std::string file = dir.Path() + "/settings.qly";
    TRV_FileLock first;
    uint32_t error = 0;
    ASSERT_EQ(first.Lock(file.c_str(), &error), 1);
    EXPECT_EQ(first.IsLocked(), 1);
    struct stat st {};
    ASSERT_EQ(stat((file + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second holder gets the lock only after the first gave it back.
    std::atomic<bool> released{false};
    std::atomic<bool> sawReleased{false};
    std::thread other([&] {
        TRV_FileLock second;
        uint32_t code = 0;
        if (second.Lock(file.c_str(), &code))
            sawReleased = released.load();
    });
    // Set before Unlock: the other thread may get the lock at once, and would read false if the
    // order were reversed.
    released = true;
    first.Unlock();
    // The join makes the thread's result final before it is checked.
    other.join();
    EXPECT_TRUE(sawReleased);
    EXPECT_EQ(first.IsLocked(), 0);
}

TEST(FileLockTest, ALockFileThatCannotBeMadeFails)
{
    TempDir dir;
    TRV_FileLock lock;
    uint32_t error = 0;
    // The parent directory is missing, so no lock file can be made there.
    EXPECT_EQ(lock.Lock((dir.Path() + "/missing/settings.qly").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(lock.Lock("", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(lock.IsLocked(), 0);
}

// A bounded wait gives up while another holds the lock, and says who holds
// it; a look at whether it is free holds nothing.
TEST(FileLockTest, ABoundedWaitGivesUpAndNamesTheHolder)
{
    TempDir dir;
    const std::string file = dir.Path() + "/settings.qly";
    TRV_FileLock holder;
    uint32_t error = 0;
    ASSERT_EQ(holder.Lock(file.c_str(), &error), 1);
    EXPECT_EQ(TRV_FileLock::HolderOf(file.c_str()), static_cast<int32_t>(getpid()));
    TRV_FileLock waiter;
    // Both objects belong to one process and still exclude each other.
    EXPECT_EQ(waiter.Lock(file.c_str(), &error, 50), 0);
    EXPECT_EQ(error, TRV_ERR_RETRY_LATER);
    EXPECT_EQ(waiter.IsLocked(), 0);
    EXPECT_EQ(TRV_FileLock::WaitUntilFree(file.c_str(), 50), 0);
    holder.Unlock();
    EXPECT_EQ(TRV_FileLock::HolderOf(file.c_str()), 0);
    EXPECT_EQ(TRV_FileLock::WaitUntilFree(file.c_str(), 50), 1);
    // Succeeds only because WaitUntilFree did not keep the lock.
    EXPECT_EQ(waiter.Lock(file.c_str(), &error, 50), 1);
}
