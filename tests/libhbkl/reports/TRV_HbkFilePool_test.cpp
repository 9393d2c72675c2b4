/*
 * Checks the pool that keeps the file entries of a report, up to a limit. Files arrive either from
 * a scan task, which also records the directory in the path hash and the owner in the user list,
 * or as stored values that already carry a path id. The first way puts the newest in front and
 * drops the oldest; the second keeps the given order and drops what comes late. Entries live in a
 * separate memory pool, so taking one off the list and freeing it are two different operations.
 */
#include "reports/TRV_HbkFilePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_MemPool1.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "support/ReportCapture.h"

using namespace clsres_test;

namespace {

std::vector<std::string> Names(const TRV_HbkFilePool& pool)
{
    std::vector<std::string> names;
    for (auto* n = pool.GetFileList()->GetHead(); n; n = n->m_Next)
        names.push_back(n->m_Item->FileName);
    return names;
}

class HbkFilePoolTest : public ::testing::Test {
protected:
    // Every file added here lies directly in /data, so all of them share one path id. The counted
    // size is fixed at 4096, apart from the size itself.
    int Add(TRV_HbkFilePool& pool, const std::string& name, uint64_t size = 1, const std::string& owner = "")
    {
        auto task = MakeTask(Spec("/data/" + name, size, 4096, owner));
        return pool.AddFile(&m_Stores.MemPool, &m_Stores.PathHash, &m_Stores.Users, task.get());
    }

    Stores m_Stores;
};

}  // namespace

TEST_F(HbkFilePoolTest, NewestFirstAndTheOldestDroppedBeyondTheLimit)
{
    // With a limit of three, adding D pushes out A, which is at the tail by then.
    TRV_HbkFilePool pool(3);
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_EQ(Add(pool, name), 1);
    EXPECT_EQ(Names(pool), (std::vector<std::string>{"D", "C", "B"}));
    tagTRV_HBK_FILE_EX* entry = nullptr;
    ASSERT_EQ(pool.GetFile(0, &entry), 1);
    EXPECT_STREQ(entry->FileName, "D");
    // Indexes start at 0 at the head, so with three entries the index 3 is already past the end.
    EXPECT_EQ(pool.GetFile(3, &entry), 0);

    // A limit of 0 is a real limit and not "no limit", which has its own constant. Adding still
    // returns 1 although no entry is kept.
    TRV_HbkFilePool none(0);
    ASSERT_EQ(Add(none, "A"), 1);
    EXPECT_EQ(none.GetFileCount(), 0u);
    // The path still entered the hash.
    EXPECT_EQ(m_Stores.PathHash.GetPathCount(), 1u);
}

TEST_F(HbkFilePoolTest, AnEntryKeepsWhatTheTaskTells)
{
    TRV_HbkFilePool pool(TRV_HBK_FILE_POOL_NO_LIMIT);
    // The directory holds a blank, a comma and quotes, and the name holds a blank. The split has
    // to fall at the last slash and leave all of them as they are.
    FileSpec spec{"/data/My Files, \"x\"/a b.txt", 1234, 8192, "alice", 0x21, {1, 2, 3}};
    auto task = MakeTask(spec);
    ASSERT_EQ(pool.AddFile(&m_Stores.MemPool, &m_Stores.PathHash, &m_Stores.Users, task.get()), 1);
    // The same owner again: the user list keeps one line for alice with 2 files and 1234 + 10 =
    // 1244 bytes.
    ASSERT_EQ(Add(pool, "b", 10, "alice"), 1);
    ASSERT_EQ(Add(pool, "c", 20), 1);
    tagTRV_HBK_FILE_EX* e = nullptr;
    // The newest file is at index 0, so the first one added is now at index 2.
    ASSERT_EQ(pool.GetFile(2, &e), 1);
    EXPECT_STREQ(e->FileName, "a b.txt");
    EXPECT_STREQ(m_Stores.PathHash.GetPath(e->PathId), "/data/My Files, \"x\"");
    EXPECT_EQ(e->Size, 1234u);
    EXPECT_EQ(e->CountedSize, 8192u);
    EXPECT_EQ(e->Attributes, 0x21u);
    EXPECT_EQ(e->Filter, 0);
    EXPECT_EQ(e->FileDate.CreationDate, 1u);
    EXPECT_EQ(e->FileDate.ModificationDate, 2u);
    EXPECT_EQ(e->FileDate.LastAccessDate, 3u);
    // Alice is the first owner seen and gets id 0. Zero is therefore a valid user, and a file
    // without an owner needs the separate value TRV_HBK_NO_OWNER.
    EXPECT_EQ(e->UserId, 0u);
    // The owner's totals count the file size; a file without an owner
    // names none and changes no user.
    EXPECT_EQ(UsersText(m_Stores.Users), "alice 2 1244\n");
    ASSERT_EQ(pool.GetFile(0, &e), 1);
    EXPECT_EQ(e->UserId, TRV_HBK_NO_OWNER);
    ASSERT_EQ(Add(pool, "d", 20), 1);
    EXPECT_EQ(m_Stores.Users.Count(), 1u);
}

