#include "fs/TRV_TreeWalker.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_AsideRecord.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeRemovalCrew.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/TreeChanges.h"
#include "text/TRV_Time.h"

namespace {

namespace fs = std::filesystem;

void WriteRemoverFile(const TempDir& tmp, const std::string& name, const std::string& data)
{
    fs::create_directories(fs::path(tmp / name).parent_path());
    tmp.WriteFile(name, data);
}

// Files of several directories one after another, then the directories
// they leave: each goes, a directory still holding one stays, a link on
// the way is never walked through, a file that changed since the scan
// stays.
TEST(TreeWalkerTest, RemovesScannedFilesAndEmptiedDirectories)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    for (const char* name : {"root/a/one", "root/a/two", "root/a/b/three", "root/c/four", "outside/precious"})
        WriteRemoverFile(tmp, name, "xy");
    fs::create_directory_symlink(tmp / "outside", root + "/c/link");
    TRV_TreeWalker remover;
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK two = {0, 0, 2, 0, 0};
    for (const char* name : {"/a/one", "/a/b/three", "/a/two", "/c/four"})
        EXPECT_TRUE(remover.RemoveScanned(root.c_str(), (root + name).c_str(), &two, &error)) << name << " " << error;
    EXPECT_FALSE(fs::exists(root + "/a/one"));
    EXPECT_FALSE(fs::exists(root + "/c/four"));

    // Through the link: not a directory of the tree (the scan saw one).
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/c/link/precious").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_TRUE(fs::exists(tmp / "outside/precious"));
    // Outside the tree, the root itself: refused.
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (tmp / "outside/precious").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), root.c_str(), &two, &error));
    // Another size than the scan saw: not the scanned file.
    WriteRemoverFile(tmp, "root/c/grown", "xyz");
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/c/grown").c_str(), &two, &error));
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_TRUE(fs::exists(root + "/c/grown"));

    EXPECT_TRUE(remover.RemoveDirectory(root.c_str(), (root + "/a/b").c_str(), &error)) << error;
    EXPECT_TRUE(remover.RemoveDirectory(root.c_str(), (root + "/a").c_str(), &error)) << error;
    EXPECT_FALSE(remover.RemoveDirectory(root.c_str(), (root + "/c").c_str(), &error));
    EXPECT_EQ(error, TRV_ERR_DIR_NOT_EMPTY);
    EXPECT_FALSE(fs::exists(root + "/a"));
    EXPECT_TRUE(fs::exists(root + "/c/link"));
}

// A directory replaced after the remover opened it: the file is looked for
// once more from the root and found in the new one; the old one, moved out
// of the tree, keeps its file.
TEST(TreeWalkerTest, ReplacedDirectoryIsWalkedAgain)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    WriteRemoverFile(tmp, "root/d/first", "1");
    WriteRemoverFile(tmp, "root/d/second", "2");
    TRV_TreeWalker remover;
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK one = {0, 0, 1, 0, 0};
    ASSERT_TRUE(remover.RemoveScanned(root.c_str(), (root + "/d/first").c_str(), &one, &error));
    fs::rename(root + "/d", tmp / "moved");
    WriteRemoverFile(tmp, "root/d/third", "3");
    EXPECT_TRUE(remover.RemoveScanned(root.c_str(), (root + "/d/third").c_str(), &one, &error)) << error;
    EXPECT_FALSE(fs::exists(root + "/d/third"));
    EXPECT_FALSE(remover.RemoveScanned(root.c_str(), (root + "/d/second").c_str(), &one, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(fs::exists(tmp / "moved/second"));
    // The plain function is the same removal.
    WriteRemoverFile(tmp, "root/d/fourth", "4");
    EXPECT_TRUE(TRV_DeleteScannedInTree(root.c_str(), (root + "/d/fourth").c_str(), &one, &error));
    EXPECT_FALSE(fs::exists(root + "/d/fourth"));
}

}  // namespace

namespace {

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// What the scan saw of a file: its identity, size and directory's.
tagTRV_TREE_FILE_CHECK ScanOf(const std::string& path)
{
    const struct stat file = StatOf(path);
    const struct stat dir = StatOf(fs::path(path).parent_path().string());
    return {static_cast<uint64_t>(file.st_dev), static_cast<uint64_t>(file.st_ino), static_cast<uint64_t>(file.st_size),
            static_cast<uint64_t>(dir.st_dev), static_cast<uint64_t>(dir.st_ino)};
}

}  // namespace

