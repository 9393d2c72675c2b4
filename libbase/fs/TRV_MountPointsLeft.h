// The mount points a deleting run left where they were: a directory below
// its input that is the root of another file system or of a bind mount is
// not entered and not removed (what it shows is not the run's to delete),
// and the run says which ones it left. The first kMaxKept are kept by
// name, all are counted. Any thread; one lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TRV_ConfigObj;

// The result field that says it: "Mount Points Left" "N: path, path ...".
constexpr const char* TRV_FIELD_MOUNT_POINTS_LEFT = "Mount Points Left";

// 1 for the error an act on an entry gives when the entry is, or lies below,
// a mount point it kept (the system's EBUSY: TRV_TreeWalker's acts on a
// scanned entry, TRV_FileWiper, TRV_DeleteInTree, the kernel's own unlink
// of a mount root): such an entry is listed among the mount points left,
// not reported as an error.
int TRV_IsMountPointKept(uint32_t error);

class TRV_MountPointsLeft {
public:
    static constexpr size_t kMaxKept = 100;

    void Clear();
    // A mount point left; one already named is not counted again.
    void Add(const std::string& path);
    // The mount point an act on path (below root) was refused for
    // (TRV_IsMountPointKept): the first one on the way from root
    // (TRV_FindMountPointInTree), else path itself.
    void AddRefused(const std::string& root, const std::string& path);
    uint32_t GetCount() const;
    std::vector<std::string> GetPaths() const;
    // "N: path, path ..." (the kept names; "..." when there were more), or
    // "" when none was left.
    std::string GetText() const;
    // Adds the result field when one was left.
    void Report(TRV_ConfigObj* results) const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Paths;
    uint32_t m_Count = 0;
};
