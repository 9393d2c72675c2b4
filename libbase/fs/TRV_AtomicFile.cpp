#include "fs/TRV_AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "process/TRV_ProcessId.h"

namespace {

constexpr size_t kBufferSize = 65536;
constexpr const char* kTempMark = ".hbk-tmp-";
constexpr time_t kStaleSeconds = 60;
constexpr int64_t kNanoseconds = 1000000000;

// The writer's process id of a temporary name of ours, or 0 when the name
// is not one: "." name ".hbk-tmp-" digits "-" six letters or digits.
pid_t WriterOfTemp(const char* name)
{
    if (name[0] != '.')
        return 0;
    const char* mark = nullptr;
    for (const char* p = strstr(name + 1, kTempMark); p; p = strstr(p + 1, kTempMark))
        mark = p;
    if (!mark || mark == name + 1)
        return 0;
    const char* p = mark + strlen(kTempMark);
    long long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        pid = pid * 10 + (*p++ - '0');
    if (p == digits || *p != '-' || pid <= 0 || pid > INT_MAX)
        return 0;
    ++p;
    for (int i = 0; i < 6; ++i, ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return 0;
    }
    return *p == '\0' ? static_cast<pid_t>(pid) : 0;
}

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Directory part of a path ("." for a bare name, "/" for a file in the root).
std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a failure here does not undo the commit.
void SyncDirectory(const std::string& dir)
{
    TRV_SyncDirectory(dir.c_str());
}

}  // namespace

TRV_AtomicFile::TRV_AtomicFile()
{
    SetObjectValid(1);
}

TRV_AtomicFile::~TRV_AtomicFile()
{
    Abort();
}

int TRV_AtomicFile::Fail(int osError, uint32_t* error)
{
    m_Failed = 1;
    m_Error = TRV_TranslateOsError(osError);
    SetError(error, m_Error);
    return 0;
}

