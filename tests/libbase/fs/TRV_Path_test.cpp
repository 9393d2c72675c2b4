#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "support/TempDir.h"
#include "support/ScratchMount.h"

TEST(NormalizePath, Table)
{
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"/", "/"},
        {"///", "/"},
        {"/data/", "/data"},
        {"/data//reports///x", "/data/reports/x"},
        {"/Data/a", "/Data/a"},                              // case is kept
        {"//server/share/dir/", "//server/share/dir"},      // network prefix kept
        {"rel//dir/", "rel/dir"},
        {"smb://host/share//dir/", "smb://host/share/dir"},
        // A backslash is part of a Linux name: a live path is never rewritten.
        {"/tmp/a\\b", "/tmp/a\\b"},
        {"/tmp/a\\b\\//", "/tmp/a\\b\\"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"C:\\data\\x", "C:\\data\\x"},
    };
    char buffer[TRV_MAX_PATH];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_NormalizePath(c.In, buffer, sizeof(buffer), 1), 1) << c.In;
        EXPECT_STREQ(buffer, c.Out) << c.In;
        EXPECT_EQ(TRV_NormalizePath(c.In, buffer, sizeof(buffer), 0), 1) << c.In;
        EXPECT_STREQ(buffer, c.Out) << c.In;
    }
}

TEST(NormalizePath, StoredWindowsFormsTakeTheBackslashAsASeparator)
{
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"\\data\\Reports\\x.txt", "/data/Reports/x.txt"},
        {"\\\\server\\share\\dir", "//server/share/dir"},
        {"/data//a/", "/data/a"},
    };
    char buffer[TRV_MAX_PATH];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_NormalizeStoredPath(c.In, buffer, sizeof(buffer)), 1) << c.In;
        EXPECT_STREQ(buffer, c.Out) << c.In;
    }
}

TEST(NormalizePath, EmptyOrTooLongFailsWithEmptyBuffer)
{
    char buffer[8] = "x";
    EXPECT_EQ(TRV_NormalizePath("", buffer, sizeof(buffer), 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(TRV_NormalizePath(nullptr, buffer, sizeof(buffer), 1), 0);
    EXPECT_EQ(TRV_NormalizePath("/abcdefgh", buffer, sizeof(buffer), 1), 0);
    EXPECT_STREQ(buffer, "");  // never a cut path
}

TEST(PathJoin, JoinsWithOneSeparator)
{
    char buffer[64];
    struct Case {
        const char* Dir;
        const char* Name;
        const char* Out;
    } cases[] = {
        {"/data", "f.txt", "/data/f.txt"},
        {"/data/", "f.txt", "/data/f.txt"},
        {"/", "f.txt", "/f.txt"},
        {"/data", "/sub/f", "/data/sub/f"},
        {"", "f.txt", "f.txt"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(TRV_PathJoin(c.Dir, c.Name, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.Out);
    }
    EXPECT_EQ(TRV_PathJoin("/data", "a-name-too-long", buffer, 10), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(PathParts, DirFileExtensionAndSubDirTable)
{
    struct Case {
        const char* Path;
        const char* Dir;  // null: TRV_GetDirName fails
        const char* File;
        const char* Ext;  // null: no extension
        const char* SubDir;  // null: TRV_GetSubDirName fails
    } cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "txt", "c.txt"},
        {"/a/b/", "/a", "", nullptr, "b"},
        {"/f", "/", "f", nullptr, "f"},
        {"/", "/", "", nullptr, nullptr},
        {"/x/archive.tar.gz", "/x", "archive.tar.gz", "gz", "archive.tar.gz"},
        {"/x/.profile", "/x", ".profile", nullptr, ".profile"},
        {"/x/name.", "/x", "name.", "", "name."},
        {"/dir.d/file", "/dir.d", "file", nullptr, "file"},
        {"plain", nullptr, "plain", nullptr, "plain"},
    };
    char buffer[TRV_MAX_PATH];
    for (const Case& c : cases) {
        int got = TRV_GetDirName(c.Path, buffer, sizeof(buffer));
        if (c.Dir) {
            EXPECT_EQ(got, 1) << c.Path;
            EXPECT_STREQ(buffer, c.Dir) << c.Path;
        } else {
            EXPECT_EQ(got, 0) << c.Path;
            EXPECT_STREQ(buffer, "") << c.Path;
        }
        EXPECT_STREQ(TRV_GetFileName(c.Path), c.File) << c.Path;
        const char* ext = TRV_GetExtension(c.Path);
        if (c.Ext)
            EXPECT_STREQ(ext, c.Ext) << c.Path;
        else
            EXPECT_EQ(ext, nullptr) << c.Path;
        got = TRV_GetSubDirName(c.Path, buffer, sizeof(buffer));
        if (c.SubDir) {
            EXPECT_EQ(got, 1) << c.Path;
            EXPECT_STREQ(buffer, c.SubDir) << c.Path;
        } else {
            EXPECT_EQ(got, 0) << c.Path;
        }
    }
    EXPECT_EQ(TRV_GetFileName(nullptr), nullptr);
    EXPECT_EQ(TRV_GetExtension(nullptr), nullptr);
}

TEST(NormalizeFileName, ReplacesWhatAFileNameCannotHold)
{
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"report", "report"},
        {"my oem/product", "my oem_product"},
        {"a\\b<c>d:e\"f|g?h*i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\x01", "tab_here_"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"", "_"},
        {".", "_."},
        {"..", "_.."},
        {"...", "..."},
    };
    char buffer[64];
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_NormalizeFileName(c.In, buffer, sizeof(buffer)), 1) << c.In;
        EXPECT_STREQ(buffer, c.Out) << c.In;
    }
    EXPECT_EQ(TRV_NormalizeFileName("abcdef", buffer, 4), 0);
    EXPECT_STREQ(buffer, "abc");
    // A cut never splits a UTF-8 character.
    EXPECT_EQ(TRV_NormalizeFileName("ab\xc3\xa9", buffer, 4), 0);
    EXPECT_STREQ(buffer, "ab");
}

