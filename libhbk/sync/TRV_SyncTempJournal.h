// TRV_SyncTempJournal: the temporaries the synchronization runs of one
// command and pair list made, recorded before they are made, so that a
// later run removes what a killed run left and nothing else: a user's file
// that only looks like a temporary is synchronized as any other file.
//
// One file beside the pair's two-way state ("<digest>.temps" in "sync"
// under the user's data directory), one pair of lines per worker and
// directory it writes into: "C <tag> <time> <dir>" for the copies'
// temporaries that worker names with its tag ("." name "." tag ".hbkftc",
// TRV_CopyRoutines::TempName; tag "<process>-<run>-<worker>"), "A <tag>
// <time> <dir>" for those its process's writers complete with a random end
// there ("." name ".hbk-tmp-<process>-" and six characters,
// TRV_AtomicFile::TempPrefix, mkstemp). time: when the line was written
// (nanoseconds since 1970), which tells a writer still at work from a
// process that got its id later. A worker's directory is recorded by its
// device and inode as well, in one line for both: "K <tag> <time> <device>
// <inode> <dir>", so that its temporaries are known wherever the directory
// is renamed to ("C" and "A" lines, which name it by path, are read and
// kept as they are). The lines of earlier builds, "T <path>" (one
// temporary's path) and "P <path>" (the start of the names of one completed
// with a random end), are read and kept too. Paths escaped as the pair
// state escapes them.
//
// Each name a run makes aside (TRV_AsideJournal: a file on its way to its
// removal, a tree being emptied, the temporary that holds an old file after
// an exchange) is a line written before the rename that makes it: "S
// <process> <time> <kind> <dir device> <dir inode> <device> <inode> <size>
// <modification> <change> <copy device> <copy inode> <dir>\t<aside>\t<name>"
// (TRV_ASIDE_KIND; the times in 100 ns units since 1601; tabs in the three
// texts escaped as %09). Such a name is never a file to synchronize; the
// next run that changes files settles the names of runs that are gone
// (SettleLeft, SettleFound: TRV_SettleAside), and what was settled, by its
// own run or by a later one, goes with the next compaction. Lines are appended (several processes may append
// at once); Compact rewrites the file through a temporary and a rename with
// what still names an entry or may still be made, reading each directory
// once.
// Threads: any; one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fs/TRV_AsideRecord.h"

class TRV_SyncTempJournal : public TRV_AsideJournal {
public:
    TRV_SyncTempJournal() = default;
    TRV_SyncTempJournal(const TRV_SyncTempJournal&) = delete;
    TRV_SyncTempJournal& operator=(const TRV_SyncTempJournal&) = delete;

    // The journal's path beside the pair state's file (".state").
    static std::string FileNameOfState(const std::string& stateFile);

    // Reads what earlier runs recorded (a missing file: nothing). An empty
    // name: a journal that records nothing and holds nothing.
    void Load(const std::string& fileName);
    // Before a worker makes temporaries in a directory: the directory and
    // the worker's tag (TRV_CopyRoutines::GetTempTag), written once a run
    // for each pair of them. 0 with an error number when they cannot be
    // written: the temporaries are then not to be made.
    int Record(const std::string& directory, const std::string& tag, uint32_t* error);
    // The same for the directory with its device and inode ("K" line): its
    // temporaries are known by those too (IsRecordedIn).
    int Record(const std::string& directory, uint64_t dirDevice, uint64_t dirInode, const std::string& tag,
               uint32_t* error);
    // 1 when a run of the pair recorded the temporary at path before it made
    // it: its directory with the tag of the copy's name, or with the
    // process of a name completed with a random end (what other processes
    // appended since is read first).
    int IsRecorded(const std::string& path);
    // 1 when the entry name of the directory (its path, device and inode, as
    // a listing found it) is a temporary IsRecorded knows, or one recorded
    // in that directory by its device and inode wherever it was then, or a
    // name made aside that is not settled yet.
    int IsRecordedIn(const std::string& directory, uint64_t dirDevice, uint64_t dirInode, const std::string& name);

    // TRV_AsideJournal: the line written (and handed to the system) before
    // the rename; once settled, the name is no longer recorded.
    int Recording(const tagTRV_ASIDE& aside, uint32_t* error) override;
    void Settled(const tagTRV_ASIDE& aside) override;

    // What settling one aside name did (TRV_ASIDE_SETTLED), with the name
    // it went under for TRV_ASIDE_CONFLICT.
    struct Settlement {
        tagTRV_ASIDE Aside;
        int Outcome = TRV_ASIDE_NOT_REACHED;
        uint32_t Error = 0;
        std::string Under;
    };
    // Settles the aside names of runs that are gone (their process ended,
    // or its id given again since) in the directories at their recorded
    // paths (TRV_SettleAside); a directory no longer there as recorded is
    // left to SettleFound. What was done for each, but the names already
    // gone.
    std::vector<Settlement> SettleLeft();
    // A listing met name in the directory (path, device, inode): 1 when it
    // is a recorded aside name, settled here when its run is gone (*done
    // says how; TRV_ASIDE_NOT_REACHED when its run may be at work).
    int SettleFound(const std::string& directory, uint64_t dirDevice, uint64_t dirInode, const std::string& name,
                    Settlement* done);
    // Rewrites the file with the lines that still name an entry, or whose
    // worker (another run's, its process still there) may still make one
    // (none: an empty file). What this run recorded and left no entry of
    // goes. ownCommitted: every temporary this run made became its target
    // (no copy of it failed, not even an attempt that was tried again), so
    // that its own lines go without their directories being read: a run
    // that wrote into every directory of a tree lists none of them again,
    // and their access times stay those the run gave them.
    void Compact(int ownCommitted = 0);

private:
    // A worker's directory: "C", "A" or "K" lines.
    struct Place {
        char Kind = 'C';
        std::string Tag;
        int64_t Time = 0;
        std::string Directory;
        uint64_t DirDevice = 0;
        uint64_t DirInode = 0;
    };
    // An aside name and the run that made it.
    struct Aside {
        int32_t Process = 0;
        int64_t Time = 0;
        tagTRV_ASIDE Record;
    };

    void ReadNew();
    void AddPlace(const Place& place);
    int HoldsLocked(const std::string& path) const;
    int EnsureDirectory(uint32_t* error);
    static std::string AsideKey(uint64_t dirDevice, uint64_t dirInode, const std::string& name);
    static std::string AsideLine(const Aside& aside);
    int IsGone(const Aside& aside) const;
    Settlement SettleLocked(const std::string& key, const std::string& directory);

    std::mutex m_Lock;
    std::string m_FileName;
    uint64_t m_ReadTo = 0;
    // The file read (its inode): another one under the name (a compaction
    // since) is read from its start.
    uint64_t m_ReadInode = 0;
    int m_Made = 0;
    std::unordered_set<std::string> m_Paths;
    std::unordered_set<std::string> m_Prefixes;
    // Keyed by kind, tag and directory.
    std::unordered_map<std::string, Place> m_Places;
    // "<process> <directory>" of the "A" lines.
    std::unordered_set<std::string> m_RandomEnds;
    // The keys of the places this run recorded.
    std::unordered_set<std::string> m_Own;
    // "C<tag> <device> <inode>" and "A<process> <device> <inode>" of the
    // "K" lines.
    std::unordered_set<std::string> m_ById;
    // The aside names not settled, by AsideKey, and the keys settled since
    // the file was read (another run's lines stay in it until a compaction).
    std::unordered_map<std::string, Aside> m_Asides;
    std::unordered_set<std::string> m_SettledKeys;
};
