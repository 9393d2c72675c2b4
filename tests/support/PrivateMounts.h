// Test helper: the calling thread (and the threads and programs it starts
// from then on) in a mount namespace of its own, for the life of the
// object, so that the mounts a test makes are seen by the code it runs and
// by nothing else on the machine, and vanish with the namespace whatever
// happens to the test. Root only; Active() says whether it worked (Error()
// why not). The thread goes back to the namespace it was in at the end.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

class PrivateMounts {
public:
    PrivateMounts()
    {
        m_Previous = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (m_Previous < 0 || unshare(CLONE_NEWNS) != 0) {
            m_Errno = errno;
            return;
        }
        // Nothing made here propagates back to the namespace it came from.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_Errno = errno;
            setns(m_Previous, CLONE_NEWNS);
            return;
        }
        m_Active = true;
    }
    ~PrivateMounts()
    {
        if (m_Active)
            setns(m_Previous, CLONE_NEWNS);
        if (m_Previous >= 0)
            close(m_Previous);
    }
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;
    bool Active() const { return m_Active; }
    int Error() const { return m_Errno; }

private:
    int m_Previous = -1;
    bool m_Active = false;
    int m_Errno = 0;
};
