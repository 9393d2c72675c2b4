#include "fs/TRV_ScannedDir.h"

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"

int TRV_ScannedDir::Open(const std::string& root, const std::string& dir, uint64_t device, uint64_t inode,
                         int followLinks, uint32_t* error)
{
    m_Read.clear();
    m_ByPath.Close();
    if (!followLinks) {
        // The walker's directories of the last one's way serve this one
        // too; the directory reached is still the scan's or refused.
        if (!m_Walker.OpenDirectory(root.c_str(), dir.c_str(), device, inode, error))
            return 0;
        m_Read = m_Walker.EntryPath(".");
        if (m_Read.empty())
            m_Read = dir;
        return 1;
    }
    m_Walker.Close();
    // Reached as its path reaches it (a link given or followed is gone
    // through), and still the directory the scan listed.
    if (!m_ByPath.OpenListed(dir, device, inode, error))
        return 0;
    m_Read = m_ByPath.EntryPath(".");
    return 1;
}

void TRV_ScannedDir::Close()
{
    m_Read.clear();
    m_Walker.Close();
    m_ByPath.Close();
}
