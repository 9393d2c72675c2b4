// The forms the check reads whole, one a line: each one in Refused is
// named by the check, each one in Kept (the same done through a
// descriptor, or without following a link) is not. The flags come through
// the header.
#include "sync/Forms.h"

void Refused(const char* path, int dirFd, int flags, const char* name, const struct timespec* times,
             const struct timeval* tv)
{
    int split = open(path,
                     O_WRONLY | O_CREAT, 0644);
    int variable = open(path, flags);
    std::fstream both(path);
    std::wfstream wide(path, std::ios::out);
    fchmodat(dirFd, name, 0600, 0);
    fchownat(dirFd, name, 0, 0, 0);
    utimensat(dirFd, name, times, 0);
    renameat(AT_FDCWD, path, dirFd, name);
    renameat2(dirFd, name, AT_FDCWD, path, RENAME_NOREPLACE);
    linkat(dirFd, name, dirFd, "copy", AT_SYMLINK_FOLLOW);
    futimesat(AT_FDCWD, path, tv);
    syscall(SYS_chmod, path, 0600);
    syscall(SYS_rename, path, name);
    fchmodat(dirFd,
             path, 0644, 0);
}

void Kept(const char* path, int dirFd, int fd, const char* name, const struct timespec* times,
          const struct timeval* tv, std::ifstream& file)
{
    int held = openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    int unnamed = openat(dirFd,
                         ".", O_TMPFILE | O_RDWR, 0600);
    std::ifstream in(path);
    fchmodat(dirFd, name, 0600, AT_SYMLINK_NOFOLLOW);
    fchownat(fd, "", 0, 0, AT_EMPTY_PATH);
    utimensat(fd, nullptr, times, 0);
    renameat(dirFd, name, dirFd, "other");
    renameat2(dirFd, name, dirFd, "other", RENAME_NOREPLACE);
    linkat(dirFd, name, dirFd, "copy", 0);
    futimesat(fd, NULL, tv);
    syscall(SYS_getpid);
    file.open(path);
}