TEST(PathDepth, CountsFromTheRoot)
{
    EXPECT_EQ(TRV_GetPathDepth("/f"), 0u);
    EXPECT_EQ(TRV_GetPathDepth("/a/f"), 1u);
    EXPECT_EQ(TRV_GetPathDepth("/a/b/c/f"), 3u);
    EXPECT_EQ(TRV_GetPathDepth("/"), 0u);
    EXPECT_EQ(TRV_GetPathDepth("/a//f"), 1u);  // empty components do not count
    EXPECT_EQ(TRV_GetPathDepth("//host/share/f"), 0u);
    EXPECT_EQ(TRV_GetPathDepth("//host/share/a/f"), 1u);
}

TEST(Disks, RootAndMountPoints)
{
    EXPECT_EQ(TRV_IsDiskRoot("/"), 1);
    EXPECT_EQ(TRV_IsDiskRoot("/proc"), 1);  // a mount point everywhere
    EXPECT_EQ(TRV_IsDiskRoot("/proc/"), 1);
    EXPECT_EQ(TRV_IsDiskRoot("/proc/self"), 0);
    EXPECT_EQ(TRV_IsDiskRoot("/pro"), 0);
    EXPECT_EQ(TRV_IsDiskRoot("//server/share"), 1);
    EXPECT_EQ(TRV_IsDiskRoot("//server/share/dir"), 0);
    EXPECT_EQ(TRV_IsDiskRoot(""), 0);
    EXPECT_EQ(TRV_IsDiskRoot("relative"), 0);
}

TEST(Disks, DiskNameIsTheMountPoint)
{
    struct Case {
        const char* Path;
        const char* Disk;
        uint32_t Position;
    } cases[] = {
        {"/", "", 0},
        {"/proc", "/proc", 5},
        {"/proc/self/status", "/proc", 5},
        {"/procfile", "", 0},  // a prefix that is not a whole component
        {"//server/share/a/b", "//server/share", 14},
    };
    char buffer[260];
    for (const Case& c : cases) {
        uint32_t position = 99;
        ASSERT_EQ(TRV_GetDiskName(c.Path, buffer, sizeof(buffer), &position), 1) << c.Path;
        EXPECT_STREQ(buffer, c.Disk) << c.Path;
        EXPECT_EQ(position, c.Position) << c.Path;
    }
    EXPECT_EQ(TRV_GetDiskName("relative/x", buffer, sizeof(buffer), nullptr), 0);
    EXPECT_EQ(TRV_GetDiskName("//server", buffer, sizeof(buffer), nullptr), 0);
    EXPECT_EQ(TRV_GetDiskName("/proc/x", buffer, 3, nullptr), 0);
}

