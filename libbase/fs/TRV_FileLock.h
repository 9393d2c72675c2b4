// TRV_FileLock: an exclusive lock between programs on a file they both
// write, held as flock(LOCK_EX) on "<file>.lock" beside it (created 0600
// when missing and left in place: removing it would let two holders lock
// two different files). The lock file holds nothing; the lock goes with the
// process, so a killed holder never leaves it taken. Lock waits until the
// lock is free, or for a bounded time. Two objects, in one process or two, exclude each other;
// one object is used by one thread at a time and is not re-entrant.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_FileLock : public TRV_Object {
public:
    TRV_FileLock();
    TRV_FileLock(const TRV_FileLock&) = delete;
    TRV_FileLock& operator=(const TRV_FileLock&) = delete;
    ~TRV_FileLock() override;

    // Takes the lock of the file (waiting for another holder); 1, or 0 with
    // an error number when the lock file cannot be opened or locked.
    int Lock(const char* path, uint32_t* error);
    // The same waiting at most waitMs milliseconds: 0 with
    // TRV_ERR_RETRY_LATER when another holder kept the lock that long.
    int Lock(const char* path, uint32_t* error, uint32_t waitMs);
    // Waits at most waitMs for the file's lock to be free, holding nothing
    // meanwhile: 1 when it was free at a look (it may be taken again right
    // after), 0 when another holder kept it all that time.
    static int WaitUntilFree(const char* path, uint32_t waitMs);
    // The process that holds the file's lock (from /proc/locks), or 0 when
    // none is found.
    static int32_t HolderOf(const char* path);
    // Gives the lock back; nothing when none is held.
    void Unlock();
    int IsLocked() const { return m_Fd >= 0 ? 1 : 0; }
    // "<path>.lock".
    static std::string LockPathOf(const char* path);

private:
    int m_Fd;
};
