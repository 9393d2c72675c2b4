#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_ReplaceFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(AtomicFile, CommitReplacesTheTargetFromATemporaryBesideIt)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    std::ofstream(path) << "old";

    TRV_AtomicFile file;
    ASSERT_EQ(file.Create(path.c_str(), nullptr, 0640), 1);
    EXPECT_EQ(fs::path(file.GetTempPath()).parent_path(), fs::path(dir.Path()));
    std::string big(200000, 'n');  // more than the write buffer
    ASSERT_EQ(file.Write(big, nullptr), 1);
    ASSERT_EQ(file.Write("!", 1, nullptr), 1);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(dir.Entries().size(), 2u);

    uint32_t error = 1;
    ASSERT_EQ(file.Commit(&error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(ReadWholeFile(path), big + "!");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.txt"});
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(file.IsOpen(), 0);
    EXPECT_EQ(file.Commit(&error), 0);
}

TEST(AtomicFile, AnUncommittedFileIsDropped)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    {
        TRV_AtomicFile file;
        ASSERT_EQ(file.Create(path.c_str(), nullptr), 1);
        file.Write("x", 1, nullptr);
    }
    EXPECT_TRUE(dir.Entries().empty());

    TRV_AtomicFile file;
    ASSERT_EQ(file.Create(path.c_str(), nullptr), 1);
    file.Abort();
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(file.Write("x", 1, nullptr), 0);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    std::string path = dir / "target.txt";
    std::ofstream(path) << "old";

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limited = old;
    limited.rlim_cur = 1000;
    sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    TRV_AtomicFile file;
    int created = file.Create(path.c_str(), nullptr);
    std::string big(100000, 'n');
    uint32_t writeError = 0;
    int written = file.Write(big, &writeError);
    uint32_t error = 0;
    int committed = file.Commit(&error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(created, 1);
    EXPECT_EQ(written, 0);
    EXPECT_NE(writeError, 0u);
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(error, writeError);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"target.txt"});
}

