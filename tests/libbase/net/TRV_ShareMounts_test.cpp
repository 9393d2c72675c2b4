#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "net/TRV_ShareMounts.h"

namespace {

TEST(ShareMounts, HostNames)
{
    for (const char* host : {"fileserver", "FILESERVER.example.org", "nas-01", "a.b.c.", "192.168.1.20", "::1",
                             "[fe80::1]", "2001:db8::7", "x1"}) {
        EXPECT_EQ(TRV_IsValidHostName(host), 1) << host;
    }
    const std::string longLabel(64, 'a');
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') +
                                 "." + std::string(63, 'd');  // 255 characters
    for (const std::string& host :
         {std::string(), std::string("host;rm -rf /"), std::string("$(reboot)"), std::string("`id`"),
          std::string("host name"), std::string("-host"), std::string("host-"), std::string("a..b"),
          std::string(".a"), std::string("host/share"), std::string("//host"), std::string("host\n"),
          std::string("h\xc3\xb6st"), std::string("user@host"), longLabel, longName, std::string("[::1")}) {
        EXPECT_EQ(TRV_IsValidHostName(host.c_str()), 0) << host;
    }
    EXPECT_EQ(TRV_IsValidHostName(nullptr), 0);
}

TEST(ShareMounts, HostOfAMountSource)
{
    struct Case {
        const char* Type;
        const char* Source;
        const char* Host;
    };
    const Case cases[] = {
        {"cifs", "//fileserver/public", "fileserver"},
        {"smb3", "//10.0.0.5/data/sub", "10.0.0.5"},
        {"cifs", "\\\\fileserver\\public", "fileserver"},
        {"cifs", "//fileserver", "fileserver"},
        {"nfs", "nas.example.org:/export/home", "nas.example.org"},
        {"nfs4", "[fe80::1]:/export", "[fe80::1]"},
        {"fuse.sshfs", "backup@vault:/srv/backup", "vault"},
        {"fuse.sshfs", "vault:", "vault"},
        {"ext4", "/dev/sda1", ""},
        {"nfs", "/dev/sdb1", ""},
        {"cifs", "fileserver/public", ""},
        {"tmpfs", "//fileserver/public", ""},
    };
    for (const Case& c : cases) {
        char host[256] = "stale";
        EXPECT_EQ(TRV_GetShareMountHost(c.Type, c.Source, host, sizeof(host)), *c.Host ? 1 : 0) << c.Source;
        EXPECT_STREQ(host, c.Host) << c.Source;
    }
}

TEST(ShareMounts, HostsAreCheckedBeforeTheMountTableIsRead)
{
    std::vector<std::string> shares;
    uint32_t error = 0;
    EXPECT_EQ(TRV_GetHostShareMounts("a;b", &shares, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    // This machine mounts nothing of that host.
    ASSERT_EQ(TRV_GetHostShareMounts("no-such-host.invalid", &shares, &error), 1);
    EXPECT_TRUE(shares.empty());
}

}  // namespace
