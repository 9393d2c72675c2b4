/*
 * Tests a per-class store of file results: its counts, its pool of kept entries and its text,
 * configuration and SQL forms. Files go in through AddFile with shared stores for memory, paths
 * and users, then come out through Serialize and, for the first two forms, back through
 * Deserialize. Files are built from specs, and read failures are checked by both the return value
 * and the captured message. The counts cover every file added, while the pool may hold fewer
 * entries, and many checks turn on that difference.
 */
#include "clsmodel/TRV_ClsResultsClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

using namespace clsres_test;

namespace {

// File names a text form must carry unchanged.
const std::vector<std::string> kOddNames = {
    "plain.txt", "two words.txt", " leading blank", "trailing blank ", "comma, here.csv", "\"double\" 'single'",
    "new\nline", "back\\slash", "tab\there",
};

// Holds one class with an unlimited pool, the stores it works with and a temporary directory for
// the text files. Tests that need a class without a pool, or one that Deserialize fills from
// nothing, declare their own instead of using m_Class.
class ClsResultsClassTest : public ::testing::Test {
protected:
    void SetUp() override { m_Class.Init(TRV_HBK_FILE_POOL_NO_LIMIT); }

    int Add(TRV_ClsResultsClass& cls, uint32_t filesPerClass, const FileSpec& spec)
    {
        // The task lives only until this helper returns, so later checks read what the class and
        // the stores hold, not the task.
        auto task = MakeTask(spec);
        return cls.AddFile(filesPerClass, &m_Stores.MemPool, &m_Stores.PathHash, &m_Stores.Users, task.get());
    }

    // The class's text body written to a file, then read back as lines.
    std::vector<std::string> WriteBody(TRV_ClsResultsClass& cls, uint32_t filesPerClass)
    {
        // Each call writes the same path again, so a test can compare several limits one after
        // another, as long as it keeps the returned lines and not the file.
        std::string path = m_Dir / "class.txt";
        TRV_StringStor out;
        uint32_t error = 0;
        EXPECT_EQ(out.Create(path.c_str(), &error), 1);
        EXPECT_EQ(cls.Serialize(&out, filesPerClass), 1);
        // The writer is closed before the reader opens the same path, so that the whole body is on
        // disk when it is read.
        EXPECT_EQ(out.Close(&error), 1);
        TRV_StringStor in;
        in.Open(path.c_str(), &error);
        std::vector<std::string> lines;
        std::string line;
        while (in.GetNextString(line))
            lines.push_back(line);
        return lines;
    }

    std::string WriteLines(const std::vector<std::string>& lines)
    {
        std::string path = m_Dir / "lines.txt";
        TRV_StringStor out;
        uint32_t error = 0;
        out.Create(path.c_str(), &error);
        // Each element becomes one line, so an empty list gives an empty file while a list with
        // one empty string gives one empty line. The bad body cases depend on this difference. The
        // "%s" format keeps a percent sign in a line from being read as a format.
        for (const std::string& line : lines)
            out.WriteString("%s", line.c_str());
        out.Close(&error);
        return path;
    }

    // Reads a body from the lines; the result of Deserialize.
    int ReadBody(TRV_ClsResultsClass& cls, const std::vector<std::string>& lines, uint32_t keep,
                 const char* version)
    {
        TRV_StringStor in;
        uint32_t error = 0;
        in.Open(WriteLines(lines).c_str(), &error);
        return cls.Deserialize(&in, &m_Stores.MemPool, keep, version);
    }

    // Members are destroyed in reverse order, so m_Class goes first, while the memory pool handed
    // to it in m_Stores still exists. Keep this order when adding members.
    TempDir m_Dir;
    Stores m_Stores;
    TRV_ClsResultsClass m_Class;
};

}  // namespace

