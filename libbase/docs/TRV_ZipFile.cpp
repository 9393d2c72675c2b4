/*
 * Builds ZIP archives in a temporary file through minizip and reads finished ones back to check
 * them. Data takes one of two ways: written bytes and text collect in a buffer that the library
 * compresses, while whole files are deflated here with zlib and stored raw, their size and CRC
 * given when the member closes. Create comes first and Close last; starting a member closes one
 * still open. Close finishes the archive, adds ZIP64 end records where needed, runs the finish
 * hook and then commits the file to its target. The static methods use no object state.
 */
#include "docs/TRV_ZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "docs/private/TRV_MinizipApi.h"
#include "fs/TRV_FileSystem.h"
#include "threads/TRV_Event.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

// The error of a library call that failed: the system's when the write
// underneath failed for a reason a user can act on (a full disk, a quota,
// a read-only or failing device), else the library's own. errno is
// cleared before the call.
uint32_t LibraryFailure()
{
    // This has to run right after the failed call, because a later system call may change errno.
    // When errno is still 0, the library failed for a reason of its own and the default branch
    // answers.
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
    case EIO:
        return TRV_TranslateOsError(errno);
    default:
        return TRV_ERR_COMPRESS;
    }
}

// Bit 11 (0x800) of a member's general purpose flags tells readers that its name is UTF-8. Names
// are passed on unconverted, so callers have to give UTF-8.
constexpr uint32_t kUtf8NameFlag = 1u << 11;

// Lets every method take a null error pointer from callers that only want the 1 or 0.
void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// The header for members that have no source file: the current local time and mode 0644. The mode
// sits in the upper 16 bits of the external attributes, where Unix zip tools look for it.
zip_fileinfo NowFileInfo()
{
    zip_fileinfo info {};
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm_year counts from 1900, so 124 is passed as 2024. The month goes over unchanged, since
    // both structures count it from 0.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = 0644u << 16;
    return info;
}

constexpr size_t kFileBlock = 0x40000;