// A directory exchanged for another one (no link on the way) after the
// scan: every action on its files is refused with "The directory changed
// during the operation: not followed", the files of the one swapped in
// stay as they were; the same directory back in place is acted on.
TEST(TreeWalkerTest, ADirectoryExchangedSinceTheScanIsNotFollowed)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    WriteRemoverFile(tmp, "root/d/f", "12");
    WriteRemoverFile(tmp, "other/f", "12");
    const tagTRV_TREE_FILE_CHECK scanned = ScanOf(root + "/d/f");
    const std::string file = root + "/d/f";
    ASSERT_EQ(renameat2(AT_FDCWD, (root + "/d").c_str(), AT_FDCWD, (tmp / "other").c_str(), RENAME_EXCHANGE), 0);
    TRV_TreeWalker walker;
    uint32_t error = 0;
    EXPECT_FALSE(walker.RemoveScanned(root.c_str(), file.c_str(), &scanned, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_EQ(std::string(TRV_GetErrorText(error)), "The directory changed during the operation: not followed");
    EXPECT_EQ(walker.OpenScanned(root.c_str(), file.c_str(), &scanned, O_WRONLY, &error), -1);
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_FALSE(walker.RenameScanned(root.c_str(), file.c_str(), &scanned, (tmp / "moved").c_str(), 0, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_FALSE(walker.SetAttributesScanned(root.c_str(), file.c_str(), &scanned, 0, 0x1, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_FALSE(walker.OpenDirectory(root.c_str(), (root + "/d").c_str(), scanned.DirDevice, scanned.DirInode, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    EXPECT_NE(StatOf(root + "/d/f").st_mode & S_IWUSR, 0u);
    EXPECT_TRUE(fs::exists(root + "/d/f"));

    // Back in place: the scanned directory and file again.
    ASSERT_EQ(renameat2(AT_FDCWD, (root + "/d").c_str(), AT_FDCWD, (tmp / "other").c_str(), RENAME_EXCHANGE), 0);
    EXPECT_TRUE(walker.SetAttributesScanned(root.c_str(), file.c_str(), &scanned, 0, 0x1, &error)) << error;
    EXPECT_EQ(StatOf(file).st_mode & 0222, 0u);
    EXPECT_TRUE(walker.RenameScanned(root.c_str(), file.c_str(), &scanned, (tmp / "moved").c_str(), 0, &error))
        << error;
    EXPECT_TRUE(fs::exists(tmp / "moved"));
    EXPECT_TRUE(fs::exists(tmp / "other/f"));
}

// What an action meets as the entry itself: a link to a file or to a
// directory is never opened through (the latter says so), a FIFO has no
// data of its own, a rename never replaces an entry unless asked, and an
// attribute change leaves a link and what it points at alone.
TEST(TreeWalkerTest, EntriesAreActedOnAsWhatTheyAre)
{
    TempDir tmp;
    const std::string root = tmp / "root";
    WriteRemoverFile(tmp, "root/a", "1");
    WriteRemoverFile(tmp, "root/b", "2");
    WriteRemoverFile(tmp, "outside/secret", "s");
    fs::create_directory(tmp / "outside/dir");
    fs::create_symlink(tmp / "outside/secret", root + "/tofile");
    fs::create_directory_symlink(tmp / "outside/dir", root + "/todir");
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0644), 0);
    TRV_TreeWalker walker;
    uint32_t error = 0;
    struct Case {
        const char* Name;
        uint32_t Error;
    };
    for (const Case& c : {Case{"tofile", TRV_ERR_INVALID_PARAM}, Case{"todir", TRV_ERR_LINK_IN_PATH},
                          Case{"fifo", TRV_ERR_NOT_REGULAR_FILE}}) {
        const std::string path = root + "/" + c.Name;
        const tagTRV_TREE_FILE_CHECK check = ScanOf(path);
        EXPECT_EQ(walker.OpenScanned(root.c_str(), path.c_str(), &check, O_WRONLY | O_NONBLOCK, &error), -1) << c.Name;
        EXPECT_EQ(error, c.Error) << c.Name;
    }
    const tagTRV_TREE_FILE_CHECK link = ScanOf(root + "/tofile");
    EXPECT_TRUE(walker.SetAttributesScanned(root.c_str(), (root + "/tofile").c_str(), &link, 0, 0x1, &error));
    EXPECT_NE(StatOf(tmp / "outside/secret").st_mode & S_IWUSR, 0u);

    const tagTRV_TREE_FILE_CHECK a = ScanOf(root + "/a");
    EXPECT_FALSE(walker.RenameScanned(root.c_str(), (root + "/a").c_str(), &a, (root + "/b").c_str(), 0, &error));
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_TRUE(walker.RenameScanned(root.c_str(), (root + "/a").c_str(), &a, (root + "/b").c_str(), 1, &error));
    const int fd = walker.OpenScanned(root.c_str(), (root + "/b").c_str(), &a, O_RDONLY, &error);
    EXPECT_GE(fd, 0) << error;
    if (fd >= 0)
        close(fd);

    EXPECT_EQ(TRV_TreeWalker::RootOf(root.c_str(), (root + "/b").c_str(), 0), root);
    EXPECT_EQ(TRV_TreeWalker::RootOf(root.c_str(), root.c_str(), 1), root);
    EXPECT_EQ(TRV_TreeWalker::RootOf((root + "/b").c_str(), (root + "/b").c_str(), 0), root);
    EXPECT_EQ(TRV_TreeWalker::RootOf("", "/f", 0), "/");
}

namespace {

// The times a listing gives a file (100 ns units since 1601).
tagTRV_TREE_FILE_TIMES TimesOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return {TRV_UnixTimeToAbsTime(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec)),
            TRV_UnixTimeToAbsTime(st.st_ctim.tv_sec, static_cast<uint32_t>(st.st_ctim.tv_nsec))};
}

std::string g_AsideEdit;  // what the hook does: "write", "take the name" or both, "link"
std::string g_AsideName;

void AtAside(int dirFd, const char* asideName)
{
    g_AsideName = asideName;
    if (g_AsideEdit == "link") {
        // The file moved on, a link to it left under the aside name.
        ASSERT_EQ(renameat(dirFd, asideName, dirFd, "moved"), 0);
        ASSERT_EQ(symlinkat("moved", dirFd, asideName), 0);
        return;
    }
    if (g_AsideEdit.find("write") != std::string::npos) {
        const int fd = openat(dirFd, asideName, O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "ED", 2), 2);
        close(fd);
    }
    if (g_AsideEdit.find("take the name") != std::string::npos) {
        const int fd = openat(dirFd, "f", O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "new", 3), 3);
        close(fd);
    }
}

}  // namespace

// A removal that must not take an edit: the file as the scan saw it goes;
// one whose times changed since (rewritten in place, its mode changed) or
// that is written to while it is renamed aside for the last check stays,
// back under its name (under the aside name when the name was taken
// meanwhile), TRV_ERR_FILE_CHANGED; a file made under the name meanwhile
// is another file, kept. What the aside name holds at the last check is
// looked at, never followed: a link put there to the file is no file to
// remove, and the file it leads to stays.
TEST(TreeWalkerTest, ARemovalOfAnUnchangedFileKeepsEveryEdit)
{
    struct Case {
        const char* What;
        const char* Before;  // done after the scan: "", "rewrite", "chmod"
        const char* Aside;   // AtAside's edit
        bool Removed;
        const char* Left;    // what is left at "f" ("" none)
    };
    const Case cases[] = {
        {"unchanged", "", "", true, ""},
        {"rewritten in place", "rewrite", "", false, "EDIT"},
        {"mode changed", "chmod", "", false, "data"},
        {"written while aside", "", "write", false, "EDta"},
        {"name taken while aside", "", "take the name", true, "new"},
        {"written and name taken while aside", "", "write, take the name", false, "new"},
        {"aside name made a link to the file", "", "link", false, "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir tmp;
        const std::string root = tmp / "root";
        WriteRemoverFile(tmp, "root/d/f", "data");
        const std::string path = root + "/d/f";
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        const tagTRV_TREE_FILE_CHECK check = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), 4,
                                              0, 0};
        const tagTRV_TREE_FILE_TIMES times = TimesOf(path);
        if (std::string(c.Before) == "rewrite") {
            // Later times, as an editor's write gives them.
            const int fd = open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, "EDIT", 4), 4);
            const struct timespec later[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + 5, 0}};
            futimens(fd, later);
            close(fd);
        } else if (std::string(c.Before) == "chmod") {
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
            const struct timespec same[2] = {st.st_atim, st.st_mtim};
            utimensat(AT_FDCWD, path.c_str(), same, 0);
        }
        g_AsideEdit = c.Aside;
        g_AsideName.clear();
        TRV_TreeWalker::SetAsideHookForTest(&AtAside);
        TRV_TreeWalker remover;
        uint32_t error = 0;
        const int removed = remover.RemoveScannedUnchanged(root.c_str(), path.c_str(), &check, &times, &error);
        TRV_TreeWalker::SetAsideHookForTest(nullptr);
        EXPECT_EQ(removed, c.Removed ? 1 : 0);
        EXPECT_EQ(error, c.Removed ? TRV_ERR_NONE : TRV_ERR_FILE_CHANGED);
        if (*c.Left) {
            EXPECT_EQ(ReadWholeFile(path), c.Left);
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root + "/d"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        if (std::string(c.Aside) == "write, take the name")
            EXPECT_EQ(names, (std::vector<std::string>{g_AsideName, "f"}));
        else if (std::string(c.Aside) == "link")
            EXPECT_EQ(names, (std::vector<std::string>{"f", "moved"}));
        else if (*c.Left)
            EXPECT_EQ(names, std::vector<std::string>{"f"});
        else
            EXPECT_TRUE(names.empty());
    }
}

