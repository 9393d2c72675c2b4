// TRV_TikaLog: the message log of a text-extraction component (the lines an
// extraction server's process writes, the service host's debug log): the
// bounded message log of the system, with one lock for every form, plus the
// extraction servers' daily files "tika_log_YYYYMMDD_<server id>.txt" in the
// host's log directory when the host asks for them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "logs/TRV_HbkLog.h"

class TRV_TikaLog : public TRV_HbkLog {
public:
    TRV_TikaLog(uint32_t maxMessages, int syslogInfoMsgs);
    ~TRV_TikaLog() override = default;

    // Where the messages of AddServerMessage also go: with save set and an
    // existing directory, one file per server and day.
    void SetDailyLog(int save, const char* directory);
    // Adds the text as it stands (never read as a format) at the level,
    // stamped now; then appends it to the server's daily file. 1, or 0 when
    // the message cannot be stored.
    int AddServerMessage(uint32_t serverId, uint32_t level, const char* text);
    int GetSyslogInfoMsgs() const { return GetOption(); }

private:
    int SaveTikaLog(uint32_t serverId, const std::string& directory, const tagTRV_ERROR_DESCR* record);

    // The daily file's choice, changed while the server's thread logs.
    std::mutex m_DailyLock;
    int m_SaveDaily = 0;
    std::string m_Directory;
};