// The member header of a file: its modification time and permission bits.
zip_fileinfo FileInfoOf(time_t modification, uint32_t mode)
{
    zip_fileinfo info = NowFileInfo();
    struct tm local {};
    localtime_r(&modification, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // Whatever is not a link is marked as a regular file. A mode of 0100644 gives 0644 | 0100000 =
    // 0x81A4, which is shifted to 0x81A40000.
    const uint32_t type = S_ISLNK(mode) ? S_IFLNK : S_IFREG;
    info.external_fa = static_cast<uLong>((mode & 07777) | type) << 16;
    return info;
}

// Ends a deflate stream when it goes out of scope.
struct DeflateGuard {
    // Stays null until deflateInit2 has succeeded, so deflateEnd is not called on a stream that
    // was never set up. The guard must be declared after the stream it points to, so that it is
    // destroyed first.
    z_stream* Stream;
    ~DeflateGuard()
    {
        if (Stream)
            deflateEnd(Stream);
    }
};

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int Fd;
    ~FdGuard()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

// The archive library writes the ZIP64 end records only for archives whose
// central directory starts beyond 4 GiB; an archive of more than 65535
// entries below that needs them too, or readers stop at entry 65535. The
// end record at the file's end (no comment) is replaced by the ZIP64 end
// record, its locator and an end record that points to them. 1 when the
// file was already right or is now.
void PutLe(std::string& out, uint64_t value, int bytes)
{
    // Lowest byte first, as ZIP stores its numbers: 0x06054b50 in 4 bytes becomes 50 4b 05 06.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetLe(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    // Starts with the highest byte and shifts it up as the others follow, so 50 4b 05 06 reads
    // back as 0x06054b50.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Needs a file already finished by zipClose, with the end record as its last 22 bytes. entries
// must come from the caller's own count, as the 16-bit count in the end record cannot hold more
// than 65535.
int AddZip64EndRecords(const std::string& path, uint64_t entries)
{
    constexpr uint32_t kEndSignature = 0x06054b50;
    constexpr uint32_t kLocatorSignature = 0x07064b50;
    constexpr uint32_t kZip64EndSignature = 0x06064b50;
    constexpr off_t kEndSize = 22;
    constexpr off_t kLocatorSize = 20;
    FdGuard file{open(path.c_str(), O_RDWR | O_CLOEXEC)};
    if (file.Fd < 0)
        return 0;
    const off_t size = lseek(file.Fd, 0, SEEK_END);
    // Holds the last 42 bytes of the file: 20 where a ZIP64 locator would stand, then the 22 of
    // the end record.
    unsigned char tail[kEndSize + kLocatorSize];
    if (size < kEndSize + kLocatorSize ||
        pread(file.Fd, tail, sizeof(tail), size - static_cast<off_t>(sizeof(tail))) != static_cast<ssize_t>(sizeof(tail)))
        return 0;
    const unsigned char* end = tail + kLocatorSize;
    if (GetLe(end, 4) != kEndSignature)
        return 0;
    // A locator right before the end record shows that the library has written the ZIP64 records
    // itself, so the file is left unchanged.
    if (GetLe(tail, 4) == kLocatorSignature)
        return 1;
    const uint64_t directorySize = GetLe(end + 12, 4);
    const uint64_t directoryOffset = GetLe(end + 16, 4);
    // The new records start where the old end record stood. They take 56 + 20 + 22 = 98 bytes, so
    // the file grows by 76, and the central directory before them keeps its place and offsets.
    const uint64_t zip64End = static_cast<uint64_t>(size - kEndSize);
    std::string records;
    PutLe(records, kZip64EndSignature, 4);
    // The record has 56 bytes; without the signature (4) and this field (8), 44 remain. Adding a
    // field to the record means changing this number.
    PutLe(records, 44, 8);  // the record's size after this field
    PutLe(records, 45, 2);  // made by: version 4.5
    PutLe(records, 45, 2);  // needed: version 4.5
    PutLe(records, 0, 4);
    PutLe(records, 0, 4);
    // Entries on this disk, then entries in total; both are the same because the archive is a
    // single disk.
    PutLe(records, entries, 8);
    PutLe(records, entries, 8);
    PutLe(records, directorySize, 8);
    PutLe(records, directoryOffset, 8);
    PutLe(records, kLocatorSignature, 4);
    PutLe(records, 0, 4);
    // The absolute offset of the ZIP64 end record, by which readers get from the locator to it.
    PutLe(records, zip64End, 8);
    PutLe(records, 1, 4);
    PutLe(records, kEndSignature, 4);
    PutLe(records, 0, 4);
    // 0xFFFF in both 16-bit counts sends readers to the ZIP64 record for the real number.
    // Directory size and offset are repeated as they were read from the old record.
    PutLe(records, 0xFFFF, 2);
    PutLe(records, 0xFFFF, 2);
    PutLe(records, directorySize, 4);
    PutLe(records, directoryOffset, 4);
    PutLe(records, 0, 2);
    return pwrite(file.Fd, records.data(), records.size(), static_cast<off_t>(zip64End)) ==
           static_cast<ssize_t>(records.size());
}

}  // namespace

// The level is clamped, so 12 becomes 9 and -1 becomes 0 (store), not zlib's default level. Other
// methods rely on this when they test m_Level as a plain yes or no for deflating.
TRV_ZipFile::TRV_ZipFile(int32_t level, uint32_t bufferSize, uint32_t flags)
    : m_Level(level < 0 ? 0 : (level > 9 ? 9 : level)), m_BufferSize(bufferSize), m_Flags(flags)
{
    m_Valid = 1;
}

TRV_ZipFile::~TRV_ZipFile()
{
    Abort();
}

void TRV_ZipFile::Abort()
{
    // The member is closed before the archive, and the archive before its temporary file is given
    // up. Results are ignored since the file is discarded anyway. Bytes still in m_Buffer are
    // lost, while m_Path and the finish hook stay set.
    if (m_Zip) {
        if (m_MemberOpen)
            TRV_Minizip().zipCloseFileInZip(static_cast<zipFile>(m_Zip));
        TRV_Minizip().zipClose(static_cast<zipFile>(m_Zip), nullptr);
        m_Zip = nullptr;
    }
    m_MemberOpen = 0;
    m_Entries = 0;
    m_Buffer.clear();
    TRV_AbandonReplacement(&m_TempPath);
}

int TRV_ZipFile::Create(const char* path, uint32_t* error)
{
    Abort();
    SetError(error, TRV_ERR_NONE);
    // A path that ends in a slash names a directory, which an archive file cannot replace.
    if (!path || !*path || path[strlen(path) - 1] == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Path = path;
    if (!TRV_CreateReplacement(path, &m_TempPath, error))
        return 0;
    // The library opens the held temporary itself, not a name.
    m_Zip = TRV_Minizip().zipOpen64(m_TempPath.WritePath(), APPEND_STATUS_CREATE);
    if (!m_Zip) {
        SetError(error, errno ? TRV_TranslateOsError(errno) : TRV_ERR_COMPRESS);
        Abort();
        return 0;
    }
    return 1;
}

int TRV_ZipFile::OpenFileInZip(const char* memberName, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !memberName || !*memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (m_MemberOpen && !CloseFileInZip(error))
        return 0;
    zip_fileinfo info = NowFileInfo();
    errno = 0;
    // The library deflates here (raw is 0), or stores with method 0 when the level is 0. Negative
    // window bits give a deflate stream without the zlib header, as ZIP members require. The final
    // 1 allows a member to pass 4 GiB.
    int result = TRV_Minizip().zipOpenNewFileInZip4_64(static_cast<zipFile>(m_Zip), memberName, &info, nullptr, 0, nullptr, 0,
                                         nullptr, m_Level ? Z_DEFLATED : 0, m_Level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                         Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag, 1);
    if (result != ZIP_OK) {
        SetError(error, LibraryFailure());
        return 0;
    }
    m_MemberOpen = 1;
    // Counted only once the library has accepted the member; Close uses the count to decide on the
    // ZIP64 end records.
    ++m_Entries;
    return 1;
}

int TRV_ZipFile::FlushBuffer(uint32_t* error)
{
    size_t done = 0;
    while (done < m_Buffer.size()) {
        // The library takes at most an unsigned int per call.
        size_t chunk = m_Buffer.size() - done;
        // The limit is 1 GiB, so a buffer of 2.5 GiB goes out in pieces of 1, 1 and 0.5 GiB.
        if (chunk > 0x40000000u)
            chunk = 0x40000000u;
        errno = 0;
        if (TRV_Minizip().zipWriteInFileInZip(static_cast<zipFile>(m_Zip), m_Buffer.data() + done, static_cast<unsigned>(chunk)) !=
            ZIP_OK) {
            // The whole buffer is dropped, including the part not yet written; otherwise the next
            // flush would write the chunks that did get through a second time.
            m_Buffer.clear();
            SetError(error, LibraryFailure());
            return 0;
        }
        done += chunk;
    }
    m_Buffer.clear();
    return 1;
}

int TRV_ZipFile::Write(const void* data, size_t length, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !m_MemberOpen || (!data && length)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Buffer.append(static_cast<const char*>(data), length);
    // With a buffer size of 0 this is never true and every write goes straight on. With 0xC000,
    // bytes collect until there are 49152 or more and then all leave together. A disk error can
    // therefore show up in a later Write, or only when the member is closed.
    if (m_Buffer.size() < m_BufferSize)
        return 1;
    return FlushBuffer(error);
}

int TRV_ZipFile::WriteStringInZip(const char* text, uint32_t* error)
{
    // A null text writes an empty line. Text and newline are joined first so that they reach the
    // buffer in one Write.
    std::string line = text ? text : "";
    line.push_back('\n');
    return Write(line.data(), line.size(), error);
}

int TRV_ZipFile::CloseFileInZip(uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !m_MemberOpen) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A failed flush does not end the method: the member is still closed, so that another can
    // follow. The flush's error stays in *error and its 0 is returned, unless closing fails as
    // well and puts its own error there.
    int flushed = FlushBuffer(error);
    m_MemberOpen = 0;
    errno = 0;
    if (TRV_Minizip().zipCloseFileInZip(static_cast<zipFile>(m_Zip)) != ZIP_OK) {
        SetError(error, LibraryFailure());
        return 0;
    }
    return flushed;
}

int TRV_ZipFile::Close(uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (m_MemberOpen && !CloseFileInZip(error)) {
        Abort();
        return 0;
    }
    errno = 0;
    int closed = TRV_Minizip().zipClose(static_cast<zipFile>(m_Zip), nullptr);
    // zipClose frees the handle even when it reports a failure, so the pointer is cleared before
    // Abort could close it a second time.
    m_Zip = nullptr;
    if (closed != ZIP_OK || (m_Entries > 0xFFFF && !AddZip64EndRecords(m_TempPath.WritePath(), m_Entries))) {
        SetError(error, LibraryFailure());
        Abort();
        return 0;
    }
    // The hook runs after the last byte is written and before the commit, so a refusal leaves the
    // target as it was.
    if (m_Finish && !m_Finish(m_TempPath.Fd(), error)) {
        Abort();
        return 0;
    }
    // From here on the commit works on a local object, and its result is returned directly,
    // without going through Abort.
    TRV_Replacement temp = std::move(m_TempPath);
    return TRV_CommitReplacement(&temp, error);
}

int TRV_ZipFile::AddFile(const char* sourcePath, const char* memberName, TRV_Event* stopEvent,
                         TRV_ZipProgressCallback progress, void* data, uint32_t* crc, uint64_t* size, uint32_t* error)
{
    return AddFileEx(sourcePath, memberName, stopEvent, progress, data, crc, size, nullptr, error);
}

int TRV_ZipFile::VerifyMember(const char* archivePath, const char* memberName, uint64_t size, uint32_t crc,
                              uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!archivePath || !memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    unzFile archive = TRV_Minizip().unzOpen64(archivePath);
    if (!archive) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    // The 1 asks for a case-sensitive match of the name. The member is opened only if it was
    // found.
    int ok = TRV_Minizip().unzLocateFile(archive, memberName, 1) == UNZ_OK && TRV_Minizip().unzOpenCurrentFile(archive) == UNZ_OK;
    uLong sum = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    if (ok) {
        std::string block(kFileBlock, '\0');
        for (;;) {
            const int got = TRV_Minizip().unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()));
            if (got < 0) {
                ok = 0;
                break;
            }
            if (got == 0)
                break;
            sum = crc32(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
            total += static_cast<uint64_t>(got);
        }
        // The library checks the stored CRC when the member is closed.
        if (TRV_Minizip().unzCloseCurrentFile(archive) != UNZ_OK)
            ok = 0;
    }
    TRV_Minizip().unzClose(archive);
    // Size and CRC are compared with the caller's values and not just with the archive's own, so a
    // member that is intact but holds different data fails too.
    if (!ok || total != size || static_cast<uint32_t>(sum) != crc) {
        SetError(error, TRV_ERR_VERIFY_DIFFERENT);
        return 0;
    }
    return 1;
}

