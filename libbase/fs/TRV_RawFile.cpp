/*
 * Wraps one descriptor for reads and writes at given positions, which repeat until the whole
 * length is done. The methods that open an existing file set m_NoFollow and go through Open, which
 * tries O_DIRECT when asked and can fall back to a buffered descriptor; CreateNew asks the gate
 * and makes its descriptor itself. m_Direct, m_DirectAlign and m_WriteThrough describe the
 * descriptor in m_Fd, so they change together with it. Failures return 0 and put a number in the
 * optional error.
 */
#include "fs/TRV_RawFile.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

int Fail(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
    return 0;
}

}  // namespace

TRV_RawFile::~TRV_RawFile()
{
    Close();
}

// The empty path with AT_EMPTY_PATH makes statx describe the descriptor itself. A successful statx
// may still lack the field, so the returned mask is checked too; on 0 the outputs are untouched.
int TRV_RawFile::GetDirectIoAlignment(int fd, uint32_t* memoryAlign, uint32_t* offsetAlign)
{
    struct statx info {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &info) != 0 || !(info.stx_mask & STATX_DIOALIGN))
        return 0;
    *memoryAlign = info.stx_dio_mem_align;
    *offsetAlign = info.stx_dio_offset_align;
    return 1;
}

int TRV_RawFile::Open(const char* path, int flags, int mode, uint32_t* error)
{
    // The old file is closed before the arguments are checked: after a failed open the object is
    // closed, not still on its earlier file.
    Close();
    if (!path || !*path)
        return Fail(error, TRV_ERR_INVALID_PARAM);
    int fd = -1;
    uint32_t code = 0;
    m_Direct = 0;
    m_DirectAlign = TRV_RAW_DIRECT_MAX_ALIGN;
    // A read-only open drops write-through, since O_DSYNC only concerns writes.
    m_WriteThrough = (mode & TRV_RAW_WRITE_THROUGH) && (flags & O_ACCMODE) != O_RDONLY ? 1 : 0;
    if (m_WriteThrough)
        flags |= O_DSYNC;
    if (mode & TRV_RAW_DIRECT) {
        fd = TRV_OpenRegularFile(path, flags | O_DIRECT, 0, m_NoFollow, &code);
        if (fd >= 0) {
            m_Direct = 1;
            uint32_t memoryAlign = 0;
            uint32_t offsetAlign = 0;
            if (GetDirectIoAlignment(fd, &memoryAlign, &offsetAlign)) {
                // The file system told us: no unbuffered access at all, or
                // more alignment than the caller's buffers have, means the
                // buffered descriptor below.
                if (!offsetAlign || !memoryAlign || offsetAlign > TRV_RAW_DIRECT_MAX_ALIGN ||
                    memoryAlign > TRV_RAW_DIRECT_MAX_ALIGN || (offsetAlign & (offsetAlign - 1))) {
                    // An offset alignment of 512 is kept, while 8192 is above the limit of 4096
                    // and 1536 is no power of two (1536 & 1535 is 1024), so both end here.
                    close(fd);
                    fd = -1;
                    m_Direct = 0;
                } else {
                    m_DirectAlign = offsetAlign;
                }
            }
        } else if (code != TRV_TranslateOsError(EINVAL)) {
            // EINVAL is how open answers where O_DIRECT is not supported, and it alone leads on to
            // the buffered attempt; any other error is final.
            return Fail(error, code);
        }
    }
    if (fd < 0)
        fd = TRV_OpenRegularFile(path, flags, 0, m_NoFollow, &code);
    if (fd < 0)
        return Fail(error, code);
    m_Fd = fd;
    return 1;
}

int TRV_RawFile::OpenRead(const char* path, int mode, uint32_t* error)
{
    // An earlier OpenWrite on the same object may have left the flag set.
    m_NoFollow = 0;
    return Open(path, O_RDONLY, mode & TRV_RAW_DIRECT, error);
}

