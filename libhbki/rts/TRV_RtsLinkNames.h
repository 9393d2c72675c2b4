// TRV_RtsLinkNames: the names a real-time sync knows of each source file
// that has several (hard links inside the source tree), so that the
// destination keeps them names of one file, as "cp -a" and the
// synchronization do: when one name is brought up to date, the others are
// linked to its copy. Names come from the reading of the tree and from the
// copies; a name that no longer leads to its file is forgotten when met.
// FileLock gives the lock under which one file's names are brought up to
// date (one of a fixed set, shared by files whose keys meet), so that two
// workers never link the names of one file to two copies. Owned by the
// engine; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class TRV_RtsLinkNames {
public:
    TRV_RtsLinkNames() = default;
    TRV_RtsLinkNames(const TRV_RtsLinkNames&) = delete;
    TRV_RtsLinkNames& operator=(const TRV_RtsLinkNames&) = delete;

    void Clear();
    // path is a name of the source file (device, inode).
    void Add(uint64_t device, uint64_t inode, const std::string& path);
    // The names known of the file but path, each of them checked to lead
    // to it still.
    std::vector<std::string> Others(uint64_t device, uint64_t inode, const std::string& path);
    std::mutex& FileLock(uint64_t device, uint64_t inode);

private:
    using Key = std::pair<uint64_t, uint64_t>;

    std::mutex m_Lock;
    std::map<Key, std::vector<std::string>> m_Names;
    std::array<std::mutex, 64> m_FileLocks;
};
