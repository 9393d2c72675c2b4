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
        // Going back (setns) puts the thread at the namespace's own root: in
        // a chroot or container that is not the root it had, which comes
        // back from these (with the working directory).
        m_Root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_Cwd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_Previous < 0 || m_Root < 0 || m_Cwd < 0 || unshare(CLONE_NEWNS) != 0) {
            m_Errno = errno;
            return;
        }
        // Nothing made here propagates back to the namespace it came from.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_Errno = errno;
            GoBack();
            return;
        }
        m_Active = true;
    }
    ~PrivateMounts()
    {
        if (m_Active)
            GoBack();
        for (const int fd : {m_Previous, m_Root, m_Cwd})
            if (fd >= 0)
                close(fd);
    }
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;
    bool Active() const { return m_Active; }
    int Error() const { return m_Errno; }

private:
    void GoBack()
    {
        if (setns(m_Previous, CLONE_NEWNS) != 0)
            return;
        if (fchdir(m_Root) != 0 || chroot(".") != 0)
            return;
        if (fchdir(m_Cwd) != 0)
            return;
    }

    int m_Previous = -1;
    int m_Root = -1;
    int m_Cwd = -1;
    bool m_Active = false;
    int m_Errno = 0;
};
