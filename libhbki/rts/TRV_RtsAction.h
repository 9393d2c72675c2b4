// TRV_RtsAction: one sync action of the real-time sync (copy a file,
// rename, delete, create a directory) from the moment the engine derives it
// from a change until a worker releases it, with its retry state and, once
// run, its outcome; it is also the record of one sync log line.
// tagTRV_RTS_ACTION_DATA is what the engine hands to the action manager.
// The action manager owns queued and postponed actions, a worker the one it
// carries out.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

// Action types.
constexpr uint32_t TRV_RTS_ACTION_NONE = 0;
constexpr uint32_t TRV_RTS_ACTION_COPY_FILE = 1;
constexpr uint32_t TRV_RTS_ACTION_RENAME_FILE = 2;
constexpr uint32_t TRV_RTS_ACTION_DELETE_FILE = 3;
constexpr uint32_t TRV_RTS_ACTION_CREATE_DIR = 4;
constexpr uint32_t TRV_RTS_ACTION_RENAME_DIR = 5;
constexpr uint32_t TRV_RTS_ACTION_DELETE_DIR = 6;
constexpr uint32_t TRV_RTS_ACTION_CLEARED = 0xFFFFFFFFu;

// What the engine derives from one change.
struct tagTRV_RTS_ACTION_DATA {
    int32_t ActionType = 0;
    uint64_t FileSize = 0;
    // A copy: the source file; a rename: the destination path of the old
    // name. Empty for deletes and directory creations.
    std::string SourceName;
    // The destination path (a rename: of the new name).
    std::string DestName;
    // A file rename: the source path of the new name, so that a queued copy
    // of the old name that the rename is merged into copies the new one.
    std::string NewSourceName;
};

class TRV_RtsAction : public TRV_Object {
public:
    TRV_RtsAction() { Clear(); SetObjectValid(1); }

    void Clear();
    // The key in the action manager's index: the destination path the
    // action is about (the old name for renames).
    const std::string& GetKey() const;
    // One more postponement from now (100 ns units): the retry delay grows
    // by the default delay with every retry, up to the maximum (both in
    // seconds).
    void Postpone(uint64_t now, uint32_t defaultDelay, uint32_t maximumDelay, uint32_t code);
    int IsRetryDue(uint64_t now) const { return now >= RetryTime; }
    // The fields in the order of the postponed-action records; 1.
    int Serialize(TRV_ConfigObj* object) const;

    uint32_t ActionId;
    uint32_t ActionType;
    uint32_t ActionStatus;  // 10 not run, 1 done, 0 failed, 14 postponed
    uint64_t RetryTime;
    uint32_t RetryCount;
    uint32_t RetryDelay;  // 100 ns units
    // 1 once an attempt at the destination path failed (this action's or
    // one it superseded): the attempt may have left a temporary behind.
    int32_t Postponed;
    uint32_t PostponeCode;
    uint64_t PostponeTime;
    std::string SourceName;
    std::string DestName;
    uint64_t FileSize;
    double ProcessTime;   // seconds
    double TransferRate;  // MiB per second
};
