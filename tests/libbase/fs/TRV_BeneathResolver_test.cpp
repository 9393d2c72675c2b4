#include "fs/TRV_BeneathResolver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "support/RaceSwapper.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct stat StatOfFd(int fd)
{
    struct stat st {};
    fstat(fd, &st);
    return st;
}

// A tree root/ with real/deep/f, a link to a directory outside
// (root/link), a link to a file (root/real/flink) and a file on the way
// (root/file); each case opens one path below the root, by the kernel's
// resolution and by the fallback alone: both give one answer.
TEST(BeneathResolverTest, OpensBelowNeverThroughALinkOrAbove)
{
    struct Case {
        const char* Name;
        const char* Relative;
        int Flags;
        int Errno;  // 0: opened
    };
    const Case cases[] = {
        {"file", "real/deep/f", O_RDONLY, 0},
        {"directory", "real/deep", O_RDONLY | O_DIRECTORY, 0},
        {"directory, O_PATH", "real/deep", O_PATH | O_DIRECTORY, 0},
        {"dot", ".", O_RDONLY | O_DIRECTORY, 0},
        {"doubled separator", "real//deep/f", O_RDONLY, 0},
        {"link on the way", "link/kept", O_RDONLY, ELOOP},
        {"link as the directory", "link", O_PATH | O_DIRECTORY, ELOOP},
        {"link to a file", "real/flink", O_RDONLY, ELOOP},
        {"dot-dot", "real/../real/deep/f", O_RDONLY, EXDEV},
        {"dot-dot last", "real/..", O_RDONLY | O_DIRECTORY, EXDEV},
        {"absolute", "/etc/hostname", O_RDONLY, EXDEV},
        {"missing", "real/none/f", O_RDONLY, ENOENT},
        {"empty", "", O_RDONLY, ENOENT},
        {"file on the way", "file/x", O_RDONLY, ENOTDIR},
    };
    TempDir tmp;
    const std::string root = tmp / "root";
    fs::create_directories(root + "/real/deep");
    fs::create_directories(tmp / "outside");
    tmp.WriteFile("root/real/deep/f", "f");
    tmp.WriteFile("root/file", "x");
    tmp.WriteFile("outside/kept", "kept");
    fs::create_directory_symlink(tmp / "outside", root + "/link");
    fs::create_symlink(tmp / "outside/kept", root + "/real/flink");
    const int rootFd = TRV_BeneathResolver::OpenRoot(root.c_str(), O_PATH, 0);
    ASSERT_GE(rootFd, 0);
    for (const Case& c : cases) {
        for (int fallback = 0; fallback < 2; ++fallback) {
            SCOPED_TRACE(std::string(c.Name) + (fallback ? ", fallback" : ""));
            errno = 0;
            const int fd = fallback ? TRV_BeneathResolver::OpenByComponents(rootFd, c.Relative, c.Flags)
                                    : TRV_BeneathResolver::Open(rootFd, c.Relative, c.Flags);
            const int openError = errno;
            if (c.Errno) {
                EXPECT_LT(fd, 0);
                EXPECT_EQ(openError, c.Errno) << strerror(openError);
            } else {
                EXPECT_GE(fd, 0) << strerror(openError);
                EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
            }
            if (fd >= 0)
                close(fd);
        }
    }
    // The root itself: a link as its last name is followed only when asked.
    EXPECT_LT(TRV_BeneathResolver::OpenRoot((root + "/link").c_str(), O_RDONLY, 0), 0);
    const int followed = TRV_BeneathResolver::OpenRoot((root + "/link").c_str(), O_RDONLY, 1);
    EXPECT_GE(followed, 0);
    close(followed);
    close(rootFd);
}

// The parent of an entry below a root, and the errors a caller shows.
TEST(BeneathResolverTest, OpenParentNamesTheEntryAndItsErrors)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    fs::create_directories(root + "/a/b");
    fs::create_directories(tmp / "outside");
    fs::create_directory_symlink(tmp / "outside", root + "/link");
    struct Case {
        std::string Path;
        std::string Name;  // empty: refused
        uint32_t Error;
    };
    const Case cases[] = {
        {root + "/a/b/f", "f", TRV_ERR_NONE},
        {root + "/top", "top", TRV_ERR_NONE},
        {root + "/link/f", "", TRV_ERR_LINK_IN_PATH},
        {root, "", TRV_ERR_INVALID_PARAM},
        {root + "/a/../a/f", "", TRV_ERR_INVALID_PARAM},
        {tmp / "outside/f", "", TRV_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string name;
        uint32_t error = TRV_ERR_NONE;
        const int fd = TRV_BeneathResolver::OpenParent(root.c_str(), c.Path.c_str(), 0, &name, &error);
        EXPECT_EQ(fd >= 0, !c.Name.empty());
        EXPECT_EQ(error, c.Error);
        if (fd >= 0) {
            EXPECT_EQ(name, c.Name);
            close(fd);
        }
    }
}

// While a directory on the way is exchanged again and again with a link to
// a directory outside, every open that succeeds reaches the tree's own
// file, by either way.
TEST(BeneathResolverTest, AnExchangedDirectoryNeverLeadsOutside)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    fs::create_directories(root + "/x");
    fs::create_directories(tmp / "outside");
    tmp.WriteFile("root/x/f", "tree");
    tmp.WriteFile("outside/f", "outside");
    fs::create_directory_symlink(tmp / "outside", root + "/xL");
    struct stat outside {};
    ASSERT_EQ(stat((tmp / "outside/f").c_str(), &outside), 0);
    const int rootFd = TRV_BeneathResolver::OpenRoot(root.c_str(), O_PATH, 0);
    ASSERT_GE(rootFd, 0);
    int reached = 0;
    int refused = 0;
    int escaped = 0;
    {
        test_support::Swapper swapper({{root + "/x", root + "/xL"}});
        // At least 4000 opens, and on until both outcomes were seen (the
        // swapper thread may start late on a loaded machine).
        for (int i = 0; i < 400000 && (i < 4000 || !reached || !refused); ++i) {
            const int fd = i % 2 ? TRV_BeneathResolver::OpenByComponents(rootFd, "x/f", O_RDONLY)
                                 : TRV_BeneathResolver::Open(rootFd, "x/f", O_RDONLY);
            if (fd < 0) {
                ++refused;
                continue;
            }
            const struct stat st = StatOfFd(fd);
            close(fd);
            if (st.st_dev == outside.st_dev && st.st_ino == outside.st_ino)
                ++escaped;
            else
                ++reached;
        }
        EXPECT_GT(swapper.Stop(), 0);
    }
    close(rootFd);
    EXPECT_EQ(escaped, 0);
    EXPECT_GT(reached, 0);
    EXPECT_GT(refused, 0) << "the exchange never met an open";
}

}  // namespace
