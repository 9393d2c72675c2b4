#include "fs/TRV_SafeCopy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

// One step of a kernel copy or of a buffered copy.
constexpr size_t kStep = 8u << 20;
constexpr size_t kBufferSize = 1u << 20;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// The directory part of a path ("." for a bare name, "/" for a file in the
// root), as a view of it.
std::string_view DirectoryPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string_view(path).substr(0, slash);
}

std::string DirectoryOf(const std::string& path)
{
    return std::string(DirectoryPart(path));
}

std::string BaseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename in the directory lasting: the directory at path (below
// dirFd, AT_FDCWD for a plain path) synced.
void SyncDirectory(int dirFd, const char* path)
{
    const int fd = openat(dirFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Six characters that make a temporary's name its own, as mkstemp's do.
void AddUniqueSuffix(std::string* name)
{
    static std::atomic<uint64_t> counter{0};
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t value = (now ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    for (int i = 0; i < 6; ++i) {
        name->push_back(kChars[value % 62]);
        value /= 62;
    }
}

class FdCloser {
public:
    explicit FdCloser(int fd) : m_Fd(fd) {}
    ~FdCloser()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_Fd;
};

// Reads up to length bytes (fewer only at the end of the file).
int ReadFull(int fd, char* data, size_t length, size_t* got, int* osError)
{
    *got = 0;
    while (*got < length) {
        const ssize_t n = read(fd, data + *got, length - *got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *osError = errno;
            return 0;
        }
        if (n == 0)
            break;
        *got += static_cast<size_t>(n);
    }
    return 1;
}

// The file systems (by device) found unable to share blocks: a reflink is
// not tried again there. A failure that says the file system cannot do it
// at all counts; one that concerns the pair of files does not. Read by every
// copy without a lock (an entry is written before the count that shows it);
// added to under the lock.
constexpr uint32_t kNoCloneRoom = 256;
std::mutex g_NoCloneLock;
std::atomic<uint64_t> g_NoClone[kNoCloneRoom];
std::atomic<uint32_t> g_NoCloneCount{0};

bool CloneTried(uint64_t device)
{
    const uint32_t count = g_NoCloneCount.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < count; ++i) {
        if (g_NoClone[i].load(std::memory_order_relaxed) == device)
            return false;
    }
    return true;
}

void CloneFailed(uint64_t device, int osError)
{
    // EOPNOTSUPP comes only after the kernel found both files on one mount,
    // so it is the source's file system that cannot.
    if (osError != EOPNOTSUPP && osError != ENOTTY && osError != ENOSYS)
        return;
    std::lock_guard<std::mutex> lock(g_NoCloneLock);
    const uint32_t count = g_NoCloneCount.load(std::memory_order_relaxed);
    if (CloneTried(device) && count < kNoCloneRoom) {
        g_NoClone[count].store(device, std::memory_order_relaxed);
        g_NoCloneCount.store(count + 1, std::memory_order_release);
    }
}

// The buffer of a copy read and written in user space: one a thread,
// kept for the thread's next files and never cleared (each read fills what
// is written out), grown to the largest file it served up to kBufferSize.
// A copy of many small files then neither allocates nor zeroes a megabyte
// for each.
char* CopyBuffer(uint64_t fileSize, size_t* size)
{
    constexpr size_t kSmallest = 64u << 10;
    thread_local std::unique_ptr<char[]> buffer;
    thread_local size_t capacity = 0;
    const size_t wanted = static_cast<size_t>(std::clamp<uint64_t>(fileSize, kSmallest, kBufferSize));
    if (capacity < wanted) {
        buffer.reset(new char[wanted]);
        capacity = wanted;
    }
    *size = capacity;
    return buffer.get();
}

// The pairs of file systems (source device, target device) where the
// kernel refused to copy between them (copy_file_range, and so a reflink):
// each thread asks once, and copies its later files between them in user
// space at once, without the two calls that fail. Kept by the thread (a
// copy's worker: for its run); a failure that concerns the pair of files
// only does not count.
constexpr size_t kNoKernelCopyRoom = 16;
struct NoKernelCopy {
    uint64_t Source;
    uint64_t Target;
};
thread_local NoKernelCopy g_NoKernelCopy[kNoKernelCopyRoom];
thread_local size_t g_NoKernelCopyCount = 0;

// The target's device when the source's file system refused a kernel copy
// to some file system before (0 when it never did: nothing asked).
uint64_t TargetDeviceToCheck(uint64_t sourceDevice, int targetFd)
{
    for (size_t i = 0; i < g_NoKernelCopyCount; ++i) {
        if (g_NoKernelCopy[i].Source == sourceDevice) {
            struct stat st {};
            return fstat(targetFd, &st) == 0 ? static_cast<uint64_t>(st.st_dev) : 0;
        }
    }
    return 0;
}

bool KernelCopyRefused(uint64_t sourceDevice, uint64_t targetDevice)
{
    for (size_t i = 0; targetDevice && i < g_NoKernelCopyCount; ++i) {
        if (g_NoKernelCopy[i].Source == sourceDevice && g_NoKernelCopy[i].Target == targetDevice)
            return true;
    }
    return false;
}

void KernelCopyFailed(uint64_t sourceDevice, int targetFd, int osError)
{
    // EXDEV: the two are different file systems the kernel cannot copy
    // between; ENOSYS: a kernel without the call.
    if ((osError != EXDEV && osError != ENOSYS) || g_NoKernelCopyCount >= kNoKernelCopyRoom)
        return;
    struct stat st {};
    if (fstat(targetFd, &st) != 0 || KernelCopyRefused(sourceDevice, static_cast<uint64_t>(st.st_dev)))
        return;
    g_NoKernelCopy[g_NoKernelCopyCount++] = {sourceDevice, static_cast<uint64_t>(st.st_dev)};
}

}  // namespace

TRV_SafeCopy::TRV_SafeCopy()
{
    SetObjectValid(1);
}

TRV_SafeCopy::~TRV_SafeCopy()
{
    Abort();
    CloseSource();
}

int TRV_SafeCopy::Fail(int osError, uint32_t* error)
{
    SetError(error, osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError));
    return 0;
}

int TRV_SafeCopy::Create(const char* target, uint32_t* error)
{
    Abort();
    m_DirFd = AT_FDCWD;
    if (!target || !*target || target[strlen(target) - 1] == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A target in a directory held open (/proc/self/fd/N/name): made
    // relative to that descriptor, unnamed where the file system allows.
    const std::string directory = DirectoryOf(target);
    const int held = TRV_HeldFileOf(directory.c_str());
    if (!CreateAt(held >= 0 ? held : AT_FDCWD, directory.c_str(), BaseNameOf(target).c_str(), error))
        return 0;
    m_Target = target;
    return 1;
}

int TRV_SafeCopy::CreateAt(int dirFd, const char* directory, const char* name, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_WRITE, dirFd, (std::string(directory ? directory : "") + "/" + (name ? name : "")).c_str(), error))
        return 0;
    Abort();
    if (m_SourceFd < 0)
        m_HaveSource = 0;  // a source opened beforehand stays
    m_HaveMode = 0;
    m_DirFd = AT_FDCWD;
    if (!directory || !*directory || !name || !*name || strchr(name, '/') || (dirFd < 0 && dirFd != AT_FDCWD)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Directory = directory;
    m_Target = m_Directory;
    if (m_Target != "/")
        m_Target.push_back('/');
    m_Target.append(name);
    // The temporary's name is made only where one is needed: an unnamed
    // copy gets one only to replace a file (NameTemp). Its length is what
    // decides here, as for every copy.
    const size_t nameLength = strlen(name);
    if (!TRV_AtomicFile::TempPrefixLength(m_Directory.size(), m_Directory == "/", nameLength) ||
        m_Target.size() >= TRV_MAX_PATH || nameLength > NAME_MAX) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    m_DirFd = dirFd;
    m_Turn.Take(dirFd, m_Directory.c_str());
    if (m_RemoveStale)
        TRV_AtomicFile::RemoveStaleTemps(m_Directory);
    // Below a directory held open the temporary has no name at all until
    // Commit links it in (O_TMPFILE): a kill leaves nothing behind, and the
    // commit is one entry made instead of one made and one renamed. Its
    // path is the descriptor's in /proc, which the link goes through.
    if (dirFd != AT_FDCWD && UnnamedTempsReachable()) {
        const int fd = openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_Fd = fd;
            m_Unnamed = 1;
            char path[32] = "/proc/self/fd/";
            constexpr size_t kProcPrefix = sizeof("/proc/self/fd/") - 1;
            const auto end = std::to_chars(path + kProcPrefix, path + sizeof(path), fd).ptr;
            m_TempPath.assign(path, static_cast<size_t>(end - path));
            m_Fresh = 1;
            m_Written = -1;
            SetError(error, TRV_ERR_NONE);
            return 1;
        }
        // A file system without unnamed files: a named temporary.
    }
    // Created with O_EXCL (a planted link is never followed) and mode 0600,
    // under a name of its own, as mkostemp makes one.
    const std::string prefix = TRV_AtomicFile::TempPrefix(m_Directory, name);
    for (int attempt = 0;; ++attempt) {
        std::string temp = prefix;
        AddUniqueSuffix(&temp);
        m_TempPath = temp;
        const int fd = openat(dirFd, AtName(temp), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_Fd = fd;
            break;
        }
        const int osError = errno;
        m_TempPath.clear();
        if (osError != EEXIST || attempt >= 100) {
            m_Turn.Release();
            return Fail(osError, error);
        }
    }
    m_Fresh = 1;
    m_Written = -1;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_SafeCopy::UnnamedTempsReachable()
{
    // Linking a descriptor in needs its name in /proc (AT_EMPTY_PATH would
    // need a privilege): looked at once.
    static const int reachable = [] {
        const int fd = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        struct stat viaProc {};
        struct stat own {};
        char name[64];
        snprintf(name, sizeof(name), "/proc/self/fd/%d", fd);
        const int same = stat(name, &viaProc) == 0 && fstat(fd, &own) == 0 && viaProc.st_dev == own.st_dev &&
                         viaProc.st_ino == own.st_ino;
        close(fd);
        return same ? 1 : 0;
    }();
    return reachable;
}

int TRV_SafeCopy::LinkUnnamed(const char* name) const
{
    // By the descriptor itself where the process may (root: no path looked
    // up), else by its name in /proc; which one serves is learnt once.
    static std::atomic<int> byDescriptor{1};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (linkat(m_Fd, "", m_DirFd, name, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return -1;
        if (linkat(AT_FDCWD, m_TempPath.c_str(), m_DirFd, name, AT_SYMLINK_FOLLOW) != 0)
            return -1;
        byDescriptor.store(0, std::memory_order_relaxed);
        return 0;
    }
    return linkat(AT_FDCWD, m_TempPath.c_str(), m_DirFd, name, AT_SYMLINK_FOLLOW);
}

int TRV_SafeCopy::TempStillOwn(uint32_t* error) const
{
    // The temporary's name in a directory others may write: renamed only
    // while it still names the file this copy holds (a link or another
    // file put there is never given the target's name).
    struct stat named {};
    struct stat held {};
    if (fstatat(m_DirFd, AtName(m_TempPath), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (fstat(m_Fd, &held) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        SetError(error, TRV_ERR_FILE_CHANGED);
        return 0;
    }
    return 1;
}

int TRV_SafeCopy::PlaceTemp(const std::string& name, uint32_t* error)
{
    if (!m_Unnamed)
        return TempStillOwn(error) &&
               TRV_RenameHeldFileAt(m_Fd, m_DirFd, AtName(m_TempPath), m_DirFd, AtName(name), error);
    // Never over an existing entry, as the rename without replacing.
    if (LinkUnnamed(AtName(name)) != 0) {
        const int osError = errno;
        SetError(error, osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError));
        return 0;
    }
    return 1;
}

int TRV_SafeCopy::NameTemp(uint32_t* error)
{
    const std::string prefix = TRV_AtomicFile::TempPrefix(m_Directory, BaseNameOf(m_Target));
    for (int attempt = 0;; ++attempt) {
        std::string temp = prefix;
        AddUniqueSuffix(&temp);
        if (LinkUnnamed(AtName(temp)) == 0) {
            m_TempPath = temp;
            m_Unnamed = 0;
            return 1;
        }
        const int osError = errno;
        if (osError != EEXIST || attempt >= 100)
            return Fail(osError, error);
    }
}

const char* TRV_SafeCopy::AtName(const std::string& path) const
{
    if (m_DirFd == AT_FDCWD)
        return path.c_str();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
}

int TRV_SafeCopy::TakeSource(int sourceFd, const char* source, uint32_t* error)
{
    struct stat st {};
    if (fstat(sourceFd, &st) != 0)
        return Fail(errno, error);
    if (!S_ISREG(st.st_mode)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    m_Source = source;
    m_HaveSource = 1;
    m_SourceSize = static_cast<uint64_t>(st.st_size);
    m_SourceMode = st.st_mode & 07777;
    m_SourceInode = st.st_ino;
    m_SourceDevice = st.st_dev;
    m_SourceAtimeSec = st.st_atim.tv_sec;
    m_SourceAtimeNsec = st.st_atim.tv_nsec;
    m_SourceMtimeSec = st.st_mtim.tv_sec;
    m_SourceMtimeNsec = st.st_mtim.tv_nsec;
    m_SourceSparse = static_cast<uint64_t>(st.st_blocks) * 512u < m_SourceSize ? 1 : 0;
    return 1;
}

int TRV_SafeCopy::SetSource(const char* source, uint32_t* error)
{
    if (!source || !*source) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The content is the caller's now: Commit looks at what the file holds.
    m_Written = -1;
    if (m_SourceFd >= 0 && m_Source == source) {
        SetError(error, TRV_ERR_NONE);  // taken when it was opened
        return 1;
    }
    const int fd = open(source, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, error);
    FdCloser guard(fd);
    m_SourceDirFd = AT_FDCWD;
    if (!TakeSource(fd, source, error))
        return 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_SafeCopy::OpenSource(const char* source, uint32_t* error)
{
    return OpenSourceAt(AT_FDCWD, source, error);
}

int TRV_SafeCopy::OpenSourceAt(int dirFd, const char* name, uint32_t* error)
{
    CloseSource();
    if (!name || !*name || (dirFd != AT_FDCWD && (dirFd < 0 || strchr(name, '/')))) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Not blocking: a pipe put where the file was is refused below instead
    // of waiting for a writer (reads of a regular file never block anyway).
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, error);
    m_SourceDirFd = dirFd;
    if (!TakeSource(fd, name, error)) {
        close(fd);
        return 0;
    }
    m_SourceFd = fd;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

void TRV_SafeCopy::CloseSource()
{
    if (m_SourceFd >= 0) {
        close(m_SourceFd);
        m_SourceFd = -1;
    }
}

int TRV_SafeCopy::CopyFrom(const char* source, uint32_t* error, const Progress& progress, uint64_t* copied)
{
    if (copied)
        *copied = 0;
    if (m_Fd < 0 || !source || !*source) {
        SetError(error, m_Fd < 0 ? TRV_ERR_INVALID : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if ((m_SourceFd < 0 || m_Source != source) && !OpenSource(source, error))
        return 0;
    const int done = CopyContent(error, progress, copied);
    CloseSource();
    return done;
}

int TRV_SafeCopy::CopyOpenSource(uint32_t* error, const Progress& progress, uint64_t* copied)
{
    if (copied)
        *copied = 0;
    if (m_Fd < 0 || m_SourceFd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    return CopyContent(error, progress, copied);
}

int TRV_SafeCopy::CopyContent(uint32_t* error, const Progress& progress, uint64_t* copied)
{
    const int from = m_SourceFd;
    auto failWith = [&](uint32_t code) {
        // What was written so far goes; the temporary file stays ours.
        if (ftruncate(m_Fd, 0) == 0 && lseek(m_Fd, 0, SEEK_SET) == 0)
            m_Fresh = 1;
        m_Written = -1;
        SetError(error, code);
        return 0;
    };
    if (!m_Fresh && (lseek(m_Fd, 0, SEEK_SET) != 0 || ftruncate(m_Fd, 0) != 0))
        return Fail(errno, error);
    m_Fresh = 0;
    m_Written = -1;
    // As many bytes as the source had when it was opened: no further call
    // to find its end (Commit refuses a copy of another size).
    const uint64_t size = m_SourceSize;
    uint64_t done = 0;
    // Between file systems that refused a kernel copy before: no reflink
    // and no kernel copy asked for again.
    const bool kernelRefused = size > 0 && KernelCopyRefused(m_SourceDevice, TargetDeviceToCheck(m_SourceDevice, m_Fd));
    // A reflink shares the blocks: instant, and no space taken.
    int cloned = 0;
    if (size > 0 && !kernelRefused && CloneTried(m_SourceDevice)) {
        if (ioctl(m_Fd, FICLONE, from) == 0)
            cloned = 1;
        else
            CloneFailed(m_SourceDevice, errno);
    }
    int sparse = 0;
    if (!cloned && m_SourceSparse) {
        uint32_t dataError = 0;
        if (!CopyData(&done, &sparse, &dataError, progress, !kernelRefused))
            return failWith(dataError);
    }
    if (sparse) {
        m_Written = static_cast<int64_t>(done);
    } else if (cloned) {
        done = size;
        if (lseek(m_Fd, 0, SEEK_END) < 0)
            return failWith(TRV_TranslateOsError(errno));
        if (progress && !progress(done))
            return failWith(TRV_ERR_STOPPED);
    } else {
        // A large copy's blocks are reserved at once: its write-back, started
        // step by step below, then fills one run of them instead of taking
        // each step's wherever the file system has room at that moment
        // (more extents, and on ext4 a block for their tree that cp -a's
        // copy does not take). A file system without it copies the same.
        if (size > kStep)
            fallocate(m_Fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
        bool kernel = !kernelRefused;
        char* buffer = nullptr;
        size_t bufferSize = 0;
        if (!kernel)
            buffer = CopyBuffer(size, &bufferSize);
        while (done < size) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kStep, size - done));
            size_t moved = 0;
            if (kernel) {
                const ssize_t n = copy_file_range(from, nullptr, m_Fd, nullptr, want, 0);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    if (done != 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                                      errno != EBADF && errno != EPERM))
                        return failWith(TRV_TranslateOsError(errno));
                    kernel = false;  // nothing copied yet: the plain way
                    KernelCopyFailed(m_SourceDevice, m_Fd, errno);
                    buffer = CopyBuffer(size, &bufferSize);
                    continue;
                }
                if (n == 0)
                    break;  // the source shrank
                moved = static_cast<size_t>(n);
            } else {
                int osError = 0;
                while (moved < want) {
                    size_t got = 0;
                    if (!ReadFull(from, buffer, std::min(bufferSize, want - moved), &got, &osError))
                        return failWith(TRV_TranslateOsError(osError));
                    if (got == 0)
                        break;
                    if (!TRV_WriteFdAll(m_Fd, buffer, got, &osError))
                        return failWith(TRV_TranslateOsError(osError));
                    moved += got;
                }
                if (moved == 0)
                    break;
            }
            // A large copy starts the disk's write-back of each step as it
            // goes (without waiting for it): the flush of the commit then
            // finds little left to write, rather than the whole file.
            if (size > kStep && m_WriteBackAhead)
                sync_file_range(m_Fd, static_cast<off_t>(done), static_cast<off_t>(moved), SYNC_FILE_RANGE_WRITE);
            done += moved;
            if (progress && !progress(done))
                return failWith(TRV_ERR_STOPPED);
        }
        m_Written = static_cast<int64_t>(done);
    }
    if (copied)
        *copied = done;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_SafeCopy::CopyData(uint64_t* copied, int* done, uint32_t* error, const Progress& progress, int kernelCopy)
{
    // The data of a sparse source only, found with SEEK_DATA and SEEK_HOLE,
    // each at its own offset: the holes stay holes in the copy (as "cp -a"
    // keeps them), and the copy takes the source's length at the end. A
    // file system that cannot tell (done stays 0) is copied the plain way.
    *done = 0;
    const int from = m_SourceFd;
    const off_t size = static_cast<off_t>(m_SourceSize);
    char* buffer = nullptr;
    size_t bufferSize = 0;
    off_t at = 0;
    while (at < size) {
        off_t data = lseek(from, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) {
                at = size;  // only a hole up to the end
                break;
            }
            if (at == 0 && (errno == EINVAL || errno == EOPNOTSUPP))
                return 1;
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        if (data >= size) {
            at = size;
            break;
        }
        off_t hole = lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > size)
            hole = size;
        off_t in = data;
        off_t out = data;
        bool kernel = kernelCopy != 0;
        if (!kernel && !buffer)
            buffer = CopyBuffer(m_SourceSize, &bufferSize);
        while (in < hole) {
            const size_t want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kStep), hole - in));
            ssize_t n = 0;
            if (kernel) {
                n = copy_file_range(from, &in, m_Fd, &out, want, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                              errno == EBADF || errno == EPERM)) {
                    kernel = false;
                    KernelCopyFailed(m_SourceDevice, m_Fd, errno);
                    buffer = CopyBuffer(m_SourceSize, &bufferSize);
                    continue;
                }
                if (n < 0) {
                    SetError(error, TRV_TranslateOsError(errno));
                    return 0;
                }
            } else {
                n = pread(from, buffer, std::min(want, bufferSize), in);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    SetError(error, TRV_TranslateOsError(errno));
                    return 0;
                }
                for (ssize_t put = 0; put < n;) {
                    const ssize_t w = pwrite(m_Fd, buffer + put, static_cast<size_t>(n - put), out + put);
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0) {
                        SetError(error, TRV_TranslateOsError(w < 0 ? errno : EIO));
                        return 0;
                    }
                    put += w;
                }
                in += n;
                out += n;
            }
            if (n == 0)
                break;  // the source shrank: Commit refuses the copy
            if (progress && !progress(static_cast<uint64_t>(in))) {
                SetError(error, TRV_ERR_STOPPED);
                return 0;
            }
        }
        if (in < hole)
            break;
        at = hole;
    }
    if (ftruncate(m_Fd, size) != 0 || lseek(m_Fd, 0, SEEK_END) < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    *copied = static_cast<uint64_t>(std::min(at, size));
    *done = 1;
    return 1;
}

