// The journal of a pair's temporaries: what one run recorded is known to
// the next (and to a run that reads it while another appends), names that
// were never recorded are not, and compaction keeps only what still names
// an entry or may still be made by a run at work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "sync/TRV_SyncTempJournal.h"
#include "support/EndedProcess.h"
#include "support/TempDir.h"

namespace {

size_t LineCount(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(SyncTempJournal, OnlyWhatARunRecordedIsATemporary)
{
    TempDir tmp;
    const std::string file = TRV_SyncTempJournal::FileNameOfState(tmp / "data/sync/ABC.state");
    EXPECT_EQ(file, tmp / "data/sync/ABC.temps");
    const std::string a = tmp / "A";
    std::filesystem::create_directories(a);

    TRV_SyncTempJournal writer;
    writer.Load(file);
    TRV_SyncTempJournal reader;
    reader.Load(file);
    uint32_t error = 0;
    ASSERT_TRUE(writer.Record(a, "4000000-1-0", &error)) << error;
    // Another run reads what was appended since it loaded.
    EXPECT_TRUE(reader.IsRecorded(a + "/.f.txt.4000000-1-0.hbkftc"));
    EXPECT_TRUE(reader.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd"));
    EXPECT_FALSE(reader.IsRecorded(a + "/.notes.txt.4000000-1-1.hbkftc"));
    EXPECT_FALSE(reader.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd7"));

    // Compaction keeps only the entries still there.
    std::ofstream(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd") << "half";
    writer.Compact();
    TRV_SyncTempJournal next;
    next.Load(file);
    EXPECT_FALSE(next.IsRecorded(a + "/.f.txt.4000000-1-0.hbkftc"));
    EXPECT_TRUE(next.IsRecorded(a + "/.f.txt.hbk-tmp-4000000-Ab12Cd"));

    // No data directory: nothing recorded, nothing known.
    TRV_SyncTempJournal none;
    none.Load(std::string());
    EXPECT_TRUE(none.Record(a, "4000000-1-0", &error));
    EXPECT_FALSE(none.IsRecorded(a + "/x"));
    EXPECT_FALSE(none.IsRecorded(a + "/.x.4000000-1-0.hbkftc"));
}

// A worker's record covers every temporary it names in the directory, and
// nothing in another directory or of another worker; it is written once a
// run, however many files the worker copies there.
TEST(SyncTempJournal, OneRecordAWorkerAndDirectory)
{
    TempDir tmp;
    const std::string file = tmp / "data/sync/ABC.temps";
    const std::string a = tmp / "A";
    const std::string b = tmp / "A/b";
    std::filesystem::create_directories(b);
    TRV_SyncTempJournal writer;
    writer.Load(file);
    uint32_t error = 0;
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(writer.Record(a, "4000000-1-0", &error)) << error;
    ASSERT_TRUE(writer.Record(b, "4000000-1-1", &error)) << error;
    ASSERT_TRUE(writer.Record(b, "4000000-1-1", &error)) << error;
    EXPECT_EQ(LineCount(file), 4u) << ReadWholeFile(file);

    TRV_SyncTempJournal reader;
    reader.Load(file);
    struct Case {
        std::string Path;
        bool Recorded;
    } cases[] = {
        {a + "/.f1.bin.4000000-1-0.hbkftc", true},
        {a + "/.f99.bin.4000000-1-0.hbkftc", true},
        {a + "/f1.bin.4000000-1-0.hbkftc", true},  // an older build's name
        {a + "/.f1.bin.hbk-tmp-4000000-Zz09aB", true},
        {b + "/.g.bin.4000000-1-1.hbkftc", true},
        {b + "/.g.bin.hbk-tmp-4000000-Zz09aB", true},
        // Another worker, run or process, another directory.
        {a + "/.f1.bin.4000000-1-1.hbkftc", false},
        {a + "/.f1.bin.4000000-2-0.hbkftc", false},
        {a + "/.f1.bin.4000001-1-0.hbkftc", false},
        {a + "/.f1.bin.hbk-tmp-4000001-Zz09aB", false},
        {b + "/.g.bin.4000000-1-0.hbkftc", false},
        {tmp / ".f1.bin.4000000-1-0.hbkftc", false},
        // Not a temporary's name.
        {a + "/f1.bin", false},
        {a + "/.f1.bin.4000000-1-0.hbkftc.x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.IsRecorded(c.Path), c.Recorded) << c.Path;
}

// Compaction reads each directory once and keeps a line while the
// directory holds a temporary it names (a link or a pipe counts), or while
// the run that wrote it may still be at work; this run's lines without an
// entry go, and so do those of a process that has ended. The lines of an
// earlier build's journal are kept by the same measure.
TEST(SyncTempJournal, CompactionKeepsWhatAKilledOrRunningRunNeeds)
{
    TempDir tmp;
    const std::string file = tmp / "data/sync/ABC.temps";
    const std::string kept = tmp / "kept";
    const std::string empty = tmp / "empty";
    std::filesystem::create_directories(kept);
    std::filesystem::create_directories(empty);
    const std::string self = std::to_string(getpid());
    const std::string ended = std::to_string(EndedProcess());

    TRV_SyncTempJournal run;
    run.Load(file);
    TRV_SyncTempJournal other;  // a run of this process still at work
    other.Load(file);
    uint32_t error = 0;
    ASSERT_TRUE(run.Record(kept, self + "-1-0", &error)) << error;
    ASSERT_TRUE(run.Record(empty, self + "-1-0", &error)) << error;
    ASSERT_TRUE(other.Record(empty, self + "-2-0", &error)) << error;
    // A killed process's lines, and an earlier build's.
    std::ofstream(file, std::ios::app) << "C " << ended << "-1-3 1 " << kept << "\n"
                                       << "C " << ended << "-1-4 1 " << empty << "\n"
                                       << "T " << kept << "/.old.bin." << ended << "-1-0.hbkftc\n"
                                       << "T " << empty << "/.old.bin." << ended << "-1-0.hbkftc\n";
    std::ofstream(kept + "/.old.bin." + ended + "-1-0.hbkftc") << "half";
    ASSERT_EQ(symlink("target", (kept + "/.l." + self + "-1-0.hbkftc").c_str()), 0);
    ASSERT_EQ(mkfifo((kept + "/.p." + ended + "-1-3.hbkftc").c_str(), 0600), 0);

    run.Compact();
    TRV_SyncTempJournal next;
    next.Load(file);
    struct Case {
        std::string Path;
        bool Recorded;
    } cases[] = {
        {kept + "/.x." + self + "-1-0.hbkftc", true},
        {empty + "/.x." + self + "-1-0.hbkftc", false},
        {empty + "/.x." + self + "-2-0.hbkftc", true},
        {kept + "/.x." + ended + "-1-3.hbkftc", true},
        {empty + "/.x." + ended + "-1-4.hbkftc", false},
        {kept + "/.old.bin." + ended + "-1-0.hbkftc", true},
        {empty + "/.old.bin." + ended + "-1-0.hbkftc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next.IsRecorded(c.Path), c.Recorded) << c.Path << "\n" << ReadWholeFile(file);

    // The other run over, its directory empty: nothing of it stays.
    other.Compact();
    TRV_SyncTempJournal last;
    last.Load(file);
    EXPECT_FALSE(last.IsRecorded(empty + "/.x." + self + "-2-0.hbkftc")) << ReadWholeFile(file);
    EXPECT_TRUE(last.IsRecorded(kept + "/.x." + self + "-1-0.hbkftc")) << ReadWholeFile(file);
}

// A run whose every temporary became its target (no copy of it failed)
// drops its own lines without reading their directories: a directory it
// holds a temporary's name in is not looked at, and the directories keep
// the access time the run gave them (a read would set it: the time is older
// than a day). Another run's lines are still read as before, and so are a
// run's own when a copy of it failed.
TEST(SyncTempJournal, ACommittedRunReadsNoneOfItsDirectories)
{
    TempDir tmp;
    const std::string file = tmp / "data/sync/ABC.temps";
    const std::string mine = tmp / "mine";
    const std::string others = tmp / "others";
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(others);
    std::filesystem::create_directories(tmp / "data/sync");
    const std::string self = std::to_string(getpid());
    const std::string ended = std::to_string(EndedProcess());
    std::ofstream(others + "/.old.bin." + ended + "-1-0.hbkftc") << "half";
    std::ofstream(file, std::ios::app) << "C " << ended << "-1-0 1 " << others << "\n";
    const int64_t old = 1000000000;  // 2001
    struct Case {
        int Committed;
        bool MineRecorded;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Committed ? "committed" : "a copy failed");
        // A temporary of this run's name left in its directory: only a
        // run that says none is left drops the line without looking.
        std::ofstream(mine + "/.f.bin." + self + "-1-0.hbkftc") << "half";
        ASSERT_TRUE(SetUnixTimes(mine, old));
        TRV_SyncTempJournal run;
        run.Load(file);
        uint32_t error = 0;
        ASSERT_TRUE(run.Record(mine, self + "-1-0", &error)) << error;
        run.Compact(c.Committed);
        struct stat st {};
        ASSERT_EQ(stat(mine.c_str(), &st), 0);
        if (c.Committed)
            EXPECT_EQ(st.st_atim.tv_sec, old);
        TRV_SyncTempJournal next;
        next.Load(file);
        EXPECT_EQ(next.IsRecorded(mine + "/.f.bin." + self + "-1-0.hbkftc"), c.MineRecorded) << ReadWholeFile(file);
        // A killed run's line whose temporary is there stays.
        EXPECT_TRUE(next.IsRecorded(others + "/.old.bin." + ended + "-1-0.hbkftc")) << ReadWholeFile(file);
    }
}

namespace {

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// The record of a file about to go aside under aside in dir.
tagTRV_ASIDE FileAside(const std::string& dir, const std::string& aside, const std::string& name)
{
    const struct stat d = StatOf(dir);
    const struct stat f = StatOf(dir + "/" + name);
    tagTRV_ASIDE record;
    record.Kind = TRV_ASIDE_FILE;
    record.DirDevice = d.st_dev;
    record.DirInode = d.st_ino;
    record.Directory = dir;
    record.Aside = aside;
    record.Name = name;
    record.Device = f.st_dev;
    record.Inode = f.st_ino;
    record.Size = static_cast<uint64_t>(f.st_size);
    return record;
}

}  // namespace

// A name made aside is a line of the journal before it is made, known to
// every run of the pair (by its directory's device and inode) until it is
// settled: by its own run, or by the next one once its run is gone, which
// finishes the deletion or puts the file back. A run at work keeps its
// names. Compaction keeps what is not settled, and only that.
TEST(SyncTempJournal, AsideNamesAreRecordedFirstAndSettledByTheNextRun)
{
    TempDir tmp;
    const std::string file = tmp / "data/sync/ABC.temps";
    const std::string d = tmp / "d";
    std::filesystem::create_directories(d);
    std::ofstream(d + "/done.txt") << "as scanned";
    std::ofstream(d + "/edited.txt") << "edited";
    std::ofstream(d + "/mine.txt") << "mine";
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());

    TRV_SyncTempJournal killed;  // a run whose process is gone, as its lines say
    killed.Load(file);
    TRV_SyncTempJournal running;
    running.Load(file);
    uint32_t error = 0;
    tagTRV_ASIDE done = FileAside(d, ".hbk-deleting-" + ended + "-1", "done.txt");
    tagTRV_ASIDE edited = FileAside(d, ".hbk-deleting-" + ended + "-2", "edited.txt");
    const tagTRV_ASIDE mine = FileAside(d, ".hbk-deleting-" + self + "-1", "mine.txt");
    ASSERT_TRUE(killed.Recording(done, &error)) << error;
    ASSERT_TRUE(killed.Recording(edited, &error)) << error;
    ASSERT_TRUE(running.Recording(mine, &error)) << error;
    // The killed run's lines carry its process: written as its own.
    {
        std::ifstream in(file);
        std::string text;
        std::string line;
        for (int i = 0; std::getline(in, line); ++i) {
            ASSERT_EQ(line.rfind("S " + self + " ", 0), 0u) << line;
            text += (i < 2 ? "S " + ended + line.substr(2 + self.size()) : line) + "\n";
        }
        std::ofstream(file, std::ios::trunc) << text;
    }
    for (const tagTRV_ASIDE& a : {done, edited, mine})
        ASSERT_EQ(rename((d + "/" + a.Name).c_str(), (d + "/" + a.Aside).c_str()), 0);
    std::ofstream(d + "/" + edited.Aside, std::ios::app) << " again";

    // Known by the directory wherever it is, never a user's file.
    std::filesystem::rename(d, tmp / "e");
    const std::string e = tmp / "e";
    TRV_SyncTempJournal next;
    next.Load(file);
    for (const tagTRV_ASIDE& a : {done, edited, mine})
        EXPECT_TRUE(next.IsRecordedIn(e, a.DirDevice, a.DirInode, a.Aside)) << a.Aside;
    EXPECT_FALSE(next.IsRecordedIn(e, done.DirDevice, done.DirInode, ".hbk-deleting-" + ended + "-3"));
    // Not at its recorded path: left to the listing that meets it.
    EXPECT_TRUE(next.SettleLeft().empty());
    struct Case {
        const tagTRV_ASIDE* Aside;
        int Outcome;
        const char* Left;  // what the name holds then ("": nothing)
    } cases[] = {
        {&done, TRV_ASIDE_FINISHED, ""},
        {&edited, TRV_ASIDE_PUT_BACK, "edited again"},
        {&mine, TRV_ASIDE_NOT_REACHED, ""},  // its run at work
    };
    for (const Case& c : cases) {
        TRV_SyncTempJournal::Settlement settled;
        EXPECT_TRUE(next.SettleFound(e, c.Aside->DirDevice, c.Aside->DirInode, c.Aside->Aside, &settled));
        EXPECT_EQ(settled.Outcome, c.Outcome) << c.Aside->Aside;
        EXPECT_EQ(ReadWholeFile(e + "/" + c.Aside->Name), c.Left) << c.Aside->Name;
    }
    EXPECT_TRUE(std::filesystem::exists(e + "/" + mine.Aside));
    next.Compact();
    TRV_SyncTempJournal last;
    last.Load(file);
    EXPECT_FALSE(last.IsRecordedIn(e, done.DirDevice, done.DirInode, done.Aside)) << ReadWholeFile(file);
    EXPECT_FALSE(last.IsRecordedIn(e, edited.DirDevice, edited.DirInode, edited.Aside)) << ReadWholeFile(file);
    EXPECT_TRUE(last.IsRecordedIn(e, mine.DirDevice, mine.DirInode, mine.Aside)) << ReadWholeFile(file);
    // Its own run settles it: gone with that run's compaction.
    running.Settled(mine);
    running.Compact();
    TRV_SyncTempJournal after;
    after.Load(file);
    EXPECT_FALSE(after.IsRecordedIn(e, mine.DirDevice, mine.DirInode, mine.Aside)) << ReadWholeFile(file);
}

// A worker's directory recorded by its device and inode: its temporaries
// are known where the directory was renamed to, and the line stays while
// the path leads elsewhere; by its path alone (an earlier build's lines)
// they are known there only.
TEST(SyncTempJournal, ADirectoryRecordedByItsInodeIsKnownWhereverItWent)
{
    TempDir tmp;
    const std::string file = tmp / "data/sync/ABC.temps";
    const std::string d = tmp / "d";
    std::filesystem::create_directories(d);
    const struct stat dir = StatOf(d);
    const std::string ended = std::to_string(EndedProcess());
    TRV_SyncTempJournal run;
    run.Load(file);
    uint32_t error = 0;
    ASSERT_TRUE(run.Record(d, dir.st_dev, dir.st_ino, ended + "-1-5", &error)) << error;
    EXPECT_EQ(LineCount(file), 1u) << ReadWholeFile(file);
    std::ofstream(d + "/.big.bin." + ended + "-1-5.hbkftc") << "half";
    std::filesystem::rename(d, tmp / "e");
    const std::string e = tmp / "e";
    run.Compact();
    TRV_SyncTempJournal next;
    next.Load(file);
    const std::string temp = ".big.bin." + ended + "-1-5.hbkftc";
    EXPECT_TRUE(next.IsRecordedIn(e, dir.st_dev, dir.st_ino, temp)) << ReadWholeFile(file);
    EXPECT_TRUE(next.IsRecordedIn(e, dir.st_dev, dir.st_ino, ".big.bin.hbk-tmp-" + ended + "-Ab12Cd"));
    EXPECT_FALSE(next.IsRecorded(e + "/" + temp));
    EXPECT_FALSE(next.IsRecordedIn(e, dir.st_dev, dir.st_ino + 1, temp));
    EXPECT_FALSE(next.IsRecordedIn(e, dir.st_dev, dir.st_ino, ".big.bin." + ended + "-1-6.hbkftc"));
}