// A replacement of a file another program may be writing to: the new file
// takes the place of the old one only while that is the file checked. One
// unchanged goes and nothing is left beside the new one; one rewritten in
// place, its mode changed, put in another's place, or gone since the check,
// and one written to through a descriptor while it is exchanged for its
// last check, stays (TRV_ERR_FILE_CHANGED), the new file removed. Where
// the file system exchanges no names, the check is made just before the
// rename.
TEST(TreeWalkerTest, AReplacementOfAnUnchangedFileKeepsEveryEdit)
{
    struct Case {
        const char* What;
        const char* Before;  // done after the check: "", "rewrite", "chmod", "replace", "remove"
        const char* Aside;   // AtAside's edit of the old file once exchanged
        bool NoExchange;
        bool Replaced;
        const char* Left;    // what is left at "f" ("" none)
    };
    const Case cases[] = {
        {"unchanged", "", "", false, true, "copy"},
        {"rewritten in place", "rewrite", "", false, false, "EDIT"},
        {"mode changed", "chmod", "", false, false, "data"},
        {"another file in its place", "replace", "", false, false, "other"},
        {"gone", "remove", "", false, false, ""},
        {"written while exchanged", "", "write", false, false, "EDta"},
        {"no exchange, unchanged", "", "", true, true, "copy"},
        {"no exchange, mode changed", "chmod", "", true, false, "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir tmp;
        WriteRemoverFile(tmp, "d/f", "data");
        WriteRemoverFile(tmp, "d/.f.new", "copy");
        const std::string path = tmp / "d/f";
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        const tagTRV_TREE_FILE_CHECK check = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), 4,
                                              0, 0};
        const tagTRV_TREE_FILE_TIMES times = TimesOf(path);
        const std::string before = c.Before;
        if (before == "rewrite") {
            const int fd = open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, "EDIT", 4), 4);
            const struct timespec later[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + 5, 0}};
            futimens(fd, later);
            close(fd);
        } else if (before == "chmod") {
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
            const struct timespec same[2] = {st.st_atim, st.st_mtim};
            utimensat(AT_FDCWD, path.c_str(), same, 0);
        } else if (before == "replace") {
            WriteRemoverFile(tmp, "d/other", "other");
            fs::rename(tmp / "d/other", path);
        } else if (before == "remove") {
            fs::remove(path);
        }
        const int dirFd = open((tmp / "d").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dirFd, 0);
        g_AsideEdit = c.Aside;
        g_AsideName.clear();
        TRV_TreeWalker::SetAsideHookForTest(&AtAside);
        TRV_TreeWalker::SetNoExchangeForTest(c.NoExchange ? 1 : 0);
        uint32_t error = 0;
        const int replaced = TRV_ReplaceUnchangedAt(dirFd, ".f.new", "f", &check, &times, &error);
        TRV_TreeWalker::SetNoExchangeForTest(0);
        TRV_TreeWalker::SetAsideHookForTest(nullptr);
        close(dirFd);
        EXPECT_EQ(replaced, c.Replaced ? 1 : 0);
        EXPECT_EQ(error, c.Replaced ? TRV_ERR_NONE : TRV_ERR_FILE_CHANGED);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp / "d"))
            names.push_back(entry.path().filename().string());
        if (*c.Left) {
            EXPECT_EQ(ReadWholeFile(path), c.Left);
            EXPECT_EQ(names, std::vector<std::string>{"f"});
        } else {
            EXPECT_TRUE(names.empty());
        }
    }
}

