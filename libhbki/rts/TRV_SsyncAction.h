// TRV_SsyncAction: one action of a secure sync (upload or download a file
// or a directory tree, delete one on either side), from the scan worker
// that decides it to the sync worker that carries it out and the sync log
// line of its outcome. Owned by the engine's action queue, then by the
// worker that took it, until the engine releases it.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

// Action types.
constexpr uint32_t TRV_SSYNC_UPLOAD_DIR = 1;
constexpr uint32_t TRV_SSYNC_DOWNLOAD_DIR = 2;
constexpr uint32_t TRV_SSYNC_UPLOAD_FILE = 3;
constexpr uint32_t TRV_SSYNC_DOWNLOAD_FILE = 4;
constexpr uint32_t TRV_SSYNC_DELETE_SOURCE_DIR = 5;
constexpr uint32_t TRV_SSYNC_DELETE_DEST_DIR = 6;
constexpr uint32_t TRV_SSYNC_DELETE_SOURCE_FILE = 7;
constexpr uint32_t TRV_SSYNC_DELETE_DEST_FILE = 8;

class TRV_SsyncAction : public TRV_Object {
public:
    TRV_SsyncAction() { Clear(); SetObjectValid(1); }

    void Clear()
    {
        ActionId = 0;
        ActionType = 0xFFFFFFFFu;
        ReplacesFile = 0;
        SourceName.clear();
        DestName.clear();
        FileSize = 0;
        ProcessTime = 0;
        TransferRate = 0;
        ProcessedSize = 0;
    }

    uint32_t ActionId;
    uint32_t ActionType;
    int32_t ReplacesFile;  // a file action that replaces an existing file
    std::string SourceName;  // the local path
    std::string DestName;    // the remote path
    uint64_t FileSize;
    double ProcessTime;   // seconds
    double TransferRate;  // MiB per second
    uint64_t ProcessedSize;
};