int TRV_RawFile::Truncate(uint64_t size, uint32_t* error)
{
    if (m_Fd < 0)
        return Fail(error, TRV_ERR_INVALID);
    if (ftruncate(m_Fd, static_cast<off_t>(size)) != 0)
        return Fail(error, static_cast<uint32_t>(errno));
    return 1;
}

// In a file of 131072 bytes with a hole from 4096 to 65536, position 8192 gives data 65536 and end
// 131072. The seeks move the descriptor's own offset, which ReadAt and WriteAt do not use.
int TRV_RawFile::FindData(uint64_t position, uint64_t* data, uint64_t* end, uint32_t* error) const
{
    if (m_Fd < 0 || !data || !end)
        return Fail(error, TRV_ERR_INVALID);
    uint64_t size = 0;
    if (!GetSize(&size, error))
        return 0;
    // At or past the end the answer is an empty run at the size; SEEK_DATA would fail there.
    if (position >= size) {
        *data = *end = size;
        return 1;
    }
    const off_t start = lseek(m_Fd, static_cast<off_t>(position), SEEK_DATA);
    if (start < 0) {
        if (errno == ENXIO) {
            *data = *end = size;  // a hole up to the end
            return 1;
        }
        if (errno != EINVAL && errno != EOPNOTSUPP)
            return Fail(error, TRV_TranslateOsError(errno));
        *data = position;  // no holes known here: all data
        *end = size;
        return 1;
    }
    const off_t hole = lseek(m_Fd, start, SEEK_HOLE);
    // ENXIO here means the file became shorter after the first seek. The limits below keep both
    // results within the size read above, also when the file has grown since.
    if (hole < 0 && errno != ENXIO)
        return Fail(error, TRV_TranslateOsError(errno));
    *data = std::min<uint64_t>(static_cast<uint64_t>(start), size);
    *end = hole < 0 ? size : std::min<uint64_t>(static_cast<uint64_t>(hole), size);
    return 1;
}

int TRV_RawFile::PunchHole(uint64_t position, uint64_t length, uint32_t* error)
{
    if (m_Fd < 0)
        return Fail(error, TRV_ERR_INVALID);
    // fallocate refuses a length of zero, so an empty range is answered here.
    if (length == 0)
        return 1;
    // Linux accepts the punch flag only together with FALLOC_FL_KEEP_SIZE.
    while (fallocate(m_Fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(position),
                     static_cast<off_t>(length)) != 0) {
        if (errno != EINTR)
            return Fail(error, TRV_TranslateOsError(errno));
    }
    return 1;
}

int TRV_RawFile::OpenWrite(const char* path, int mode, uint32_t* error)
{
    // A held descriptor's own path (/proc/self/fd/N) is the file itself.
    m_NoFollow = TRV_HeldFileOf(path) >= 0 ? 0 : TRV_OPEN_NO_FOLLOW;
    return Open(path, O_WRONLY, mode, error);
}

int TRV_RawFile::OpenWriteOf(int descriptor, int mode, uint32_t* error)
{
    if (descriptor < 0)
        return Fail(error, TRV_ERR_INVALID_PARAM);
    // The descriptor's entry in /proc is the file itself, not a name
    // looked up again.
    m_NoFollow = 0;
    const std::string held = "/proc/self/fd/" + std::to_string(descriptor);
    // Opening the /proc entry makes a new open file description, so flags such as O_DIRECT do not
    // change the caller's descriptor, which the caller still has to close.
    return Open(held.c_str(), O_WRONLY, mode, error);
}

