// Test helper: a scratch file system mounted for the life of the object (root
// only; Mounted() says whether it worked): a small tmpfs by default, or
// another kind by its type ("proc"), with its options and mount flags.
//
// The mount is known by its id, not by the place it was made at: a rename of
// a directory above it (what a faulty move does) carries it along, and the
// end unmounts it where it went, so that no test leaves a mount behind on the
// machine, whichever way it ends (an ASSERT's early return too).
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fs/TRV_Path.h"

// The mount points below dir in the calling thread's mount table: what a
// test would leave behind.
inline std::vector<std::string> MountPointsBelow(const std::string& dir)
{
    std::vector<std::string> below;
    std::ifstream table("/proc/thread-self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id;
        std::string parent;
        std::string device;
        std::string root;
        std::string point;
        if (fields >> id >> parent >> device >> root >> point) {
            point = TRV_UnescapeMountField(point);
            if (point.compare(0, dir.size() + 1, dir + "/") == 0)
                below.push_back(point);
        }
    }
    return below;
}

class ScratchMount {
public:
    explicit ScratchMount(const std::string& point, const char* type = "tmpfs", const char* options = nullptr,
                          unsigned long flags = 0)
        : m_Point(point)
    {
        mkdir(point.c_str(), 0755);
        const bool tmpfs = std::string(type) == "tmpfs";
        if (tmpfs && !options)
            options = "size=64k";
        const int made = mount(tmpfs ? "hbk_test" : type, point.c_str(), type, flags, options) == 0 ? 0 : errno;
        Track(made);
    }

    // A mount another program made at point (mount -o loop ...): from now on
    // it ends with the object as one made here does.
    struct Existing {};
    ScratchMount(const std::string& point, Existing) : m_Point(point) { Track(0); }

    ~ScratchMount() { Unmount(); }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Unmounts it wherever it is now (lazily unless flags say otherwise);
    // true when it is gone. Whatever was mounted on top of it goes first.
    bool Unmount(int flags = MNT_DETACH)
    {
        for (int round = 0; m_Mounted && round < 16; ++round) {
            std::string at;
            const int found = Where(&at);
            if (found != 0 && umount2(at.c_str(), flags) != 0) {
                m_Errno = errno;
                return false;
            }
            m_Mounted = found > 0;
        }
        return !m_Mounted;
    }
    bool Mounted() const { return m_Mounted; }
    int Error() const { return m_Errno; }

protected:
    // A mount made by a derived helper: error is 0 or the errno of its mount call.
    ScratchMount(const std::string& point, int error) : m_Point(point) { Track(error); }

private:
    void Track(int error)
    {
        m_Errno = error;
        if (error != 0)
            return;
        struct statx seen {};
        if (statx(AT_FDCWD, m_Point.c_str(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &seen) == 0 &&
            (seen.stx_mask & STATX_MNT_ID)) {
            // Nothing mounted there: the id would be that of the mount
            // holding the place, which is not ours to end.
            if ((seen.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && !(seen.stx_attributes & STATX_ATTR_MOUNT_ROOT)) {
                m_Errno = EINVAL;
                return;
            }
            m_Known = true;
            m_Id = seen.stx_mnt_id;
            m_Device = makedev(seen.stx_dev_major, seen.stx_dev_minor);
        }
        m_Mounted = true;
    }

    // Where the mount is now, in the calling thread's mount table (a thread
    // may have a table of its own): 1 when it is listed there, 0 when it is
    // no longer mounted, -1 when that cannot be known (no id, no table): then
    // the place it was made at is all there is.
    int Where(std::string* at) const
    {
        std::ifstream table("/proc/thread-self/mountinfo");
        if (!m_Known || !table) {
            *at = m_Point;
            return -1;
        }
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            uint64_t id = 0;
            uint64_t parent = 0;
            unsigned major = 0;
            unsigned minor = 0;
            char colon = 0;
            std::string root;
            std::string point;
            if (!(fields >> id >> parent >> major >> colon >> minor >> root >> point) || id != m_Id ||
                makedev(major, minor) != m_Device)
                continue;
            *at = TRV_UnescapeMountField(point);
            return 1;
        }
        return 0;
    }

    std::string m_Point;
    bool m_Known = false;
    uint64_t m_Id = 0;
    dev_t m_Device = 0;
    bool m_Mounted = false;
    int m_Errno = 0;
};