int TRV_ZipFile::DeflateFile(const char* sourcePath, int32_t level, TRV_Event* stopEvent,
                             TRV_ZipProgressCallback progress, void* data, tagTRV_ZIP_DEFLATED* out, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!sourcePath || !out) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    level = level < 0 ? 0 : (level > 9 ? 9 : level);
    FdGuard source{TRV_OpenRegularFile(sourcePath, O_RDONLY, 0, 0, error)};
    if (source.Fd < 0)
        return 0;
    struct stat st {};
    if (fstat(source.Fd, &st) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    // *out is filled step by step, and Crc and Size only at the very end, so after a failure its
    // content must not be used. Level is kept because AddDeflated picks the storing method from
    // it.
    out->Data.clear();
    out->Level = level;
    out->ModificationTime = static_cast<int64_t>(st.st_mtime);
    out->Mode = static_cast<uint32_t>(st.st_mode);
    z_stream stream {};
    DeflateGuard guard{nullptr};
    if (level) {
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
            SetError(error, TRV_ERR_COMPRESS);
            return 0;
        }
        guard.Stream = &stream;
    }
    // A small file gets a read buffer of its size (one read and the end),
    // not a whole block made and cleared for every file; the output room
    // for its deflated form is taken once.
    const uint64_t fileSize = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // The extra byte lets one read take the whole file and the next one find the end: 100 bytes
    // get a buffer of 101. An empty file still gets 1 byte, as a read into a buffer of size 0
    // would look like the end. A file that grows meanwhile just takes more rounds.
    std::string block(static_cast<size_t>(std::min<uint64_t>(kFileBlock, fileSize + 1)), '\0');
    out->Data.reserve(static_cast<size_t>(std::min<uint64_t>(fileSize, kFileBlock * 64)) / 2 + 64);
    uLong sum = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    for (;;) {
        const ssize_t got = read(source.Fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        // The end also passes through the compressor once, because Z_FINISH makes it give out what
        // it still holds. An empty file thus becomes the two bytes 03 00 at level 6, and no bytes
        // at level 0.
        const int finish = got == 0;
        if (got > 0) {
            sum = crc32(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
            total += static_cast<uint64_t>(got);
        }
        if (!level) {
            out->Data.append(block.data(), static_cast<size_t>(got));
        } else {
            stream.next_in = reinterpret_cast<Bytef*>(block.data());
            stream.avail_in = static_cast<uInt>(got);
            int result = Z_OK;
            do {
                const size_t used = out->Data.size();
                // Output is added in place: the string grows by a worst-case room, and is then cut
                // back to what deflate used. next_out is set again in each round because the
                // resize may move the data.
                const size_t room = deflateBound(&stream, stream.avail_in) + 64;
                out->Data.resize(used + room);
                stream.next_out = reinterpret_cast<Bytef*>(out->Data.data() + used);
                stream.avail_out = static_cast<uInt>(room);
                result = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
                out->Data.resize(used + room - stream.avail_out);
                if (result == Z_STREAM_ERROR) {
                    SetError(error, TRV_ERR_COMPRESS);
                    return 0;
                }
            } while (stream.avail_in || (finish && result != Z_STREAM_END));
        }
        if (finish)
            break;
        // Asked after each block, the last one included, so a stop can still fail a file that was
        // read completely. Wait(0) only polls the event.
        if ((progress && !progress(static_cast<uint64_t>(got), data)) ||
            (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT)) {
            SetError(error, TRV_ERR_STOPPED);
            return 0;
        }
    }
    out->Crc = static_cast<uint32_t>(sum);
    out->Size = total;
    return 1;
}

int TRV_ZipFile::ReadLink(const char* linkPath, tagTRV_ZIP_DEFLATED* out, uint32_t* error)
{
    struct stat st {};
    if (!linkPath || !out || lstat(linkPath, &st) != 0) {
        SetError(error, linkPath && out ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    // One byte more than lstat reported shows whether the target text was cut off. For a size of
    // 10 the buffer has 11 bytes; an answer of 11 means the link changed in between, and it is
    // refused.
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
    const ssize_t length = readlink(linkPath, text.data(), text.size());
    if (length < 0 || static_cast<size_t>(length) >= text.size()) {
        SetError(error, length < 0 ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_FILE);
        return 0;
    }
    text.resize(static_cast<size_t>(length));
    out->Data = text;
    out->Size = text.size();
    out->Crc = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    out->ModificationTime = st.st_mtime;
    out->Mode = static_cast<uint32_t>(st.st_mode);
    // Level 0 makes AddDeflated use the store method, which matches the plain text in Data.
    out->Level = 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_ZipFile::AddDeflated(const char* memberName, const tagTRV_ZIP_DEFLATED& deflated, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !memberName || !*memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (m_MemberOpen && !CloseFileInZip(error))
        return 0;
    zip_fileinfo info = FileInfoOf(static_cast<time_t>(deflated.ModificationTime), deflated.Mode);
    zipFile zip = static_cast<zipFile>(m_Zip);
    // Here raw is 1: the data is already in its final form and the library copies it as it is. The
    // 3 in the high byte of the version marks the member as made on Unix, so that readers take the
    // mode from the upper half of the attributes.
    if (TRV_Minizip().zipOpenNewFileInZip4_64(zip, memberName, &info, nullptr, 0, nullptr, 0, nullptr,
                                deflated.Level ? Z_DEFLATED : 0, deflated.Level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, kUtf8NameFlag, 1) != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
        return 0;
    }
    ++m_Entries;
    size_t done = 0;
    int ok = 1;
    while (ok && done < deflated.Data.size()) {
        const size_t chunk = std::min<size_t>(deflated.Data.size() - done, 0x40000000u);
        ok = TRV_Minizip().zipWriteInFileInZip(zip, deflated.Data.data() + done, static_cast<unsigned>(chunk)) == ZIP_OK;
        done += chunk;
    }
    // The member is closed even after a failed write, so that the archive can take another. In raw
    // mode the library has not seen the source, so its size and CRC must be given here.
    if (TRV_Minizip().zipCloseFileInZipRaw64(zip, deflated.Size, deflated.Crc) != ZIP_OK)
        ok = 0;
    if (!ok)
        SetError(error, TRV_ERR_COMPRESS);
    return ok;
}

int TRV_ZipFile::CompressBlock(const void* input, size_t inputLength, void* output, size_t* outputLength,
                               int32_t level)
{
    if (!output || !outputLength || (!input && inputLength))
        return 0;
    // Goes in as the room available and comes back as the length produced. *outputLength is
    // changed only on success, so a caller can still read its old room after a failure.
    uLongf produced = static_cast<uLongf>(*outputLength);
    if (compress2(static_cast<Bytef*>(output), &produced, static_cast<const Bytef*>(input),
                  static_cast<uLong>(inputLength), level) != Z_OK)
        return 0;
    *outputLength = static_cast<size_t>(produced);
    return 1;
}

int TRV_ZipFile::VerifyArchive(const char* archivePath, const MemberCheck& member, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    unzFile archive = archivePath ? TRV_Minizip().unzOpen64(archivePath) : nullptr;
    if (!archive) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    int ok = 1;
    std::string block(kFileBlock, '\0');
    std::string name(TRV_MAX_PATH, '\0');
    // Stops at the first member that cannot be read or does not match. An archive that holds no
    // damaged member is read to its end, one block at a time, so memory use does not depend on
    // member sizes.
    for (int step = TRV_Minizip().unzGoToFirstFile(archive); step == UNZ_OK; step = TRV_Minizip().unzGoToNextFile(archive)) {
        unz_file_info64 info {};
        if (TRV_Minizip().unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            TRV_Minizip().unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = 0;
            break;
        }
        uLong sum = crc32(0L, Z_NULL, 0);
        uint64_t total = 0;
        int got = 0;
        while ((got = TRV_Minizip().unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()))) > 0) {
            sum = crc32(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
            total += static_cast<uint64_t>(got);
        }
        // The library compares the stored CRC when the member is closed.
        if (TRV_Minizip().unzCloseCurrentFile(archive) != UNZ_OK || got < 0 || total != info.uncompressed_size ||
            static_cast<uint32_t>(sum) != static_cast<uint32_t>(info.crc)) {
            ok = 0;
            break;
        }
        // Called as soon as each member has passed, before the later ones are read. A call
        // therefore says nothing about the whole archive; only the return value does.
        if (member)
            member(name.c_str(), total, static_cast<uint32_t>(sum));
    }
    TRV_Minizip().unzClose(archive);
    if (!ok)
        SetError(error, TRV_ERR_VERIFY_DIFFERENT);
    return ok;
}

int TRV_ZipFile::AddFileEx(const char* sourcePath, const char* memberName, TRV_Event* stopEvent,
                           TRV_ZipProgressCallback progress, void* data, uint32_t* crc, uint64_t* size,
                           uint64_t* compressed, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !sourcePath || !memberName || !*memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The source is opened and examined before the archive is touched, so a missing or unreadable
    // file leaves no entry behind and an open member stays open.
    FdGuard source{TRV_OpenRegularFile(sourcePath, O_RDONLY, 0, 0, error)};
    if (source.Fd < 0)
        return 0;
    struct stat st {};
    if (fstat(source.Fd, &st) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (m_MemberOpen && !CloseFileInZip(error))
        return 0;
    z_stream stream {};
    DeflateGuard guard{nullptr};
    if (m_Level) {
        if (deflateInit2(&stream, m_Level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
            SetError(error, TRV_ERR_COMPRESS);
            return 0;
        }
        guard.Stream = &stream;
    }
    zipFile zip = static_cast<zipFile>(m_Zip);
    zip_fileinfo info = FileInfoOf(st.st_mtime, static_cast<uint32_t>(st.st_mode));
    if (TRV_Minizip().zipOpenNewFileInZip4_64(zip, memberName, &info, nullptr, 0, nullptr, 0, nullptr, m_Level ? Z_DEFLATED : 0,
                                m_Level, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8,
                                kUtf8NameFlag, 1) != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
        return 0;
    }
    ++m_Entries;
    std::string block(kFileBlock, '\0');
    std::string output;
    uLong sum = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    uint64_t written = 0;
    uint32_t failure = TRV_ERR_NONE;
    // Writes what the compressor produced (or the bytes themselves at
    // level 0); a failure is kept and ends the loop.
    bool writeFailed = false;
    // An empty piece is skipped, as the compressor often takes a block without giving output yet.
    // written adds up the stored bytes and becomes *compressed.
    auto put = [&](const char* bytes, size_t length) {
        errno = 0;
        if (length && TRV_Minizip().zipWriteInFileInZip(zip, bytes, static_cast<unsigned>(length)) != ZIP_OK) {
            failure = LibraryFailure();
            writeFailed = true;
        }
        written += length;
    };
    // Repeats until the input is used up, and with Z_FINISH until the stream has ended. It returns
    // nothing: errors go into failure, which the read loop checks after each block.
    auto deflateBlock = [&](const char* bytes, size_t length, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        stream.avail_in = static_cast<uInt>(length);
        int result = Z_OK;
        do {
            output.resize(deflateBound(&stream, stream.avail_in) + 64);
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(output.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                failure = TRV_ERR_COMPRESS;
                return;
            }
            put(output.data(), output.size() - stream.avail_out);
        } while (!failure && (stream.avail_in || (flush == Z_FINISH && result != Z_STREAM_END)));
    };
    for (;;) {
        const ssize_t got = read(source.Fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failure = TRV_TranslateOsError(errno);
            break;
        }
        if (got == 0)
            break;
        sum = crc32(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
        total += static_cast<uint64_t>(got);
        if (m_Level)
            deflateBlock(block.data(), static_cast<size_t>(got), Z_NO_FLUSH);
        else
            put(block.data(), static_cast<size_t>(got));
        // Leaves the loop instead of returning, because the member opened above still has to be
        // closed below.
        if (failure)
            break;
        if ((progress && !progress(static_cast<uint64_t>(got), data)) ||
            (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT)) {
            failure = TRV_ERR_STOPPED;
            break;
        }
    }
    // The member is finished whatever happened, so that the archive stays
    // readable; a failed member holds what was read before the failure.
    if (m_Level && !writeFailed && failure != TRV_ERR_COMPRESS)
        deflateBlock("", 0, Z_FINISH);
    errno = 0;
    // An earlier failure is kept, since it is the cause, and an error from closing would hide it.
    // The archive itself stays open, so the caller may go on with other members or call Abort.
    if (TRV_Minizip().zipCloseFileInZipRaw64(zip, total, sum) != ZIP_OK && !failure)
        failure = LibraryFailure();
    if (failure) {
        SetError(error, failure);
        return 0;
    }
    if (crc)
        *crc = static_cast<uint32_t>(sum);
    if (size)
        *size = total;
    if (compressed)
        *compressed = written;
    return 1;
}