TEST_F(HbkFilePoolTest, StoredEntriesKeepTheirOrderAndTheFirstOnes)
{
    // The opposite of adding from a task: entries go to the tail, and once the limit of two is
    // reached "small" is dropped while the earlier ones stay. This form suits lists that were
    // already put in order before they were stored.
    TRV_HbkFilePool pool(2);
    tagTRV_FILE_DATE times{4, 5, 6};
    for (const char* name : {"big", "mid", "small"})
        ASSERT_EQ(pool.AddFile(&m_Stores.MemPool, 3, name, 9, 0x20, 1, &times), 1);
    EXPECT_EQ(Names(pool), (std::vector<std::string>{"big", "mid"}));
    EXPECT_EQ(pool.GetFileList()->GetHead()->m_Item->PathId, 3u);
    EXPECT_EQ(pool.GetFileList()->GetHead()->m_Item->CountedSize, 9u);
    // The path id 3 was taken as given, without being looked up in the path hash or added to it.
    EXPECT_EQ(m_Stores.PathHash.GetPathCount(), 0u);

    ReportCapture capture;
    // Both forms of adding refuse a null memory pool and return 0, since there would be nowhere to
    // place the entry.
    EXPECT_EQ(pool.AddFile(nullptr, 3, "x", 1, 0, 0, &times), 0);
    auto task = MakeTask(Spec("/a/b"));
    EXPECT_EQ(pool.AddFile(nullptr, &m_Stores.PathHash, nullptr, task.get()), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkFilePool::AddFile: memory pool is invalid"));
}

TEST_F(HbkFilePoolTest, SortRemoveAndDelete)
{
    TRV_HbkFilePool pool(TRV_HBK_FILE_POOL_NO_LIMIT);
    ASSERT_EQ(pool.SortFileList(), 1);
    // The sort goes by size, largest first. "a" and "c" have the same size, and the check below
    // accepts them in either order because the sort promises none.
    const std::pair<const char*, uint64_t> files[] = {{"a", 5}, {"b", 50}, {"c", 5}, {"d", 500}, {"e", 0}};
    for (const auto& [name, size] : files)
        ASSERT_EQ(Add(pool, name, size), 1);
    ASSERT_EQ(pool.SortFileList(), 1);
    std::vector<std::string> names = Names(pool);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "d");
    EXPECT_EQ(names[1], "b");
    EXPECT_TRUE((names[2] == "a" && names[3] == "c") || (names[2] == "c" && names[3] == "a"));
    EXPECT_EQ(names[4], "e");

    // A null node is accepted as nothing to do and reported as success.
    EXPECT_EQ(pool.RemoveFile(nullptr), 1);
    // The item pointer is taken before the node goes, because the list offers no way to reach the
    // item afterwards.
    tagTRV_HBK_FILE_EX* kept = pool.GetFileList()->GetHead()->m_Item;
    ASSERT_EQ(pool.RemoveFile(pool.GetFileList()->GetHead()), 1);
    EXPECT_STREQ(kept->FileName, "d");  // still in the memory pool
    // DeleteFile also needs the memory pool because it gives the entry back, where RemoveFile just
    // unlinks it. Five files less one by each call leaves three.
    ASSERT_EQ(pool.DeleteFile(&m_Stores.MemPool, pool.GetFileList()->GetTail()), 1);
    EXPECT_EQ(pool.GetFileCount(), 3u);
    ASSERT_EQ(pool.Reset(), 1);
    EXPECT_EQ(pool.GetFileCount(), 0u);
    // An emptied pool takes files again, from its first one.
    ASSERT_EQ(Add(pool, "f"), 1);
    ASSERT_EQ(Add(pool, "g"), 1);
    EXPECT_EQ(Names(pool), (std::vector<std::string>{"g", "f"}));
}

// Items live in the memory pool: many files, some dropped beyond the limit,
// some prepared and never added, leave nothing behind (the leak checker
// watches) and keep every name whole.
TEST_F(HbkFilePoolTest, ManyFilesComeAndGoWithTheMemoryPool)
{
    TRV_HbkFilePool pool(1000);
    // The suffix of 0 to 6 letters varies the name lengths, so entries of different sizes are
    // taken from and returned to the memory pool.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(Add(pool, "file_" + std::to_string(i) + std::string(i % 7, 'x'), i), 1);
    ASSERT_EQ(pool.GetFileCount(), 1000u);
    // Of the numbers 0 to 2999 the last thousand stay, newest first, so the walk counts down from
    // 2999 to 2000.
    int expected = 2999;
    for (auto* n = pool.GetFileList()->GetHead(); n; n = n->m_Next, --expected)
        ASSERT_EQ(n->m_Item->FileName, "file_" + std::to_string(expected) + std::string(expected % 7, 'x'));
    auto task = MakeTask(Spec("/data/unused"));
    // A prepared entry that joins no pool has no list to release it, so it must be destroyed by
    // hand.
    TRV_HbkFilePool::PrepareEntry(&m_Stores.MemPool, task.get())->Destroy();
}