uint32_t TRV_AtomicFile::ModeOf(const char* path, uint32_t defaultMode)
{
    struct stat st {};
    if (path && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return defaultMode;
}

int TRV_AtomicFile::Create(const char* path, uint32_t* error, uint32_t mode)
{
    if (TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return 0;
    Abort();
    m_Failed = 0;
    m_Error = 0;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Path = path;
    if (m_Path.back() == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A replacing writer's held temporary handed down (WritePath): a
    // temporary already, written in place and committed by its maker.
    if (TRV_HeldFileOf(path) >= 0) {
        const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            return Fail(errno, error);
        m_Fd = fd;
        m_InPlace = 1;
        m_Mode = mode & 07777;
        m_Buffer.clear();
        m_Buffer.reserve(kBufferSize);
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    std::string dir = DirectoryOf(m_Path);
    std::string temp = TempPrefix(dir, BaseNameOf(m_Path)) + "XXXXXX";
    if (m_Path.size() >= TRV_MAX_PATH || BaseNameOf(m_Path).size() > NAME_MAX || temp.size() >= TRV_MAX_PATH) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    // Only a regular file is replaced: a device, pipe or socket (a report
    // sent to /dev/null) is refused at once, never renamed over; a
    // directory is refused by the commit, where callers say that the file
    // cannot be replaced.
    uint32_t refused = 0;
    if (!TRV_CheckReplaceTarget(m_Path.c_str(), &refused) && refused != static_cast<uint32_t>(EISDIR)) {
        SetError(error, refused);
        return 0;
    }
    RemoveStaleTemps(dir);
    std::string pattern = temp;
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, error);
    // mkostemp made it 0600: it keeps that until Commit gives it its mode,
    // so that no other user reads a file half written.
    m_Fd = fd;
    m_TempPath = pattern;
    m_Mode = mode & 07777;
    m_Buffer.clear();
    m_Buffer.reserve(kBufferSize);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_AtomicFile::FlushBuffer(uint32_t* error)
{
    const char* data = m_Buffer.data();
    size_t left = m_Buffer.size();
    while (left > 0) {
        ssize_t done = write(m_Fd, data, left);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno, error);
        }
        data += done;
        left -= static_cast<size_t>(done);
    }
    m_Buffer.clear();
    return 1;
}

int TRV_AtomicFile::Write(const void* data, size_t length, uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    if (m_Failed) {
        SetError(error, m_Error);
        return 0;
    }
    if (length == 0)
        return 1;
    if (!data) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Buffer.append(static_cast<const char*>(data), length);
    if (m_Buffer.size() >= kBufferSize)
        return FlushBuffer(error);
    return 1;
}

int TRV_AtomicFile::Commit(uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    if (m_Failed) {
        SetError(error, m_Error);
        Abort();
        return 0;
    }
    if (m_InPlace) {
        const int flushed = FlushBuffer(error);
        const int closed = close(m_Fd) == 0;
        const int saved = errno;
        m_Fd = -1;
        m_InPlace = 0;
        if (!flushed)
            return 0;
        if (!closed)
            return Fail(saved, error);
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    if (!FlushBuffer(error) || fchmod(m_Fd, static_cast<mode_t>(m_Mode)) != 0 || fsync(m_Fd) != 0) {
        int saved = errno;
        uint32_t code = m_Failed ? m_Error : TRV_TranslateOsError(saved);
        Abort();
        m_Failed = 1;
        m_Error = code;
        SetError(error, code);
        return 0;
    }
    int fd = m_Fd;
    m_Fd = -1;
    // What took the target's place meanwhile is not renamed over either;
    // the temporary's name is renamed only while it names the file written
    // (a link or another file put in its place never takes the target's).
    uint32_t refused = 0;
    const int own = TRV_NamesOpenFile(m_TempPath.c_str(), fd, &refused);
    if (close(fd) != 0 || !own || !TRV_CheckReplaceTarget(m_Path.c_str(), &refused) ||
        rename(m_TempPath.c_str(), m_Path.c_str()) != 0) {
        int saved = errno;
        unlink(m_TempPath.c_str());
        m_TempPath.clear();
        if (refused) {
            m_Failed = 1;
            m_Error = refused;
            SetError(error, refused);
            return 0;
        }
        return Fail(saved, error);
    }
    m_TempPath.clear();
    SyncDirectory(DirectoryOf(m_Path));
    SetError(error, TRV_ERR_NONE);
    return 1;
}

void TRV_AtomicFile::Abort()
{
    if (m_Fd >= 0) {
        close(m_Fd);
        m_Fd = -1;
    }
    m_InPlace = 0;
    if (!m_TempPath.empty()) {
        unlink(m_TempPath.c_str());
        m_TempPath.clear();
    }
    m_Buffer.clear();
}

namespace {

// Cut long names so that the temporary name stays within NAME_MAX.
constexpr size_t kTempNameRoom = 200;

}  // namespace

size_t TRV_AtomicFile::TempPrefixLength(size_t directoryLength, int rootDirectory, size_t targetNameLength)
{
    size_t digits = 1;
    for (int32_t pid = TRV_GetCurrentProcessId(); pid >= 10; pid /= 10)
        ++digits;
    const size_t length = directoryLength + (rootDirectory ? 0 : 1) + 1 + std::min(targetNameLength, kTempNameRoom) +
                          strlen(kTempMark) + digits + 1;
    return length + 6 < TRV_MAX_PATH ? length : 0;
}

std::string TRV_AtomicFile::TempPrefix(const std::string& directory, const std::string& targetName)
{
    if (!TempPrefixLength(directory.size(), directory == "/", targetName.size()))
        return std::string();
    return directory + (directory == "/" ? "" : "/") + "." + targetName.substr(0, kTempNameRoom) + kTempMark +
           std::to_string(TRV_GetCurrentProcessId()) + "-";
}

int TRV_AtomicFile::ParseCopyTempName(const char* name, int32_t* writer, std::string* runTag)
{
    if (name && name[0] == '.')
        ++name;
    const size_t length = name ? strlen(name) : 0;
    const size_t extension = strlen(kCopyTempExtension);
    if (length < extension + 2 || strcmp(name + length - extension, kCopyTempExtension) != 0 ||
        name[length - extension - 1] != '.')
        return 0;
    // The tag: two or three numbers joined by '-', after a name of one
    // character or more and a '.'.
    const size_t tagEnd = length - extension - 1;
    size_t tagStart = tagEnd;
    while (tagStart > 0 && name[tagStart - 1] != '.')
        --tagStart;
    if (tagStart < 2)
        return 0;
    uint64_t numbers[3] = {};
    int count = 0;
    size_t digits = 0;
    for (size_t i = tagStart; i <= tagEnd; ++i) {
        const char c = i < tagEnd ? name[i] : '-';
        if (c >= '0' && c <= '9' && digits < 10 && count < 3) {
            numbers[count] = numbers[count] * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
        } else if (c == '-' && digits > 0 && count < 3) {
            ++count;
            digits = 0;
        } else {
            return 0;
        }
    }
    if (count < 2 || numbers[0] == 0 || numbers[0] > INT32_MAX)
        return 0;
    if (writer)
        *writer = static_cast<int32_t>(numbers[0]);
    if (runTag)
        *runTag = std::to_string(numbers[0]) + "-" + std::to_string(numbers[1]);
    return 1;
}

int32_t TRV_AtomicFile::WriterOfTempName(const char* name)
{
    int32_t writer = name ? WriterOfTemp(name) : 0;
    if (writer == 0 && !ParseCopyTempName(name, &writer, nullptr))
        return 0;
    return writer;
}

int64_t TRV_AtomicFile::StaleLimit()
{
    const int64_t aMinuteAgo = (static_cast<int64_t>(time(nullptr)) - kStaleSeconds) * kNanoseconds;
    return std::max(aMinuteAgo, TRV_GetCurrentProcessStart());
}

uint32_t TRV_AtomicFile::RemoveStaleTemps(const std::string& directory)
{
    const int dirFd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return 0;
    }
    const int64_t notAfter = StaleLimit();
    uint32_t removed = 0;
    while (struct dirent* entry = readdir(dir)) {
        const int32_t writer = WriterOfTempName(entry->d_name);
        if (writer == 0 || !IsStaleTemp(dirFd, entry->d_name, writer, notAfter))
            continue;
        if (unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

int TRV_AtomicFile::IsStaleTemp(int directoryFd, const char* name, int32_t writer, int64_t notAfter)
{
    struct stat st {};
    if (!name || fstatat(directoryFd < 0 ? AT_FDCWD : directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        static_cast<int64_t>(st.st_mtim.tv_sec) * kNanoseconds + st.st_mtim.tv_nsec >= notAfter)
        return 0;
    // Any entry but a directory: the writers that make a link or a special
    // file under this name (a duplicate's shortcut, a copied link or pipe)
    // leave one when killed before its rename.
    // A writer that may still be at work keeps its file; one of this
    // process's own is at work unless it was made before this process
    // started (a former process of the same id). The status change time
    // tells, as a writer may have given the file older times already.
    // Where the file system keeps no status change time of its own (FAT,
    // exFAT, FUSE drivers show the modification time, which a writer sets
    // to its source's before the rename), nothing tells a former process
    // of the same id from the writer at work: a writer whose id is alive
    // keeps its file, this process's own writers among them.
    const int64_t changed = !TRV_KeepsChangeTime(directoryFd, directoryFd < 0 ? name : nullptr)
                                ? TRV_CHANGE_TIME_UNKNOWN
                                : static_cast<int64_t>(st.st_ctim.tv_sec) * kNanoseconds + st.st_ctim.tv_nsec;
    return TRV_IsWriterProcessAlive(writer, changed) ? 0 : 1;
}

uint32_t TRV_AtomicFile::RemoveOwnTemps(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : (slash ? target.substr(0, slash) : "/");
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = TempPrefix(directory, name);
    const size_t cut = prefix.rfind('/');
    if (prefix.empty() || cut == std::string::npos)
        return 0;
    const std::string start = prefix.substr(cut + 1);
    DIR* listing = opendir(directory.c_str());
    if (!listing)
        return 0;
    uint32_t removed = 0;
    // mkstemp adds six characters to the prefix.
    while (const dirent* entry = readdir(listing)) {
        if (strncmp(entry->d_name, start.c_str(), start.size()) == 0 && strlen(entry->d_name) == start.size() + 6 &&
            unlinkat(dirfd(listing), entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}
