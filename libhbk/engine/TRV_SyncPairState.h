// TRV_SyncPairState: what the last completed two-way synchronization of a
// command left on both sides - the paths (relative to their pair's roots)
// of the files and directories present in the source and the destination
// when that run ended without errors. With it a destination-only item is
// told apart: one the last run saw was deleted on the source since and is
// deleted, one it never saw is new on the destination and is copied
// across. Without a state file (the first run) nothing is deleted.
//
// One file per command and pair list, named by a digest of the command's
// name and its pairs, in "sync" under the user's data directory: one line
// per item, "<pair> <F|D> <path>", the path with '%', CR and LF written as
// %25, %0D and %0A. Written through a temporary file and a rename.
// Threads: Contains and Record may be called by several scanner threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>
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
    // The item is on both sides once this run completes.
    void Record(uint32_t pair, const std::string& relative, int directory);

    static std::string Escape(const std::string& path);
    static std::string Unescape(const std::string& text);

private:
    static std::string Key(uint32_t pair, const std::string& relative, int directory);

    std::string m_FileName;
    int m_HasState = 0;
    std::unordered_set<std::string> m_Last;
    mutable std::mutex m_Lock;
    std::unordered_set<std::string> m_Now;
};
