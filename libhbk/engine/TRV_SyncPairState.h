// TRV_SyncPairState: what the last completed two-way synchronization of a
// command left on both sides - the paths (relative to their pair's roots)
// of the files and directories present in the source and the destination
// when that run ended without errors. With it a destination-only item is
// told apart: one the last run saw was deleted on the source since and is
// deleted, one it never saw is new on the destination and is copied
// across. Without a state file (the first run) nothing is deleted.
//
// A file is kept with the size and modification time both sides had then,
// and with each side's inode and status change time (which no program sets
// back: an edit that restores the old modification time still moves it),
// so that a later run tells which side changed it since: one side changed
// is copied to the other, both sides changed is a conflict. A state of an
// older kind, without inodes and change times, is read as before.
//
// One file per command and pair list, named by a digest of the command's
// name and its pairs, in "sync" under the user's data directory: one line
// per item, "<pair> D <path>" for a directory, "<pair> S <size> <source
// time> <dest time> <path>" for a file (times in 100 ns units since 1601:
// each side's own as the run saw it there, 0 where the run wrote it and so
// did not see what that side's file system kept of the time given),
// "<pair> K <size> <source time> <dest time> <source inode> <source change
// time> <dest inode> <dest change time> <path>" for a file with what only
// the kernel sets of each side as well (0: not seen there), "<pair> T
// <size> <time> <path>" for a file of an older state with one time for
// both sides, "<pair> F <path>" for a file of an older state without them,
// "<pair> R <source device> <dest device>" for the devices its roots were
// on, "<pair> I <side> <fsid> <inode> <birth time>" for the file system a
// side's root was on (TRV_GetFileSystemIdentity), "<pair> A <path>" and
// "<pair> B <path>" for the roots themselves, "<pair> E <side>" for a side
// (0 source, 1 destination) a run found emptied and left as it was, "<pair>
// C <side> <path>" for a file a run that did not complete found changed on
// that side while it acted on it (read as changed there since); the path
// with '%',
// CR and LF written as %25, %0D and %0A and every other byte as it is (a
// backslash is a backslash), so that every name a file system allows comes
// back exactly. Written through a temporary file and a rename.
//
// A state is the record of its own pairs only: one whose roots are other
// paths (a configuration folder copied or restored over another's) is no
// record. One of an older kind names no roots and cannot tell: it is taken
// for no record either, so that its first run deletes nothing and keeps
// both of two different files as a conflict (never one taken for the
// other's newer version); that run writes the roots.
// Threads: Contains and Record may be called by several scanner threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The refusal of a run that keeps a record but has no data directory.
constexpr const char* TRV_MSG_SYNC_STATE_NO_DATA_DIR =
    "This synchronization keeps its record of the directories in the data directory, and none is set";

class TRV_SyncPairState {
public:
    // The state file's path for the command and its pairs under the data
    // directory; "" without a data directory (null or empty): such a run
    // has no place for its record.
    static std::string BuildFileName(const char* dataDirectory, const char* commandName,
                                     const std::vector<std::pair<std::string, std::string>>& pairs);

    // Reads the state of the last completed run of the pairs (their roots,
    // in order); a missing file, or a state that is not the pairs' own, is
    // no state (1, HasState 0; IsForeign 1 for the second). 0 for a file
    // that cannot be read.
    int Load(const std::string& fileName);
    int Load(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& roots);
    // 1 when the file found was another pair list's state, or one too old
    // to name its roots.
    int IsForeign() const { return m_Foreign; }
    // Replaces the state file with the items recorded during this run.
    int Save(uint32_t* error);