// ---- a whole tree set aside and removed

// What the removal told, in its order: "-path" removed, "=path" a mount
// point kept, "!path" failed, with the sizes of removed files.
class RecordingSink : public TRV_TreeRemovalSink {
public:
    int Removing(const std::string& dir, const char* name, const struct stat&) override
    {
        const std::string path = dir + "/" + name;
        if (path == StopAt)
            return -1;
        return path == Keep ? 0 : 1;
    }
    int Removed(const std::string& dir, const char* name, const struct stat& entry) override
    {
        Told.push_back("-" + dir + "/" + name);
        if (S_ISREG(entry.st_mode))
            Bytes += static_cast<uint64_t>(entry.st_size);
        return 1;
    }
    void MountPointKept(const std::string& path) override { Told.push_back("=" + path); }
    int Failed(const std::string& path, int what, uint32_t error) override
    {
        Told.push_back("!" + path);
        Failures.push_back({what, error});
        return 1;
    }
    int Workers() const override { return Crew; }
    bool HasTold(const std::string& line) const { return std::find(Told.begin(), Told.end(), line) != Told.end(); }

    std::string Keep;
    std::string StopAt;
    int Crew = 1;
    std::vector<std::string> Told;
    std::vector<std::pair<int, uint32_t>> Failures;
    uint64_t Bytes = 0;
};

std::vector<std::string> NamesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat LookedAt(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The removal alone on the walker's thread, or with the crew beside it
// from the tree's first subdirectory on (its threads waiting by then).
class CrewScope {
public:
    explicit CrewScope(int workers) : m_On(workers > 1) { TRV_TreeRemovalCrew::SetGatherAlwaysForTest(m_On); }
    ~CrewScope() { TRV_TreeRemovalCrew::SetGatherAlwaysForTest(0); }
    CrewScope(const CrewScope&) = delete;
    CrewScope& operator=(const CrewScope&) = delete;

private:
    int m_On;
};

constexpr int kCrews[] = {1, 3};

// Everything goes, each file told once with its size, links removed as
// links (what they lead to outside stays), the directories bottom-up and
// the tree last; nothing is left under an aside name.
TEST(TreeWalkerAside, TheTreeGoesWholeAndEachEntryIsTold)
{
    for (const int workers : kCrews) {
        SCOPED_TRACE(workers);
        CrewScope crew(workers);
        TempDir tmp;
        const std::string root = tmp / "root";
        for (const char* name : {"root/t/a", "root/t/sub/bb", "root/t/sub/deeper/ccc", "root/keep", "outside/precious"})
            WriteRemoverFile(tmp, name, std::string(strlen(strrchr(name, '/') + 1), 'x'));
        fs::create_directory_symlink(tmp / "outside", root + "/t/sub/dirlink");
        fs::create_symlink(tmp / "outside/precious", root + "/t/filelink");
        ASSERT_EQ(mkfifo((root + "/t/fifo").c_str(), 0600), 0);
        const struct stat top = LookedAt(root + "/t");
        RecordingSink sink;
        sink.Crew = workers;
        TRV_TreeWalker walker;
        uint32_t error = 99;
        EXPECT_EQ(walker.RemoveTreeAside(root.c_str(), (root + "/t").c_str(), top.st_dev, top.st_ino, &sink, &error),
                  TRV_TREE_ASIDE_REMOVED);
        EXPECT_EQ(error, TRV_ERR_NONE);
        EXPECT_EQ(NamesIn(root), std::vector<std::string>{"keep"});
        EXPECT_EQ(NamesIn(tmp / "outside"), std::vector<std::string>{"precious"});
        EXPECT_EQ(sink.Bytes, 6u);
        for (const char* removed : {"/t/a", "/t/sub/bb", "/t/sub/deeper/ccc", "/t/sub/dirlink", "/t/filelink",
                                    "/t/fifo", "/t/sub/deeper", "/t/sub", "/t"})
            EXPECT_TRUE(sink.HasTold("-" + root + removed)) << removed;
        EXPECT_EQ(sink.Told.size(), 9u);
        EXPECT_EQ(sink.Told.back(), "-" + root + "/t");
        const auto told = [&](const char* path) {
            return std::find(sink.Told.begin(), sink.Told.end(), "-" + root + path) - sink.Told.begin();
        };
        EXPECT_LT(told("/t/sub/deeper/ccc"), told("/t/sub/deeper"));
        EXPECT_LT(told("/t/sub/deeper"), told("/t/sub"));
    }
}

// A wide tree, its subdirectories handed among the crew: every entry goes
// and is told once, each directory after all it held; the caller has its
// own processors back after each tree.
TEST(TreeWalkerAside, AWideTreeGoesWholeWithTheCrew)
{
    CrewScope crew(3);
    cpu_set_t own;
    ASSERT_EQ(sched_getaffinity(0, sizeof(own), &own), 0);
    TempDir tmp;
    const std::string root = tmp / "root";
    size_t entries = 0;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 3; ++j) {
            const std::string dir = "root/t/w" + std::to_string(i) + "/v" + std::to_string(j);
            for (int k = 0; k < 4; ++k)
                WriteRemoverFile(tmp, dir + "/f" + std::to_string(k), "data");
            entries += 5;  // four files and the directory
        }
        ++entries;
    }
    const struct stat top = LookedAt(root + "/t");
    RecordingSink sink;
    sink.Crew = 3;
    TRV_TreeWalker walker;
    uint32_t error = 99;
    for (int round = 0; round < 2; ++round) {
        // The second round: the crew kept from the first.
        const struct stat now = round ? LookedAt(root + "/t") : top;
        ASSERT_EQ(walker.RemoveTreeAside(root.c_str(), (root + "/t").c_str(), now.st_dev, now.st_ino, &sink, &error),
                  TRV_TREE_ASIDE_REMOVED);
        EXPECT_TRUE(NamesIn(root).empty());
        cpu_set_t after;
        ASSERT_EQ(sched_getaffinity(0, sizeof(after), &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&own, &after));
        EXPECT_EQ(sink.Told.size(), entries + 1);
        EXPECT_EQ(sink.Bytes, 12u * 3 * 4 * 4);
        EXPECT_TRUE(sink.Failures.empty());
        std::vector<std::string> sorted = sink.Told;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        // Each directory after what it held.
        for (size_t at = 0; at < sink.Told.size(); ++at) {
            const std::string dir = sink.Told[at].substr(1) + "/";
            for (size_t later = at + 1; later < sink.Told.size(); ++later)
                EXPECT_NE(sink.Told[later].compare(1, dir.size(), dir), 0)
                    << sink.Told[later] << " after its directory";
        }
        sink.Told.clear();
        sink.Bytes = 0;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 4; ++k)
                    WriteRemoverFile(tmp, "root/t/w" + std::to_string(i) + "/v" + std::to_string(j) + "/f" +
                                              std::to_string(k),
                                     "data");
    }
}