// The files have sizes 100 to 104 but 4096 allocated bytes each, which tells the two sums apart:
// the class total adds allocated space, 5 * 4096, while the user list adds file sizes.
TEST_F(ClsResultsClassTest, KeepsTheFirstFilesAndCountsEveryOne)
{
    EXPECT_EQ(m_Class.GetClassId(), TRV_NO_ID);
    EXPECT_EQ(m_Class.GetClassName(), nullptr);
    ASSERT_EQ(m_Class.SetClassName("Texts"), 1);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Add(m_Class, 3, Spec("/d/f" + std::to_string(i), 100 + i, 4096, "u" + std::to_string(i))), 1);
    EXPECT_EQ(m_Class.GetFileCount(), 5u);
    EXPECT_EQ(m_Class.GetTotalSize(), 5u * 4096);
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 3u);
    // Only kept files reach the user list.
    EXPECT_EQ(UsersText(m_Stores.Users), "u0 1 100\nu1 1 101\nu2 1 102\n");

    // A limit of 0 still counts the file and its 512 bytes but keeps no entry, so the count alone
    // says nothing about the pool.
    TRV_ClsResultsClass none;
    none.Init(TRV_HBK_FILE_POOL_NO_LIMIT);
    ASSERT_EQ(Add(none, 0, Spec("/d/x", 1, 512)), 1);
    EXPECT_EQ(none.GetFileCount(), 1u);
    EXPECT_EQ(none.GetTotalSize(), 512u);
    EXPECT_EQ(none.GetFilePool()->GetFileCount(), 0u);

    // Kept files need a pool: without one nothing is counted.
    TRV_ClsResultsClass bare;
    EXPECT_EQ(Add(bare, 5, Spec("/d/x", 1, 512)), 0);
    EXPECT_EQ(bare.GetFileCount(), 0u);

    // Reset clears the counts and empties the pool but leaves the pool in place and the filter
    // count at 2. ClearAll goes further and drops the pool, so GetFilePool returns null
    // afterwards.
    m_Class.SetFilterFiles(2);
    ASSERT_EQ(m_Class.Reset(), 1);
    EXPECT_EQ(m_Class.GetFileCount(), 0u);
    EXPECT_EQ(m_Class.GetTotalSize(), 0u);
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 0u);
    EXPECT_EQ(m_Class.GetFilterFiles(), 2u);
    ASSERT_EQ(m_Class.ClearAll(), 1);
    EXPECT_EQ(m_Class.GetFilePool(), nullptr);
}

TEST_F(ClsResultsClassTest, RemoveTakesOffWhatWasCounted)
{
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/a", 100, 4096)), 1);
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/b", 5000, 8192)), 1);
    m_Class.AddFilterFiles(1);
    m_Class.AddFilterSpace(4096);
    // New entries go to the head of the list, so this is /d/b with 8192 allocated bytes. Removing
    // it leaves one file and 4096 bytes.
    auto* newest = m_Class.GetFilePool()->GetFileList()->GetHead();
    ASSERT_EQ(m_Class.RemoveFile(1, newest), 1);
    EXPECT_EQ(m_Class.GetFileCount(), 1u);
    EXPECT_EQ(m_Class.GetTotalSize(), 4096u);
    EXPECT_EQ(m_Class.GetFilterFiles(), 0u);
    EXPECT_EQ(m_Class.GetFilterSpace(), 0u);  // never below 0
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 1u);

    // With the count forced to 0 while one entry is still pooled, the removal is refused and the
    // entry stays where it is.
    m_Class.SetFileCount(0);
    auto* last = m_Class.GetFilePool()->GetFileList()->GetHead();
    EXPECT_EQ(m_Class.RemoveFile(0, last), 0);
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 1u);
}

TEST_F(ClsResultsClassTest, MergeAndOwnerTotals)
{
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/a", 100, 4096, "alice")), 1);
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/b", 200, 4096, "bob")), 1);
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/c", 300, 4096, "alice")), 1);
    ASSERT_EQ(Add(m_Class, 10, Spec("/d/d", 400, 4096)), 1);
    // The totals are built from the pooled entries, with names looked up in the shared user list.
    // Alice gets 100 + 300 = 400 over two files, and /d/d, which has no owner, gives no row.
    TRV_UserList output;
    ASSERT_EQ(m_Class.GetUsers(&m_Stores.Users, &output), 1);
    EXPECT_EQ(UsersText(output), "alice 2 400\nbob 1 200\n");

    // This class has counts but no pool, and merging it is still valid. Only the numbers are
    // added, 4 + 7 files and 16384 + 70 bytes, and the target's own four entries stay.
    TRV_ClsResultsClass other;
    other.SetFileCount(7);
    other.SetTotalSize(70);
    m_Class.MergeResults(&other);
    EXPECT_EQ(m_Class.GetFileCount(), 11u);
    EXPECT_EQ(m_Class.GetTotalSize(), 4u * 4096 + 70);
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 4u);
}

