// Each call that acts by name, whatever its flags or how its arguments are
// spelt, once; then the same changes through a descriptor, which the check
// does not name.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>
#include <acl/libacl.h>
#include <sys/acl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Runs every call whatever the earlier ones returned, and sums their results; 0 means that none
// failed.
int ProbeByName(const char* path, const char* other, mode_t mode, acl_t acl, const struct timeval* times)
{
    int failed = 0;
    const mode_t same = mode;
    failed += ::chmod(path,
                      same);
    failed += chown(path, 0, 0);
    // Unlike chown, this changes a symbolic link itself, not its target.
    failed += lchown(path, 0, 0);
    failed += setxattr(path, "user.a", "b", 1, 0);
    failed += lsetxattr(path, "user.a", "b", 1, 0);
    failed += acl_set_file(path, ACL_TYPE_ACCESS, acl);
    failed += acl_delete_def_file(path);
    failed += truncate(path, 0);
    // Null times stand for the current time.
    failed += utime(path, nullptr);
    failed += utimes(path, times);
    failed += std::rename(path, other);
    // Once the rename has put path's file at other, creat empties that file and its mode 0600 goes
    // unused.
    const int made = creat(other, 0600);
    // creat returns a descriptor, so it counts as 0 or 1: descriptor 5 adds 0.
    failed += made < 0;
    return failed;
}

int ProbeFilesystem(const fs::path& path, const fs::path& other)
{
    // Selects the overloads that report failure here instead of throwing, so a failed step does
    // not stop the later ones.
    std::error_code code;
    fs::permissions(path, fs::perms::owner_all, code);
    fs::rename(path, other, code);
    fs::remove_all(other, code);
    fs::create_directories(path, code);
    fs::copy_file(path, other, code);
    fs::resize_file(other, 0, code);
    // The time must come from the file clock, since last_write_time takes no system_clock time.
    fs::last_write_time(other, fs::file_time_type::clock::now(), code);
    fs::create_symlink(path, other, code);
    return code ? 1 : 0;
}

int ProbeThroughDescriptors(int dirFd, int fd, const struct timespec* times, acl_t acl)
{
    // Each call gives 0 or -1, so two failures make -2.
    int failed = fchmod(fd, 0600) + fchown(fd, 0, 0) + fsetxattr(fd, "user.a", "b", 1, 0) + acl_set_fd(fd, acl);
    failed += ftruncate(fd, 0) + futimens(fd, times) + renameat(dirFd, "a", dirFd, "b");
    std::error_code code;
    (void)fs::last_write_time(fs::path("/proc/self/fd/0"), code);
    (void)fs::file_size(fs::path("/proc/self/fd/0"), code);
    return failed;
}
