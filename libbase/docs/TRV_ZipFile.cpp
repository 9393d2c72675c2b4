#include "docs/TRV_ZipFile.h"

#include <minizip/zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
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
