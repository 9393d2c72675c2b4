/*
 * Runs the attribute manager over a small real directory tree and checks its counters, its final
 * status and the mode bits left on disk. The fixture builds the tree and the configuration
 * objects. Each test then sets the operation and limits before Run starts the manager, since Run
 * returns only after stopping it.
 */
#include "attrib/TRV_AttrManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_FileAttributes.h"
#include "support/TempDir.h"
#include "support/Eventually.h"

namespace {

class AttrManagerTest : public ::testing::Test {
protected:
    AttrManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        for (int i = 0; i < 5; ++i)
            WriteAttrFile(m_Dir / ("t/f" + std::to_string(i)), 100);
        WriteAttrFile(m_Dir / "t/sub/g", 50);
        m_Inputs.AddItemToTail(0, (m_Dir / "t").c_str());
    }

    static void WriteAttrFile(const std::string& path, size_t size)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'a');
        // Fixes the mode whatever the umask, so a file's owner write bit is known to be set before
        // a run.
        chmod(path.c_str(), 0644);
    }

    void Run(TRV_AttrManager* manager)
    {
        ASSERT_TRUE(manager->Init(&m_Operation, {&m_Inputs, nullptr, 0}));
        ASSERT_TRUE(manager->StartProcess());
        // The process runs in the background, so its status is polled; results are read only after
        // the stop below.
        test_support::Eventually([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; });
        manager->StopProcess(0);
    }

    // Declared first and so destroyed last; the configuration members follow in the order in which
    // they take each other's addresses.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_AttrOperation m_Operation;
    TRV_List<uint32_t> m_Inputs;
};

}  // namespace

// Directories only: the files are counted with their size but untouched.
TEST_F(AttrManagerTest, DirectoriesModeCountsButLeavesFiles)
{
    m_Operation.SetProcessMode(TRV_ATTR_PROCESS_DIRS);
    m_Operation.SetSetAttributes(TRV_FILE_ATTRIBUTE_READONLY);
    TRV_AttrManager manager(&m_Product, &m_User, &m_Params);
    Run(&manager);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(manager.GetTotalFiles(), 6u);
    // Five files of 100 bytes plus one of 50; the two directories are t itself and t/sub.
    EXPECT_EQ(manager.GetTotalSpace(), 550u);
    EXPECT_EQ(manager.GetDirectories(), 2u);
    struct stat info {};
    ASSERT_EQ(stat((m_Dir / "t/f0").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    ASSERT_EQ(stat((m_Dir / "t/sub").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);
    // Without write permission on t/sub, an ordinary user could not delete the file g inside it.
    chmod((m_Dir / "t/sub").c_str(), 0755);
    EXPECT_NE(manager.GetResults()->GetFieldCount(), 0u);
}

// With the too-many-errors option, the error after the limit aborts the
// run with 100130.
TEST_F(AttrManagerTest, TooManyErrorsAbort)
{
    m_User.InitDefaultAdvancedOptions();
    ASSERT_TRUE(m_User.SetAdvancedOption("Abort Operation if Too Many Errors", 1));
    m_User.SetMaxTotalErrors(2);
    // Far above the tree's six files and two directories, so only the total limit of 2 can end the
    // run, at the third error.
    m_User.SetMaxConsErrors(100);
    m_Operation.SetSetAttributes(TRV_FILE_ATTRIBUTE_ARCHIVE);
    TRV_AttrManager manager(&m_Product, &m_User, &m_Params);
    Run(&manager);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_ABORTED);
    EXPECT_EQ(manager.GetAbortCode(), TRV_ERR_TOO_MANY_ERRORS);
    EXPECT_GE(manager.GetErrorFiles(), 3u);
}
