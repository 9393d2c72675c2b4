// A directory of a destination tree reached from the tree's root without
// following a symbolic link, held open so that what is written into it
// stays there: a link planted (or swapped in while the run goes on) where
// a directory of the tree belongs is never a way out of the tree. The
// engines that write into a destination tree (synchronization both ways,
// copy and move, organizing) open the directory of each target through it
// and write through EntryPath. One object per target directory, owned and
// used by one thread.
#pragma once

#include <cstdint>
#include <string>

class TRV_BeneathDir {
public:
    TRV_BeneathDir() = default;
    TRV_BeneathDir(const TRV_BeneathDir&) = delete;
    TRV_BeneathDir& operator=(const TRV_BeneathDir&) = delete;
    ~TRV_BeneathDir();

    // Opens the directory dir (root itself or below it; both absolute and
    // normalised). The root is taken as it is; below it dir is reached by
    // TRV_BeneathResolver, never through a link. With create a missing component is made (mode, 0777 by
    // default, less the umask) and a link that stands where a component belongs is
    // replaced by a directory, as rsync -a replaces it; without, a link
    // fails. 1, or 0 with the error number (TRV_ERR_LINK_IN_PATH for a
    // link on the way, TRV_ERR_INVALID_PARAM for a dir outside the root).
    // created (may be null): components this call made.
    int Open(const std::string& root, const std::string& dir, int create, uint32_t* error,
             uint32_t* created = nullptr, uint32_t mode = 0777);
    // The same below a root held open already (root, opened by Open), so
    // that directories opened one after another do not open the root
    // again.
    int OpenFrom(const TRV_BeneathDir& root, const std::string& dir, int create, uint32_t* error,
                 uint32_t* created = nullptr, uint32_t mode = 0777);
    void Close();
    int IsOpen() const { return m_Fd >= 0; }
    // Opens the directory path as its path reaches it (a link on the way is
    // gone through), and keeps it only while it is the directory a scan
    // listed: device and inode (0 and 0: not checked). 1, or 0 with the
    // error (TRV_ERR_DIR_CHANGED for another directory than the scan's).
    int OpenListed(const std::string& path, uint64_t device, uint64_t inode, uint32_t* error);
    // Whether the open directory is the one a scan listed (device and
    // inode; 0 and 0: yes): 1, or 0 with the error (TRV_ERR_DIR_CHANGED
    // for another directory). It stays open either way.
    int IsListed(uint64_t device, uint64_t inode, uint32_t* error) const;
    // Whether the open directory still lies where it was opened below root
    // (the one it was opened from by OpenFrom, still open): its path from
    // there, resolved again without following a link, leads to it (not
    // moved away, not covered by a mount since). 1, or 0 with the error
    // (TRV_ERR_DIR_CHANGED when it leads elsewhere or nowhere).
    int LiesBelow(const TRV_BeneathDir& root, uint32_t* error) const;
    // The open directory (O_PATH), for calls relative to it (-1 when none).
    int GetFd() const { return m_Fd; }

    // The directory's path as given to Open.
    const std::string& GetPath() const { return m_Path; }
    // A path naming the entry name of the open directory through the open
    // descriptor (/proc/self/fd/N/name), so that every call on it, by any
    // path-taking function, reaches this directory whatever happened to
    // the components above it; the plain path where /proc is not mounted.
    std::string EntryPath(const std::string& name) const;
    // A path given by EntryPath (or any other one) as a person reads it.
    std::string ShownPath(const std::string& path) const;

private:
    // Open's walk from the root's descriptor (closed on the way when
    // ownRoot, else left to its owner).
    int OpenBelow(int rootFd, int ownRoot, const std::string& root, const std::string& dir, int create,
                  uint32_t* error, uint32_t* created, uint32_t mode);

    int m_Fd = -1;
    std::string m_Path;
    std::string m_Prefix;  // "/proc/self/fd/N/", or "" without /proc
};