std::function<void(int, const char*)> g_TreeAsideStep;

void AtTreeAside(int dirFd, const char* asideName)
{
    if (g_TreeAsideStep)
        g_TreeAsideStep(dirFd, asideName);
}

// What may change around a tree being removed: the tree swapped for a link
// before it is set aside, a directory inside swapped for a link once it is,
// an entry the caller keeps, a stop, the tree's name taken while it is
// aside, another user's file in a sticky directory. Nothing outside is
// reached, what stays is back under the tree's name (or, its name taken,
// under the aside name, said).
TEST(TreeWalkerAside, WhatChangesOrStaysIsNeverLost)
{
    enum class Change { SwappedBefore, InnerLink, Keep, Stop, NameTaken, Sticky };
    struct Case {
        const char* What;
        Change How;
        int Result;
        std::vector<std::string> Left;  // below root, sorted
    };
    const Case cases[] = {
        {"the tree swapped for a link first", Change::SwappedBefore, TRV_TREE_ASIDE_NOT_SET,
         {"old", "old/f", "old/sub", "old/sub/g", "t"}},
        {"a directory inside swapped for a link", Change::InnerLink, TRV_TREE_ASIDE_REMOVED, {}},
        {"an entry kept", Change::Keep, TRV_TREE_ASIDE_KEPT, {"t", "t/sub", "t/sub/g"}},
        {"a stop", Change::Stop, TRV_TREE_ASIDE_STOPPED, {"t", "t/sub", "t/sub/g"}},
        {"the name taken while aside", Change::NameTaken, TRV_TREE_ASIDE_KEPT, {"t", "t/new"}},
        {"another user's file in a sticky directory", Change::Sticky, TRV_TREE_ASIDE_KEPT,
         {"t", "t/sub", "t/sub/g"}},
    };
    for (const int workers : kCrews) {
        SCOPED_TRACE(workers);
        CrewScope crew(workers);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What);
            TempDir tmp;
            const std::string root = tmp / "root";
            WriteRemoverFile(tmp, "root/t/f", "f");
            WriteRemoverFile(tmp, "root/t/sub/g", "g");
            WriteRemoverFile(tmp, "outside/precious", "p");
            const struct stat top = LookedAt(root + "/t");
            RecordingSink sink;
            sink.Crew = workers;
            std::string asideSeen;
            g_TreeAsideStep = [&](int, const char* aside) {
                asideSeen = aside;
                if (c.How == Change::InnerLink) {
                    fs::rename(root + "/" + aside + "/sub", tmp / "moved");
                    fs::create_directory_symlink(tmp / "outside", root + "/" + aside + "/sub");
                } else if (c.How == Change::NameTaken) {
                    fs::create_directories(root + "/t");
                    WriteRemoverFile(tmp, "root/t/new", "n");
                }
            };
            if (c.How == Change::SwappedBefore) {
                fs::rename(root + "/t", root + "/old");
                fs::create_directory_symlink(tmp / "outside", root + "/t");
            } else if (c.How == Change::Keep || c.How == Change::NameTaken) {
                sink.Keep = root + "/t/sub/g";
            } else if (c.How == Change::Stop) {
                sink.StopAt = root + "/t/sub/g";
            } else if (c.How == Change::Sticky) {
                ASSERT_EQ(chmod((root + "/t/sub").c_str(), 01777), 0);
                if (geteuid() != 0)
                    GTEST_SKIP() << "giving a file to another user needs root";
                ASSERT_EQ(lchown((root + "/t/sub/g").c_str(), 65534, 65534), 0);
            }
            TRV_TreeWalker::SetAsideHookForTest(&AtTreeAside);
            TRV_TreeWalker walker;
            uint32_t error = 0;
            const int result =
                walker.RemoveTreeAside(root.c_str(), (root + "/t").c_str(), top.st_dev, top.st_ino, &sink, &error);
            TRV_TreeWalker::SetAsideHookForTest(nullptr);
            g_TreeAsideStep = nullptr;
            EXPECT_EQ(result, c.Result);
            std::vector<std::string> left = NamesIn(root);
            if (c.How == Change::NameTaken) {
                // The tree stays under the aside name, and says so.
                ASSERT_FALSE(asideSeen.empty());
                EXPECT_TRUE(sink.HasTold("!" + root + "/" + asideSeen));
                EXPECT_EQ(left, (std::vector<std::string>{asideSeen, asideSeen + "/sub", asideSeen + "/sub/g", "t",
                                                          "t/new"}));
            } else {
                // Whether f went before the stop depends on where its inode
                // lies beside sub's (and, with the crew, on who came first).
                if (c.How == Change::Stop)
                    left.erase(std::remove(left.begin(), left.end(), "t/f"), left.end());
                EXPECT_EQ(left, c.Left);
            }
            EXPECT_EQ(NamesIn(tmp / "outside"), std::vector<std::string>{"precious"});
            if (c.How == Change::SwappedBefore)
                EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
            if (c.How == Change::InnerLink)
                EXPECT_EQ(NamesIn(tmp / "moved"), std::vector<std::string>{"g"});
            if (c.How == Change::Sticky) {
                ASSERT_EQ(sink.Failures.size(), 1u);
                EXPECT_EQ(sink.Failures[0], std::make_pair(static_cast<int>(TRV_TREE_FAILED_FILE),
                                                           static_cast<uint32_t>(EPERM)));
            }
        }
    }
}

