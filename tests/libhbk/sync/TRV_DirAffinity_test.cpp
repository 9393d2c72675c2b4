// Which worker makes a directory's entries: a file of a directory another
// worker holds goes to that worker, a holder with a full backlog passes the
// directory on, a worker that ends takes nothing more, a large file waits
// while every slot for large copies is at work, and workers that take files
// from one queue together do every file once and never two at once in one
// directory.
#include "sync/TRV_DirAffinity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct File {
    uint64_t Dir;
    int Done = 0;
    int Large = 0;
};

// What TakeHanded gives, as the directories of the files.
std::vector<uint64_t> TakeAll(TRV_DirAffinity<File>* affinity, uint32_t worker, uint32_t maximum)
{
    std::vector<uint64_t> dirs;
    File* taken[8];
    for (uint32_t n; (n = affinity->TakeHanded(worker, taken, maximum)) != 0;) {
        for (uint32_t i = 0; i < n; ++i)
            dirs.push_back(taken[i]->Dir);
        dirs.push_back(0);  // one call's end
    }
    return dirs;
}

TEST(DirAffinity, FilesGoToTheHolderUntilItHasDoneThem)
{
    TRV_DirAffinity<File> affinity(3);
    File a{7};
    File b{7};
    File c{9};
    EXPECT_EQ(affinity.Claim(0, 7, &a), 1);  // worker 0 holds 7
    EXPECT_EQ(affinity.Claim(1, 7, &b), 0);  // handed to 0
    EXPECT_EQ(affinity.Claim(1, 9, &c), 1);  // 1 holds 9
    File* taken[4];
    EXPECT_EQ(affinity.TakeHanded(1, taken, 4), 0u);  // nothing for 1: it lets 9 go
    ASSERT_EQ(affinity.TakeHanded(0, taken, 4), 1u);
    EXPECT_EQ(taken[0], &b);
    // 0 still holds 7 until a call finds nothing for it.
    File d{7};
    EXPECT_EQ(affinity.Claim(2, 7, &d), 0);
    EXPECT_EQ(affinity.TakeHanded(0, taken, 4), 1u);
    EXPECT_EQ(affinity.TakeHanded(0, taken, 4), 0u);
    File e{7};
    File f{9};
    EXPECT_EQ(affinity.Claim(2, 7, &e), 1);  // free again
    EXPECT_EQ(affinity.Claim(0, 9, &f), 1);  // 1 let 9 go
}

TEST(DirAffinity, AFullBacklogPassesTheDirectoryOn)
{
    TRV_DirAffinity<File> affinity(3, 2);
    std::vector<File> files(6, File{5});
    EXPECT_EQ(affinity.Claim(0, 5, &files[0]), 1);
    EXPECT_EQ(affinity.Claim(1, 5, &files[1]), 0);
    EXPECT_EQ(affinity.Claim(2, 5, &files[2]), 0);
    // Two handed to 0 already: 1 holds 5 from now on and gets the next.
    EXPECT_EQ(affinity.Claim(1, 5, &files[3]), 1);
    EXPECT_EQ(affinity.Claim(2, 5, &files[4]), 0);
    EXPECT_EQ(TakeAll(&affinity, 1, 8), (std::vector<uint64_t>{5, 0}));
    // 0 let nothing of 1's go: its backlog is still its own.
    EXPECT_EQ(TakeAll(&affinity, 0, 8), (std::vector<uint64_t>{5, 5, 0}));
    EXPECT_EQ(affinity.Claim(2, 5, &files[5]), 1);
}

TEST(DirAffinity, HandedFilesComeADirectoryAtATime)
{
    TRV_DirAffinity<File> affinity(2);
    std::vector<File> files = {{1}, {2}, {1}, {2}, {1}, {2}, {3}};
    EXPECT_EQ(affinity.Claim(0, 1, &files[0]), 1);
    EXPECT_EQ(affinity.Claim(0, 2, &files[1]), 1);
    EXPECT_EQ(affinity.Claim(0, 3, &files[6]), 1);
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(affinity.Claim(1, files[i].Dir, &files[i]), 0);
    EXPECT_EQ(affinity.Claim(1, 3, &files[6]), 0);
    // The oldest file's directory first, then the next oldest's; at most
    // the maximum a call.
    EXPECT_EQ(TakeAll(&affinity, 0, 1), (std::vector<uint64_t>{1, 0, 1, 0, 2, 0, 2, 0, 3, 0}));
}

TEST(DirAffinity, AWorkerThatLeftGetsNothingMore)
{
    TRV_DirAffinity<File> affinity(2);
    File a{4};
    File b{4};
    File c{4};
    EXPECT_EQ(affinity.Claim(0, 4, &a), 1);
    EXPECT_EQ(affinity.Claim(1, 4, &b), 0);
    affinity.Leave(0);
    EXPECT_EQ(affinity.Claim(1, 4, &c), 1);
    EXPECT_EQ(TakeAll(&affinity, 0, 8), (std::vector<uint64_t>{4, 0}));
    // A worker the object does not know copies what it takes.
    EXPECT_EQ(affinity.Claim(5, 4, &a), 1);
}

