#include "fs/TRV_SafeCopy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/TRV_Errors.h"
#include "support/EndedProcess.h"
#include "support/KillTestSupport.h"
#include "support/TempDir.h"

namespace {

std::string Content(size_t n, char seed)
{
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<char>(seed + i * 31 + i / 4099);
    return data;
}

// The whole file at once (large files in the kill test).
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The names of the directory that are temporaries of a copy.
std::vector<std::string> Temps(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const std::string& name : dir.Entries()) {
        if (name.find(".hbk-tmp-") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

}  // namespace

// Content at sizes around the copy steps, the permission bits and times of
// the source, no temporary left; an existing target is kept unless the
// caller asks to replace it.
TEST(TRV_SafeCopy, CopiesContentModeAndTimes)
{
    TempDir dir;
    for (size_t size : {size_t{0}, size_t{1}, size_t{1048579}, size_t{(8u << 20) + 7}}) {
        SCOPED_TRACE(size);
        const std::string data = Content(size, static_cast<char>(size % 13));
        const std::string source = dir.WriteFile("source", data);
        ASSERT_EQ(chmod(source.c_str(), 0640), 0);
        const struct timespec times[2] = {{1000000000, 5}, {1200000000, 123456789}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
        const std::string target = dir / "target";
        uint32_t error = 0;
        unlink(target.c_str());
        ASSERT_EQ(TRV_SafeCopy::CopyFile(source.c_str(), target.c_str(), TRV_SAFE_COPY_VERIFY, &error), 1) << error;
        EXPECT_EQ(ReadWholeFile(target), data);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
        EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
        EXPECT_TRUE(Temps(dir).empty());
    }
    const std::string other = dir.WriteFile("other", "other");
    uint32_t error = 0;
    EXPECT_EQ(TRV_SafeCopy::CopyFile(other.c_str(), (dir / "target").c_str(), 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(dir / "target"), Content((8u << 20) + 7, static_cast<char>(((8u << 20) + 7) % 13)));
    EXPECT_EQ(TRV_SafeCopy::CopyFile(other.c_str(), (dir / "target").c_str(), TRV_SAFE_COPY_REPLACE, &error), 1);
    EXPECT_EQ(ReadWholeFile(dir / "target"), "other");
    EXPECT_TRUE(Temps(dir).empty());
}

// A commit refused by an existing name keeps the finished copy for another
// name; one in another directory is refused.
TEST(TRV_SafeCopy, CommitUnderAnotherName)
{
    TempDir dir;
    const std::string source = dir.WriteFile("a.txt", "alpha");
    dir.WriteFile("copy.txt", "taken");
    TRV_SafeCopy copy;
    uint32_t error = 0;
    ASSERT_EQ(copy.Create((dir / "copy.txt").c_str(), &error), 1);
    ASSERT_EQ(copy.CopyFrom(source.c_str(), &error), 1);
    EXPECT_EQ(copy.Commit(nullptr, 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(copy.Commit("/elsewhere/copy(1).txt", 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    ASSERT_EQ(copy.Commit((dir / "copy(1).txt").c_str(), 0, &error), 1);
    EXPECT_EQ(ReadWholeFile(dir / "copy.txt"), "taken");
    EXPECT_EQ(ReadWholeFile(dir / "copy(1).txt"), "alpha");
    EXPECT_STREQ(copy.GetTarget(), (dir / "copy(1).txt").c_str());
    EXPECT_TRUE(Temps(dir).empty());
}

// Failures leave nothing at the target and the source as it was: a stop,
// a source changed after the copy, a link as the source, a missing
// directory.
TEST(TRV_SafeCopy, FailuresLeaveNothing)
{
    TempDir dir;
    const std::string data = Content(3u << 20, 3);
    const std::string source = dir.WriteFile("source", data);
    const std::string target = dir / "target";
    uint32_t error = 0;
    auto stop = [](uint64_t) { return 0; };
    EXPECT_EQ(TRV_SafeCopy::CopyFile(source.c_str(), target.c_str(), 0, &error, stop), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_FALSE(Exists(target));

    {
        TRV_SafeCopy copy;
        ASSERT_EQ(copy.Create(target.c_str(), &error), 1);
        ASSERT_EQ(copy.CopyFrom(source.c_str(), &error), 1);
        dir.WriteFile("source", data + "x");
        EXPECT_EQ(copy.Commit(nullptr, TRV_SAFE_COPY_VERIFY, &error), 0);
        EXPECT_EQ(error, TRV_ERR_VERIFY_DIFFERENT);
        EXPECT_FALSE(Exists(target));
    }
    ASSERT_EQ(symlink(source.c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(TRV_SafeCopy::CopyFile((dir / "link").c_str(), target.c_str(), 0, &error), 0);
    EXPECT_EQ(TRV_SafeCopy::CopyFile(source.c_str(), (dir / "none/target").c_str(), 0, &error), 0);
    EXPECT_EQ(TRV_SafeCopy::MoveFile((dir / "none/source").c_str(), target.c_str(), 0, &error), 0);
    EXPECT_FALSE(Exists(target));
    EXPECT_EQ(ReadWholeFile(source), data + "x");
    EXPECT_TRUE(Temps(dir).empty());
}

// A copy between directories held open goes where they are, whatever their
// paths lead to by then: both paths swapped for links to a third directory
// after they were opened, the copy still reads the held source and lands in
// the held target, with the source's content, bits and times; a name taken
// there is kept and the copy committed under another; a link as the source
// is refused; nothing of the copy is left in the third directory, and no
// temporary anywhere.
TEST(TRV_SafeCopy, CopiesBetweenHeldDirectories)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "from").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "to").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "other").c_str(), 0755), 0);
    const std::string data = Content(70000, 5);
    const std::string source = dir.WriteFile("from/a.bin", data);
    ASSERT_EQ(chmod(source.c_str(), 0751), 0);
    const struct timespec times[2] = {{1000000000, 7}, {1300000000, 987654321}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    dir.WriteFile("other/a.bin", "not this one");
    ASSERT_EQ(symlink(source.c_str(), (dir / "from/link.bin").c_str()), 0);
    const int from = open((dir / "from").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int to = open((dir / "to").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    for (const char* name : {"from", "to"}) {
        ASSERT_EQ(rename((dir / name).c_str(), (dir / (std::string(name) + ".held")).c_str()), 0);
        ASSERT_EQ(symlink((dir / "other").c_str(), (dir / name).c_str()), 0);
    }
    dir.WriteFile("to.held/taken.bin", "taken");
    const std::string shown = dir / "to";
    uint32_t error = 0;
    {
        TRV_SafeCopy copy;
        ASSERT_EQ(copy.OpenSourceAt(from, "a.bin", &error), 1) << error;
        ASSERT_EQ(copy.CreateAt(to, shown.c_str(), "taken.bin", &error), 1) << error;
        ASSERT_EQ(copy.CopyOpenSource(&error), 1) << error;
        EXPECT_GE(copy.GetSourceFd(), 0);
        EXPECT_EQ(copy.Commit(nullptr, TRV_SAFE_COPY_NO_SYNC, &error), 0);
        EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
        ASSERT_EQ(copy.Commit((shown + "/a.bin").c_str(), 0, &error), 1) << error;
        EXPECT_STREQ(copy.GetTarget(), (shown + "/a.bin").c_str());
    }
    EXPECT_EQ(ReadWholeFile(dir / "to.held/a.bin"), data);
    EXPECT_EQ(ReadWholeFile(dir / "to.held/taken.bin"), "taken");
    struct stat st {};
    ASSERT_EQ(stat((dir / "to.held/a.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1300000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    {
        TRV_SafeCopy copy;
        EXPECT_EQ(copy.OpenSourceAt(from, "link.bin", &error), 0);
        EXPECT_EQ(copy.OpenSourceAt(from, "sub/a.bin", &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
        // Given up before its commit: its temporary goes from the held
        // directory.
        ASSERT_EQ(copy.CreateAt(to, shown.c_str(), "b.bin", &error), 1);
    }
    EXPECT_EQ(ReadWholeFile(dir / "other/a.bin"), "not this one");
    for (const char* held : {"from.held", "to.held", "other"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir / held))
            EXPECT_EQ(entry.path().filename().string().find(".hbk-tmp-"), std::string::npos) << entry.path();
    }
    EXPECT_FALSE(Exists(dir / "to.held/b.bin"));
    close(from);
    close(to);
}

// Below a held directory the copy has no name until its commit: the
// directory lists nothing but what was there while the copy is written, a
// commit over a file replaces it only with TRV_SAFE_COPY_REPLACE, and a copy
// given up leaves the directory as it was (an entry named as the copy's
// descriptor included).
TEST(TRV_SafeCopy, HeldCopiesHaveNoNameBeforeTheirCommit)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "to").c_str(), 0755), 0);
    const std::string data = Content(5000, 3);
    const std::string source = dir.WriteFile("a.bin", data);
    dir.WriteFile("to/old.bin", "old");
    const int to = open((dir / "to").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int from = open(dir.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(to, 0);
    ASSERT_GE(from, 0);
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "to"))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::string shown = dir / "to";
    uint32_t error = 0;
    for (const uint32_t replace : {0u, TRV_SAFE_COPY_REPLACE}) {
        SCOPED_TRACE(replace);
        TRV_SafeCopy copy;
        ASSERT_EQ(copy.OpenSourceAt(from, "a.bin", &error), 1) << error;
        ASSERT_EQ(copy.CreateAt(to, shown.c_str(), "old.bin", &error), 1) << error;
        ASSERT_EQ(copy.CopyOpenSource(&error), 1) << error;
        EXPECT_EQ(names(), std::vector<std::string>{"old.bin"});
        const int committed = copy.Commit(nullptr, replace | TRV_SAFE_COPY_NO_SYNC, &error);
        EXPECT_EQ(committed, replace ? 1 : 0);
        EXPECT_EQ(ReadWholeFile(dir / "to/old.bin"), replace ? data : std::string("old"));
        EXPECT_EQ(names(), std::vector<std::string>{"old.bin"});
    }
    {
        TRV_SafeCopy copy;
        ASSERT_EQ(copy.CreateAt(to, shown.c_str(), "new.bin", &error), 1) << error;
        dir.WriteFile("to/" + std::to_string(copy.GetTempFd()), "mine");
    }
    EXPECT_EQ(names().size(), 2u);
    EXPECT_FALSE(Exists(dir / "to/new.bin"));
    close(to);
    close(from);
}

// A replacing commit replaces the entry at the target, whatever it is but a
// directory, and never follows it: a link to a file, a dangling link, a
// link to a directory and a FIFO give way to the copy (what a link named
// is untouched); a directory stays, refused. Through a held directory (an
// unnamed temporary) and by path alike.
TEST(TRV_SafeCopy, ReplacingCommitReplacesTheEntryNeverWhatItNames)
{
    struct EntryCase {
        const char* Name;
        std::function<void(const TempDir&, const std::string&)> Make;  // the entry at the target
        bool Replaced;
    };
    const EntryCase cases[] = {
        {"regular file", [](const TempDir& d, const std::string& t) { d.WriteFile(t, "old"); }, true},
        {"link to a file", [](const TempDir& d, const std::string& t) { symlink((d / "victim.txt").c_str(), (d / t).c_str()); }, true},
        {"dangling link", [](const TempDir& d, const std::string& t) { symlink((d / "nowhere").c_str(), (d / t).c_str()); }, true},
        {"link to a directory", [](const TempDir& d, const std::string& t) { symlink((d / "victimdir").c_str(), (d / t).c_str()); }, true},
        {"fifo", [](const TempDir& d, const std::string& t) { mkfifo((d / t).c_str(), 0600); }, true},
        {"directory", [](const TempDir& d, const std::string& t) { mkdir((d / t).c_str(), 0755); }, false},
    };
    const std::string data = Content(6000, 5);
    for (const EntryCase& test : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(test.Name) + (held ? ", held directory" : ", by path"));
            TempDir dir;
            const std::string source = dir.WriteFile("a.bin", data);
            dir.WriteFile("victim.txt", "victim's");
            ASSERT_EQ(mkdir((dir / "victimdir").c_str(), 0755), 0);
            ASSERT_EQ(mkdir((dir / "to").c_str(), 0755), 0);
            test.Make(dir, "to/t");
            const int to = open((dir / "to").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(to, 0);
            uint32_t error = 0;
            int committed = 0;
            {
                TRV_SafeCopy copy;
                const std::string shown = dir / "to";
                ASSERT_EQ(held ? copy.CreateAt(to, shown.c_str(), "t", &error)
                               : copy.Create((dir / "to/t").c_str(), &error),
                          1)
                    << error;
                ASSERT_EQ(copy.CopyFrom(source.c_str(), &error), 1) << error;
                committed = copy.Commit(nullptr, TRV_SAFE_COPY_REPLACE | TRV_SAFE_COPY_NO_SYNC, &error);
            }
            close(to);
            struct stat st {};
            ASSERT_EQ(lstat((dir / "to/t").c_str(), &st), 0);
            if (test.Replaced) {
                EXPECT_EQ(committed, 1) << error;
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(ReadWholeFile(dir / "to/t"), data);
            } else {
                EXPECT_EQ(committed, 0);
                EXPECT_TRUE(S_ISDIR(st.st_mode));
            }
            EXPECT_EQ(ReadWholeFile(dir / "victim.txt"), "victim's");
            EXPECT_TRUE(std::filesystem::is_empty(dir / "victimdir"));
            EXPECT_FALSE(Exists(dir / "nowhere"));
            EXPECT_EQ(dir.Entries().size(), 4u);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "to"),
                                    std::filesystem::directory_iterator()),
                      1);  // no temporary left
        }
    }
}

// The temporaries of a dead process are removed by the next copy into the
// directory once a minute old; a fresh one, one of a live process and other
// names stay.
TEST(TRV_SafeCopy, StaleTemporariesOfDeadProcessesGo)
{
    TempDir dir;
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(getppid());
    const std::string old = dir.WriteFile(".a.hbk-tmp-" + dead + "-abc123", "x");
    const std::string fresh = dir.WriteFile(".b.hbk-tmp-" + dead + "-abc123", "x");
    const std::string alive = dir.WriteFile(".c.hbk-tmp-" + live + "-abc123", "x");
    const std::string mine = dir.WriteFile(".d.hbk-tmp-" + dead + "-abc", "x");
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const std::string& path : {old, alive, mine})
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // Written after this process started, whatever the clock ticks of its
    // start (a start is known to within a tick, and this case may run
    // within one of it).
    const struct timespec later[2] = {{time(nullptr) + 60, 0}, {time(nullptr) + 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, fresh.c_str(), later, 0), 0);
    const std::string source = dir.WriteFile("source", "s");
    uint32_t error = 0;
    ASSERT_EQ(TRV_SafeCopy::CopyFile(source.c_str(), (dir / "target").c_str(), 0, &error), 1);
    EXPECT_FALSE(Exists(old));
    EXPECT_TRUE(Exists(fresh));
    EXPECT_TRUE(Exists(alive));
    EXPECT_TRUE(Exists(mine));
}

// A move to another file system (a tmpfs) killed at every step of its copy
// and right after the copy took its name: the source is whole, and the
// target is absent or whole, never cut short.
TEST(TRV_SafeCopy, MoveToAnotherFileSystemSurvivesAKill)
{
    TmpfsMount tmpfs;
    if (tmpfs.Path().empty())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    const std::string data = Content((17u << 20) + 11, 9);
    const std::string target = tmpfs.Path() + "/moved";
    // Kill points: after the n-th step of the copy (a step is at most
    // 8 MiB), 0 = when the copy took its name.
    for (int killAt : {1, 2, 0}) {
        SCOPED_TRACE(killAt);
        const std::string source = dir.WriteFile("source", data);
        unlink(target.c_str());
        int ready[2];
        int go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        ChangeWatch watch({tmpfs.Path()});
        const pid_t child = StartChild([&]() {
            auto step = [&](uint64_t) {
                if (killAt == 0)
                    return 1;
                char c = 's';
                if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1)
                    return 0;
                return 1;
            };
            uint32_t error = 0;
            return TRV_SafeCopy::MoveFile(source.c_str(), target.c_str(), 0, &error, step);
        });
        ASSERT_GT(child, 0);
        close(ready[1]);
        close(go[0]);
        char c = 0;
        for (int n = 1; n <= killAt; ++n) {
            ASSERT_EQ(read(ready[0], &c, 1), 1);
            if (n < killAt) {
                ASSERT_EQ(write(go[1], "g", 1), 1);
            }
        }
        // Else killed as soon as the copy has its name.
        while (killAt == 0 && !Exists(target) && watch.WaitChanges(watch.Seen() + 1, child)) {
        }
        KillChild(child);
        close(ready[0]);
        close(go[1]);
        const bool moved = Exists(target);
        if (moved) {
            EXPECT_EQ(Slurp(target), data);
        }
        if (Exists(source)) {
            EXPECT_EQ(Slurp(source), data);
        } else {
            EXPECT_TRUE(moved);
        }
        EXPECT_EQ(moved, killAt == 0);
    }
}

// Copies to another file system (a tmpfs mounted in a mount namespace of
// the test's own) go through user space with one buffer a thread, reused
// and never cleared, once the kernel refused the pair: each copy is its
// source exactly, whatever the size of the file before it, a sparse one
// keeps its holes, and a verified copy compares equal.
TEST(TRV_SafeCopy, CopiesToAnotherFileSystemOneAfterAnother)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a mount namespace needs root";
    TempDir dir;
    const std::vector<size_t> sizes = {(3u << 20) + 5, 1, 0, 70000, (1u << 20) + 3, 4096, 5000, 100, (2u << 20) + 7};
    std::vector<std::string> sources;
    for (size_t i = 0; i < sizes.size(); ++i)
        sources.push_back(dir.WriteFile("s" + std::to_string(i), Content(sizes[i], static_cast<char>('a' + i))));
    // Data, a hole of 2 MiB, data, a hole to the end.
    const std::string sparse = dir / "sparse";
    {
        const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block = Content(8192, 'z');
        ASSERT_EQ(pwrite(fd, block.data(), block.size(), 0), static_cast<ssize_t>(block.size()));
        ASSERT_EQ(pwrite(fd, block.data(), block.size(), 2 << 20), static_cast<ssize_t>(block.size()));
        ASSERT_EQ(ftruncate(fd, 4 << 20), 0);
        close(fd);
    }
    const std::string point = dir / "fs";
    ASSERT_EQ(mkdir(point.c_str(), 0755), 0);
    const std::string report = dir / "report";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m") != 0)
            _exit(2);
        std::string out;
        auto copy = [&](const std::string& source, const std::string& name, uint32_t flags) {
            const std::string target = point + "/" + name;
            uint32_t error = 0;
            if (!TRV_SafeCopy::CopyFile(source.c_str(), target.c_str(), flags, &error))
                out += name + ": not copied, error " + std::to_string(error) + "\n";
            else if (Slurp(target) != Slurp(source))
                out += name + ": another content\n";
            return target;
        };
        for (size_t i = 0; i < sources.size(); ++i)
            copy(sources[i], "t" + std::to_string(i), i % 2 ? TRV_SAFE_COPY_VERIFY : 0);
        struct stat st {};
        if (stat(copy(sparse, "sparse", 0).c_str(), &st) != 0 || st.st_blocks * 512 > (1 << 20))
            out += "sparse: its holes filled\n";
        // Another thread learns the pair for itself.
        std::thread([&]() { copy(sources[4], "other-thread", 0); }).join();
        std::ofstream(report) << out;
        umount2(point.c_str(), MNT_DETACH);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no tmpfs in a mount namespace of its own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Slurp(report), "");
}