// Mounts inside the tree (a bind-mounted file, a bind-mounted directory, a
// memory file system) keep all they show and are told; the tree comes back
// under its name holding them and the directories on their way, nothing
// else. A tree that is a mount point itself is not set aside.
TEST(TreeWalkerAside, MountPointsInsideAreKept)
{
    PrivateMounts own;
    if (!own.Active())
        GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
    for (const int workers : kCrews) {
        SCOPED_TRACE(workers);
        CrewScope crew(workers);
        TempDir tmp;
        const std::string root = tmp / "root";
        for (const char* name : {"root/t/bf.txt", "root/t/plain", "root/t/sub/p2", "other/o.txt", "precious", "src/s"})
            WriteRemoverFile(tmp, name, "data");
        fs::create_directories(root + "/t/sub/bnd");
        fs::create_directories(root + "/m");
        BindMount file(tmp / "precious", root + "/t/bf.txt");
        BindMount dir(tmp / "other", root + "/t/sub/bnd");
        ScratchMount memory(root + "/t/mnt");
        BindMount whole(tmp / "src", root + "/m");
        ASSERT_TRUE(file.Mounted() && dir.Mounted() && memory.Mounted() && whole.Mounted()) << strerror(file.Error());
        tmp.WriteFile("root/t/mnt/m.txt", "memory");

        const struct stat top = LookedAt(root + "/t");
        RecordingSink sink;
        sink.Crew = workers;
        TRV_TreeWalker walker;
        uint32_t error = 0;
        EXPECT_EQ(walker.RemoveTreeAside(root.c_str(), (root + "/t").c_str(), top.st_dev, top.st_ino, &sink, &error),
                  TRV_TREE_ASIDE_KEPT);
        EXPECT_EQ(NamesIn(root + "/t"), (std::vector<std::string>{"bf.txt", "mnt", "mnt/m.txt", "sub", "sub/bnd",
                                                                 "sub/bnd/o.txt"}));
        for (const char* kept : {"/t/bf.txt", "/t/sub/bnd", "/t/mnt"})
            EXPECT_TRUE(sink.HasTold("=" + root + kept)) << kept;
        EXPECT_TRUE(sink.Failures.empty());
        EXPECT_EQ(ReadWholeFile(tmp / "precious"), "data");
        EXPECT_EQ(ReadWholeFile(tmp / "other/o.txt"), "data");

        const struct stat mounted = LookedAt(root + "/m");
        RecordingSink untouched;
        EXPECT_EQ(walker.RemoveTreeAside(root.c_str(), (root + "/m").c_str(), mounted.st_dev, mounted.st_ino,
                                         &untouched, &error),
                  TRV_TREE_ASIDE_NOT_SET);
        EXPECT_TRUE(TRV_IsMountPointKept(error)) << error;
        EXPECT_TRUE(untouched.Told.empty());
        EXPECT_EQ(NamesIn(root + "/m"), std::vector<std::string>{"s"});
    }
}

// ---- a tree changed while the walker is inside it

namespace {

enum class WalkerVerb { Remove, RemoveUnchanged, Wipe, Rename };

const struct {
    WalkerVerb Verb;
    const char* Name;
} kWalkerVerbs[] = {{WalkerVerb::Remove, "remove"},
                    {WalkerVerb::RemoveUnchanged, "remove unchanged"},
                    {WalkerVerb::Wipe, "wipe"},
                    {WalkerVerb::Rename, "rename"}};

// One verb on the file as the scan saw it; 1 when it acted.
int ActOnScanned(TRV_TreeWalker* walker, WalkerVerb verb, const std::string& root, const std::string& path,
                 const tagTRV_TREE_FILE_CHECK& check, uint32_t* error)
{
    switch (verb) {
    case WalkerVerb::Remove:
        return walker->RemoveScanned(root.c_str(), path.c_str(), &check, error);
    case WalkerVerb::RemoveUnchanged:
        return walker->RemoveScannedUnchanged(root.c_str(), path.c_str(), &check, nullptr, error);
    case WalkerVerb::Wipe: {
        const int fd = walker->OpenScanned(root.c_str(), path.c_str(), &check, O_WRONLY, error);
        if (fd < 0)
            return 0;
        const std::string zeros(check.Size, '\0');
        const bool written = pwrite(fd, zeros.data(), zeros.size(), 0) == static_cast<ssize_t>(zeros.size());
        close(fd);
        return written ? 1 : 0;
    }
    case WalkerVerb::Rename:
        return walker->RenameScanned(root.c_str(), path.c_str(), &check,
                                     (root + "/renamed-" + std::to_string(check.Inode)).c_str(), 0, error);
    }
    return 0;
}

}  // namespace

