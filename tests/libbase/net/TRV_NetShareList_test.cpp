/*
 * Exercises TRV_NetShareList as a container and as the thing sent between a server and its client.
 * The list hands out share ids as shares are added, and these ids name the child objects in the
 * serialized form. The last test follows a full exchange: the server sends markers in place of
 * passwords, the client edits its copy, and the server merges what comes back.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "net/TRV_NetShareList.h"

namespace {

// The list takes over the returned share; the tests do not delete it.
TRV_NetShareInfo* NewShare(const char* name, int32_t autoConnect, const char* password)
{
    auto* share = new TRV_NetShareInfo();
    share->SetShareName(name);
    share->SetAutoConnect(autoConnect);
    share->SetAssignDriveLetter(1);
    share->SetDriveLetter("/mnt/x");
    share->SetPassword(password);
    return share;
}

}  // namespace

TEST(TRV_NetShareList, LookupsAndBulkChanges)
{
    TRV_NetShareList list;
    ASSERT_TRUE(list.AddShare(NewShare("//a/one", 1, "")));
    ASSERT_TRUE(list.AddShare(NewShare("//b/two", 0, "")));
    ASSERT_TRUE(list.AddShare(NewShare("//c/three", 1, "")));
    EXPECT_FALSE(list.AddShare(nullptr));
    EXPECT_EQ(list.GetAutoConnectShareCount(), 2u);
    TRV_NetShareInfo* share = nullptr;
    ASSERT_TRUE(list.GetShare("//b/two", &share));
    // NewShare sets no id. AddShare numbers the shares from 0 in the order they come, so the
    // second one gets 1.
    EXPECT_EQ(share->GetShareId(), 1u);
    EXPECT_FALSE(list.IsShareExists("//B/two"));
    // The cast picks the lookup by id over the one by name.
    ASSERT_TRUE(list.GetShare(uint32_t(2), &share));
    EXPECT_STREQ(share->GetShareName(), "//c/three");

    EXPECT_TRUE(list.SetSharesStatus(TRV_NETSHARE_CONNECTING));
    EXPECT_TRUE(list.RemoveAssignedLetters());
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Item->GetStatus(), TRV_NETSHARE_CONNECTING);
        EXPECT_STREQ(node->m_Item->GetDriveLetterText(), "--");
        // The stored letter is emptied as well, so marking the share again would not bring it
        // back.
        EXPECT_STREQ(node->m_Item->GetDriveLetter(), "");
    }
    EXPECT_TRUE(list.DeleteShare(1));
    // The id went with the share, so a second delete finds nothing.
    EXPECT_FALSE(list.DeleteShare(1));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(TRV_NetShareList, RoundTripNeverHoldsClearPasswords)
{
    TRV_NetShareList list;
    list.AddShare(NewShare("//a/one", 1, "alpha"));
    list.AddShare(NewShare("//b/two", 0, "beta"));
    TRV_ConfigObj object("NetShares", nullptr);
    ASSERT_TRUE(list.Serialize(&object));
    // Each child object is named by its share's id written as text.
    for (const char* id : {"0", "1"}) {
        const TRV_ConfigObj* child = object.GetConfigObj(id);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(TRV_IsProtectedValue(child->GetField("Password")));
    }
    TRV_NetShareList read;
    ASSERT_TRUE(read.Deserialize(&object));
    TRV_NetShareInfo* share = nullptr;
    ASSERT_TRUE(read.GetShare("//b/two", &share));
    EXPECT_STREQ(share->GetPassword(), "beta");
    EXPECT_EQ(share->GetShareId(), 1u);
}

TEST(TRV_NetShareList, ClientCopyKeepsServerPasswords)
{
    TRV_NetShareList server;
    server.AddShare(NewShare("//a/one", 1, "alpha"));
    server.AddShare(NewShare("//b/two", 0, "beta"));
    TRV_ConfigObj sent;
    ASSERT_TRUE(server.Serialize(&sent, 0));
    EXPECT_STREQ(sent.GetConfigObj("0")->GetField("Password"), TRV_PASSWORD_UNCHANGED_MARKER);

    // The client edits the second share's password and adds a share.
    TRV_NetShareList client;
    // The client's list starts empty, so for these shares it has only the marker and no password
    // to fall back on.
    ASSERT_TRUE(client.Deserialize(&sent));
    TRV_NetShareInfo* share = nullptr;
    client.GetShare(uint32_t(1), &share);
    share->SetPassword("gamma");
    client.AddShare(NewShare("//c/three", 0, "delta"));
    TRV_ConfigObj returned;
    ASSERT_TRUE(client.Serialize(&returned, 1));

    ASSERT_TRUE(server.Deserialize(&returned));
    // Deserialize replaces the list and does not append to it: two old shares and three returned
    // ones still make three. The check also keeps the index into expected within bounds.
    ASSERT_EQ(server.Count(), 3u);
    // Share 0 came back unedited and keeps the server's alpha, share 1 brings gamma, and share 2
    // is new with delta.
    const char* expected[] = {"alpha", "gamma", "delta"};
    uint32_t i = 0;
    for (auto* node = server.GetHead(); node; node = node->m_Next, ++i)
        EXPECT_STREQ(node->m_Item->GetPassword(), expected[i]);
}