TEST(Disks, DiskNameOfATempPathIsAMountPointThatHoldsIt)
{
    char disk[TRV_MAX_PATH];
    uint32_t position = 0;
    const char* path = "/tmp/some/file";
    ASSERT_EQ(TRV_GetDiskName(path, disk, sizeof(disk), &position), 1);
    EXPECT_EQ(position, strlen(disk));
    EXPECT_EQ(std::string(path).compare(0, position, disk), 0);
    EXPECT_EQ(TRV_IsDiskRoot(disk[0] ? disk : "/"), 1);
}

TEST(NetworkPath, FormsAndLocalPaths)
{
    EXPECT_EQ(TRV_IsNetworkPath("//host/share/a"), 1);
    EXPECT_EQ(TRV_IsNetworkPath("\\\\host\\share"), 1);
    EXPECT_EQ(TRV_IsNetworkPath("smb://host/share"), 1);
    EXPECT_EQ(TRV_IsNetworkPath("/proc/self"), 0);
    EXPECT_EQ(TRV_IsNetworkPath("/"), 0);
    EXPECT_EQ(TRV_IsNetworkPath("relative"), 0);
    EXPECT_EQ(TRV_IsNetworkPath(""), 0);
}


TEST(Disks, MountTableFollowsMountsAndUnmounts)
{
    TempDir dir;
    const std::string point = dir / "disk two";  // the table escapes the blank
    mkdir(point.c_str(), 0755);
    EXPECT_EQ(TRV_IsDiskRoot(point.c_str()), 0);  // the table is read before the mount

    ScratchMount disk(point);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(disk.Error());
    EXPECT_EQ(TRV_IsDiskRoot(point.c_str()), 1);
    char name[TRV_MAX_PATH];
    uint32_t position = 0;
    const std::string file = point + "/sub/f.txt";
    ASSERT_EQ(TRV_GetDiskName(file.c_str(), name, sizeof(name), &position), 1);
    EXPECT_EQ(std::string(name), point);
    EXPECT_EQ(file.substr(position), "/sub/f.txt");
    EXPECT_EQ(TRV_IsNetworkPath(file.c_str()), 0);

    disk.Unmount();
    EXPECT_EQ(TRV_IsDiskRoot(point.c_str()), 0);
    ASSERT_EQ(TRV_GetDiskName(file.c_str(), name, sizeof(name), &position), 1);
    EXPECT_NE(std::string(name), point);
}

