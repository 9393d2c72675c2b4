/*
 * Checks the list of file owners in memory and in its three stored forms: a configuration object,
 * a text section and an SQL table. Most tests fill a list with the same four owners, write it,
 * read it into another list and compare plain copies of the records. They also check that ids go
 * on rising after a load and that bad input is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/ReportTestSupport.h"
#include "reports/TRV_UserList.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// A plain copy of one record, so that whole lists can be compared with == in order and content.
struct Owner {
    uint32_t Id;
    std::string Name;
    uint32_t Files;
    uint64_t Space;
    bool operator==(const Owner&) const = default;
};

// Walks the linked nodes from the head and copies each record. On the way it checks that the id
// and name kept in the node agree with those of its item, since lookups could otherwise disagree
// with the data.
std::vector<Owner> Owners(const TRV_UserList& list)
{
    std::vector<Owner> owners;
    for (const auto* node = list.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetUserId());
        EXPECT_STREQ(node->m_Name ? node->m_Name : "", node->m_Item->GetUserName());
        owners.push_back({node->m_Item->GetUserId(), node->m_Item->GetUserName(), node->m_Item->GetTotalFiles(),
                          node->m_Item->GetTotalSpace()});
    }
    return owners;
}

// Adds four owners, which get the ids 0 to 3 in this order, with one file of 1000 bytes each. A
// failed ASSERT leaves only this function, not the calling test.
void Fill(TRV_UserList* list)
{
    const char* names[] = {"Unknown", "alice", "Alice", "bob o'brien"};
    for (const char* name : names) {
        TRV_UserInfo* info = nullptr;
        ASSERT_EQ(list->AddUser(name, &info), 1);
        info->AddFile(1000);
    }
    TRV_UserInfo* alice = nullptr;
    // The name is known already, so AddUser hands back the existing record: alice ends with 2
    // files and 1000 + 5000000000 = 5000001000 bytes, a total beyond 32 bits.
    ASSERT_EQ(list->AddUser("alice", &alice), 1);
    alice->AddFile(5000000000ull);
}

const std::vector<Owner> kFilled = {
    {0, "Unknown", 1, 1000}, {1, "alice", 2, 5000001000ull}, {2, "Alice", 1, 1000}, {3, "bob o'brien", 1, 1000}};

// Writes the lines into a string store file and opens it for reading.
std::string WriteUserLines(const TempDir& dir, const std::vector<std::string>& lines)
{
    std::string path = dir / "users.txt";
    TRV_StringStor store;
    uint32_t error = 0;
    EXPECT_EQ(store.Create(path.c_str(), &error), 1);
    // The line is passed as an argument of "%s", so a percent sign in it is not taken as a format.
    for (const std::string& line : lines)
        store.WriteString("%s", line.c_str());
    EXPECT_EQ(store.Close(&error), 1);
    return path;
}

}  // namespace

TEST(UserList, OwnersAreKeptByExactNameUnderRisingIds)
{
    TRV_UserList list;
    EXPECT_EQ(list.GetReportId(), 0xFFFFFFFFu);
    Fill(&list);
    EXPECT_EQ(Owners(list), kFilled);
    EXPECT_EQ(list.IsUserExists("Alice"), 1);
    EXPECT_EQ(list.IsUserExists("ALICE"), 0);
    TRV_UserInfo* info = nullptr;
    ASSERT_EQ(list.GetUserInfo(3u, &info), 1);
    EXPECT_STREQ(info->GetUserName(), "bob o'brien");
    ASSERT_EQ(list.GetUserInfo("Alice", &info), 1);
    EXPECT_EQ(info->GetUserId(), 2u);
    EXPECT_EQ(list.DeleteUser("Alice"), 1);
    EXPECT_EQ(list.DeleteUser("Alice"), 0);
    ASSERT_EQ(list.AddUser("carol", &info), 1);
    // Alice's id 2 is free again, yet carol gets 4: ids are not reused after a deletion.
    EXPECT_EQ(info->GetUserId(), 4u);
}

TEST(UserList, ValidOnlyWithOwnersBesidesUnknown)
{
    TRV_UserList list;
    EXPECT_EQ(list.IsValid(), 0);
    list.AddUser("Unknown", nullptr);
    EXPECT_EQ(list.IsValid(), 0);
    list.AddUser("root", nullptr);
    EXPECT_EQ(list.IsValid(), 1);
    // Validity needs an owner other than "Unknown", not the presence of "Unknown", so removing it
    // changes nothing.
    list.DeleteUser("Unknown");
    EXPECT_EQ(list.IsValid(), 1);
}

TEST(UserList, ConfigurationFormAndCopies)
{
    TRV_UserList list;
    Fill(&list);
    TRV_ConfigObj object("Report", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    TRV_ConfigObj* users = object.GetConfigObj("UserList");
    ASSERT_TRUE(users);
    EXPECT_TRUE(users->GetConfigObj("bob o'brien"));

    TRV_UserList back;
    // The stale owner must vanish: Deserialize replaces the contents instead of adding to them.
    back.AddUser("stale", nullptr);
    ASSERT_EQ(back.Deserialize(&object), 1);
    EXPECT_EQ(Owners(back), kFilled);
    TRV_UserInfo* info = nullptr;
    ASSERT_EQ(back.AddUser("dave", &info), 1);
    // The highest id read is 3, so the next owner gets 4; a counter left at its start would hand
    // out an id in use.
    EXPECT_EQ(info->GetUserId(), 4u);

    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<TRV_UserList> clone(list.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(Owners(*clone), kFilled);

    TRV_ConfigObj none("None", nullptr);
    // An object without a user list is not an error: the call gives 1 and leaves the list empty.
    ASSERT_EQ(back.Deserialize(&none), 1);
    EXPECT_EQ(back.Count(), 0u);
}

TEST(UserList, TextSectionRoundTripsNamesWithBlanksAndLineBreaks)
{
    TempDir dir;
    TRV_UserList list;
    Fill(&list);
    // The section is read line by line, so a raw line break in a name would split its record in
    // two.
    list.AddUser("two\nlines", nullptr);
    std::string path = dir / "section.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    ASSERT_EQ(out.Create(path.c_str(), &error), 1);
    ASSERT_EQ(list.Serialize(&out), 1);
    ASSERT_EQ(out.Close(&error), 1);

    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), &error), 1);
    TRV_UserList back;
    ASSERT_EQ(back.Deserialize(&in), 1);
    std::vector<Owner> expected = kFilled;
    expected.push_back({4, "two\nlines", 0, 0});
    EXPECT_EQ(Owners(back), expected);
}

TEST(UserList, TextSectionLinesAreReadStrictly)
{
    TempDir dir;
    {
        // A record is id, files, space and name, parted by single blanks. The name is the rest of
        // the line, so its two inner blanks survive.
        std::string path = WriteUserLines(dir, {"SOU", "3 2 100 John  Smith", "EOU"});
        TRV_StringStor in;
        uint32_t error = 0;
        ASSERT_EQ(in.Open(path.c_str(), &error), 1);
        TRV_UserList list;
        ASSERT_EQ(list.Deserialize(&in), 1);
        EXPECT_EQ(Owners(list), (std::vector<Owner>{{3, "John  Smith", 2, 100}}));
        TRV_UserInfo* info = nullptr;
        ASSERT_EQ(list.AddUser("new", &info), 1);
        // The next id follows the highest id read, 3, and not the number of owners, 1.
        EXPECT_EQ(info->GetUserId(), 4u);
    }
    // Each case breaks one rule: the start mark must match exactly, even without a trailing blank;
    // the name may not be missing or empty; numbers must be unsigned, whole and in range
    // (4294967296 is one more than a 32-bit count holds); and the end mark must come before the
    // data runs out.
    struct Case {
        std::vector<std::string> Lines;
        const char* Message;
    } cases[] = {
        {{"3 2 100 x", "EOU"}, "TRV_UserList::Deserialize: cannot find start-of-ulist"},
        {{"SOU ", "EOU"}, "TRV_UserList::Deserialize: cannot find start-of-ulist"},
        {{"SOU", "3 2 100", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "3 2 100 ", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "3 2 name", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "3 -2 100 name", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "3 4294967296 100 name", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "3x 2 100 name", "EOU"}, "TRV_UserList::Deserialize: invalid data format"},
        {{"SOU", "1 2 3 a"}, "TRV_UserList::Deserialize: unexpected end-of-data"},
        {{}, "TRV_UserList::Deserialize: cannot find start-of-ulist"},
    };
    for (const Case& c : cases) {
        std::string path = WriteUserLines(dir, c.Lines);
        TRV_StringStor in;
        uint32_t error = 0;
        ASSERT_EQ(in.Open(path.c_str(), &error), 1);
        TRV_UserList list;
        // A new capture for each case keeps an earlier message from satisfying this check.
        ReportCapture capture;
        EXPECT_EQ(list.Deserialize(&in), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << (c.Lines.empty() ? "" : c.Lines.back());
    }
}

class UserListSqlTest : public SqlReportTest {};

TEST_P(UserListSqlTest, TheUsersTableRoundTripsEveryOwner)
{
    TRV_UserList list;
    Fill(&list);
    // The quote in this name would end an SQL literal if it were pasted in unescaped; the name
    // must come back as plain data.
    list.AddUser("x'); DROP TABLE rp_1_users; --", nullptr);
    ASSERT_EQ(m_Sql->CreateTable("rp_1_users", "UserList"), 1);
    ASSERT_EQ(list.Serialize(m_Sql.get(), "rp_1_users"), 1);
    TRV_UserList back;
    back.AddUser("stale", nullptr);
    ASSERT_EQ(back.Deserialize(m_Sql.get(), "rp_1_users"), 1);
    std::vector<Owner> expected = kFilled;
    expected.push_back({4, "x'); DROP TABLE rp_1_users; --", 0, 0});
    EXPECT_EQ(Owners(back), expected);
    TRV_UserInfo* info = nullptr;
    ASSERT_EQ(back.AddUser("new", &info), 1);
    // Five owners were read with the ids 0 to 4, so 5 is next.
    EXPECT_EQ(info->GetUserId(), 5u);

    // A failing insert leaves no row of the list behind: "first" would be
    // new, "second" takes an id that is stored already.
    TRV_UserList again;
    // Puts "first" at id 5, past the stored 0 to 4. The other owner would get 6 and is then moved
    // to 0, the id of the stored "Unknown".
    again.SetNextItemId(5);
    again.AddUser("first", nullptr);
    TRV_UserInfo* second = nullptr;
    ASSERT_EQ(again.AddUser("second", &second), 1);
    second->SetUserId(0);
    ReportCapture capture;
    EXPECT_EQ(again.Serialize(m_Sql.get(), "rp_1_users"), 0);
    EXPECT_TRUE(capture.Contains("Error executing SQL statement: INSERT INTO rp_1_users"));
    // Still the five rows of the first write: the insert of id 5 was undone along with the failed
    // one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_users"), 5);
}

TEST_P(UserListSqlTest, BadTablesAreRefused)
{
    TRV_UserList list;
    ReportCapture capture;
    EXPECT_EQ(list.Serialize(m_Sql.get(), "users; DROP TABLE reports"), 0);
    EXPECT_TRUE(capture.Contains("TRV_UserList::Serialize: Invalid table name - users; DROP TABLE reports"));
    EXPECT_EQ(list.Deserialize(m_Sql.get(), "rp_1_users x"), 0);
    EXPECT_TRUE(capture.Contains("TRV_UserList::Deserialize: Invalid table name - rp_1_users x"));
    // This name is well formed but no such table exists, so the failure comes from running the
    // query and not from the name check.
    EXPECT_EQ(list.Deserialize(m_Sql.get(), "rp_9_users"), 0);
    EXPECT_TRUE(capture.Contains("Cannot execute SQL statement - SELECT id, tfiles, tspace, uname FROM rp_9_users"));
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);
}

// Runs each SQL test once for every server that SqlServers() returns.
INSTANTIATE_TEST_SUITE_P(Servers, UserListSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