TEST(AtomicFile, CreateRefusesBadTargets)
{
    TempDir dir;
    TRV_AtomicFile file;
    uint32_t error = 0;
    EXPECT_EQ(file.Create((dir / "missing/target").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(file.Create("", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(file.Create((dir.Path() + "/").c_str(), &error), 0);
    for (size_t length : {256, 5000}) {
        std::string longName(length, 'a');
        EXPECT_EQ(file.Create((dir / longName).c_str(), &error), 0);
        EXPECT_EQ(error, TRV_ERR_PATH_TOO_LONG);
    }
    // The longest name a directory takes still gets a temporary beside it.
    std::string longest(255, 'b');
    ASSERT_EQ(file.Create((dir / longest).c_str(), &error), 1);
    ASSERT_EQ(file.Commit(&error), 1);
    EXPECT_TRUE(fs::exists(dir / longest));
    fs::remove(dir / longest);

    // A directory in the target's place cannot be replaced: the commit fails.
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "sub/keep") << "k";
    ASSERT_EQ(file.Create((dir / "sub").c_str(), &error), 1);
    file.Write("x", 1, nullptr);
    EXPECT_EQ(file.Commit(&error), 0);
    EXPECT_EQ(error, static_cast<uint32_t>(EISDIR));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sub"});
}

// The length a copy checks without making the name is the name's, up to the
// limit past which there is none (a long target name cut, a long directory).
TEST(AtomicFile, TempPrefixLengthIsThatOfThePrefix)
{
    const size_t pid = std::to_string(getpid()).size();
    // "/" + "." + name + ".hbk-tmp-" + pid + "-" after the directory.
    const size_t fixed = 1 + 1 + 9 + pid + 1;
    for (size_t directory : {size_t{1}, size_t{12}, TRV_MAX_PATH - fixed - 200 - 7, TRV_MAX_PATH - fixed - 200 - 6,
                             size_t{5000}}) {
        for (size_t name : {size_t{1}, size_t{200}, size_t{255}}) {
            const std::string path = directory == 1 ? "/" : "/" + std::string(directory - 1, 'd');
            const std::string prefix = TRV_AtomicFile::TempPrefix(path, std::string(name, 'n'));
            EXPECT_EQ(TRV_AtomicFile::TempPrefixLength(path.size(), path == "/", name), prefix.size())
                << directory << " " << name;
        }
    }
    EXPECT_TRUE(TRV_AtomicFile::TempPrefix("/" + std::string(TRV_MAX_PATH - fixed - 206, 'd'), "n").size());
    EXPECT_EQ(TRV_AtomicFile::TempPrefixLength(5000, 0, 1), 0u);
}

// A report sent to a device or a pipe (/dev/null, a FIFO) is refused at
// once: renaming a temporary over it would put a regular file in the node's
// place, and opening a pipe to write into it would wait for a reader.
TEST(AtomicFile, ADeviceOrPipeIsRefusedNeverReplaced)
{
    TempDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    TRV_AtomicFile file;
    uint32_t error = 0;
    EXPECT_EQ(file.Create(fifo.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_REGULAR_FILE);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});
}

namespace {

// The temporary a writer killed in the middle of a save leaves behind: a
// child process starts a save into the directory and is killed.
std::string TempOfAKilledWriter(const std::string& target)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::string();
    const pid_t child = fork();
    if (child == 0) {
        TRV_AtomicFile file;
        if (file.Create(target.c_str(), nullptr) && file.Write("half", 4, nullptr)) {
            const std::string temp = file.GetTempPath();
            if (write(channel[1], temp.data(), temp.size()) < 0)
                _exit(1);
        }
        close(channel[1]);
        raise(SIGKILL);
    }
    close(channel[1]);
    std::string temp;
    char buffer[4096];
    ssize_t done;
    while ((done = read(channel[0], buffer, sizeof(buffer))) > 0)
        temp.append(buffer, static_cast<size_t>(done));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return temp;
}

// Makes a file look untouched for the given number of seconds.
void Age(const std::string& path, int seconds)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

// A process id is given again (a program restarted in a container starts
// with the id its killed run had): the temporary of an id whose process
// started after the file was made is a dead writer's; the temporary of a
// process that was running when the file was made stays, also with times
// set back (as a copy gives its temporary the source's times).
TEST(AtomicFile, ATemporaryOfAnIdGivenAgainIsStale)
{
    TempDir dir;
    auto startChild = [] {
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        return child;
    };
    const pid_t older = startChild();
    ASSERT_GT(older, 0);
    const std::string temp = dir.WriteFile(".report.txt.hbk-tmp-1-abcdef", "half");
    Age(temp, 3600);
    // A process whose start lies clearly after the file was made (a start
    // is counted in clock ticks).
    usleep(200000);
    const pid_t younger = startChild();
    ASSERT_GT(younger, 0);
    const int64_t later = (static_cast<int64_t>(time(nullptr)) + 60) * 1000000000;
    EXPECT_EQ(TRV_AtomicFile::IsStaleTemp(-1, temp.c_str(), older, later), 0);
    EXPECT_EQ(TRV_AtomicFile::IsStaleTemp(-1, temp.c_str(), younger, later), 1);
    EXPECT_EQ(TRV_AtomicFile::IsStaleTemp(-1, temp.c_str(), getpid(), later), 0);
    // Not written before the limit: kept whatever the writer.
    EXPECT_EQ(TRV_AtomicFile::IsStaleTemp(-1, temp.c_str(), younger, later - 7200ll * 1000000000), 0);
    for (pid_t child : {older, younger}) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(TRV_AtomicFile::IsStaleTemp(-1, temp.c_str(), younger, later), 1);
}

TEST(AtomicFile, ASaveRemovesOnlyStaleTemporariesOfItsOwnNaming)
{
    TempDir dir;
    const std::string killed = TempOfAKilledWriter(dir / "report.txt");
    ASSERT_FALSE(killed.empty());
    ASSERT_TRUE(fs::exists(killed));
    Age(killed, 120);
    const std::string killedFresh = TempOfAKilledWriter(dir / "fresh.txt");  // maybe a writer elsewhere
    ASSERT_TRUE(fs::exists(killedFresh));
    // Written after this process started, whatever the clock ticks of its
    // start (known to within a tick; this case may run within one of it).
    Age(killedFresh, -60);
    const std::string name = fs::path(killed).filename().string();
    ASSERT_NE(name.rfind(".hbk-tmp-"), std::string::npos) << name;
    const std::string pidPart = name.substr(name.rfind(".hbk-tmp-"));
    // Names that are not a dead writer's temporary of ours, all old.
    const std::vector<std::string> kept = {
        ".report.txt.hbk-tmp-1-abcdef",   // writer alive (init)
        ".report.txt.XXXXXX",             // not our naming
        "report.txt" + pidPart,           // not hidden
        ".report.txt" + pidPart + "x",    // longer than mkstemp's part
        ".other" + pidPart + ".txt",      // mark inside the name only
    };
    for (const std::string& other : kept) {
        dir.WriteFile(other, "keep");
        Age(dir / other, 120);
    }
    fs::create_directory(dir / (".sub.txt" + pidPart));
    Age(dir / (".sub.txt" + pidPart), 120);

    TRV_AtomicFile file;
    ASSERT_EQ(file.Create((dir / "report.txt").c_str(), nullptr), 1);
    ASSERT_EQ(file.Commit(nullptr), 1);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(killedFresh));
    for (const std::string& other : kept)
        EXPECT_TRUE(fs::exists(dir / other)) << other;
    EXPECT_TRUE(fs::is_directory(dir / (".sub.txt" + pidPart)));

    // The writers that hand a path to a library clean up the same way.
    Age(killedFresh, 120);
    TRV_Replacement temp;
    ASSERT_EQ(TRV_CreateReplacement((dir / "sheet.xlsx").c_str(), &temp, nullptr), 1);
    EXPECT_FALSE(fs::exists(killedFresh));
    EXPECT_EQ(fs::path(temp.Path()).filename().string().rfind(".sheet.xlsx.hbk-tmp-", 0), 0u) << temp.Path();
    TRV_AbandonReplacement(&temp);
}

// A killed writer that made a link or a special file under the temporary
// name (a duplicate's shortcut, a copied link or pipe) left it as well: the
// next sweep removes it, never what it points to; a live writer's stays.
TEST(AtomicFile, AKilledWritersLinkOrPipeIsRemovedToo)
{
    TempDir dir;
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string target = dir.WriteFile("report.txt", "kept");
    const std::string mark = ".hbk-tmp-" + std::to_string(gone) + "-";
    const std::string link = dir / (".report.txt" + mark + "link00");
    const std::string pipe = dir / (".pipe" + mark + "Ab12cd");
    const std::string alive = dir / ".report.txt.hbk-tmp-1-link00";
    ASSERT_EQ(symlink("report.txt", link.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink("report.txt", alive.c_str()), 0);
    for (const std::string& path : {link, pipe, alive})
        Age(path, 120);
    EXPECT_EQ(TRV_AtomicFile::RemoveStaleTemps(dir.Path()), 2u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(pipe)));
    EXPECT_TRUE(fs::is_symlink(alive));
    EXPECT_EQ(ReadWholeFile(target), "kept");
}

// The temporary is 0600 while it is written, whatever mode the file is
// to have and whatever the umask: no other user opens a file half written
// (and keeps it open past the commit); the commit gives the mode.
TEST(AtomicFile, TheTemporaryIsPrivateUntilTheCommitGivesItsMode)
{
    const mode_t old = umask(022);
    for (const uint32_t mode : {0600u, 0644u, 0755u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir / "saved.txt";
        TRV_AtomicFile file;
        uint32_t error = 0;
        ASSERT_EQ(file.Create(path.c_str(), &error, mode), 1) << error;
        ASSERT_EQ(file.Write(std::string(100000, 'x'), &error), 1);
        struct stat st {};
        ASSERT_EQ(stat(file.GetTempPath(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        ASSERT_EQ(file.Commit(&error), 1) << error;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    umask(old);
}
