#include "fs/TRV_FileWiper.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "options/TRV_ProcessOptions.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_WipeCheck.h"
#include "threads/TRV_Event.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

// One pass: a pattern of 1 to 3 bytes repeated, or random bytes (Length 0).
struct Pass {
    uint8_t Length;
    uint8_t Bytes[3];
};

constexpr Pass R = {0, {0, 0, 0}};
constexpr Pass P(uint8_t b) { return {1, {b, 0, 0}}; }
constexpr Pass P3(uint8_t a, uint8_t b, uint8_t c) { return {3, {a, b, c}}; }

constexpr Pass kSingle[] = {P(0x00)};
constexpr Pass kTwo[] = {P(0x00), P(0xFF)};
constexpr Pass kThree[] = {P(0x00), P(0xFF), R};
constexpr Pass kFour[] = {P(0x00), P(0xFF), P(0x00), P(0xFF)};
constexpr Pass kFive[] = {P(0x00), P(0xFF), P(0x00), P(0xFF), R};
constexpr Pass kDod[] = {P(0x00), P(0xFF), R, P(0x96), P(0x00), P(0xFF), R};
constexpr Pass kSchneier[] = {P(0xFF), P(0x00), R, R, R, R, R};
constexpr Pass kRcmp[] = {P(0x00), P(0xFF), P(0x00), P(0xFF), P(0x00), P(0xFF), R};
constexpr Pass kGutmann[] = {
    R, R, R, R,
    P(0x55), P(0xAA), P3(0x92, 0x49, 0x24), P3(0x49, 0x24, 0x92), P3(0x24, 0x92, 0x49),
    P(0x00), P(0x11), P(0x22), P(0x33), P(0x44), P(0x55), P(0x66), P(0x77),
    P(0x88), P(0x99), P(0xAA), P(0xBB), P(0xCC), P(0xDD), P(0xEE), P(0xFF),
    P3(0x92, 0x49, 0x24), P3(0x49, 0x24, 0x92), P3(0x24, 0x92, 0x49),
    P3(0x6D, 0xB6, 0xDB), P3(0xB6, 0xDB, 0x6D), P3(0xDB, 0x6D, 0xB6),
    R, R, R, R,
};

struct Method {
    const Pass* Passes;
    uint32_t Count;
};

template <size_t N>
constexpr Method M(const Pass (&passes)[N])
{
    return {passes, static_cast<uint32_t>(N)};
}

Method GetMethod(uint32_t wipeMode)
{
    switch (wipeMode) {
    case TRV_WIPE_TWO_PASSES: return M(kTwo);
    case TRV_WIPE_THREE_PASSES: return M(kThree);
    case TRV_WIPE_FOUR_PASSES: return M(kFour);
    case TRV_WIPE_FIVE_PASSES: return M(kFive);
    case TRV_WIPE_DOD: return M(kDod);
    case TRV_WIPE_SCHNEIER: return M(kSchneier);
    case TRV_WIPE_GUTMANN: return M(kGutmann);
    case TRV_WIPE_RCMP: return M(kRcmp);
    default: return M(kSingle);
    }
}

// A multiple of 3, so that a three-byte pattern stays in phase from block to block.
constexpr size_t kBlockSize = 3 * 16384;

int FillRandom(std::vector<uint8_t>* block, size_t length, int* osError)
{
    for (size_t done = 0; done < length;) {
        ssize_t got = getrandom(block->data() + done, length - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *osError = errno;
            return 0;
        }
        done += static_cast<size_t>(got);
    }
    return 1;
}

}  // namespace

TRV_FileWiper::TRV_FileWiper(const TRV_ProcessOptions* options, TRV_Event* stopEvent)
    : m_Options(options), m_StopEvent(stopEvent)
{
    SetObjectValid(1);
}

TRV_FileWiper::~TRV_FileWiper() = default;

uint32_t TRV_FileWiper::GetPassCount(uint32_t wipeMode)
{
    return GetMethod(wipeMode).Count;
}

int TRV_FileWiper::WipeFile(const char* path, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WIPE, path, error))
        return 0;
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    if (error)
        *error = TRV_ERR_NONE;
    if (!path || !*path)
        return fail(TRV_ERR_INVALID_PARAM);
    const int fd = open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno == ELOOP ? TRV_ERR_INVALID_PARAM : TRV_TranslateOsError(errno));
    return WipeOpenFile(fd, error);
}

