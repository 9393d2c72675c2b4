// Test helpers for sparse files: whether the file system keeps holes, the
// space a file takes, a large file read in one piece, and a change written
// into a file without filling its holes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace test_support {

// Whether files in dir keep holes: a file with a hole punched into its
// data takes less space than its size and reads its data after the hole.
inline bool HolesKept(const std::string& dir)
{
    constexpr off_t kRun = 65536;
    const std::string path = dir + "/holes.probe";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string data(2 * kRun, 'p');
    struct stat st {};
    const bool kept = ftruncate(fd, 1 << 20) == 0 &&
                      pwrite(fd, data.data(), data.size(), 0) == static_cast<ssize_t>(data.size()) &&
                      fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, kRun) == 0 &&
                      fstat(fd, &st) == 0 && st.st_blocks * 512 <= kRun + 8192 && lseek(fd, 0, SEEK_DATA) >= kRun;
    close(fd);
    unlink(path.c_str());
    return kept;
}

// The blocks of 512 bytes the file takes (-1: no such file).
inline int64_t AllocatedBlocks(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_blocks) : -1;
}

// The whole content of a file, read in one piece (a wait may look at a
// large file often).
inline std::string ReadInOnePiece(const std::string& path)
{
    std::string content;
    struct stat st {};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && fstat(fd, &st) == 0) {
        content.resize(static_cast<size_t>(st.st_size));
        if (pread(fd, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size()))
            content = "(short read)";
    }
    if (fd >= 0)
        close(fd);
    return content;
}

// Writes bytes at the position of the file (created when missing, of at
// least size bytes; no hole filled around them), or with punch makes that
// range a hole. false when a call failed.
inline bool ChangeSparseFile(const std::string& path, uint64_t size, uint64_t position, const std::string& bytes,
                             bool punch = false)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    bool done = fstat(fd, &st) == 0 && (static_cast<uint64_t>(st.st_size) >= size ||
                                        ftruncate(fd, static_cast<off_t>(size)) == 0);
    if (punch)
        done = done && fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(position),
                                 static_cast<off_t>(bytes.size())) == 0;
    else
        done = done && pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(position)) ==
                           static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && done;
}

}  // namespace test_support
