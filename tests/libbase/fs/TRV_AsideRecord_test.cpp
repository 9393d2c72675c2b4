// What a later run does with each name a stopped run made aside, by its
// record: a deletion finished or put back, a tree put back, an exchange's
// temporary removed or its old file kept (under its name, or beside it when
// the name is taken), never over an entry; and nothing in a directory that
// is not the recorded one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_AsideRecord.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

std::string Held(const std::string& path)
{
    return fs::exists(fs::symlink_status(path)) ? (fs::is_directory(path) ? "<dir>" : ReadWholeFile(path)) : "";
}

}  // namespace

TEST(AsideRecord, EachKindIsFinishedOrPutBackByItsRecord)
{
    struct Case {
        const char* Name;
        char Kind;
        // Before the settling: the aside name (and the name) as the stopped
        // run left them; returns nothing.
        const char* Old;          // the old file's content as the scan saw it
        const char* Edit;         // appended to the old file after the record ("" none)
        bool OldAside;            // the old file under the aside name (else the copy, for an exchange)
        const char* NameHolds;    // what the name holds ("" nothing, "<copy>" the new copy)
        int Outcome;
        const char* AsideAfter;   // what the aside name holds after
        const char* NameAfter;    // and the name
        const char* ConflictAfter;
    } cases[] = {
        {"a deletion as scanned", TRV_ASIDE_FILE, "old", "", true, "", TRV_ASIDE_FINISHED, "", "", ""},
        {"a deletion of a file edited since", TRV_ASIDE_FILE, "old", "+edit", true, "", TRV_ASIDE_PUT_BACK, "",
         "old+edit", ""},
        {"a deletion whose name is taken", TRV_ASIDE_FILE, "old", "+edit", true, "new one", TRV_ASIDE_CONFLICT, "",
         "new one", "old+edit"},
        {"a deletion gone already", TRV_ASIDE_FILE, "old", "", false, "", TRV_ASIDE_GONE, "", "", ""},
        {"a tree", TRV_ASIDE_TREE, "", "", true, "", TRV_ASIDE_PUT_BACK, "", "<dir>", ""},
        {"an exchange not made", TRV_ASIDE_EXCHANGE, "old", "", false, "old", TRV_ASIDE_FINISHED, "", "old", ""},
        {"an exchange as scanned", TRV_ASIDE_EXCHANGE, "old", "", true, "<copy>", TRV_ASIDE_FINISHED, "", "copy",
         ""},
        {"an exchange whose old file was edited", TRV_ASIDE_EXCHANGE, "old", "+edit", true, "<copy>",
         TRV_ASIDE_PUT_BACK, "", "old+edit", ""},
        {"an exchange edited, its name another's", TRV_ASIDE_EXCHANGE, "old", "+edit", true, "theirs",
         TRV_ASIDE_CONFLICT, "", "theirs", "old+edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir tmp;
        const std::string dir = tmp / "d";
        fs::create_directories(dir);
        const std::string aside = dir + "/.hbk-deleting-1-1";
        const std::string name = dir + "/f.txt";
        tagTRV_ASIDE record;
        record.Kind = c.Kind;
        record.Directory = dir;
        record.Aside = ".hbk-deleting-1-1";
        record.Name = "f.txt";
        record.DirDevice = StatOf(dir).st_dev;
        record.DirInode = StatOf(dir).st_ino;
        const std::string old = dir + "/old";
        if (c.Kind == TRV_ASIDE_TREE) {
            fs::create_directories(old + "/kept");
        } else {
            Put(old, c.Old);
            const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
            utimensat(AT_FDCWD, old.c_str(), times, 0);
        }
        const struct stat o = StatOf(old);
        record.Device = o.st_dev;
        record.Inode = o.st_ino;
        record.Size = c.Kind == TRV_ASIDE_TREE ? 0 : static_cast<uint64_t>(o.st_size);
        record.Modification = TRV_UnixTimeToAbsTime(o.st_mtim.tv_sec, static_cast<uint32_t>(o.st_mtim.tv_nsec));
        if (*c.Edit)
            std::ofstream(old, std::ios::app) << c.Edit;
        const std::string copy = dir + "/copy";
        if (c.Kind == TRV_ASIDE_EXCHANGE) {
            Put(copy, "copy");
            record.CopyDevice = StatOf(copy).st_dev;
            record.CopyInode = StatOf(copy).st_ino;
        }
        if (c.OldAside) {
            fs::rename(old, aside);
        } else if (c.Kind == TRV_ASIDE_EXCHANGE) {
            fs::rename(copy, aside);
            fs::rename(old, name);
        } else {
            fs::remove(old);
        }
        if (std::string(c.NameHolds) == "<copy>")
            fs::rename(copy, name);
        else if (*c.NameHolds && !fs::exists(name))
            Put(name, c.NameHolds);
        fs::remove(copy);
        const std::string conflict = "f (conflict).txt";
        uint32_t error = 0;
        EXPECT_EQ(TRV_SettleAside(-1, record, conflict, &error), c.Outcome) << error;
        EXPECT_EQ(Held(aside), c.AsideAfter);
        EXPECT_EQ(Held(name), c.NameAfter);
        EXPECT_EQ(Held(dir + "/" + conflict), c.ConflictAfter);
        if (c.Kind == TRV_ASIDE_TREE) {
            EXPECT_TRUE(fs::is_directory(name + "/kept"));
        }
    }
}

// A record names its directory by device and inode: another directory at
// its path (the recorded one renamed, another made there) is left alone.
TEST(AsideRecord, AnotherDirectoryAtThePathIsNotReached)
{
    TempDir tmp;
    const std::string dir = tmp / "d";
    fs::create_directories(dir);
    Put(dir + "/.hbk-deleting-1-1", "old");
    tagTRV_ASIDE record;
    record.Directory = dir;
    record.Aside = ".hbk-deleting-1-1";
    record.Name = "f.txt";
    record.DirDevice = StatOf(dir).st_dev;
    record.DirInode = StatOf(dir).st_ino;
    fs::rename(dir, tmp / "e");
    fs::create_directories(dir);
    Put(dir + "/.hbk-deleting-1-1", "someone else's");
    uint32_t error = 0;
    EXPECT_EQ(TRV_SettleAside(-1, record, std::string(), &error), TRV_ASIDE_NOT_REACHED);
    EXPECT_EQ(ReadWholeFile(dir + "/.hbk-deleting-1-1"), "someone else's");
    // Through the directory itself it is.
    const int fd = open((tmp / "e").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(TRV_SettleAside(fd, record, std::string(), &error), TRV_ASIDE_PUT_BACK);
    close(fd);
    EXPECT_EQ(ReadWholeFile(tmp / "e/f.txt"), "old");
}

// Never over an entry, with or without the no-replace flag.
TEST(AsideRecord, TheRenameBackNeverGoesOverAnEntry)
{
    TempDir tmp;
    Put(tmp / "a", "a");
    Put(tmp / "b", "b");
    const int fd = open(tmp.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    uint32_t error = 0;
    EXPECT_FALSE(TRV_RenameNoReplaceAt(fd, "a", "b", &error));
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_TRUE(TRV_RenameNoReplaceAt(fd, "a", "c", &error)) << error;
    close(fd);
    EXPECT_EQ(ReadWholeFile(tmp / "b"), "b");
    EXPECT_EQ(ReadWholeFile(tmp / "c"), "a");
}
