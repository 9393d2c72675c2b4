// TRV_SyncTempJournal: the temporaries the synchronization runs of one
// command and pair list made, each recorded before it is made, so that a
// later run removes what a killed run left and nothing else: a user's file
// that only looks like a temporary is synchronized as any other file.
//
// One file beside the pair's two-way state ("<digest>.temps" in "sync"
// under the user's data directory), one line per temporary: "T <path>" for
// a temporary's path, "P <path>" for the start of the names a writer
// completes with a random end (TRV_AtomicFile::TempPrefix, mkstemp); paths
// escaped as the pair state escapes them. Lines are appended (several
// processes may append at once); Compact rewrites the file through a
// temporary and a rename with what still names an entry.
// Threads: any; one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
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
    // Before a copy's temporaries are made: the path of the one named
    // wholly, and the start of the path of one a random end completes
    // (either empty: none). 0 with an error number when they cannot be
    // written: the temporaries are then not to be made.
    int Record(const std::string& path, const std::string& prefix, uint32_t* error);
    // 1 when a run of the pair recorded the temporary at path before it made
    // it (what other processes appended since is read first).
    int IsRecorded(const std::string& path);
    // Rewrites the file with the entries that still name something (none:
    // an empty file).
    void Compact();

private:
    void ReadNew();
    int HoldsEntry(const std::string& path, int prefix) const;

    std::mutex m_Lock;
    std::string m_FileName;
    uint64_t m_ReadTo = 0;
    int m_Made = 0;
    std::unordered_set<std::string> m_Paths;
    std::unordered_set<std::string> m_Prefixes;
};
