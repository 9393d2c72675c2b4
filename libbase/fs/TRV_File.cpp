/*
 * Wraps one file descriptor and adds a read-ahead buffer that only ReadString fills. While that
 * buffer holds unread bytes the descriptor stands ahead of the position the caller sees, and the
 * other methods make up for it: Read empties the buffer first, GetCurrentPos subtracts the rest,
 * writing and resizing step the descriptor back, and Seek discards the buffer. Open has to succeed
 * before anything else works, since a negative descriptor is refused throughout. Failures return 0
 * (GetCurrentPos all ones, IsEof 1), with an error number where the caller passes a place for it.
 */
#include "fs/TRV_File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

constexpr size_t kReadAhead = 65536;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

TRV_File::TRV_File()
{
    SetObjectValid(1);
}

TRV_File::~TRV_File()
{
    Close();
}

// The buffer, size and name are reset even when no file is open, so a failed Open leaves nothing
// of the previous file. The descriptor is forgotten whatever close returns, because Linux releases
// it even on an error and a second close could hit a descriptor opened elsewhere.
int TRV_File::Close()
{
    m_BufPos = m_BufLen = 0;
    m_OpenSize = 0;
    m_Name.clear();
    if (m_Fd < 0)
        return 1;
    int rc = close(m_Fd);
    m_Fd = -1;
    return rc == 0 ? 1 : 0;
}

