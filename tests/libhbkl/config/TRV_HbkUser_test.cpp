/*
 * Checks one account, TRV_HbkUser, by itself: its defaults, copying, stored form and password
 * handling. SetPassword turns a text into a login verifier, GetPassword returns that verifier, and
 * CheckPassword is the way to test a clear password against it. Deserialize accepts a verifier, a
 * protected value or clear text, and turns the last two into verifiers, which WasConverted
 * reports. MakeUser sets the four fields in one call, and many tests load over an account filled
 * that way to see which fields a read changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "digest/TRV_LoginVerifier.h"
#include "support/ReportCapture.h"

namespace {

std::vector<std::string> FieldNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName() ? field->GetName() : "");
    return names;
}

// The password is given in clear, but GetPassword on the result returns the verifier made from it.
// Tests compare with CheckPassword, or with another account's GetPassword.
TRV_HbkUser MakeUser(uint32_t id, const char* name, const char* password, uint32_t permissions)
{
    TRV_HbkUser user;
    user.SetUserId(id);
    user.SetUserName(name);
    user.SetPassword(password);
    user.SetPermissions(permissions);
    return user;
}

class HbkUser : public ::testing::Test {};

}  // namespace

TEST_F(HbkUser, NewAccountHasNoIdEmptyTextsAndEveryPermission)
{
    TRV_HbkUser user;
    EXPECT_EQ(user.IsObjectValid(), 1u);
    // This value stands for an account that has no id yet.
    EXPECT_EQ(user.GetUserId(), 0xFFFFFFFFu);
    EXPECT_STREQ(user.GetUserName(), "");
    EXPECT_STREQ(user.GetPassword(), "");
    EXPECT_EQ(user.GetPermissions(), 0xFFFFFFFFu);
}

TEST_F(HbkUser, CopiesCarryEveryField)
{
    TRV_HbkUser source = MakeUser(7, "ann", "s3cret", 65);
    TRV_HbkUser copy(source);
    TRV_HbkUser assigned;
    assigned = source;
    for (const TRV_HbkUser* user : {&copy, &assigned}) {
        EXPECT_EQ(user->GetUserId(), 7u);
        EXPECT_STREQ(user->GetUserName(), "ann");
        // The verifier itself must be copied, so it is compared with the source's and not with the
        // clear password.
        EXPECT_STREQ(user->GetPassword(), source.GetPassword());
        EXPECT_EQ(user->CheckPassword("s3cret"), 1);
        EXPECT_EQ(user->GetPermissions(), 65u);
    }
}

TEST_F(HbkUser, StoredFormHasTheFourKeysAndOnlyAVerifier)
{
    TRV_HbkUser user = MakeUser(3, "bob", "pa ss\"word", 0x41);
    TRV_ConfigObj object("bob", nullptr);
    ASSERT_EQ(user.Serialize(&object), 1);

    EXPECT_EQ(FieldNames(object), (std::vector<std::string>{"UserId", "UserName", "Password", "Permissions"}));
    EXPECT_STREQ(object.GetField("UserId"), "3");
    EXPECT_STREQ(object.GetField("UserName"), "bob");
    // 0x41 is written in decimal, so the stored text is 65.
    EXPECT_STREQ(object.GetField("Permissions"), "65");
    const char* stored = object.GetField("Password");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored).find("pa ss\"word"), std::string::npos);
    EXPECT_EQ(TRV_IsLoginVerifier(stored), 1) << stored;
    // Nothing the installation key opens.
    std::string opened;
    // Unprotecting succeeds for a value that is not protected and gives it back unchanged. Equal
    // texts thus show that the verifier was stored without key protection.
    ASSERT_EQ(TRV_UnprotectValue(stored, opened), 1);
    EXPECT_EQ(opened, stored);

    TRV_HbkUser loaded;
    ASSERT_EQ(loaded.Deserialize(&object), 1);
    // The stored value was already a verifier, so it is taken over as it stands, and the text
    // comparison below holds.
    EXPECT_EQ(loaded.WasConverted(), 0);
    EXPECT_EQ(loaded.GetUserId(), 3u);
    EXPECT_STREQ(loaded.GetUserName(), "bob");
    EXPECT_STREQ(loaded.GetPassword(), stored);
    EXPECT_EQ(loaded.CheckPassword("pa ss\"word"), 1);
    EXPECT_EQ(loaded.GetPermissions(), 0x41u);
}

TEST_F(HbkUser, EmptyPasswordIsNoPasswordAndNeverMatches)
{
    TRV_HbkUser user = MakeUser(0, "eve", "", 1);
    TRV_ConfigObj object("eve", nullptr);
    ASSERT_EQ(user.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Password"), "");
    // Starts with a password to show that a key present but empty clears it, whereas a missing key
    // would keep it.
    TRV_HbkUser loaded = MakeUser(0, "x", "old", 1);
    ASSERT_EQ(loaded.Deserialize(&object), 1);
    EXPECT_STREQ(loaded.GetPassword(), "");
    // An account without a password matches nothing, not even an empty offer.
    EXPECT_EQ(loaded.CheckPassword(""), 0);
    EXPECT_EQ(loaded.CheckPassword("old"), 0);
}

// Accounts stored by older versions: the password protected with the
// installation key or in clear. Each becomes a verifier of that password
// when read, and says so, and is never written back readable.
TEST_F(HbkUser, OlderStoredPasswordsBecomeVerifiers)
{
    std::string protectedForm;
    ASSERT_EQ(TRV_ProtectValue("old-secret", protectedForm, TRV_GetDck().c_str()), 1);
    ASSERT_EQ(TRV_IsProtectedValue(protectedForm.c_str()), 1);
    // Both forms hold the same password and must end in the same state; the trace tells which one
    // failed.
    for (const std::string& stored : {protectedForm, std::string("old-secret")}) {
        SCOPED_TRACE(stored);
        TRV_ConfigObj object("carl", nullptr);
        object.AddField("UserId", 4u, 0);
        object.AddField("UserName", "carl", 0);
        object.AddField("Password", stored.c_str(), 0);
        TRV_HbkUser user;
        ASSERT_EQ(user.Deserialize(&object), 1);
        EXPECT_EQ(user.WasConverted(), 1);
        EXPECT_EQ(TRV_IsLoginVerifier(user.GetPassword()), 1);
        EXPECT_EQ(user.CheckPassword("old-secret"), 1);
        EXPECT_EQ(user.CheckPassword("other"), 0);

        TRV_ConfigObj saved("carl", nullptr);
        ASSERT_EQ(user.Serialize(&saved), 1);
        std::string opened;
        // The saved value is unprotected first, so a password stored under the installation key
        // would be found as well as one in clear.
        ASSERT_EQ(TRV_UnprotectValue(saved.GetField("Password"), opened), 1);
        EXPECT_EQ(opened.find("old-secret"), std::string::npos);
        EXPECT_EQ(TRV_IsLoginVerifier(saved.GetField("Password")), 1);
    }
}

TEST_F(HbkUser, PasswordProtectedWithAnotherKeyRefusesTheAccount)
{
    std::string foreign;
    ASSERT_EQ(TRV_ProtectValue("theirs", foreign, "another installation key"), 1);
    TRV_ConfigObj object("dan", nullptr);
    object.AddField("UserId", 9u, 0);
    object.AddField("UserName", "dan", 0);
    object.AddField("Password", foreign.c_str(), 0);
    object.AddField("Permissions", 2u, 0);

    // Filled with values that differ from the stored ones in all four fields, so a partial read
    // would show.
    TRV_HbkUser user = MakeUser(1, "before", "kept", 4);
    // Kept as a string of its own: comparing two pointers from GetPassword could not reveal a
    // change made in place.
    const std::string before = user.GetPassword();
    ReportCapture capture;
    // A refused read leaves the account as it was, although the id and name in the object were
    // readable. The password therefore has to be restored before a field is assigned.
    EXPECT_EQ(user.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkUser::Deserialize: cannot restore the password of user - dan"));
    EXPECT_EQ(user.GetUserId(), 1u);
    EXPECT_STREQ(user.GetUserName(), "before");
    EXPECT_EQ(user.GetPassword(), before);
    EXPECT_EQ(user.GetPermissions(), 4u);
}

TEST_F(HbkUser, MissingKeysLeaveTheirFields)
{
    // The account before the read holds (11, "fay", "pw", 12); the object
    // holds (21, "gil", "new", 34) less one key.
    TRV_ConfigObj full("gil", nullptr);
    ASSERT_EQ(MakeUser(21, "gil", "new", 34).Serialize(&full), 1);

    struct Case {
        const char* missing;
        uint32_t id;
        const char* name;
        const char* password;
        uint32_t permissions;
    } cases[] = {
        {"UserId", 11, "gil", "new", 34},
        {"UserName", 21, "fay", "new", 34},
        {"Password", 21, "gil", "pw", 34},
        {"Permissions", 21, "gil", "new", 12},
    };
    for (const Case& c : cases) {
        // Each case starts from a full copy, so exactly one key is missing. Without UserId, for
        // example, the id stays 11 while the name becomes gil and the permissions 34.
        TRV_ConfigObj object(full);
        ASSERT_EQ(object.DeleteField(c.missing), 1);
        TRV_HbkUser user = MakeUser(11, "fay", "pw", 12);
        ASSERT_EQ(user.Deserialize(&object), 1) << c.missing;
        EXPECT_EQ(user.GetUserId(), c.id) << c.missing;
        EXPECT_STREQ(user.GetUserName(), c.name) << c.missing;
        EXPECT_EQ(user.CheckPassword(c.password), 1) << c.missing;
        // Here missing permissions keep the earlier 12; it is the list's load that turns a missing
        // key into 0.
        EXPECT_EQ(user.GetPermissions(), c.permissions) << c.missing;
    }
}

TEST_F(HbkUser, NullObjectsFail)
{
    TRV_HbkUser user;
    EXPECT_EQ(user.Serialize(nullptr), 0);
    EXPECT_EQ(user.Deserialize(nullptr), 0);
}

TEST_F(HbkUser, CheckPasswordMatchesOnlyTheWholePassword)
{
    TRV_HbkUser user = MakeUser(0, "hal", "Secret-1", 1);
    // The near misses cover another case, one character less, one character more and a trailing
    // space.
    struct Case {
        const char* offered;
        int expected;
    } cases[] = {{"Secret-1", 1}, {"secret-1", 0}, {"Secret-", 0}, {"Secret-12", 0},
                 {"", 0},         {nullptr, 0},    {"Secret-1 ", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(user.CheckPassword(c.offered), c.expected) << (c.offered ? c.offered : "(null)");

    // A new password replaces the old one entirely.
    user.SetPassword("Sec");
    EXPECT_EQ(user.CheckPassword("Sec"), 1);
    EXPECT_EQ(user.CheckPassword("Secret-1"), 0);

    user.SetPassword(std::string(259, 'a').c_str());
    EXPECT_EQ(user.CheckPassword(std::string(259, 'a').c_str()), 1);
    // The first 259 characters equal the password, so this would match if the offered text were
    // cut to the limit before the check.
    EXPECT_EQ(user.CheckPassword(std::string(300, 'a').c_str()), 0);
}

TEST_F(HbkUser, VerifierIsTakenOnlyInItsForm)
{
    TRV_HbkUser made = MakeUser(0, "ida", "ida-pw", 1);
    TRV_HbkUser user;
    EXPECT_EQ(user.SetVerifier(made.GetPassword()), 1);
    EXPECT_EQ(user.CheckPassword("ida-pw"), 1);
    // Clear text is refused and the verifier set before stays, so the return value has to be
    // checked to know which one is in force.
    EXPECT_EQ(user.SetVerifier("ida-pw"), 0);
    EXPECT_STREQ(user.GetPassword(), made.GetPassword());
}

TEST_F(HbkUser, OverlongTextsAreCutOrRefusedWithAWarning)
{
    TRV_HbkUser user;
    ReportCapture capture;
    // Returns 0 although the name did change: the first 259 characters are kept. For a password
    // the same 0 means that nothing was set.
    EXPECT_EQ(user.SetUserName(std::string(300, 'n').c_str()), 0);
    EXPECT_EQ(std::string(user.GetUserName()), std::string(259, 'n'));
    // A password is never cut: a login with the whole of it would fail.
    EXPECT_EQ(user.SetPassword(std::string(300, 'p').c_str()), 0);
    EXPECT_STREQ(user.GetPassword(), "");
    std::vector<ReportCapture::Message> messages = capture.Messages();
    // One message for each overlong text, the cut name and the refused password.
    ASSERT_EQ(messages.size(), 2u);
    for (const ReportCapture::Message& m : messages) {
        EXPECT_EQ(m.Level, 4u);
        EXPECT_EQ(m.Text.find("ppp"), std::string::npos);  // never the password
    }
    // Null counts as an empty name and succeeds, clearing the cut name from before.
    EXPECT_EQ(user.SetUserName(nullptr), 1);
    EXPECT_STREQ(user.GetUserName(), "");
}
