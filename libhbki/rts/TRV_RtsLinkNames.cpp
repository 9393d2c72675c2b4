/*
 * Maps a file's device and inode to the paths known for it, and checks those paths against the
 * file system when they are asked for. m_Lock guards the map alone; the locks given out by
 * FileLock are separate, so a caller may hold one while calling Add or Others.
 */
#include "rts/TRV_RtsLinkNames.h"

#include <algorithm>

#include "fs/TRV_FileSystem.h"

namespace {

// The entry at path is the file (device, inode), not followed if a link.
int LeadsTo(const std::string& path, uint64_t device, uint64_t inode)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    // A failed lookup also counts as no match, so a vanished name is treated as stale.
    return TRV_GetFileInfo(path.c_str(), 0, &info, &error) && info.Device == device && info.Inode == inode;
}

}  // namespace

void TRV_RtsLinkNames::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Names.clear();
}

void TRV_RtsLinkNames::Add(uint64_t device, uint64_t inode, const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string>& names = m_Names[Key(device, inode)];
    if (std::find(names.begin(), names.end(), path) == names.end())
        names.push_back(path);
}

std::vector<std::string> TRV_RtsLinkNames::Others(uint64_t device, uint64_t inode, const std::string& path)
{
    std::vector<std::string> known;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const auto found = m_Names.find(Key(device, inode));
        if (found == m_Names.end())
            return known;
        // Copied so that the file system checks below run without m_Lock.
        known = found->second;
    }
    std::vector<std::string> others;
    std::vector<std::string> stale;
    for (const std::string& name : known) {
        if (name == path)
            continue;
        if (LeadsTo(name, device, inode))
            others.push_back(name);
        else
            stale.push_back(name);
    }
    if (!stale.empty()) {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Looked up again because the entry may have changed or gone while unlocked. Erasing just
        // the stale names keeps any others added meanwhile.
        const auto found = m_Names.find(Key(device, inode));
        if (found != m_Names.end()) {
            std::vector<std::string>& names = found->second;
            for (const std::string& name : stale)
                names.erase(std::remove(names.begin(), names.end(), name), names.end());
            if (names.empty())
                m_Names.erase(found);
        }
    }
    return others;
}

std::mutex& TRV_RtsLinkNames::FileLock(uint64_t device, uint64_t inode)
{
    // One file always gets the same mutex, but different files can share one: on device 1, inodes
    // 5 and 69 both give slot 5. A thread must therefore not hold the locks of two files at once.
    return m_FileLocks[(inode ^ (device << 7) ^ (inode >> 17)) % m_FileLocks.size()];
}