// The pseudo file systems, by type and as mounted: what no walk enters
// below its input.
TEST(Disks, PseudoFileSystemsByTypeAndDevice)
{
    for (const char* type : {"proc", "sysfs", "devtmpfs", "devpts", "cgroup2", "tmpfs", "debugfs", "securityfs"})
        EXPECT_EQ(TRV_IsPseudoFsType(type), 1) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "overlay", "nfs4", "cifs", "", "procfs"})
        EXPECT_EQ(TRV_IsPseudoFsType(type), 0) << type;
    EXPECT_EQ(TRV_IsPseudoFsType(nullptr), 0);

    const auto holds = [](const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return false;
        for (uint64_t device : TRV_GetPseudoFileSystemDevices()) {
            if (device == static_cast<uint64_t>(st.st_dev))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(holds("/proc"));
    EXPECT_FALSE(holds(HBK_TEST_DATA_DIR));
    TempDir dir;
    ScratchMount memory(dir / "memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    EXPECT_TRUE(holds(dir / "memory"));
}

TEST(MatchFileName, WildcardTable)
{
    struct Case {
        const char* name;
        const char* pattern;
        int expected;
    } cases[] = {
        {"REPORT.TXT", "*.TXT", 1},
        {"REPORT.TXT", "REPORT.???", 1},
        {"REPORT.TXT", "*.DOC", 0},
        {"README", "*.*", 1},        // "*.*" stands for "*": names without a dot too
        {".PROFILE", "*", 1},         // a leading dot is matched by '*'
        {"/DATA/A/B.TXT", "/DATA/*.TXT", 1},  // '*' crosses '/'
        {"A[1].TXT", "A[[]1].TXT", 1},
        {"A\\B", "A\\B", 1},           // no escapes: a backslash is itself
        {"report.txt", "REPORT.TXT", 0},  // byte for byte
        {"", "*", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_MatchFileName(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
    EXPECT_EQ(TRV_MatchFileName(nullptr, "*"), 0);
    EXPECT_EQ(TRV_MatchFileName("A", nullptr), 0);
}

TEST(NetworkPath, HostAndShareOfANetworkLocation)
{
    char host[64];
    char share[128];
    const struct {
        const char* Path;
        const char* Host;
        const char* Share;
    } cases[] = {
        {"//files/public/a/b", "files", "//files/public"},
        {"\\\\files\\public", "files", "//files/public"},
        {"smb://nas.local/media/x", "nas.local", "//nas.local/media"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(TRV_GetNetworkLocation(c.Path, host, sizeof(host), share, sizeof(share)), 1) << c.Path;
        EXPECT_STREQ(host, c.Host);
        EXPECT_STREQ(share, c.Share);
    }
    for (const char* local : {"/proc/self", "/", "relative", "//hostonly"}) {
        EXPECT_EQ(TRV_GetNetworkLocation(local, host, sizeof(host), share, sizeof(share)), 0) << local;
        EXPECT_STREQ(host, "");
        EXPECT_STREQ(share, "");
    }
    EXPECT_EQ(TRV_GetNetworkLocation("//files/public", host, 3, share, sizeof(share)), 0);
}

TEST(SplitFileName, DirectoryNameAndLastExtension)
{
    struct Case {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"/r/Disk Report 1.csv", "/r", "Disk Report 1", "csv"},
        {"/x/archive.tar.gz", "/x", "archive.tar", "gz"},
        {"/x/.profile", "/x", ".profile", ""},
        {"/x/name.", "/x", "name", ""},
        {"plain", "", "plain", ""},
        {"/f", "/", "f", ""},
    };
    for (const Case& c : cases) {
        char dir[TRV_MAX_PATH], name[TRV_MAX_PATH], ext[TRV_MAX_PATH];
        EXPECT_EQ(TRV_SplitFileName(c.Path, dir, sizeof(dir), name, sizeof(name), ext, sizeof(ext)), 1) << c.Path;
        EXPECT_STREQ(dir, c.Dir) << c.Path;
        EXPECT_STREQ(name, c.Name) << c.Path;
        EXPECT_STREQ(ext, c.Ext) << c.Path;
    }
    char small[4];
    EXPECT_EQ(TRV_SplitFileName("/r/longer.csv", nullptr, 0, small, sizeof(small), nullptr, 0), 0);
    EXPECT_STREQ(small, "");
}

TEST(ValidateSafeFileName, OnlyAPlainNameInsideADirectoryPasses)
{
    const std::string longest(255, 'a');
    const std::string tooLong(256, 'a');
    struct Case {
        const char* Name;
        int Safe;
    } cases[] = {
        {"tika-server.jar", 1}, {"caf\xC3\xA9 plug-in.qly", 1}, {longest.c_str(), 1}, {".hidden", 1},
        {"", 0},          {".", 0},        {"..", 0},        {"../x", 0},    {"a/b", 0},
        {"a\\b", 0},      {"line\nbreak", 0}, {"del\x7F", 0}, {tooLong.c_str(), 0}, {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_ValidateSafeFileName(c.Name), c.Safe) << (c.Name ? c.Name : "(null)");
}

// A walk to a tree's entries starts at the tree's parent, so that the
// tree's own directory is one of the components opened without following
// a link; "/" and a name without a directory start at themselves.
TEST(WalkRoot, ParentOfTheTree)
{
    const struct {
        const char* Root;
        const char* Walk;
    } cases[] = {{"/srv/tree", "/srv"}, {"/tree", "/"}, {"/", "/"}, {"tree", "tree"}, {"/srv/tree/", "/srv"}};
    for (const auto& c : cases)
        EXPECT_EQ(TRV_GetWalkRoot(c.Root), c.Walk) << c.Root;
}
