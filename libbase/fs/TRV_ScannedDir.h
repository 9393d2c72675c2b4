// A directory a scan listed, held open so that its own details (mode,
// owner, ACL, times, extended attributes) are read for its copy from that
// directory and no other: reached from its tree's root without following a
// link (TRV_TreeWalker), or, where links to directories are followed, by
// its path; either way only while it is the directory the scan listed
// (its device and inode). A directory exchanged for a link to one elsewhere
// since the scan lends a copy nothing of that one. Reached from the root,
// it stays held until the next Open or Close, and so do the directories
// above it: the next directory opens only the part of its way that differs
// (TRV_TreeWalker), so that the directories of one tree cost one step each.
// One thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_TreeWalker.h"

class TRV_ScannedDir {
public:
    // Holds dir (root itself or below it; both normalised), with device and
    // inode what the scan saw of it (0 and 0: not checked). 1, or 0 with
    // the error: TRV_ERR_DIR_CHANGED for a link on the way (links not
    // followed) or another directory than the scan's.
    int Open(const std::string& root, const std::string& dir, uint64_t device, uint64_t inode, int followLinks,
             uint32_t* error);
    // A path naming the held directory through its descriptor, for the
    // path-taking calls that read its details; its plain path where /proc
    // does not name it.
    const std::string& GetReadPath() const { return m_Read; }
    // Lets go of what is held.
    void Close();

private:
    TRV_TreeWalker m_Walker;
    TRV_BeneathDir m_ByPath;
    std::string m_Read;
};
