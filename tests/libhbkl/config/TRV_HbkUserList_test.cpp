/*
 * Drives TRV_HbkUserList through direct adds and deletes, through loads from a configuration
 * object, and through copying, saving to a file and printing. AddStoredUser builds stored accounts
 * by hand, so a load can also be given input with keys left out or unusable values. Ids and
 * ChildNames turn a list and a stored object into vectors, which lets a test compare content and
 * order in one step. Two threads run through the tests: the counter that hands out user ids, which
 * must not fall back, and the password, which is stored as a login verifier. A fresh list hands
 * out id 0 first, and the expected ids depend on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "digest/TRV_LoginVerifier.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Child objects appear in the field list beside plain fields, so the result mixes both in stored
// order. A null name becomes an empty string, because a std::string must not be built from a null
// pointer.
std::vector<std::string> ChildNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName() ? field->GetName() : "");
    return names;
}

// Gives the ids from head to tail, so a comparison checks the order as well as the members.
std::vector<uint32_t> Ids(const TRV_HbkUserList& list)
{
    std::vector<uint32_t> ids;
    for (const auto* node = list.GetHead(); node; node = node->m_Next) {
        // The id is held twice, in the node and in the account, and both must agree. EXPECT is
        // needed here: ASSERT returns without a value and does not compile in a function that
        // returns a vector.
        EXPECT_EQ(node->m_Id, node->m_Item->GetUserId());
        ids.push_back(node->m_Id);
    }
    return ids;
}

// A stored account as a client or an older file may hold it.
TRV_ConfigObj* AddStoredUser(TRV_ConfigObj& parent, uint32_t id, const char* name, const char* password,
                             const uint32_t* permissions)
{
    TRV_ConfigObj* child = parent.AddConfigObj(name);
    child->AddField("UserId", id, 0);
    child->AddField("UserName", name, 0);
    // A null password leaves the key out, which differs from storing an empty one: for a missing
    // key the load falls back on the password the account had.
    if (password)
        child->AddField("Password", password, 0);
    // Passed by pointer because 0 is a valid stored value and could not also stand for a missing
    // key.
    if (permissions)
        child->AddField("Permissions", *permissions, 0);
    // Handed back so that a test can add further fields to the same child.
    return child;
}

class HbkUserList : public ::testing::Test {};

}  // namespace

TEST_F(HbkUserList, IdsAreHandedOutOnceAndSurviveDeletesAndClearAll)
{
    TRV_HbkUserList list;
    TRV_HbkUser* user = nullptr;
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(list.AddUser(name, "pw", 1, &user), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_STREQ(list.GetItemNameById(1), "b");

    // Removes b from the middle. Its id 1 is now unused, but the counter already stands at 3, so
    // the next account gets 3 and not 1.
    ASSERT_EQ(list.DeleteUser(1u), 1);
    ASSERT_EQ(list.AddUser("d", "pw", 1, &user), 1);
    EXPECT_EQ(user->GetUserId(), 3u);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 2, 3}));

    // Clearing drops the accounts but not the counter: after ids 0 to 3 it stays at 4, which e
    // then receives.
    EXPECT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.Count(), 0u);
    ASSERT_EQ(list.AddUser("e", "pw", 1, &user), 1);
    EXPECT_EQ(user->GetUserId(), 4u);
}

TEST_F(HbkUserList, AddUserSetsEveryFieldAndAcceptsANullOut)
{
    TRV_HbkUserList list;
    ASSERT_EQ(list.AddUser("ann", "pw1", 0x41, nullptr), 1);
    TRV_HbkUser* user = nullptr;
    ASSERT_EQ(list.GetUser("ann", &user), 1);
    EXPECT_EQ(user->GetUserId(), 0u);
    EXPECT_STREQ(user->GetUserName(), "ann");
    EXPECT_EQ(user->CheckPassword("pw1"), 1);
    EXPECT_EQ(user->GetPermissions(), 0x41u);
    TRV_HbkUser* byId = nullptr;
    // The u suffix matters: a plain 0 converts equally well to a null name and to an id, so the
    // call would be ambiguous between the two overloads.
    ASSERT_EQ(list.GetUser(0u, &byId), 1);
    // Both lookups lead to the same object, so a change made through one pointer is seen through
    // the other.
    EXPECT_EQ(byId, user);
    EXPECT_EQ(list.IsUserExists("ann"), 1);
    // Names are compared with regard to case.
    EXPECT_EQ(list.IsUserExists("Ann"), 0);
    EXPECT_EQ(list.IsUserExists(nullptr), 0);
}

TEST_F(HbkUserList, AddUserWithATakenNameGivesTheExistingAccountUnchanged)
{
    TRV_HbkUserList list;
    TRV_HbkUser* first = nullptr;
    ASSERT_EQ(list.AddUser("ann", "old", 1, &first), 1);
    TRV_HbkUser* second = nullptr;
    // A taken name still returns 1, so the result alone does not tell a new account from an
    // existing one. The offered password and permissions are ignored.
    EXPECT_EQ(list.AddUser("ann", "new", 0xFFFFFFFF, &second), 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->CheckPassword("old"), 1);
    EXPECT_EQ(first->GetPermissions(), 1u);
    EXPECT_EQ(list.Count(), 1u);
    // The second call used up no id: one account was made, so the counter is at 1.
    EXPECT_EQ(list.GetNextUserId(), 1u);
}

TEST_F(HbkUserList, AddUserRefusesTextsThatDoNotFit)
{
    TRV_HbkUserList list;
    ReportCapture capture;
    // One character more than fits; the last line of this test shows that 259 is still accepted
    // for both texts.
    std::string longText(260, 'x');
    EXPECT_EQ(list.AddUser(longText.c_str(), "pw", 1, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUserList::AddUser: user name is too long"));
    EXPECT_EQ(list.AddUser("ann", longText.c_str(), 1, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUserList::AddUser: password of user ann is too long"));
    for (const ReportCapture::Message& m : capture.Messages())
        EXPECT_EQ(m.Level, 5u);
    EXPECT_EQ(list.Count(), 0u);
    // The texts are checked before an id is taken, so two refused calls leave the counter at 0.
    EXPECT_EQ(list.GetNextUserId(), 0u);

    ASSERT_EQ(list.AddUser(std::string(259, 'n').c_str(), std::string(259, 'p').c_str(), 1, nullptr), 1);
}

TEST_F(HbkUserList, DeleteUserByNameOrIdAndQuietlyRefusesUnknownOnes)
{
    TRV_HbkUserList list;
    list.AddUser("a", "1", 1, nullptr);
    list.AddUser("b", "2", 1, nullptr);
    // Capturing starts after the adds, so an empty result speaks for the three refused deletes
    // alone.
    ReportCapture capture;
    EXPECT_EQ(list.DeleteUser("zz"), 0);
    EXPECT_EQ(list.DeleteUser(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(list.DeleteUser(42u), 0);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(list.DeleteUser("a"), 1);
    EXPECT_EQ(list.DeleteUser(1u), 1);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(HbkUserList, StoredFormIsOneChildPerAccountNamedByUser)
{
    TRV_HbkUserList list;
    list.AddUser("zed", "p1", 3, nullptr);
    list.AddUser("amy", "p2", 5, nullptr);
    TRV_ConfigObj object("UserList", nullptr);
    object.AddField("Keep", "me", 0);  // the object is not cleared first
    ASSERT_EQ(list.Serialize(&object), 1);
    // Children follow the order of adding, not the alphabet: zed comes before amy.
    EXPECT_EQ(ChildNames(object), (std::vector<std::string>{"Keep", "zed", "amy"}));
    TRV_ConfigObj* amy = object.GetConfigObj("amy");
    ASSERT_NE(amy, nullptr);
    // Numbers are stored as text. The name amy was added second, hence id 1.
    EXPECT_STREQ(amy->GetField("UserId"), "1");
    EXPECT_EQ(TRV_IsLoginVerifier(amy->GetField("Password")), 1);
    EXPECT_EQ(list.Serialize(nullptr), 0);
}

TEST_F(HbkUserList, LoadKeepsOrderAndRaisesTheNextIdAboveTheHighest)
{
    TRV_ConfigObj object("UserList", nullptr);
    uint32_t permissions = 7;
    AddStoredUser(object, 5, "five", "p5", &permissions);
    // A plain field between two accounts must be passed over and must not end the load.
    object.AddField("NotAnAccount", "x", 0);
    AddStoredUser(object, 2, "two", "p2", &permissions);

    TRV_HbkUserList list;
    list.AddUser("gone", "x", 1, nullptr);
    ASSERT_EQ(list.Deserialize(&object), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{5, 2}));
    EXPECT_EQ(list.IsUserExists("gone"), 0);
    // The list had handed out one id, so its counter was 1. The highest loaded id is 5, not the
    // last one read, which gives 6.
    EXPECT_EQ(list.GetNextUserId(), 6u);
    TRV_HbkUser* user = nullptr;
    ASSERT_EQ(list.AddUser("new", "x", 1, &user), 1);
    EXPECT_EQ(user->GetUserId(), 6u);
}

TEST_F(HbkUserList, LoadNeverLowersTheNextId)
{
    TRV_HbkUserList list;
    // Four adds bring the counter to 4. The loaded account has id 1, which would ask only for 2,
    // so the larger value stays.
    for (const char* name : {"a", "b", "c", "d"})
        list.AddUser(name, "x", 1, nullptr);
    TRV_ConfigObj object("UserList", nullptr);
    AddStoredUser(object, 1, "one", "p", nullptr);
    ASSERT_EQ(list.Deserialize(&object), 1);
    EXPECT_EQ(list.GetNextUserId(), 4u);
}

// A newly built TRV_HbkUser holds 0xFFFFFFFF as its permissions, and its own Deserialize leaves a
// field alone when the key is missing. The list therefore has to see to it that such an account
// ends with 0; otherwise leaving out the key would grant everything.
TEST_F(HbkUserList, AccountStoredWithoutPermissionsGetsNone)
{
    uint32_t all = 0xFFFFFFFF;
    uint32_t none = 0;
    TRV_ConfigObj object("UserList", nullptr);
    AddStoredUser(object, 0, "missing", "p", nullptr);
    AddStoredUser(object, 1, "admin", "p", &all);
    AddStoredUser(object, 2, "nothing", "p", &none);
    // The helper takes permissions as a number only, so the unreadable text is added afterwards.
    // It counts as no permissions, like a missing key.
    AddStoredUser(object, 3, "garbled", "p", nullptr)->AddField("Permissions", "lots", 0);

    TRV_HbkUserList list;
    ASSERT_EQ(list.Deserialize(&object), 1);
    struct Case {
        const char* name;
        uint32_t permissions;
    } cases[] = {{"missing", 0}, {"admin", 0xFFFFFFFF}, {"nothing", 0}, {"garbled", 0}};
    for (const Case& c : cases) {
        TRV_HbkUser* user = nullptr;
        ASSERT_EQ(list.GetUser(c.name, &user), 1) << c.name;
        EXPECT_EQ(user->GetPermissions(), c.permissions) << c.name;
    }
}

TEST_F(HbkUserList, AccountStoredWithoutPasswordKeepsThePasswordItHad)
{
    TRV_HbkUserList list;
    list.AddUser("ann", "ann-pw", 1, nullptr);
    list.AddUser("bob", "bob-pw", 1, nullptr);

    // What a client sends back after it got the list without passwords: one
    // account renamed, one unchanged, one new.
    TRV_ConfigObj object("UserList", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    object.GetConfigObj("ann")->DeleteField("Password");
    // The child object is still called bob; only its UserName field changes, and the load takes
    // the name from that field.
    TRV_ConfigObj* bob = object.GetConfigObj("bob");
    bob->DeleteField("Password");
    bob->DeleteField("UserName");
    bob->AddField("UserName", "robert", 0);
    AddStoredUser(object, 2, "cy", nullptr, nullptr);

    // The load replaces the accounts, so the old passwords have to be looked up before the old
    // entries are lost.
    ASSERT_EQ(list.Deserialize(&object), 1);
    TRV_HbkUser* user = nullptr;
    ASSERT_EQ(list.GetUser("ann", &user), 1);
    EXPECT_EQ(user->CheckPassword("ann-pw"), 1);
    ASSERT_EQ(list.GetUser("robert", &user), 1);
    // The id is still 1 but the name differs, so bob-pw is not carried over. A matching id alone
    // does not keep a password.
    EXPECT_STREQ(user->GetPassword(), "");
    ASSERT_EQ(list.GetUser("cy", &user), 1);
    EXPECT_STREQ(user->GetPassword(), "");
}

TEST_F(HbkUserList, AccountWithoutNameIsListedUnnamed)
{
    TRV_ConfigObj object("UserList", nullptr);
    TRV_ConfigObj* child = object.AddConfigObj("");
    child->AddField("UserId", 4u, 0);
    TRV_HbkUserList list;
    ASSERT_EQ(list.Deserialize(&object), 1);
    ASSERT_EQ(list.Count(), 1u);
    // The node name is null, not an empty text, so code that walks the list must allow for null.
    EXPECT_EQ(list.GetHead()->m_Name, nullptr);
    EXPECT_EQ(list.GetHead()->m_Id, 4u);
}

TEST_F(HbkUserList, FailedLoadReportsAndKeepsTheAccountsReadBefore)
{
    // A value protected with a different key cannot be opened with the installation key, which
    // makes the second account fail to load.
    std::string foreign;
    ASSERT_EQ(TRV_ProtectValue("theirs", foreign, "another installation key"), 1);
    TRV_ConfigObj object("UserList", nullptr);
    AddStoredUser(object, 0, "first", "p", nullptr);
    AddStoredUser(object, 1, "broken", foreign.c_str(), nullptr);
    AddStoredUser(object, 2, "last", "p", nullptr);

    TRV_HbkUserList list;
    ReportCapture capture;
    EXPECT_EQ(list.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUserList::Deserialize: Cannot deserialize user object"));
    // Reading stops at the first failure: the account before it stays and the one after it is not
    // read. A caller that gets 0 may thus hold a partly filled list.
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0}));
    EXPECT_EQ(list.Deserialize(nullptr), 0);
}

TEST_F(HbkUserList, SetContentAndCloneCopyEveryAccount)
{
    TRV_HbkUserList list;
    list.AddUser("ann", "pw-a", 3, nullptr);
    list.AddUser("bob", "pw-b", 0xFFFFFFFF, nullptr);

    std::unique_ptr<TRV_HbkUserList> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    TRV_HbkUserList other;
    // Must be gone after SetContent, which replaces the content and does not merge.
    other.AddUser("old", "x", 1, nullptr);
    ASSERT_EQ(other.SetContent(&list), 1);
    EXPECT_EQ(other.SetContent(nullptr), 0);

    for (const TRV_HbkUserList* copy : {clone.get(), &other}) {
        EXPECT_EQ(Ids(*copy), (std::vector<uint32_t>{0, 1}));
        TRV_HbkUser* user = nullptr;
        ASSERT_EQ(copy->GetUser("bob", &user), 1);
        EXPECT_EQ(user->CheckPassword("pw-b"), 1);
        EXPECT_EQ(user->GetPermissions(), 0xFFFFFFFFu);
        TRV_HbkUser* original = nullptr;
        list.GetUser("bob", &original);
        // The copies own separate accounts, so changing one list leaves the other alone.
        EXPECT_NE(user, original);
    }
}

TEST_F(HbkUserList, PasswordsSurviveAConfigurationFileAndNeverAppearInIt)
{
    TempDir dir;
    std::string path = dir / "users.cfg";
    {
        TRV_HbkUserList list;
        list.AddUser("ann", "Very-Secret-Password", 3, nullptr);
        TRV_ConfigObj object("UserList", nullptr);
        ASSERT_EQ(list.Serialize(&object), 1);
        uint32_t error = 0;
        ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1) << error;
    }
    // Searches the raw bytes of the file, so the password would be found wherever it was written
    // in clear.
    EXPECT_EQ(ReadWholeFile(path).find("Very-Secret-Password"), std::string::npos);

    TRV_ConfigObj loaded("UserList", nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(path.c_str(), nullptr, &error), 1) << error;
    TRV_HbkUserList list;
    ASSERT_EQ(list.Deserialize(&loaded), 1);
    TRV_HbkUser* user = nullptr;
    ASSERT_EQ(list.GetUser("ann", &user), 1);
    EXPECT_EQ(user->CheckPassword("Very-Secret-Password"), 1);
    EXPECT_EQ(user->GetPermissions(), 3u);
}

TEST_F(HbkUserList, ShowPrintsIdsAndNamesButNeverPasswords)
{
    TRV_HbkUserList list;
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Show(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No users to display.\n");

    list.AddUser("ann", "hidden-1", 1, nullptr);
    list.AddUser("bob", "hidden-2", 1, nullptr);
    list.DeleteUser("ann");
    list.AddUser("cy", "hidden-3", 1, nullptr);
    // Fetching the captured text ends the capture, so it has to be started again for the second
    // call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Show(), 1);
    // The numbers are user ids, not positions: ann had 0 and was deleted, bob keeps 1 and cy gets
    // 2.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1 - bob\n2 - cy\n");
}
