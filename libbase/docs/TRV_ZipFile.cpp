#include "docs/TRV_ZipFile.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "threads/TRV_Event.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

constexpr uint32_t kUtf8NameFlag = 1u << 11;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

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
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = 0644u << 16;
    return info;
}

constexpr size_t kFileBlock = 0x40000;

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int Fd;
    ~FdGuard()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

}  // namespace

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
    if (m_Zip) {
        if (m_MemberOpen)
            zipCloseFileInZip(static_cast<zipFile>(m_Zip));
        zipClose(static_cast<zipFile>(m_Zip), nullptr);
        m_Zip = nullptr;
    }
    m_MemberOpen = 0;
    m_Buffer.clear();
    TRV_AbandonReplacement(m_TempPath);
    m_TempPath.clear();
}

int TRV_ZipFile::Create(const char* path, uint32_t* error)
{
    Abort();
    SetError(error, TRV_ERR_NONE);
    if (!path || !*path || path[strlen(path) - 1] == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Path = path;
    if (!TRV_CreateReplacement(path, &m_TempPath, error))
        return 0;
    m_Zip = zipOpen64(m_TempPath.c_str(), APPEND_STATUS_CREATE);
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
    int result = zipOpenNewFileInZip4_64(static_cast<zipFile>(m_Zip), memberName, &info, nullptr, 0, nullptr, 0,
                                         nullptr, m_Level ? Z_DEFLATED : 0, m_Level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                         Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag, 1);
    if (result != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
        return 0;
    }
    m_MemberOpen = 1;
    return 1;
}

int TRV_ZipFile::FlushBuffer(uint32_t* error)
{
    size_t done = 0;
    while (done < m_Buffer.size()) {
        // The library takes at most an unsigned int per call.
        size_t chunk = m_Buffer.size() - done;
        if (chunk > 0x40000000u)
            chunk = 0x40000000u;
        if (zipWriteInFileInZip(static_cast<zipFile>(m_Zip), m_Buffer.data() + done, static_cast<unsigned>(chunk)) !=
            ZIP_OK) {
            m_Buffer.clear();
            SetError(error, TRV_ERR_COMPRESS);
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
    if (m_Buffer.size() < m_BufferSize)
        return 1;
    return FlushBuffer(error);
}

int TRV_ZipFile::WriteStringInZip(const char* text, uint32_t* error)
{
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
    int flushed = FlushBuffer(error);
    m_MemberOpen = 0;
    if (zipCloseFileInZip(static_cast<zipFile>(m_Zip)) != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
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
    int closed = zipClose(static_cast<zipFile>(m_Zip), nullptr);
    m_Zip = nullptr;
    if (closed != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
        Abort();
        return 0;
    }
    std::string temp = m_TempPath;
    m_TempPath.clear();
    return TRV_CommitReplacement(temp, m_Path.c_str(), error);
}

int TRV_ZipFile::AddFile(const char* sourcePath, const char* memberName, TRV_Event* stopEvent,
                         TRV_ZipProgressCallback progress, void* data, uint32_t* crc, uint64_t* size, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!m_Zip || !sourcePath || !memberName || !*memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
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
    zip_fileinfo info = NowFileInfo();
    struct tm local {};
    localtime_r(&st.st_mtime, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = static_cast<uLong>((st.st_mode & 07777) | S_IFREG) << 16;
    if (zipOpenNewFileInZip4_64(static_cast<zipFile>(m_Zip), memberName, &info, nullptr, 0, nullptr, 0, nullptr,
                                m_Level ? Z_DEFLATED : 0, m_Level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, 3 << 8, kUtf8NameFlag, 1) != ZIP_OK) {
        SetError(error, TRV_ERR_COMPRESS);
        return 0;
    }
    m_MemberOpen = 1;
    std::string block(kFileBlock, '\0');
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
        if (got == 0)
            break;
        if (zipWriteInFileInZip(static_cast<zipFile>(m_Zip), block.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            SetError(error, TRV_ERR_COMPRESS);
            return 0;
        }
        sum = crc32(sum, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
        total += static_cast<uint64_t>(got);
        if ((progress && !progress(static_cast<uint64_t>(got), data)) ||
            (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT)) {
            SetError(error, TRV_ERR_STOPPED);
            return 0;
        }
    }
    if (!CloseFileInZip(error))
        return 0;
    if (crc)
        *crc = static_cast<uint32_t>(sum);
    if (size)
        *size = total;
    return 1;
}

int TRV_ZipFile::VerifyMember(const char* archivePath, const char* memberName, uint64_t size, uint32_t crc,
                              uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    if (!archivePath || !memberName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    unzFile archive = unzOpen64(archivePath);
    if (!archive) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    int ok = unzLocateFile(archive, memberName, 1) == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK;
    uLong sum = crc32(0L, Z_NULL, 0);
    uint64_t total = 0;
    if (ok) {
        std::string block(kFileBlock, '\0');
        for (;;) {
            const int got = unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()));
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
        if (unzCloseCurrentFile(archive) != UNZ_OK)
            ok = 0;
    }
    unzClose(archive);
    if (!ok || total != size || static_cast<uint32_t>(sum) != crc) {
        SetError(error, TRV_ERR_VERIFY_DIFFERENT);
        return 0;
    }
    return 1;
}
