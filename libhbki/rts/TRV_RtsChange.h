// TRV_RtsChange: one change of the watched source tree on its way from the
// real-time sync's monitor to its engine thread: its number (consecutive
// numbers pair the two halves of a rename), type, time, full path and the
// length of the watched root at the front of the path. Made by the change
// queue, owned by the queue until the engine takes it, deleted by the
// engine (TRV_RtsChangeQueue::ReleaseChange).
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_RtsMonitor;

// Change types.
constexpr int32_t TRV_RTS_CHANGE_ADDED = 0;
constexpr int32_t TRV_RTS_CHANGE_REMOVED = 1;
constexpr int32_t TRV_RTS_CHANGE_MODIFIED = 2;
constexpr int32_t TRV_RTS_CHANGE_RENAMED = 3;     // the old name
constexpr int32_t TRV_RTS_CHANGE_RENAMED_TO = 4;  // the new name
constexpr int32_t TRV_RTS_CHANGE_NONE = -1;

class TRV_RtsChange : public TRV_Object {
public:
    TRV_RtsChange() { Clear(); SetObjectValid(1); }

    void Clear()
    {
        ChangeId = 0;
        ChangeType = TRV_RTS_CHANGE_NONE;
        ChangeTime = 0;
        RootLength = 0;
        IsDirectory = 0;
        FullName.clear();
        Monitor = nullptr;
    }

    uint32_t ChangeId;
    int32_t ChangeType;
    uint64_t ChangeTime;  // 100 ns since 1601
    uint32_t RootLength;
    uint32_t IsDirectory;  // what the monitor saw (a removed item's kind)
    std::string FullName;
    TRV_RtsMonitor* Monitor;
};
