#include "fs/TRV_ReplaceFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileAppend.h"
#include "support/TempDir.h"

namespace {

uint32_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

// While the writer fills it the replacement is 0600, whatever the umask;
// the commit gives it the mode of the file it replaces (0644 for a new
// one) or the one asked for.
TEST(TRV_ReplaceFile, TheTemporaryIsPrivateUntilTheCommit)
{
    const mode_t old = umask(022);
    const struct {
        const char* Name;
        uint32_t Existing;  // 0: no file yet
        int64_t Asked;      // -1: the replaced file's
        uint32_t Final;
    } cases[] = {
        {"new file", 0, -1, 0644},
        {"private file", 0600, -1, 0600},
        {"shared file", 0664, -1, 0664},
        {"mode asked", 0600, 0755, 0755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string path = dir / "out.bin";
        if (c.Existing) {
            dir.WriteFile("out.bin", "old");
            ASSERT_EQ(chmod(path.c_str(), c.Existing), 0);
        }
        TRV_Replacement temp;
        uint32_t error = 0;
        ASSERT_EQ(TRV_CreateReplacement(path.c_str(), &temp, &error), 1) << error;
        EXPECT_EQ(ModeOf(temp.Path()), 0600u);
        std::ofstream(temp.WritePath(), std::ios::binary | std::ios::trunc) << "new content";
        EXPECT_EQ(ModeOf(temp.Path()), 0600u);
        ASSERT_EQ(TRV_CommitReplacement(&temp, &error, c.Asked), 1) << error;
        EXPECT_EQ(ModeOf(path), c.Final);
    }
    umask(old);
}

// The replacement takes the permissions of the file it replaces, 0644 for a
// new one; an abandoned one leaves nothing behind.
TEST(TRV_ReplaceFile, KeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    std::string kept = dir.WriteFile("kept.txt", "old");
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    TRV_Replacement temp;
    uint32_t error = 0;
    ASSERT_EQ(TRV_CreateReplacement(kept.c_str(), &temp, &error), 1) << error;
    EXPECT_EQ(temp.Path().rfind(dir.Path() + "/", 0), 0u);
    ASSERT_EQ(TRV_CommitReplacement(&temp, &error), 1);
    EXPECT_EQ(ModeOf(kept), 0640u);

    std::string fresh = dir / "fresh.txt";
    ASSERT_EQ(TRV_CreateReplacement(fresh.c_str(), &temp, &error), 1);
    ASSERT_EQ(TRV_CommitReplacement(&temp, &error), 1);
    EXPECT_EQ(ModeOf(fresh), 0644u);

    ASSERT_EQ(TRV_CreateReplacement(fresh.c_str(), &temp, &error), 1);
    TRV_AbandonReplacement(&temp);
    EXPECT_EQ(dir.Entries().size(), 2u);

    EXPECT_EQ(TRV_CreateReplacement((dir / "none/x").c_str(), &temp, &error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(TRV_CreateReplacement((dir.Path() + "/").c_str(), &temp, &error), 0);
}

namespace {

// Makes a node of the kind at the path: "fifo", "socket", "device" (a copy
// of /dev/null's node; root only), "directory". Empty when it cannot.
std::string MakeNode(const std::string& kind, const std::string& path)
{
    if (kind == "fifo")
        return mkfifo(path.c_str(), 0600) == 0 ? kind : std::string();
    if (kind == "directory")
        return mkdir(path.c_str(), 0700) == 0 ? kind : std::string();
    if (kind == "device")
        return geteuid() == 0 && mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? kind : std::string();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof(address.sun_path))
        return std::string();
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    close(fd);
    return bound == 0 ? kind : std::string();
}

std::string KindOf(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return "none";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISSOCK(st.st_mode))
        return "socket";
    if (S_ISCHR(st.st_mode))
        return "device";
    if (S_ISDIR(st.st_mode))
        return "directory";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

}  // namespace

// Every replacing writer refuses a target that is no regular file, at once
// (before any temporary is made) and also when the node takes the target's
// place while the new file is written: the node stays as it was, no
// temporary is left, the error says why.
TEST(TRV_ReplaceFile, EveryWriterRefusesToReplaceANodeThatIsNoRegularFile)
{
    using Start = std::function<int(const std::string& target, uint32_t* error)>;
    using Finish = std::function<int(const std::string& target, uint32_t* error)>;
    struct Writer {
        const char* Name;
        Start Begin;   // creates the temporary (the node may already be there)
        Finish Commit; // renames it over the target
    };
    TRV_AtomicFile atomic;
    TRV_Replacement replacement;
    std::string temp;
    const Writer writers[] = {
        {"atomic file",
         [&](const std::string& target, uint32_t* error) {
             return atomic.Create(target.c_str(), error) && atomic.Write(std::string("new"), error);
         },
         [&](const std::string&, uint32_t* error) { return atomic.Commit(error); }},
        {"replacement",
         [&](const std::string& target, uint32_t* error) {
             return TRV_CreateReplacement(target.c_str(), &replacement, error);
         },
         [&](const std::string&, uint32_t* error) { return TRV_CommitReplacement(&replacement, error); }},
        {"rename over",
         [&](const std::string& target, uint32_t* error) {
             temp = target + ".new";
             std::ofstream(temp) << "new";
             *error = 0;
             return 1;
         },
         [&](const std::string& target, uint32_t* error) {
             const int done = TRV_RenameFileOver(temp.c_str(), target.c_str(), error);
             if (!done)
                 unlink(temp.c_str());
             return done;
         }},
    };
    const struct {
        const char* Kind;
        uint32_t Error;
    } nodes[] = {
        {"fifo", TRV_ERR_NOT_REGULAR_FILE},
        {"socket", TRV_ERR_NOT_REGULAR_FILE},
        {"device", TRV_ERR_NOT_REGULAR_FILE},
        {"directory", static_cast<uint32_t>(EISDIR)},
    };
    for (const Writer& writer : writers) {
        for (const auto& node : nodes) {
            for (const bool meanwhile : {false, true}) {
                SCOPED_TRACE(std::string(writer.Name) + ", " + node.Kind + (meanwhile ? ", made meanwhile" : ""));
                TempDir dir;
                const std::string target = dir / "report.out";
                uint32_t error = 0;
                if (!meanwhile && MakeNode(node.Kind, target).empty())
                    continue;  // a device node needs root
                int result = writer.Begin(target, &error);
                if (meanwhile) {
                    ASSERT_EQ(result, 1) << error;
                    if (MakeNode(node.Kind, target).empty()) {
                        atomic.Abort();
                        TRV_AbandonReplacement(&replacement);
                        unlink(temp.c_str());
                        continue;
                    }
                    result = writer.Commit(target, &error);
                } else if (result) {
                    result = writer.Commit(target, &error);
                }
                EXPECT_EQ(result, 0);
                EXPECT_EQ(error, node.Error);
                EXPECT_EQ(KindOf(target), node.Kind);
                EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.out"});
            }
        }
    }
}

// What may be replaced: nothing, a regular file, a link naming one or
// naming nothing.
TEST(TRV_ReplaceFile, CheckAcceptsNothingARegularFileOrALinkToOne)
{
    TempDir dir;
    const std::string file = dir.WriteFile("file", "x");
    ASSERT_EQ(symlink(file.c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink((dir / "fifo").c_str(), (dir / "to-fifo").c_str()), 0);
    const struct {
        const char* Name;
        int Accepted;
    } cases[] = {{"absent", 1}, {"file", 1}, {"link", 1}, {"dangling", 1}, {"fifo", 0}, {"to-fifo", 0}};
    for (const auto& c : cases) {
        uint32_t error = 12345;
        EXPECT_EQ(TRV_CheckReplaceTarget((dir / c.Name).c_str(), &error), c.Accepted) << c.Name;
        EXPECT_EQ(error, c.Accepted ? TRV_ERR_NONE : TRV_ERR_NOT_REGULAR_FILE) << c.Name;
    }
}