TEST_F(ClsResultsClassTest, TextBodyWritesTheLargestAndReadsBack)
{
    // The sizes are out of order on purpose, so that the order of adding, its reverse and the
    // order by size all differ.
    const uint64_t sizes[] = {30, 10, 50, 20, 40};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Add(m_Class, 10, Spec("/d/" + kOddNames[i], sizes[i], 4096, "alice")), 1);

    std::vector<std::string> five = WriteBody(m_Class, 5);
    ASSERT_EQ(five.size(), 6u);
    // The header holds the file count, the total space and the number of entry lines that follow.
    // Each entry line then has path ID, size, attributes, user ID, the creation, modification and
    // last access times, and the name.
    EXPECT_EQ(five[0], "5 20480 5");
    // Pool order (newest first) when every entry is written.
    EXPECT_EQ(five[1], "0 40 32 0 " + std::to_string(kTime) + " " + std::to_string(kTime + kSecond) + " " +
                           std::to_string(kTime + 2 * kSecond) + " comma, here.csv");

    // With fewer lines than entries the largest are chosen and written in falling size: 50, 40,
    // 30. The first two header numbers still describe the whole class, and only the third drops to
    // 3.
    std::vector<std::string> three = WriteBody(m_Class, 3);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three[0], "5 20480 3");
    EXPECT_EQ(three[1].substr(0, 5), "0 50 ");
    EXPECT_EQ(three[2].substr(0, 5), "0 40 ");
    EXPECT_EQ(three[3].substr(0, 5), "0 30 ");
    EXPECT_EQ(WriteBody(m_Class, 0), (std::vector<std::string>{"5 20480 0"}));

    // Odd names, each the rest of its line, come back unchanged and in order.
    TRV_ClsResultsClass odd;
    odd.Init(TRV_HBK_FILE_POOL_NO_LIMIT);
    // The name comes last on its line, so blanks and commas inside it need no marks, but a leading
    // blank must not be taken for part of the separator. A name with a line break would split its
    // entry if it were written as it is.
    for (const std::string& name : kOddNames)
        ASSERT_EQ(Add(odd, 100, Spec("/d/" + name, name.size(), 512)), 1);
    std::string path = m_Dir / "odd.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    ASSERT_EQ(out.Create(path.c_str(), &error), 1);
    ASSERT_EQ(odd.Serialize(&out, 100), 1);
    ASSERT_EQ(out.Close(&error), 1);
    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), &error), 1);
    // No Init is called here: Deserialize sets up the pool itself and uses its limit argument,
    // 100, as the pool limit.
    TRV_ClsResultsClass back;
    ASSERT_EQ(back.Deserialize(&in, &m_Stores.MemPool, 100, "2.0"), 1);
    EXPECT_EQ(back.GetFileCount(), odd.GetFileCount());
    EXPECT_EQ(back.GetTotalSize(), odd.GetTotalSize());
    EXPECT_EQ(Entries(&back, nullptr, nullptr), Entries(&odd, nullptr, nullptr));
    EXPECT_EQ(back.GetFilePool()->GetLimit(), 100u);
}

TEST_F(ClsResultsClassTest, ReadingKeepsTheFirstEntriesOfAShorterPool)
{
    // These are the fields between size and name: attributes 32, user 1 and the times 2, 3 and 4.
    const std::string t = " 32 1 2 3 4 ";
    // The header announces three entries and the limit is 2, so "small" is dropped. Count and
    // total come from the header, 9 and 900, and are not worked out again from the entries read.
    ASSERT_EQ(ReadBody(m_Class, {"9 900 3", "0 50" + t + "big", "0 40" + t + "mid", "0 30" + t + "small"}, 2, ""),
              1);
    EXPECT_EQ(m_Class.GetFileCount(), 9u);
    EXPECT_EQ(m_Class.GetTotalSize(), 900u);
    std::vector<std::string> entries = Entries(&m_Class, nullptr, nullptr);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].find("|big|50|"), std::string::npos);
    EXPECT_NE(entries[1].find("|mid|40|"), std::string::npos);
}

