#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "net/TRV_ShareMounts.h"
#include "support/TempDir.h"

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

// A share input reaches its files through the mount point of its cifs or
// smb3 mount, read from a mount table in the system's format.
TEST(ShareMounts, ASharePathGoesThroughItsMountPoint)
{
    TempDir dir;
    const std::string table = dir.WriteFile(
        "mounts",
        "/dev/sda1 / ext4 rw 0 0\n"
        "//nas/Public /mnt/public cifs rw,vers=3.0 0 0\n"
        "//nas/Public/Projects /srv/projects smb3 rw 0 0\n"
        "\\134\\134winbox\\134data /mnt/win\\040data cifs rw 0 0\n"
        "nas:/export /mnt/nfs nfs4 rw 0 0\n");
    TRV_SetShareMountTable(table.c_str());
    struct Case {
        const char* Path;
        const char* Resolved;  // null: refused
        uint32_t Error;
    };
    const Case cases[] = {
        {"//nas/Public", "/mnt/public", TRV_ERR_NONE},
        {"//NAS/public/Docs/a b", "/mnt/public/Docs/a b", TRV_ERR_NONE},
        {"//nas/Public/Projects/x", "/srv/projects/x", TRV_ERR_NONE},
        {"//nas/Public//Docs/", "/mnt/public/Docs", TRV_ERR_NONE},
        {"//winbox/data/reports", "/mnt/win data/reports", TRV_ERR_NONE},
        {"//nas/export", nullptr, TRV_ERR_NOT_FOUND},
        {"//other/Public", nullptr, TRV_ERR_NOT_FOUND},
        {"//nas", nullptr, TRV_ERR_INVALID_PARAM},
        {"/mnt/public", nullptr, TRV_ERR_INVALID_PARAM},
        {"//a;b/share", nullptr, TRV_ERR_INVALID_PARAM},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Path);
        char resolved[4096] = "x";
        uint32_t error = 12345;
        EXPECT_EQ(TRV_ResolveShareMount(row.Path, resolved, sizeof(resolved), &error), row.Resolved ? 1 : 0);
        EXPECT_EQ(error, row.Error);
        EXPECT_STREQ(resolved, row.Resolved ? row.Resolved : "");
    }
    EXPECT_EQ(TRV_GetSharePathRoot("//nas/Public/Docs/a"), "//nas/Public");
    EXPECT_EQ(TRV_GetSharePathRoot("/mnt/public"), "");
    // The host listing reads the same table.
    std::vector<std::string> shares;
    ASSERT_EQ(TRV_GetHostShareMounts("NAS", &shares), 1);
    EXPECT_EQ(shares, (std::vector<std::string>{"/mnt/public", "/srv/projects", "/mnt/nfs"}));
    TRV_SetShareMountTable((dir / "missing").c_str());
    uint32_t error = 0;
    char resolved[64];
    EXPECT_EQ(TRV_ResolveShareMount("//nas/Public", resolved, sizeof(resolved), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    TRV_SetShareMountTable(nullptr);
}

}  // namespace
