// TRV_SyncPairState: what the last completed two-way synchronization of a
// command left on both sides - the paths (relative to their pair's roots)
// of the files and directories present in the source and the destination
// when that run ended without errors. With it a destination-only item is
// told apart: one the last run saw was deleted on the source since and is
// deleted, one it never saw is new on the destination and is copied
// across. Without a state file (the first run) nothing is deleted.
//
// A file is kept with the size and modification time both sides had then,
// so that a later run tells which side changed it since: one side changed
// is copied to the other, both sides changed is a conflict.
//
// One file per command and pair list, named by a digest of the command's
// name and its pairs, in "sync" under the user's data directory: one line
// per item, "<pair> D <path>" for a directory, "<pair> T <size> <time>
// <path>" for a file (time in 100 ns units since 1601), "<pair> F <path>"
// for a file of an older state without them, "<pair> R <source device>
// <dest device>" for the devices its roots were on; the path with '%', CR and LF
// written as %25, %0D and %0A and every other byte as it is (a backslash is
// a backslash), so that every name a file system allows comes back exactly.
// Written through a temporary file and a rename.
// Threads: Contains and Record may be called by several scanner threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TRV_SyncPairState {
public:
    // The state file's path for the command and its pairs under the data
    // directory.
    static std::string BuildFileName(const char* dataDirectory, const char* commandName,
                                     const std::vector<std::pair<std::string, std::string>>& pairs);

    // Reads the state of the last completed run; a missing file is no
    // state (1, HasState 0). 0 for a file that cannot be read.
    int Load(const std::string& fileName);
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
    // completes.
    void RecordFile(uint32_t pair, const std::string& relative, uint64_t size, uint64_t time);
    // The devices of the pair's roots as this run listed them, and as the
    // last completed run did (0 when it did not say).
    void RecordRoots(uint32_t pair, uint64_t sourceDevice, uint64_t destDevice);
    int FindRoots(uint32_t pair, uint64_t* sourceDevice, uint64_t* destDevice) const;
    // 1 when the last completed run left anything at the pair's roots.
    int HasRootEntries(uint32_t pair) const;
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
    };
    static std::string Key(uint32_t pair, const std::string& relative, int directory);

    std::string m_FileName;
    int m_HasState = 0;
    std::unordered_map<std::string, Values> m_Last;
    mutable std::mutex m_Lock;
    std::unordered_map<std::string, Values> m_Now;
    std::unordered_map<uint32_t, std::pair<uint64_t, uint64_t>> m_LastRoots;
    std::unordered_map<uint32_t, std::pair<uint64_t, uint64_t>> m_NowRoots;
};
