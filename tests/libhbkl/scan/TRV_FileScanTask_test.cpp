/*
 * Checks the scan task on its own, without a scanner or worker threads. A task is built as a
 * directory root, as a list of files without a path, or as a subdirectory that refers to its
 * parent for the root path and the file-system information. The tests follow these shapes through
 * their getters, the pending count, the adding of files and the reading of file-system data,
 * including the error codes and messages of refused calls.
 */
#include "scan/TRV_FileScanTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Copies the list in its order. A task without a list gives an empty vector, just as an empty list
// does.
std::vector<std::string> Files(const TRV_FileScanTask& task)
{
    std::vector<std::string> files;
    for (auto* node = task.GetFileList() ? task.GetFileList()->GetHead() : nullptr; node; node = node->m_Next)
        files.push_back(node->m_Item);
    return files;
}

TEST(TRV_FileScanTask, TheThreeShapes)
{
    TRV_FileScanTask directory("/data/in");
    EXPECT_TRUE(directory.IsObjectValid());
    EXPECT_STREQ(directory.GetPath(), "/data/in");
    EXPECT_EQ(directory.GetFileList(), nullptr);
    EXPECT_EQ(directory.GetParent(), nullptr);
    EXPECT_EQ(directory.IsRootTask(), 1);
    EXPECT_EQ(directory.GetStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(directory.GetStatusCode(), 1u);
    EXPECT_EQ(directory.GetDepth(), 0u);
    EXPECT_EQ(directory.GetPendingSubTasks(), 0u);
    EXPECT_STREQ(directory.GetRootPath(), "/data/in");

    TRV_FileScanTask files;
    EXPECT_TRUE(files.IsObjectValid());
    EXPECT_EQ(files.GetPath(), nullptr);
    EXPECT_STREQ(files.GetRootPath(), "");
    EXPECT_EQ(files.AddInputFile("/data//a\\b.txt"), 1);
    EXPECT_EQ(files.AddInputFile("relative/c"), 1);
    // Separators folded; a backslash is part of the name, never a separator.
    EXPECT_EQ(Files(files), (std::vector<std::string>{"/data/a\\b.txt", "relative/c"}));

    // The depth is what the caller passes, and the root path comes from the parent, not from the
    // task's own path.
    TRV_FileScanTask sub("/data/in/x/y", &directory, 2);
    EXPECT_EQ(sub.GetParent(), &directory);
    EXPECT_EQ(sub.IsRootTask(), 0);
    EXPECT_EQ(sub.GetDepth(), 2u);
    EXPECT_STREQ(sub.GetRootPath(), "/data/in");
    EXPECT_EQ(sub.GetRootFileSystemInfo(), nullptr);

    directory.AddPendingSubTask();
    directory.AddPendingSubTask();
    directory.DelPendingSubTask();
    EXPECT_EQ(directory.GetPendingSubTasks(), 1u);
    directory.DelPendingSubTask();
    directory.DelPendingSubTask();  // never below zero
    EXPECT_EQ(directory.GetPendingSubTasks(), 0u);
}

TEST(TRV_FileScanTask, AddInputFileKeepsLongPathsAndRefusesEmptyOnes)
{
    TRV_FileScanTask files;
    // Kept whole, so that the worker reports it when it comes to it.
    const std::string tooLong = "/" + std::string(5000, 'a');
    // The path has 5001 characters, more than the 4096 of PATH_MAX on Linux, and is still
    // accepted.
    EXPECT_EQ(files.AddInputFile(tooLong.c_str()), 1);
    // Capturing starts only now, so the message must come from the empty or the null path. Neither
    // may leave an entry in the list.
    ReportCapture capture;
    EXPECT_EQ(files.AddInputFile(""), 0);
    EXPECT_EQ(files.AddInputFile(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_FileScanTask::AddInputFile"));
    EXPECT_EQ(Files(files), std::vector<std::string>{tooLong});
}

TEST(TRV_FileScanTask, FileSystemInformation)
{
    TempDir dir;
    TRV_FileScanTask root(dir.Path().c_str());
    uint32_t error = 1;
    ASSERT_EQ(root.UpdateFileSystemInfo(&error), 1);
    EXPECT_EQ(error, TRV_ERR_NONE);
    ASSERT_NE(root.GetFileSystemInfo(), nullptr);
    EXPECT_GT(root.GetFileSystemInfo()->BlockSize, 0u);
    // The sub task gives out the root's own pointer, not a copy, so the root must outlive it.
    TRV_FileScanTask sub((dir.Path() + "/s").c_str(), &root, 1);
    EXPECT_EQ(sub.GetRootFileSystemInfo(), root.GetFileSystemInfo());
    // One byte takes a whole block, for example 4096 bytes where that is the block size, while an
    // empty file takes none.
    EXPECT_EQ(TRV_GetSizeOnDisk(1, root.GetFileSystemInfo()), root.GetFileSystemInfo()->BlockSize);
    EXPECT_EQ(TRV_GetSizeOnDisk(0, root.GetFileSystemInfo()), 0u);

    ReportCapture capture;
    // A files task has no path to ask about and fails with INVALID_PARAM; a path that does not
    // exist gives NOT_FOUND instead.
    TRV_FileScanTask files;
    EXPECT_EQ(files.UpdateFileSystemInfo(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_TRUE(capture.Contains("TRV_FileScanTask::UpdateFileSystemInfo: scan task path is not set"));
    TRV_FileScanTask missing((dir.Path() + "/missing").c_str());
    EXPECT_EQ(missing.UpdateFileSystemInfo(&error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(capture.Contains("TRV_FileScanTask::UpdateFileSystemInfo: cannot update file system info"));
}

}  // namespace
