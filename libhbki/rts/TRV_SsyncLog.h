// TRV_SsyncLog: the sync log of a secure sync - one line per action (and
// per file or directory moved inside a directory action) with its status,
// kind, size, time, speed and paths, in the series
// "harbrook_ssync_log_<command>_<date part>.<extension>" (TRV_RunLog: the
// command's name reduced to [a-z0-9_-], modes, text or CSV with quoted
// fields, history limited to the command's own files). AddAction from the
// engine's and the workers' threads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TRV_RunLog.h"

class TRV_HbkConfigUser;
class TRV_SsyncAction;
class TRV_SsyncOperation;

class TRV_SsyncLog : public TRV_RunLog {
public:
    TRV_SsyncLog();

    int Init(TRV_HbkConfigUser* userConfig, const TRV_SsyncOperation* operation);
    int AddAction(uint32_t actionId, uint32_t actionType, int32_t replacesFile, uint64_t size, double seconds,
                  double rate, const std::string& localName, const std::string& remoteName, const char* status);
    int AddAction(const TRV_SsyncAction* action, const char* status);
    // The line; "" for a type outside 1 to 8.
    static std::string BuildActionStringText(uint32_t actionId, uint32_t actionType, int32_t replacesFile,
                                             uint64_t size, double seconds, double rate, const std::string& localName,
                                             const std::string& remoteName, const char* status);
    static std::string BuildActionStringCsv(uint32_t actionId, uint32_t actionType, int32_t replacesFile,
                                            uint64_t size, double seconds, double rate, const std::string& localName,
                                            const std::string& remoteName, const char* status);
    // "Upload Dir", "Upload File" / "Upload New File" ...; null for an
    // unknown type.
    static const char* GetActionWord(uint32_t actionType, int32_t replacesFile);
};
