// Test helper: a scratch file system mounted for the life of the object (root
// only; Mounted() says whether it worked): a small tmpfs by default, or
// another kind by its type ("proc").
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

class ScratchMount {
public:
    explicit ScratchMount(const std::string& point, const char* type = "tmpfs") : m_Point(point)
    {
        mkdir(point.c_str(), 0755);
        const bool tmpfs = std::string(type) == "tmpfs";
        m_Mounted = mount(tmpfs ? "hbk_test" : type, point.c_str(), type, 0, tmpfs ? "size=64k" : nullptr) == 0;
        m_Errno = errno;
    }
    ~ScratchMount() { Unmount(); }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    void Unmount()
    {
        if (m_Mounted)
            umount2(m_Point.c_str(), MNT_DETACH);
        m_Mounted = false;
    }
    bool Mounted() const { return m_Mounted; }
    int Error() const { return m_Errno; }

protected:
    // A mount made by a derived helper: error is 0 or the errno of its mount call.
    ScratchMount(const std::string& point, int error) : m_Point(point), m_Mounted(error == 0), m_Errno(error) {}

private:
    std::string m_Point;
    bool m_Mounted = false;
    int m_Errno = 0;
};
