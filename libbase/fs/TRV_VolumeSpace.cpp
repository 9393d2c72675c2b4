/*
 * Reads the size and free space of a volume without letting a hanging statvfs block the caller
 * beyond its timeout. Each query runs on a detached helper thread that shares a VolumeCall with
 * the caller, and a global counter limits how many helpers may be unfinished at once.
 */
#include "fs/TRV_VolumeSpace.h"

#include <sys/statvfs.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/TRV_Errors.h"

namespace {

// One statvfs call shared by the caller and its helper thread; whoever
// leaves last frees it.
struct VolumeCall {
    // Guards the fields below; Finished is set last and tells the waiter that the others are
    // valid.
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    int Result = -1;
    int OsError = 0;
    struct statvfs Info {};
};

std::atomic<uint32_t> g_Outstanding{0};

void Fill(const struct statvfs& info, tagTRV_VOLUME_SPACE* space)
{
    // Block counts are in units of f_frsize, with f_bsize as fallback when it is 0. For example,
    // 1000 blocks of 4096 give 4096000 bytes.
    const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    space->TotalBytes = static_cast<uint64_t>(info.f_blocks) * unit;
    space->FreeBytes = static_cast<uint64_t>(info.f_bavail) * unit;
    space->ReadOnly = (info.f_flag & ST_RDONLY) ? 1 : 0;
}

}  // namespace

int TRV_GetVolumeSpace(const char* path, uint32_t timeoutMs, tagTRV_VOLUME_SPACE* space, uint32_t* error)
{
    auto fail = [&](uint32_t code) {
        if (space)
            memset(space, 0, sizeof(*space));
        if (error)
            *error = code;
        return 0;
    };
    if (!path || !*path || !space)
        return fail(TRV_ERR_INVALID_PARAM);
    // Calls still hanging count against the limit until they return.
    if (g_Outstanding.fetch_add(1) >= TRV_VOLUME_SPACE_MAX_HUNG) {
        g_Outstanding.fetch_sub(1);
        return fail(TRV_ERR_VOLUME_TIMEOUT);
    }
    auto call = std::make_shared<VolumeCall>();
    try {
        // The helper owns copies of the pointer and the path, since it may outlive this call.
        std::thread([call, target = std::string(path)] {
            struct statvfs info {};
            // Called without the lock, because the waiting caller needs it back to time out. errno
            // belongs to this thread, so it is saved here.
            const int result = statvfs(target.c_str(), &info);
            const int osError = result == 0 ? 0 : errno;
            {
                std::lock_guard<std::mutex> guard(call->Lock);
                call->Result = result;
                call->OsError = osError;
                call->Info = info;
                call->Finished = true;
            }
            call->Done.notify_all();
            g_Outstanding.fetch_sub(1);
        }).detach();
    } catch (...) {
        g_Outstanding.fetch_sub(1);
        return fail(TRV_ERR_NO_MEMORY);
    }
    std::unique_lock<std::mutex> lock(call->Lock);
    // The predicate covers a helper that finished before the wait began. After a timeout the
    // helper keeps its slot until statvfs returns.
    if (!call->Done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return call->Finished; }))
        return fail(TRV_ERR_VOLUME_TIMEOUT);
    if (call->Result != 0)
        return fail(TRV_TranslateOsError(call->OsError));
    Fill(call->Info, space);
    if (error)
        *error = 0;
    return 1;
}

uint32_t TRV_GetVolumeSpaceHungCalls()
{
    return g_Outstanding.load();
}
