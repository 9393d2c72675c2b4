// Test helper: a bind mount of a directory at another place for the life of
// the object (root only; Mounted() says whether it worked).
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <string>

class BindMount {
public:
    BindMount(const std::string& from, const std::string& to) : m_Point(to)
    {
        m_Mounted = mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
        m_Errno = errno;
    }
    ~BindMount()
    {
        if (m_Mounted)
            umount2(m_Point.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    bool Mounted() const { return m_Mounted; }
    int Error() const { return m_Errno; }

private:
    std::string m_Point;
    bool m_Mounted = false;
    int m_Errno = 0;
};