int TRV_File::Open(const char* path, uint32_t flags, uint32_t* error)
{
    Close();
    m_OpenFlags = flags;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    const bool read = flags & TRV_FILE_FLAG_READ;
    const bool write = flags & TRV_FILE_FLAG_WRITE;
    if (!read && !write) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // For example 1556 (0x614) holds CREATE and WRITE and gives O_WRONLY, O_CREAT and O_TRUNC;
    // 1546 (0x60A) holds READ and OPEN_EXISTING and gives plain O_RDONLY.
    int oflags = (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    const bool create = flags & TRV_FILE_FLAG_CREATE;
    const bool existing = flags & TRV_FILE_FLAG_OPEN_EXISTING;
    if (create)
        oflags |= existing ? O_CREAT : (O_CREAT | O_TRUNC);
    // A file opened for writing by its name is never reached through a link
    // put at that name (a log in a folder another user may write); a held
    // descriptor's own /proc/self/fd/N is the file itself.
    const uint32_t follow = write && TRV_HeldFileOf(path) < 0 ? TRV_OPEN_NO_FOLLOW : 0;
    const int fd = TRV_OpenRegularFile(path, oflags, TRV_FILE_CREATE_MODE, follow, error, &m_OpenSize);
    if (fd < 0)
        return 0;
    // 274 (0x112) has the exclusive bit and no sharing bit, so it takes the lock. LOCK_NB makes a
    // held lock fail at once instead of waiting. The error is stored before close, which may
    // change errno.
    if ((flags & TRV_FILE_FLAG_EXCLUSIVE) && !(flags & TRV_FILE_FLAG_SHARING) && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        SetError(error, static_cast<uint32_t>(errno));
        close(fd);
        return 0;
    }
    m_Fd = fd;
    // The terminating zero is copied too, so m_Name.data() can be used as a C string.
    m_Name.assign(path, path + strlen(path) + 1);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Moves the descriptor back to the position the caller sees and empties the buffer. With 65536
// bytes buffered and 100 of them used, it steps back 65436. Without this, a write after ReadString
// would land behind the read-ahead instead of after the last line read.
int TRV_File::DropReadAhead(uint32_t* error)
{
    if (m_BufPos == m_BufLen) {
        m_BufPos = m_BufLen = 0;
        return 1;
    }
    off_t back = static_cast<off_t>(m_BufLen - m_BufPos);
    m_BufPos = m_BufLen = 0;
    if (lseek(m_Fd, -back, SEEK_CUR) < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    return 1;
}

// Hands out what ReadString left in the buffer, then reads straight into the caller's memory until
// length is reached or the file ends. A count below length together with 1 therefore means the end
// of the file; on a read error the count still tells how many bytes arrived.
int TRV_File::Read(void* buffer, uint32_t length, uint32_t* count, uint32_t* error)
{
    if (count)
        *count = 0;
    if (m_Fd < 0 || (!buffer && length > 0)) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    if (m_BufPos < m_BufLen) {
        done = std::min<size_t>(length, m_BufLen - m_BufPos);
        memcpy(out, m_Buffer.data() + m_BufPos, done);
        m_BufPos += done;
    }
    while (done < length) {
        ssize_t n = read(m_Fd, out + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (count)
                *count = static_cast<uint32_t>(done);
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    if (count)
        *count = static_cast<uint32_t>(done);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Repeats write until all bytes are taken, as one call may accept only part of them. The caller
// must have checked the descriptor and dropped the read-ahead.
int TRV_File::WriteAll(const char* data, size_t length, uint32_t* count, uint32_t* error)
{
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(m_Fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (count)
                *count = static_cast<uint32_t>(done);
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    if (count)
        *count = static_cast<uint32_t>(done);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_File::Write(const void* buffer, uint32_t length, uint32_t* count, uint32_t* error)
{
    if (count)
        *count = 0;
    if (m_Fd < 0 || (!buffer && length > 0)) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    if (!DropReadAhead(error))
        return 0;
    return WriteAll(static_cast<const char*>(buffer), length, count, error);
}

int TRV_File::ReadString(char* buffer, uint32_t length, uint32_t* error)
{
    if (!buffer || length == 0 || m_Fd < 0) {
        SetError(error, m_Fd < 0 ? TRV_ERR_INVALID : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    buffer[0] = '\0';
    // Keep up to length bytes: one beyond what fits, so that a "\r" before
    // the "\n" can still be dropped from a line that then fits.
    std::string line;
    // cut records that bytes of the line were thrown away; any tells an empty line from the end of
    // the file, so a last line without "\n" is still returned.
    bool cut = false;
    bool any = false;
    for (;;) {
        if (m_BufPos == m_BufLen) {
            if (m_Buffer.size() < kReadAhead)
                m_Buffer.resize(kReadAhead);
            ssize_t n = read(m_Fd, m_Buffer.data(), m_Buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                m_BufPos = m_BufLen = 0;
                SetError(error, TRV_TranslateOsError(errno));
                return 0;
            }
            m_BufPos = 0;
            m_BufLen = static_cast<size_t>(n);
            if (n == 0)
                break;
        }
        const char* start = m_Buffer.data() + m_BufPos;
        const size_t avail = m_BufLen - m_BufPos;
        const char* newline = static_cast<const char*>(memchr(start, '\n', avail));
        const size_t take = newline ? static_cast<size_t>(newline - start) : avail;
        any = true;
        // With length 5, "abcd\r\n" is kept as "abcd\r", loses the "\r" and fits. "abcdef\n" is
        // kept as "abcde", marked cut and shortened to "abcd".
        const size_t room = length - std::min<size_t>(line.size(), length);
        line.append(start, std::min(take, room));
        if (take > room)
            cut = true;
        // Skips the whole piece, including bytes that were not kept, so the next call starts on
        // the next line.
        m_BufPos += take + (newline ? 1 : 0);
        if (newline)
            break;
    }
    if (!any) {
        SetError(error, TRV_ERR_NONE);
        return 0;
    }
    // In a cut line the last kept byte is not the line's end, so a "\r" there is left in place.
    if (!cut && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > length - 1) {
        line.resize(length - 1);
        cut = true;
    }
    memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    SetError(error, cut ? TRV_ERR_TRUNCATED : TRV_ERR_NONE);
    return 1;
}

int TRV_File::WriteString(const char* text)
{
    if (m_Fd < 0)
        return 0;
    // Null text writes an empty line. Text and "\n" are joined first so that they go to the system
    // in one write call.
    std::string line = text ? text : "";
    line.push_back('\n');
    uint32_t error = 0;
    if (!DropReadAhead(&error))
        return 0;
    return WriteAll(line.data(), line.size(), nullptr, &error);
}

int TRV_File::WriteStringEx(const char* format, ...)
{
    if (m_Fd < 0 || !format)
        return 0;
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so formatting a second time needs its own copy.
    va_list copy;
    va_copy(copy, args);
    char small[1024];
    int needed = vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    std::string text;
    if (needed < 0) {
        va_end(copy);
        return 0;
    }
    // needed leaves out the terminating zero: 1023 characters still fit the small buffer, 1024
    // take the large one.
    if (static_cast<size_t>(needed) < sizeof(small)) {
        text.assign(small, static_cast<size_t>(needed));
    } else {
        std::vector<char> large(static_cast<size_t>(needed) + 1);
        vsnprintf(large.data(), large.size(), format, copy);
        text.assign(large.data(), static_cast<size_t>(needed));
    }
    va_end(copy);
    return WriteString(text.c_str());
}

uint64_t TRV_File::GetCurrentPos()
{
    if (m_Fd < 0)
        return UINT64_MAX;
    off_t pos = lseek(m_Fd, 0, SEEK_CUR);
    if (pos < 0)
        return UINT64_MAX;
    // With the descriptor at 65536 and 65436 bytes still unread in the buffer, the position is
    // 100.
    return static_cast<uint64_t>(pos) - (m_BufLen - m_BufPos);
}

int TRV_File::Seek(uint64_t position, uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    if (position > static_cast<uint64_t>(INT64_MAX)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The target is absolute, so the buffer can be discarded without stepping the descriptor back.
    m_BufPos = m_BufLen = 0;
    if (lseek(m_Fd, static_cast<off_t>(position), SEEK_SET) < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_File::GetOpenInfo(tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    return TRV_GetOpenFileInfo(m_Fd, m_Name.data(), info, error);
}

int TRV_File::GetFileSize(uint64_t* size, uint32_t* error)
{
    struct stat st {};
    if (m_Fd < 0 || !size) {
        SetError(error, m_Fd < 0 ? TRV_ERR_INVALID : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Asks the system on each call, so growth since opening is seen, unlike with GetOpenSize.
    if (fstat(m_Fd, &st) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    *size = static_cast<uint64_t>(st.st_size);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_File::SetFileSize(uint64_t size, uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    if (size > static_cast<uint64_t>(INT64_MAX)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The buffer may hold bytes that the new size cuts off. ftruncate leaves the position alone,
    // so after a cut it can lie past the end.
    if (!DropReadAhead(error))
        return 0;
    int rc;
    do {
        rc = ftruncate(m_Fd, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_File::GetProperties(uint32_t* attributes, uint32_t* device, uint64_t* inode)
{
    tagTRV_FILE_INFO info{};
    if (m_Fd < 0 || !TRV_GetOpenFileInfo(m_Fd, m_Name.empty() ? nullptr : m_Name.data(), &info, nullptr))
        return 0;
    if (attributes)
        *attributes = info.Attributes;
    if (device)
        *device = static_cast<uint32_t>(info.Device);
    if (inode)
        *inode = info.Inode;
    return 1;
}

uint32_t TRV_File::GetHardLinks()
{
    struct stat st {};
    if (m_Fd < 0 || fstat(m_Fd, &st) != 0)
        return 0;
    return static_cast<uint32_t>(st.st_nlink);
}

int TRV_File::Flush()
{
    if (m_Fd < 0)
        return 0;
    // Writes are not buffered in this object, so there is nothing to pass on first. fdatasync may
    // leave out metadata, such as times, that reading the data back does not need.
    return fdatasync(m_Fd) == 0 ? 1 : 0;
}

int TRV_File::IsEof()
{
    uint64_t size = 0;
    uint64_t pos = GetCurrentPos();
    // A failure counts as the end, so a loop that reads until the end stops.
    if (pos == UINT64_MAX || !GetFileSize(&size, nullptr))
        return 1;
    return pos >= size ? 1 : 0;
}

int TRV_File::AddHeaderUtf8(uint32_t* error)
{
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    uint32_t count = 0;
    // Written at the current position, so it belongs before any text in an empty file.
    return Write(kBom, sizeof(kBom), &count, error);
}