// Three directories of files, scanned, then acted on file after file; at
// the second file the first directory is moved out of the tree, moved
// within it, or covered by a mount (once, or mounts made and removed over
// each directory in turn). Nothing outside the tree is touched, and what
// lies in a directory that moved or is covered is refused as changed.
TEST(TreeWalkerNow, AHeldDirectoryThatMovedOrIsCoveredIsActedInNoMore)
{
    int rows = 0;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            for (const auto& verb : kWalkerVerbs) {
                TempDir tmp;
                TreePlace place(tmp, tmpfs);
                SCOPED_TRACE(place.Name() + ", " + row.Name + ", " + verb.Name);
                if (TreeRowSkipped(place, row))
                    continue;
                const std::string root = place.Base() + "/tree";
                std::vector<std::string> files;
                std::vector<tagTRV_TREE_FILE_CHECK> checks;
                for (const char* dir : {"dA", "dB", "dC"}) {
                    fs::create_directories(root + "/" + dir);
                    const struct stat own = LookedAt(root + "/" + dir);
                    for (int n = 1; n <= 5; ++n) {
                        const std::string path = root + "/" + dir + "/f" + std::to_string(n);
                        std::FILE* out = std::fopen(path.c_str(), "wb");
                        ASSERT_NE(out, nullptr);
                        std::fprintf(out, "%s file %d", dir, n);
                        std::fclose(out);
                        const struct stat st = LookedAt(path);
                        files.push_back(path);
                        checks.push_back({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                                          static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(own.st_dev),
                                          static_cast<uint64_t>(own.st_ino)});
                    }
                }
                TreeChanger changer(row.Change, {root + "/dA", root + "/dB", root + "/dC"}, place.Base() + "/outside",
                                    2);
                TRV_TreeWalker walker;
                int acted = 0;
                int changed = 0;
                for (size_t i = 0; i < files.size(); ++i) {
                    uint32_t error = 0;
                    if (ActOnScanned(&walker, verb.Verb, root, files[i], checks[i], &error))
                        ++acted;
                    else if (error == TRV_ERR_DIR_CHANGED)
                        ++changed;
                }
                walker.Close();
                changer.Settle();
                ASSERT_TRUE(changer.Made()) << changer.Trouble();
                EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
                // The first file went before the change; the moved (or
                // covered) directory's four others are refused as changed.
                EXPECT_GE(acted, 1);
                EXPECT_GE(changed, 4);
                ++rows;
            }
        }
    }
    std::printf("%d rows\n", rows);
}

// A tree set aside for removal, one of its subdirectories changed once the
// removal is inside it (at its second entry): moved out of the tree, moved
// within it, covered by a mount once or in a loop. The crew (alone and
// three threads) leaves it with all it holds, says so once, and the tree's
// rest goes.
TEST(TreeWalkerNow, ATreeSetAsideLeavesADirectoryThatMoved)
{
    static std::string aside;
    struct AsideScope {
        AsideScope()
        {
            TRV_TreeWalker::SetAsideHookForTest([](int, const char* name) { aside = name; });
        }
        ~AsideScope() { TRV_TreeWalker::SetAsideHookForTest(nullptr); }
    } asideScope;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            for (const int workers : kCrews) {
                CrewScope crew(workers);
                TempDir tmp;
                TreePlace place(tmp, tmpfs);
                SCOPED_TRACE(place.Name() + ", " + row.Name + ", " + std::to_string(workers));
                if (TreeRowSkipped(place, row))
                    continue;
                const std::string root = place.Base() + "/tree";
                const std::string top = root + "/t";
                for (const char* dir : {"s0", "s1", "s2", "s3"}) {
                    for (int n = 1; n <= 6; ++n)
                        WriteRemoverFile(tmp, fs::path(top + "/" + dir + "/f" + std::to_string(n))
                                                  .lexically_relative(tmp.Path())
                                                  .string(),
                                         std::string(dir) + " " + std::to_string(n));
                }
                const std::string victim = top + "/s2";
                TreeChanger changer(row.Change, {victim, top + "/s1", top + "/s3"}, place.Base() + "/outside", 2,
                                    IsMove(row.Change) ? victim : top);
                changer.SetWhere([&](const std::string& path) {
                    return path.compare(0, top.size(), top) == 0 ? root + "/" + aside + path.substr(top.size()) : path;
                });
                const struct stat own = LookedAt(top);
                RecordingSink sink;
                sink.Crew = workers;
                TRV_TreeWalker walker;
                uint32_t error = 0;
                const int done =
                    walker.RemoveTreeAside(root.c_str(), top.c_str(), own.st_dev, own.st_ino, &sink, &error);
                changer.Settle();
                ASSERT_TRUE(changer.Made()) << changer.Trouble();
                EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
                if (IsMove(row.Change)) {
                    EXPECT_EQ(done, TRV_TREE_ASIDE_KEPT);
                    const auto failures = std::count(sink.Failures.begin(), sink.Failures.end(),
                                                     std::make_pair(static_cast<int>(TRV_TREE_FAILED_LIST),
                                                                    TRV_ERR_DIR_CHANGED));
                    EXPECT_EQ(failures, 1) << sink.Told.size();
                }
                // Under its own name again, or gone.
                EXPECT_FALSE(fs::exists(root + "/" + aside));
            }
        }
    }
}

namespace {

// Notes what a journal is told, and what the directory held at that moment.
class NotingJournal : public TRV_AsideJournal {
public:
    explicit NotingJournal(std::string dir, int refuse = 0) : m_Dir(std::move(dir)), m_Refuse(refuse) {}
    int Recording(const tagTRV_ASIDE& aside, uint32_t* error) override
    {
        Records.push_back(aside);
        Told.push_back(std::string("record ") + aside.Kind + (Exists(aside.Aside) ? " aside-made" : " aside-free") +
                       (Exists(aside.Name) ? " named" : ""));
        if (m_Refuse && error)
            *error = TRV_ERR_DISK_FULL;
        return m_Refuse ? 0 : 1;
    }
    void Settled(const tagTRV_ASIDE& aside) override
    {
        Told.push_back(std::string("settled ") + (Exists(aside.Aside) ? "aside-left" : "aside-gone"));
    }
    std::vector<std::string> Told;
    std::vector<tagTRV_ASIDE> Records;

private:
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(m_Dir + "/" + name)); }
    std::string m_Dir;
    int m_Refuse;
};

}  // namespace