int TRV_RawFile::CreateNew(const char* path, uint32_t* error, uint32_t mode)
{
    Close();
    if (!path || !*path)
        return Fail(error, TRV_ERR_INVALID_PARAM);
    // The gate is asked first because the open below already changes the directory.
    if (TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return 0;
    // O_EXCL makes the check and the creation one step; a link at the path, even a dangling one,
    // counts as existing.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
    if (fd < 0)
        return Fail(error, errno == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(errno));
    m_Fd = fd;
    m_Direct = 0;
    m_WriteThrough = 0;
    return 1;
}

// After an error *count stays 0, even when earlier rounds have already filled part of the buffer.
int TRV_RawFile::ReadAt(void* buffer, uint32_t length, uint64_t position, uint32_t* count, uint32_t* error)
{
    if (count)
        *count = 0;
    if (m_Fd < 0 || (!buffer && length))
        return Fail(error, TRV_ERR_INVALID);
    uint32_t done = 0;
    while (done < length) {
        const ssize_t got = pread(m_Fd, static_cast<char*>(buffer) + done, length - done,
                                  static_cast<off_t>(position + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Fail(error, TRV_TranslateOsError(errno));
        }
        if (got == 0)
            break;
        // An unbuffered read of 8192 bytes at 0 from a file of 5000 gets 5000; with an alignment
        // of 4096 the remainder is 904, so the loop ends with a count of 5000.
        done += static_cast<uint32_t>(got);
        // An unbuffered read stops short only at the end of the file; the
        // rest of an unaligned tail cannot be read this way.
        if (m_Direct && done % m_DirectAlign)
            break;
    }
    if (count)
        *count = done;
    return 1;
}

// Bytes written before a failure stay in the file; the caller is not told how many.
int TRV_RawFile::WriteAt(const void* buffer, uint32_t length, uint64_t position, uint32_t* error)
{
    if (m_Fd < 0 || (!buffer && length))
        return Fail(error, TRV_ERR_INVALID);
    uint32_t done = 0;
    while (done < length) {
        const ssize_t put = pwrite(m_Fd, static_cast<const char*>(buffer) + done, length - done,
                                   static_cast<off_t>(position + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return Fail(error, TRV_TranslateOsError(errno));
        }
        // Trying again after a write of nothing could loop for ever, so it counts as a full disk.
        if (put == 0)
            return Fail(error, TRV_ERR_DISK_FULL);
        done += static_cast<uint32_t>(put);
    }
    return 1;
}

int TRV_RawFile::GetSize(uint64_t* size, uint32_t* error) const
{
    struct stat info {};
    if (m_Fd < 0 || !size)
        return Fail(error, TRV_ERR_INVALID);
    if (fstat(m_Fd, &info) != 0)
        return Fail(error, TRV_TranslateOsError(errno));
    *size = static_cast<uint64_t>(info.st_size);
    return 1;
}

int TRV_RawFile::Close(uint32_t* error)
{
    if (m_Fd < 0)
        return 1;
    // Linux releases the descriptor even when close reports an error, so m_Fd is forgotten in each
    // case. A second close could hit the same number after another thread has reused it.
    const int result = close(m_Fd);
    m_Fd = -1;
    m_Direct = 0;
    m_WriteThrough = 0;
    if (result != 0 && errno != EINTR)
        return Fail(error, TRV_TranslateOsError(errno));
    return 1;
}

int TRV_RawFile::Sync(uint32_t* error)
{
    if (m_Fd < 0)
        return Fail(error, TRV_ERR_INVALID_PARAM);
    // fdatasync also writes the metadata needed to read the data back, such as a new size, but not
    // mere time stamps.
    if (fdatasync(m_Fd) != 0)
        return Fail(error, TRV_TranslateOsError(errno));
    return 1;
}

int TRV_RawFile::DropCache(uint32_t* error)
{
    if (m_Fd < 0)
        return Fail(error, TRV_ERR_INVALID_PARAM);
    // posix_fadvise returns its error number instead of setting errno; offset and length 0 mean
    // the whole file.
    const int result = posix_fadvise(m_Fd, 0, 0, POSIX_FADV_DONTNEED);
    if (result != 0 && result != ESPIPE && result != ENOSYS)
        return Fail(error, TRV_TranslateOsError(result));
    return 1;
}