TEST_F(ClsResultsClassTest, VersionOneEntriesCarrySixNumbersPerTime)
{
    // Year, month, day, hour, minute and second, where version 2 has a single number. The leading
    // blank lets the piece be repeated three times right after the user ID.
    const std::string time = " 2024 3 5 12 34 56";
    ASSERT_EQ(ReadBody(m_Class, {"1 4096 1", "4 10 32 0" + time + time + time + " a file.txt"}, 5, "1.0"), 1);
    tagTRV_DATE date{2024, 3, 5, 0};
    tagTRV_TIME clock{12, 34, 56, 0};
    // The six numbers must give the same absolute time as the library's own conversion, so entries
    // from both versions hold times in one form.
    uint64_t expected = TRV_MakeAbsTime(&date, &clock);
    tagTRV_HBK_FILE_EX* e = nullptr;
    ASSERT_EQ(m_Class.GetFilePool()->GetFile(0, &e), 1);
    EXPECT_STREQ(e->FileName, "a file.txt");
    EXPECT_EQ(e->PathId, 4u);
    EXPECT_EQ(e->FileDate.CreationDate, expected);
    EXPECT_EQ(e->FileDate.LastAccessDate, expected);

    // A line that ends after its numbers: version 2 skips the entry,
    // version 1 loses the read.
    ReportCapture capture;
    // The first entry has no name and is skipped, so the read succeeds with one pooled entry
    // although the header announced two. The entry from the read before is gone too, since the
    // pool holds only "b".
    ASSERT_EQ(ReadBody(m_Class, {"2 8192 2", "0 1 32 0 1 2 3", "0 2 32 0 1 2 3 b"}, 5, "2.0"), 1);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsClass::DeserializeV2: file without file name detected"));
    EXPECT_EQ(m_Class.GetFilePool()->GetFileCount(), 1u);
    EXPECT_EQ(ReadBody(m_Class, {"1 4096 1", "0 1 32 0" + time + time + time}, 5, "1.0"), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsClass::DeserializeV1: the file name is invalid (AF=1, CF=0)"));
}

TEST_F(ClsResultsClassTest, EachBadTextBodyHasItsMessage)
{
    struct Case {
        std::vector<std::string> Lines;
        const char* Version;
        const char* Message;
    };
    const std::string v1Time = " 2024 3 5 12 34 56";
    // Most rows stop a line one token short, so that each token is reached in turn and gives its
    // own message; a token that is not a number counts as missing. In the messages AF is the
    // announced number of entries and CF the number read so far: "3 2 2" with one entry line gives
    // AF=2, CF=1, so the first header number, 3, plays no part in the loop.
    const Case cases[] = {
        {{}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get class descriptor string"},
        {{""}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get class file count token"},
        {{"1"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get class total space token"},
        {{"1 2"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get class actual file count token"},
        {{"1 2 x"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get class actual file count token"},
        {{"3 2 2", "0 1 32 0 1 2 3 a"}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get next file descriptor string (AF=2, CF=1)"},
        {{"1 2 1", ""}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file path ID token"},
        {{"1 2 1", "0"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file size token"},
        {{"1 2 1", "0 1"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file attributes token"},
        {{"1 2 1", "0 1 32"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file user ID token"},
        {{"1 2 1", "0 1 32 0"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file creation date"},
        {{"1 2 1", "0 1 32 0 1"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file modification date"},
        {{"1 2 1", "0 1 32 0 1 2"}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file last access date"},
        {{"1 2 1", "0 1 32 0 1 2 x y"}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get file last access date"},
        {{}, "1.0", "TRV_ClsResultsClass::DeserializeV1: cannot get class descriptor string"},
        {{"1 2 1", "0 1 32 0 2024 3"}, "1.0", "TRV_ClsResultsClass::DeserializeV1: cannot get file creation date"},
        {{"1 2 1", "0 1 32 0" + v1Time + " 2024"}, "1.0",
         "TRV_ClsResultsClass::DeserializeV1: cannot get file modification date"},
        {{"1 2 1", "0 1 32 0" + v1Time + v1Time}, "1.0",
         "TRV_ClsResultsClass::DeserializeV1: cannot get file last access date"},
        {{"2 2 2", "0 1 32 0" + v1Time + v1Time + v1Time + " a"}, "1.0",
         "TRV_ClsResultsClass::DeserializeV1: cannot get next file descriptor string (AF=2, CF=1)"},
    };
    for (const Case& c : cases) {
        // A new class and a new capture for each row keep a message from an earlier row from
        // satisfying this one.
        TRV_ClsResultsClass cls;
        ReportCapture capture;
        EXPECT_EQ(ReadBody(cls, c.Lines, 10, c.Version), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // Entries need a memory pool.
    TRV_StringStor in;
    uint32_t error = 0;
    ASSERT_EQ(in.Open(WriteLines({"1 2 1", "0 1 32 0 1 2 3 a"}).c_str(), &error), 1);
    TRV_ClsResultsClass cls;
    ReportCapture capture;
    EXPECT_EQ(cls.Deserialize(&in, nullptr, 10, "2.0"), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsClass::DeserializeV2: cannot add file to the file pool (AF=1, CF=0)"));
    // In this form the first two fields are the count and the total. Each further field is one
    // entry, with the file name as field name and the seven numbers as its value.
    TRV_ConfigObj object("Class", nullptr);
    object.AddField("F", "1", 0);
    object.AddField("S", "2", 0);
    object.AddField("a", "0 1 2 3 4 5 6", 0);
    EXPECT_EQ(cls.Deserialize(&object, nullptr, 10, "2.0"), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsClass::DeserializeV2: cannot add file to the file pool"));
}

TEST_F(ClsResultsClassTest, ConfigurationFormRoundTripsEveryEntry)
{
    // Every second file belongs to bob and the others have no owner, so both kinds of user ID make
    // the round trip.
    for (size_t i = 0; i < kOddNames.size(); ++i)
        ASSERT_EQ(Add(m_Class, 100, Spec("/d/" + kOddNames[i], i * 10, 4096, i % 2 ? "bob" : "")), 1);
    TRV_ConfigObj object("Class", nullptr);
    ASSERT_EQ(m_Class.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("F"), "9");
    EXPECT_STREQ(object.GetField("S"), "36864");
    // The seventh name has i = 6, hence size 60, and no owner, which is written as 4294967295, the
    // largest 32-bit value. The file name is the key, so the value ends with the last access time.
    EXPECT_STREQ(object.GetField("new\nline"), ("0 60 32 4294967295 " + std::to_string(kTime) + " " +
                                                std::to_string(kTime + kSecond) + " " +
                                                std::to_string(kTime + 2 * kSecond))
                                                   .c_str());
    // Through a configuration file too.
    std::string path = m_Dir / "class.qly";
    // Saving and loading again shows that names with blanks, quotes, line breaks and tabs also
    // survive as field names in the file.
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1);
    TRV_ConfigObj loaded("Class", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), nullptr, &error), 1);
    TRV_ClsResultsClass back;
    ASSERT_EQ(back.Deserialize(&loaded, &m_Stores.MemPool, TRV_HBK_FILE_POOL_NO_LIMIT, "2.0"), 1);
    EXPECT_EQ(back.GetFileCount(), 9u);
    EXPECT_EQ(back.GetTotalSize(), 9u * 4096);
    EXPECT_EQ(Entries(&back, nullptr, nullptr), Entries(&m_Class, nullptr, nullptr));

    struct Case {
        std::vector<std::pair<std::string, std::string>> Fields;
        const char* Version;
        const char* Message;
    };
    // A missing total and one that is not a number give the same format message. The rows with an
    // entry field then cut its value one number shorter or longer to reach each message.
    const Case cases[] = {
        {{{"F", "1"}}, "2.0", "TRV_ClsResultsClass::DeserializeV2: invalid file format"},
        {{{"F", "1"}, {"S", "x"}}, "2.0", "TRV_ClsResultsClass::DeserializeV2: invalid file format"},
        {{{"F", "1"}, {"S", "2"}, {"a", ""}}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get path ID token"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0"}}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get file size token"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1"}}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get file attributes token"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1 2"}}, "2.0", "TRV_ClsResultsClass::DeserializeV2: cannot get user ID token"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1 2 3"}}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get file creation date"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1 2 3 4"}}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get file modification date"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1 2 3 4 5"}}, "2.0",
         "TRV_ClsResultsClass::DeserializeV2: cannot get file last access date"},
        {{{"F", "1"}}, "1.0", "TRV_ClsResultsClass::DeserializeV1: invalid file format"},
        {{{"F", "1"}, {"S", "2"}, {"a", "0 1 2 3 2024 1 1 0 0 0 2024"}}, "1.0",
         "TRV_ClsResultsClass::DeserializeV1: cannot get file modification date"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj bad("Class", nullptr);
        // Fields are added in the order of the row, which matters because the first two are read
        // by position.
        for (const auto& [name, value] : c.Fields)
            bad.AddField(name.c_str(), value.c_str(), 0);
        TRV_ClsResultsClass cls;
        ReportCapture capture;
        EXPECT_EQ(cls.Deserialize(&bad, &m_Stores.MemPool, 10, c.Version), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // The count fields are taken by place, whatever their names.
    TRV_ConfigObj renamed("Class", nullptr);
    renamed.AddField("Files", "3", 0);
    renamed.AddField("Space", "300", 0);
    TRV_ClsResultsClass cls;
    ASSERT_EQ(cls.Deserialize(&renamed, &m_Stores.MemPool, 10, "2.0"), 1);
    EXPECT_EQ(cls.GetFileCount(), 3u);
    EXPECT_EQ(cls.GetTotalSize(), 300u);
}

// Runs once for each server in the list at the end, with the connection m_Sql coming from the base
// fixture.
class ClsResultsClassSqlTest : public SqlReportTest {};

TEST_P(ClsResultsClassSqlTest, AClassWritesItsRowAndItsLargestFiles)
{
    Stores stores;
    TRV_ClsResultsClass cls;
    cls.Init(TRV_HBK_FILE_POOL_NO_LIMIT);
    cls.SetClassName("Class, 'quoted'");
    for (int i = 0; i < 4; ++i) {
        // The sizes are 10, 20, 30 and 40, so with three files written the smallest row must have
        // 20. The first file has no owner.
        FileSpec spec = Spec("/d/f" + std::to_string(i), 10 * (i + 1), 4096, i ? "u" : "");
        spec.Times[0] = 0;  // unknown
        auto task = MakeTask(spec);
        ASSERT_EQ(cls.AddFile(10, &stores.MemPool, &stores.PathHash, &stores.Users, task.get()), 1);
    }
    ASSERT_EQ(m_Sql->CreateTable("rp_1_classes", "ClsClasses"), 1);
    ASSERT_EQ(m_Sql->CreateTable("rp_1_files", "ClsFiles"), 1);
    m_Sql->ResetState();
    // The class ID has to be drawn before the class is written: after the reset this makes it 1,
    // the value found below as id in the class row and as cid in the file rows.
    m_Sql->GetNextClassId();
    // The 5 is stored as gid and the 3 limits the file rows. The class row still counts all four
    // files and 16384 bytes.
    ASSERT_EQ(cls.Serialize(m_Sql.get(), "rp_1_classes", "rp_1_files", 5, 3), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes WHERE id = 1 AND gid = 5 AND tfiles = 4 AND tspace = 16384 "
                    "AND name = 'Class, ''quoted'''"),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_files WHERE cid = 1"), 3);
    EXPECT_EQ(Count("SELECT MIN(size) FROM rp_1_files"), 20);
    // A time of 0 is stored as NULL, not as a date, and the modification times stay filled in.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_files WHERE cdt IS NULL AND mdt IS NOT NULL"), 3);

    ReportCapture capture;
    // A table name is part of the statement text and cannot be bound like the values, so a name
    // with a blank in it is refused with its own message.
    EXPECT_EQ(cls.Serialize(m_Sql.get(), "rp_1_classes", "rp_1_files x", 5, 3), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsClass::Serialize: Invalid table name - rp_1_files x"));
    // This name passes the check, but no such table was created, so the insert itself fails and
    // Serialize returns 0. The reported statement shows the values as placeholders, which is why
    // the quotes in the class name need no escaping.
    EXPECT_EQ(cls.Serialize(m_Sql.get(), "rp_2_classes", "rp_1_files", 5, 3), 0);
    EXPECT_TRUE(capture.Contains("Error executing SQL statement: INSERT INTO rp_2_classes ( id, gid, tfiles, tspace, "
                                 "name ) VALUES ( ?, ?, ?, ?, ? )"));
}

INSTANTIATE_TEST_SUITE_P(Servers, ClsResultsClassSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
