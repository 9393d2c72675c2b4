/*
 * Compares two files byte for byte, in step, 64 KiB at a time. Both are opened first, and each
 * open also checks that the path still leads to the regular file the caller listed. The loop ends
 * at the first difference, a read error or the common end of both files. A refusal or read error
 * gives the same 0 as a difference, so only 1 says anything definite.
 */
#include "fs/TRV_FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

int OpenListed(const char* path, uint64_t device, uint64_t inode)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the type check
    // below could refuse it.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ((device || inode) &&
         (static_cast<uint64_t>(info.st_dev) != device || static_cast<uint64_t>(info.st_ino) != inode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads up to length bytes (fewer only at the end); -1 on an error.
ssize_t ReadFull(int fd, char* buffer, size_t length)
{
    // One read may return less than asked. Filling the block keeps both files at the same offset,
    // so unequal counts in the caller mean unequal lengths.
    size_t have = 0;
    while (have < length) {
        const ssize_t got = read(fd, buffer + have, length - have);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        have += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(have);
}

}  // namespace

int TRV_IsSameFileContent(const char* first, uint64_t firstDevice, uint64_t firstInode, const char* second,
                          uint64_t secondDevice, uint64_t secondInode)
{
    if (!first || !second)
        return 0;
    const int left = OpenListed(first, firstDevice, firstInode);
    if (left < 0)
        return 0;
    const int right = OpenListed(second, secondDevice, secondInode);
    if (right < 0) {
        close(left);
        return 0;
    }
    constexpr size_t kBlock = 1 << 16;
    std::vector<char> a(kBlock);
    std::vector<char> b(kBlock);
    int same = 1;
    for (;;) {
        const ssize_t gotA = ReadFull(left, a.data(), kBlock);
        const ssize_t gotB = ReadFull(right, b.data(), kBlock);
        // The order matters: memcmp runs only with equal, non-negative counts. Files of 65536 and
        // 70000 bytes with the same start match in the first block, then give 0 and 4464 and
        // differ.
        if (gotA < 0 || gotB < 0 || gotA != gotB || memcmp(a.data(), b.data(), static_cast<size_t>(gotA)) != 0) {
            same = 0;
            break;
        }
        if (gotA == 0)
            break;
    }
    close(left);
    close(right);
    return same;
}