// Each name the walker makes aside is told to its journal before the rename
// (the name still free, the file still under its own), with the directory's
// device and inode and the file as the scan saw it, and settled once gone
// again; a journal that cannot write it stops the removal before anything
// is renamed; a changed file whose name was taken meanwhile stays recorded
// and is said under its aside name.
TEST(TreeWalkerTest, EachAsideNameIsRecordedBeforeItIsMade)
{
    struct Case {
        const char* What;
        const char* Aside;  // what happens once the file is aside (AtAside)
        int Refuse;
        std::vector<std::string> Told;
        bool Left;
    } cases[] = {
        {"an unchanged file", "", 0, {"record F aside-free named", "settled aside-gone"}, false},
        {"a file written to, back under its name", "write", 0, {"record F aside-free named", "settled aside-gone"},
         false},
        {"a file written to, its name taken", "write, take the name", 0, {"record F aside-free named"}, true},
        {"a journal that cannot write", "", 1, {"record F aside-free named"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir tmp;
        const std::string root = tmp / "root";
        WriteRemoverFile(tmp, "root/d/f", "data");
        const std::string path = root + "/d/f";
        const struct stat st = LookedAt(path);
        const tagTRV_TREE_FILE_CHECK check = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), 4,
                                              0, 0};
        const tagTRV_TREE_FILE_TIMES times = TimesOf(path);
        NotingJournal journal(root + "/d", c.Refuse);
        g_AsideEdit = c.Aside;
        TRV_TreeWalker::SetAsideHookForTest(&AtAside);
        TRV_TreeWalker remover;
        remover.SetAsideJournal(&journal);
        uint32_t error = 0;
        const int removed = remover.RemoveScannedUnchanged(root.c_str(), path.c_str(), &check, &times, &error);
        TRV_TreeWalker::SetAsideHookForTest(nullptr);
        EXPECT_EQ(removed, std::string(c.What) == "an unchanged file" ? 1 : 0);
        EXPECT_EQ(journal.Told, c.Told);
        ASSERT_EQ(journal.Records.size(), 1u);
        const tagTRV_ASIDE& record = journal.Records[0];
        const struct stat dir = LookedAt(root + "/d");
        EXPECT_EQ(record.DirDevice, static_cast<uint64_t>(dir.st_dev));
        EXPECT_EQ(record.DirInode, static_cast<uint64_t>(dir.st_ino));
        EXPECT_EQ(record.Directory, root + "/d");
        EXPECT_EQ(record.Name, "f");
        EXPECT_EQ(record.Inode, static_cast<uint64_t>(st.st_ino));
        EXPECT_EQ(record.Size, 4u);
        EXPECT_EQ(record.Modification, times.Modification);
        EXPECT_EQ(remover.LeftAside(), c.Left ? root + "/d/" + record.Aside : std::string());
        if (c.Refuse) {
            EXPECT_EQ(error, TRV_ERR_DISK_FULL);
            EXPECT_EQ(ReadWholeFile(path), "data");
        }
    }
}

// A replacement tells its journal the temporary that is to hold the old
// file before the exchange (the old file as checked, the new copy), and
// settles it once the old file is gone; a tree set aside is told before its
// rename and settled once removed.
TEST(TreeWalkerTest, AnExchangeAndATreeAreRecordedBeforeTheirRenames)
{
    TempDir tmp;
    const std::string dir = tmp / "d";
    WriteRemoverFile(tmp, "d/f", "old");
    WriteRemoverFile(tmp, "d/.f.new", "new copy");
    const struct stat old = LookedAt(dir + "/f");
    const struct stat copy = LookedAt(dir + "/.f.new");
    const tagTRV_TREE_FILE_CHECK check = {static_cast<uint64_t>(old.st_dev), static_cast<uint64_t>(old.st_ino), 3, 0,
                                          0};
    const tagTRV_TREE_FILE_TIMES times = TimesOf(dir + "/f");
    NotingJournal journal(dir);
    uint32_t error = 0;
    ASSERT_EQ(TRV_ReplaceUnchangedAt(-1, (dir + "/.f.new").c_str(), (dir + "/f").c_str(), &check, &times, &error,
                                     &journal, dir.c_str()),
              1)
        << error;
    EXPECT_EQ(journal.Told, (std::vector<std::string>{"record X aside-made named", "settled aside-gone"}));
    ASSERT_EQ(journal.Records.size(), 1u);
    EXPECT_EQ(journal.Records[0].Aside, ".f.new");
    EXPECT_EQ(journal.Records[0].Inode, static_cast<uint64_t>(old.st_ino));
    EXPECT_EQ(journal.Records[0].CopyInode, static_cast<uint64_t>(copy.st_ino));
    EXPECT_EQ(ReadWholeFile(dir + "/f"), "new copy");

    const std::string root = tmp / "root";
    WriteRemoverFile(tmp, "root/t/a", "a");
    const struct stat top = LookedAt(root + "/t");
    NotingJournal trees(root);
    RecordingSink sink;
    TRV_TreeWalker walker;
    walker.SetAsideJournal(&trees);
    EXPECT_EQ(walker.RemoveTreeAside(root.c_str(), (root + "/t").c_str(), top.st_dev, top.st_ino, &sink, &error),
              TRV_TREE_ASIDE_REMOVED);
    EXPECT_EQ(trees.Told, (std::vector<std::string>{"record T aside-free named", "settled aside-gone"}));
    ASSERT_EQ(trees.Records.size(), 1u);
    EXPECT_EQ(trees.Records[0].Inode, static_cast<uint64_t>(top.st_ino));
}