int TRV_FileWiper::WipeOpenFile(int fd, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_WIPE, fd, error))
        return 0;
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    if (error)
        *error = TRV_ERR_NONE;
    if (fd < 0)
        return fail(TRV_ERR_INVALID_PARAM);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        uint32_t code = S_ISREG(st.st_mode) ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM;
        close(fd);
        return fail(code);
    }
    // The data of a file with another hard link is that other file's too:
    // never overwritten (the caller keeps the file).
    if (st.st_nlink > 1) {
        close(fd);
        return fail(TRV_ERR_ACTION_FAILED);
    }
    // Nor is a file mounted where it was found (a bind mount of a file from
    // elsewhere, as a container is handed a host's file): its data belongs
    // to the mount's source. Kept as the mount point it is (busy).
    if (TRV_IsMountRootAt(fd, "")) {
        close(fd);
        return fail(TRV_TranslateOsError(EBUSY));
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const Method method = GetMethod(m_Options ? m_Options->GetWipeMode() : TRV_WIPE_SINGLE_PASS);
    std::vector<uint8_t> block(kBlockSize);
    int osError = 0;
    uint32_t code = TRV_ERR_NONE;
    for (uint32_t pass = 0; pass < method.Count && code == TRV_ERR_NONE; ++pass) {
        const Pass& p = method.Passes[pass];
        if (p.Length) {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = p.Bytes[i % p.Length];
        }
        for (uint64_t offset = 0; offset < size && code == TRV_ERR_NONE;) {
            if (m_StopEvent && m_StopEvent->Wait(0) == TRV_WAIT_OBJECT) {
                code = TRV_ERR_STOPPED;
                break;
            }
            size_t length = size - offset < block.size() ? static_cast<size_t>(size - offset) : block.size();
            if (!p.Length && !FillRandom(&block, length, &osError)) {
                code = TRV_TranslateOsError(osError);
                break;
            }
            ssize_t written = pwrite(fd, block.data(), length, static_cast<off_t>(offset));
            if (written < 0) {
                if (errno != EINTR)
                    code = TRV_TranslateOsError(errno);
                continue;
            }
            offset += static_cast<uint64_t>(written);
        }
        if (code == TRV_ERR_NONE && fdatasync(fd) != 0)
            code = TRV_TranslateOsError(errno);
    }
    if (close(fd) != 0 && code == TRV_ERR_NONE)
        code = TRV_TranslateOsError(errno);
    return code == TRV_ERR_NONE ? 1 : fail(code);
}

int TRV_FileWiper::WipeScanned(TRV_TreeWalker* walker, const char* root, const char* path,
                               const tagTRV_TREE_FILE_CHECK* check,
                               const std::function<const tagTRV_WIPE_VOLUME*(const char* path)>& volumeOf,
                               std::string* reason, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WIPE, path, error))
        return 0;
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    if (!walker || !path)
        return fail(TRV_ERR_INVALID_PARAM);
    uint32_t code = TRV_ERR_NONE;
    const int fd = walker->OpenScanned(root, path, check, O_WRONLY | O_NONBLOCK, &code);
    if (fd < 0) {
        if (code == TRV_ERR_INVALID_PARAM || code == TRV_ERR_NOT_REGULAR_FILE) {
            if (error)
                *error = TRV_ERR_NONE;
            return 2;
        }
        return fail(code);
    }
    if (volumeOf) {
        // Looked at through the directory held open, not the path.
        const char* slash = strrchr(path, '/');
        std::string own = walker->EntryPath(slash ? slash + 1 : path);
        if (own.empty())
            own = path;
        std::string why;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_nlink > 1)
            why = "more than one hard link";
        const tagTRV_WIPE_VOLUME* volume = why.empty() ? volumeOf(own.c_str()) : nullptr;
        if (why.empty() && (!volume || !TRV_IsWipeInPlace(own.c_str(), *volume, &why)) && why.empty())
            why = "unknown file system";
        if (!why.empty()) {
            close(fd);
            if (reason)
                *reason = why;
            return fail(TRV_ERR_ACTION_FAILED);
        }
    }
    return WipeOpenFile(fd, error);
}

const char* TRV_GetWipeModeDescr(uint32_t wipeMode)
{
    switch (wipeMode) {
    case TRV_WIPE_TWO_PASSES: return "2 Passes (Zeros, Ones)";
    case TRV_WIPE_THREE_PASSES: return "3 Passes (Zeros, Ones, Random)";
    case TRV_WIPE_FOUR_PASSES: return "4 Passes (Zeros, Ones, Zeros, Ones)";
    case TRV_WIPE_FIVE_PASSES: return "5 Passes (Zeros, Ones, Zeros, Ones, Random)";
    case TRV_WIPE_DOD: return "DoD 5220.22-M ECE (7 Passes)";
    case TRV_WIPE_SCHNEIER: return "Bruce Schneier (7 Passes)";
    case TRV_WIPE_GUTMANN: return "Peter Gutmann (35 Passes)";
    case TRV_WIPE_RCMP: return "RCMP TSSIT OPS-II (7 Passes)";
    default: return "1 Pass (Zeros)";
    }
}