int TRV_SafeCopy::SameContent(uint32_t* error) const
{
    const int a = openat(m_SourceDirFd, m_Source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (a < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    FdCloser guardA(a);
    const int b = m_Unnamed ? open(m_TempPath.c_str(), O_RDONLY | O_CLOEXEC)
                            : openat(m_DirFd, AtName(m_TempPath), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (b < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    FdCloser guardB(b);
    // No larger than the file (one read more finds the end).
    const size_t length = static_cast<size_t>(std::clamp<uint64_t>(m_SourceSize + 1, 4096, kBufferSize));
    std::vector<char> first(length);
    std::vector<char> second(length);
    for (;;) {
        size_t gotA = 0;
        size_t gotB = 0;
        int osError = 0;
        if (!ReadFull(a, first.data(), first.size(), &gotA, &osError) ||
            !ReadFull(b, second.data(), second.size(), &gotB, &osError)) {
            SetError(error, TRV_TranslateOsError(osError));
            return 0;
        }
        if (gotA != gotB || memcmp(first.data(), second.data(), gotA) != 0) {
            SetError(error, TRV_ERR_VERIFY_DIFFERENT);
            return 0;
        }
        if (gotA == 0)
            return 1;
    }
}

int TRV_SafeCopy::Verify(uint32_t* error) const
{
    if (m_Fd < 0 || !m_HaveSource) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    struct stat now {};
    if (fstatat(m_SourceDirFd, m_Source.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode) ||
        static_cast<uint64_t>(now.st_size) != m_SourceSize || now.st_ino != m_SourceInode ||
        now.st_dev != m_SourceDevice || now.st_mtim.tv_sec != m_SourceMtimeSec ||
        now.st_mtim.tv_nsec != m_SourceMtimeNsec) {
        SetError(error, TRV_ERR_VERIFY_DIFFERENT);
        return 0;
    }
    if (!SameContent(error))
        return 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_SafeCopy::RenameTemp(const std::string& name, uint32_t flags, uint32_t* error)
{
    if (flags & TRV_SAFE_COPY_REPLACE) {
        // A new name needs no look at what it replaces.
        uint32_t fresh = 0;
        if (PlaceTemp(name, &fresh))
            return 1;
        if (fresh != TRV_ERR_ALREADY_EXISTS) {
            SetError(error, fresh);
            return 0;
        }
        // An unnamed temporary replaces a file by a rename as well: it gets
        // a temporary name first.
        if (m_Unnamed && !NameTemp(error))
            return 0;
        // The entry itself is replaced, never followed: a link (to a file,
        // to a directory, dangling) or a special file gives way to the
        // copy, as rsync replaces one; a directory is never renamed over.
        struct stat old {};
        if (fstatat(m_DirFd, AtName(name), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(old.st_mode)) {
            SetError(error, TRV_ERR_ALREADY_EXISTS);
            return 0;
        }
        if (!TempStillOwn(error))
            return 0;
        if (renameat(m_DirFd, AtName(m_TempPath), m_DirFd, AtName(name)) != 0) {
            SetError(error, TRV_TranslateOsError(errno));
            return 0;
        }
        return TRV_CheckPlacedAt(m_Fd, m_DirFd, AtName(name), m_DirFd, AtName(m_TempPath), error);
    }
    return PlaceTemp(name, error);
}

int TRV_SafeCopy::GiveMode(uint32_t mode)
{
    if (fchmod(m_Fd, static_cast<mode_t>(mode)) == 0)
        return 1;
    // A file system that keeps no permission bits (FAT, exFAT, FUSE
    // drivers without them): the copy is kept, the mode said not kept.
    if (errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) {
        m_ModeNotKept = 1;
        return 1;
    }
    TRV_SetFailedRenameCall("fchmod");
    return 0;
}

int TRV_SafeCopy::Commit(const char* target, uint32_t flags, uint32_t* error)
{
    if (m_Fd < 0) {
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    TRV_SetFailedRenameCall("");
    m_ModeNotKept = 0;
    std::string name = target && *target ? std::string(target) : m_Target;
    if (DirectoryPart(name) != m_Directory || name.size() >= TRV_MAX_PATH) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    auto giveUp = [&](uint32_t code) {
        Abort();
        SetError(error, code);
        return 0;
    };
    if (m_HaveSource) {
        // The copy holds as many bytes as the source had, and the source
        // has not changed since.
        uint64_t size = 0;
        if (m_Written >= 0) {
            size = static_cast<uint64_t>(m_Written);
        } else {
            struct stat written {};
            if (fstat(m_Fd, &written) != 0)
                return giveUp(TRV_TranslateOsError(errno));
            size = static_cast<uint64_t>(written.st_size);
        }
        if (size != m_SourceSize)
            return giveUp(TRV_ERR_VERIFY_DIFFERENT);
        uint32_t verifyError = 0;
        if ((flags & TRV_SAFE_COPY_VERIFY) && !Verify(&verifyError))
            return giveUp(verifyError);
        if (!(flags & TRV_SAFE_COPY_KEEP_META)) {
            const struct timespec times[2] = {{m_SourceAtimeSec, m_SourceAtimeNsec},
                                              {m_SourceMtimeSec, m_SourceMtimeNsec}};
            if (!GiveMode(m_SourceMode))
                return giveUp(TRV_TranslateOsError(errno));
            if (futimens(m_Fd, times) != 0) {
                TRV_SetFailedRenameCall("futimens");
                return giveUp(TRV_TranslateOsError(errno));
            }
        }
    } else if (m_HaveMode && !(flags & TRV_SAFE_COPY_KEEP_META) && !GiveMode(m_Mode)) {
        return giveUp(TRV_TranslateOsError(errno));
    }
    int synced = 0;
    uint32_t renameError = 0;
    int renamed = 0;
    if (flags & TRV_SAFE_COPY_SYNC_REPLACED) {
        // A new name first, without a flush; a taken one is flushed below
        // before it is replaced.
        renamed = PlaceTemp(name, &renameError);
        if (!renamed && renameError != TRV_ERR_ALREADY_EXISTS)
            return giveUp(renameError);
        if (!renamed && !(flags & TRV_SAFE_COPY_REPLACE)) {
            SetError(error, renameError);  // kept for another name
            return 0;
        }
    }
    if (!renamed) {
        if (!(flags & TRV_SAFE_COPY_NO_SYNC)) {
            if (fsync(m_Fd) != 0) {
                TRV_SetFailedRenameCall("fsync");
                return giveUp(TRV_TranslateOsError(errno));
            }
            synced = 1;
        }
        if (!RenameTemp(name, flags, &renameError)) {
            if (renameError == TRV_ERR_ALREADY_EXISTS && !(flags & TRV_SAFE_COPY_REPLACE)) {
                SetError(error, renameError);  // kept for another name
                return 0;
            }
            return giveUp(renameError);
        }
    }
    close(m_Fd);
    m_Fd = -1;
    m_TempPath.clear();
    m_Unnamed = 0;
    m_Target = name;
    m_Turn.Release();
    if (synced)
        SyncDirectory(m_DirFd, m_DirFd == AT_FDCWD ? m_Directory.c_str() : ".");
    SetError(error, TRV_ERR_NONE);
    return 1;
}

void TRV_SafeCopy::Abort()
{
    if (m_Fd >= 0) {
        close(m_Fd);
        m_Fd = -1;
    }
    // An unnamed temporary went with its descriptor.
    if (!m_TempPath.empty() && !m_Unnamed)
        unlinkat(m_DirFd, AtName(m_TempPath), 0);
    m_TempPath.clear();
    m_Unnamed = 0;
    m_Turn.Release();
}

int TRV_SafeCopy::CopyFile(const char* source, const char* target, uint32_t flags, uint32_t* error,
                           const Progress& progress)
{
    TRV_SafeCopy copy;
    return copy.Create(target, error) && copy.CopyFrom(source, error, progress) && copy.Commit(nullptr, flags, error);
}

int TRV_SafeCopy::MoveFile(const char* source, const char* target, uint32_t flags, uint32_t* error,
                           const Progress& progress)
{
    if (!source || !*source || !target || !*target) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A move changes both names, by a rename or by a copy and a removal.
    if (TRV_GateRefuses(TRV_GATE_RENAME, source, error) || TRV_GateRefuses(TRV_GATE_RENAME, target, error))
        return 0;
    uint32_t renameError = 0;
    int renamed = 0;
    if (flags & TRV_SAFE_COPY_REPLACE) {
        renamed = rename(source, target) == 0;
        if (!renamed)
            renameError = TRV_TranslateOsError(errno);
    } else {
        renamed = TRV_RenameFile(source, target, &renameError);
    }
    if (renamed) {
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    if (renameError != TRV_TranslateOsError(EXDEV)) {
        SetError(error, renameError);
        return 0;
    }
    // Another file system: the copy is complete under its name before the
    // source goes.
    TRV_SafeCopy copy;
    if (!copy.Create(target, error) || !copy.CopyFrom(source, error, progress) ||
        !copy.Commit(nullptr, flags | TRV_SAFE_COPY_VERIFY, error))
        return 0;
    if (unlink(source) != 0) {
        // The source must not survive beside its copy: the copy goes again.
        const int osError = errno;
        unlink(target);
        SetError(error, TRV_TranslateOsError(osError));
        return 0;
    }
    SyncDirectory(AT_FDCWD, DirectoryOf(source).c_str());
    SetError(error, TRV_ERR_NONE);
    return 1;
}