TEST(DirAffinity, ALargeFileWaitsForAFreeSlot)
{
    TRV_DirAffinity<File> affinity(4, TRV_DIR_AFFINITY_BACKLOG, 2);
    std::vector<File> large(5, File{1, 0, 1});
    EXPECT_EQ(affinity.StartLarge(&large[0]), 1);
    EXPECT_EQ(affinity.StartLarge(&large[1]), 1);
    // Both slots at work: the next two wait, oldest first.
    EXPECT_EQ(affinity.StartLarge(&large[2]), 0);
    EXPECT_EQ(affinity.StartLarge(&large[3]), 0);
    // The copy that ends takes the next in its slot.
    EXPECT_EQ(affinity.TakeLarge(1), &large[2]);
    // A worker with nothing else to do takes one too, in a slot more.
    EXPECT_EQ(affinity.TakeLarge(0), &large[3]);
    EXPECT_EQ(affinity.TakeLarge(0), nullptr);
    // Three at work: one ending frees no slot yet, two do.
    EXPECT_EQ(affinity.TakeLarge(1), nullptr);
    EXPECT_EQ(affinity.StartLarge(&large[4]), 0);
    EXPECT_EQ(affinity.TakeLarge(1), &large[4]);
    EXPECT_EQ(affinity.TakeLarge(1), nullptr);
    EXPECT_EQ(affinity.TakeLarge(1), nullptr);
    EXPECT_EQ(affinity.StartLarge(&large[0]), 1);
    // By default half the workers copy large files at once.
    TRV_DirAffinity<File> halves(5);
    EXPECT_EQ(halves.StartLarge(&large[0]), 1);
    EXPECT_EQ(halves.StartLarge(&large[1]), 1);
    EXPECT_EQ(halves.StartLarge(&large[2]), 0);
    TRV_DirAffinity<File> one(1);
    EXPECT_EQ(one.StartLarge(&large[0]), 1);
    EXPECT_EQ(one.StartLarge(&large[1]), 0);
}

// Workers taking from one queue as the copy workers do: every file done
// once, and (the backlog never full) one directory never done by two at
// once.
TEST(DirAffinity, WorkersOfOneQueueDoEveryFileOnceADirectoryAlone)
{
    constexpr uint32_t kWorkers = 6;
    constexpr uint64_t kDirs = 5;
    std::vector<File> files;
    for (uint32_t i = 0; i < 3000; ++i)
        files.push_back(File{1 + i % kDirs});
    TRV_DirAffinity<File> affinity(kWorkers, 100000);
    std::mutex queueLock;
    size_t next = 0;
    std::atomic<int> inDir[kDirs + 1] = {};
    std::atomic<int> overlaps{0};
    auto work = [&](uint32_t self) {
        auto doFile = [&](File* file) {
            if (inDir[file->Dir].fetch_add(1) != 0)
                overlaps.fetch_add(1);
            ++file->Done;
            std::this_thread::yield();  // a window for another worker
            inDir[file->Dir].fetch_sub(1);
        };
        File* batch[4];
        for (;;) {
            if (const uint32_t handed = affinity.TakeHanded(self, batch, 4)) {
                for (uint32_t i = 0; i < handed; ++i)
                    doFile(batch[i]);
                continue;
            }
            uint32_t taken = 0;
            {
                std::lock_guard<std::mutex> lock(queueLock);
                while (taken < 4 && next < files.size())
                    batch[taken++] = &files[next++];
            }
            if (!taken)
                break;
            for (uint32_t i = 0; i < taken; ++i) {
                if (affinity.Claim(self, batch[i]->Dir, batch[i]))
                    doFile(batch[i]);
            }
        }
        affinity.Leave(self);
        while (const uint32_t left = affinity.TakeHanded(self, batch, 4)) {
            for (uint32_t i = 0; i < left; ++i)
                doFile(batch[i]);
        }
    };
    std::vector<std::thread> threads;
    for (uint32_t w = 0; w < kWorkers; ++w)
        threads.emplace_back(work, w);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    for (const File& file : files)
        ASSERT_EQ(file.Done, 1);
}

}  // namespace

// Large files among the small ones, taken as the synchronization's workers
// take them: none is left waiting when the queue is done, however the
// copies end.
TEST(DirAffinity, EveryLargeFileThatWaitedIsCopied)
{
    constexpr uint32_t kWorkers = 6;
    std::vector<File> files;
    for (uint32_t i = 0; i < 3000; ++i)
        files.push_back(File{1 + i % 7, 0, i % 5 == 0 ? 1 : 0});
    TRV_DirAffinity<File> affinity(kWorkers);
    std::mutex queueLock;
    size_t next = 0;
    auto pop = [&]() -> File* {
        std::lock_guard<std::mutex> lock(queueLock);
        return next < files.size() ? &files[next++] : nullptr;
    };
    auto work = [&](uint32_t self) {
        File* nextLarge = nullptr;
        for (;;) {
            File* file = nextLarge;
            nextLarge = nullptr;
            int waited = file ? 1 : 0;
            const int handed = !file && affinity.TakeHanded(self, &file, 1) ? 1 : 0;
            if (!file && !(file = pop()) && (file = affinity.TakeLarge(0)) != nullptr)
                waited = 1;
            if (!file)
                break;
            if (!handed && !waited &&
                (file->Large ? !affinity.StartLarge(file) : !affinity.Claim(self, file->Dir, file)))
                continue;
            ++file->Done;
            std::this_thread::yield();
            if (file->Large)
                nextLarge = affinity.TakeLarge(1);
        }
        affinity.Leave(self);
        File* left[4];
        while (const uint32_t n = affinity.TakeHanded(self, left, 4)) {
            for (uint32_t i = 0; i < n; ++i)
                ++left[i]->Done;
        }
    };
    std::vector<std::thread> threads;
    for (uint32_t w = 0; w < kWorkers; ++w)
        threads.emplace_back(work, w);
    for (std::thread& thread : threads)
        thread.join();
    // What still waited when the last worker ended (none may).
    EXPECT_EQ(affinity.TakeLarge(0), nullptr);
    for (const File& file : files)
        ASSERT_EQ(file.Done, 1);
}