    int HasState() const { return m_HasState; }
    // 1 when the last completed run left the item on both sides.
    int Contains(uint32_t pair, const std::string& relative, int directory) const;
    // 1 when the last completed run left the file on both sides with a known
    // size and time (given back).
    int FindFile(uint32_t pair, const std::string& relative, uint64_t* size, uint64_t* time) const;
    // The item is on both sides once this run completes.
    void Record(uint32_t pair, const std::string& relative, int directory);
    // The file is on both sides with this size and time once this run
    // completes; sourceTime and destTime (0: not seen) the times this run
    // saw on each side, where it did.
    void RecordFile(uint32_t pair, const std::string& relative, uint64_t size, uint64_t time,
                    uint64_t sourceTime = 0, uint64_t destTime = 0);
    // What a side (0: the source) had of a file, as a run saw it there (0:
    // not seen, or a state of an older kind).
    struct SideSeen {
        uint64_t Time = 0;
        uint64_t Inode = 0;
        uint64_t Change = 0;
    };
    void RecordFile(uint32_t pair, const std::string& relative, uint64_t size, uint64_t time,
                    const SideSeen& source, const SideSeen& dest);
    // FindFile for one side (destSide 0: the source): the time that side
    // had at the last completed run, exact set to 1 when that run saw it
    // there, else (0) the time the run gave it, as FindFile gives it; seen
    // (may be null) what that run saw there (inode, change time; 0 when it
    // did not). 0 as well for a file marked changed on that side since.
    int FindFileSide(uint32_t pair, const std::string& relative, int destSide, uint64_t* size, uint64_t* time,
                     int* exact, SideSeen* seen = nullptr) const;
    // What a copy of this run left on a side of a file it records (looked
    // at once written): taken only when it is still the size and time the
    // record holds for the file (coarse: the time within 2 seconds, as a
    // file system of 2-second times keeps it).
    void RecordWritten(uint32_t pair, const std::string& relative, int destSide, uint64_t size,
                       const SideSeen& seen, int coarse);
    // A file this run found changed on a side while it acted on it (a
    // deletion or a replacement refused): said in the state file at the
    // end of a run that does not save it (SaveMarks), so that the next run
    // takes it for changed there and syncs it.
    void MarkChanged(uint32_t pair, const std::string& relative, int destSide);
    // Writes the state as it was read with this run's marks (changed files)
    // added; nothing when there are none or there is no state. 1, or 0 with
    // the error.
    int SaveMarks(uint32_t* error);
    // The identity of the file system a side's root is on (the statfs
    // fsid, the root directory's inode and birth time), as this run found
    // it and as the last completed run did (0 when it did not say).
    void RecordIdentity(uint32_t pair, int side, const std::string& identity);
    int FindIdentity(uint32_t pair, int side, std::string* identity) const;
    // The devices of the pair's roots as this run listed them, and as the
    // last completed run did (0 when it did not say).
    void RecordRoots(uint32_t pair, uint64_t sourceDevice, uint64_t destDevice);
    int FindRoots(uint32_t pair, uint64_t* sourceDevice, uint64_t* destDevice) const;
    // 1 when the last completed run left anything at the pair's roots.
    int HasRootEntries(uint32_t pair) const;
    // The names the last completed run left at the pair's roots (a
    // directory's with a '/' after it), and the number of all the items it
    // left (at any depth).
    std::vector<std::string> RootEntries(uint32_t pair) const;
    size_t CountEntries(uint32_t pair) const;
    // A side of the pair found emptied by a run since the last completed
    // one (side 0: the source), and the pair left as it was: said in the
    // state file at once, so that a name written back into that side since
    // does not let a later run take the rest for deleted. A completed run
    // drops it.
    int MarkEmptied(uint32_t pair, int side, uint32_t* error);
    int IsMarkedEmptied(uint32_t pair, int side) const;
    // Takes over the items another state recorded (a plan carried out by
    // another manager).
    void TakeRecorded(TRV_SyncPairState* other);

    static std::string Escape(const std::string& path);
    static std::string Unescape(const std::string& text);

private:
    struct Values {
        int Known = 0;
        uint64_t Size = 0;
        uint64_t Time = 0;
        uint64_t SourceTime = 0;  // 0: not seen
        uint64_t DestTime = 0;
        uint64_t SourceInode = 0;  // 0: not seen (or an older state)
        uint64_t SourceChange = 0;
        uint64_t DestInode = 0;
        uint64_t DestChange = 0;
        int Changed = 0;  // bit 0 the source, bit 1 the destination (marks)
    };
    static std::string Key(uint32_t pair, const std::string& relative, int directory);

    std::string m_FileName;
    int m_HasState = 0;
    std::unordered_map<std::string, Values> m_Last;
    mutable std::mutex m_Lock;
    std::unordered_map<std::string, Values> m_Now;
    std::unordered_map<uint32_t, std::pair<uint64_t, uint64_t>> m_LastRoots;
    std::unordered_map<uint32_t, std::pair<uint64_t, uint64_t>> m_NowRoots;
    // The pairs' roots (as Load was given them; written with the state).
    std::vector<std::pair<std::string, std::string>> m_RootPaths;
    int m_Foreign = 0;
    // The file's lines as read (a refused run writes them back with its
    // marks), and the sides marked emptied ((pair << 1) | side).
    std::vector<std::string> m_Lines;
    std::vector<uint64_t> m_Emptied;
    // This run's marks of changed files (lines of the state file), and the
    // roots' file systems ((pair << 1) | side).
    std::vector<std::string> m_Marks;
    std::unordered_map<uint64_t, std::string> m_LastIdentity;
    std::unordered_map<uint64_t, std::string> m_NowIdentity;
};
