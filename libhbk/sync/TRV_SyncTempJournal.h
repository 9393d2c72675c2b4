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
// process that got its id later. The lines of earlier builds, "T <path>"
// (one temporary's path) and "P <path>" (the start of the names of one
// completed with a random end), are read and kept too. Paths escaped as the
// pair state escapes them. Lines are appended (several processes may append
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

class TRV_SyncTempJournal {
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
    // 1 when a run of the pair recorded the temporary at path before it made
    // it: its directory with the tag of the copy's name, or with the
    // process of a name completed with a random end (what other processes
    // appended since is read first).
    int IsRecorded(const std::string& path);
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
    // A worker's directory: "C" or "A" lines.
    struct Place {
        char Kind = 'C';
        std::string Tag;
        int64_t Time = 0;
        std::string Directory;
    };

    void ReadNew();
    void AddPlace(const Place& place);
    int HoldsLocked(const std::string& path) const;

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
};
