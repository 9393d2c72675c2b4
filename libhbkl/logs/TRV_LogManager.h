// The operation log: one line or row per processed object (operation name,
// status, object name, date and time), collected in memory and written in
// batches to a text file, a CSV file or an ODBC table; files and tables are
// made per run, hour, day or month and only the newest ones of this log are
// kept. An engine owns one: Init once per run, AddItem per object (from any
// of its threads: AddItem, Flush and ClearAll run under the log's lock),
// Flush at the end, ClearAll on abort. Not copied (it holds a pool and a
// lock).
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_MemPool1.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_LogOptions.h"
#include "threads/TRV_Event.h"

class TRV_HbkConfig;
class TRV_HbkConfigUserBase;
class TRV_SqlInterface;

// Formats of the log.
constexpr uint32_t TRV_LOG_FORMAT_TEXT = 1;
constexpr uint32_t TRV_LOG_FORMAT_CSV = 2;
constexpr uint32_t TRV_LOG_FORMAT_SQL = 4;
// Modes (which run, hour, day or month a file or table holds) are those of
// the log options: TRV_LOG_MODE_PER_RUN, _HOURLY, _DAILY, _MONTHLY.
// Defaults.
constexpr uint32_t TRV_LOG_DEFAULT_FLUSH_THRESHOLD = 1000;
constexpr uint32_t TRV_LOG_DEFAULT_HISTORY = 10;
// Items kept after failed writes, in flush thresholds: beyond that the
// oldest pending items are dropped (and their number reported).
constexpr uint32_t TRV_LOG_MAX_PENDING_BATCHES = 10;
// The columns of a log table; %s is the server's date-time type.
constexpr const char* TRV_LOG_TABLE_COLUMNS =
    "op_date %s, op_name VARCHAR(32), op_status VARCHAR(256), ob_name VARCHAR(4096)";

// Reported with the number of items dropped after failed writes.
constexpr const char* TRV_MSG_LOG_ITEMS_DROPPED =
    "TRV_LogManager::Flush: %lu pending log items dropped after failed writes";

// The pending items: a singly linked list of records carved from the pool.
struct tagTRV_QUIL_LIST {
    void* First;
    void* Last;
    uint32_t Count;
};

class TRV_LogManager : public TRV_Object {
public:
    // Neither configuration is owned; the user configuration gives the ODBC
    // settings of the SQL format.
    TRV_LogManager(TRV_HbkConfig* config, TRV_HbkConfigUserBase* userConfig);
    ~TRV_LogManager() override;
    TRV_LogManager(const TRV_LogManager&) = delete;
    TRV_LogManager& operator=(const TRV_LogManager&) = delete;

    // Sets the log up for a run. logName is the word in file and table names
    // (a plain name: no '/'); directory is the log directory for formats 1
    // and 2 (it must exist) or the table-name prefix for format 4 (reduced to
    // [a-z0-9_], as is the log name in table names). In mode 0 the run's
    // file or table name is fixed now. 0 with a report on failure.
    int Init(const char* logName, uint32_t flushThreshold, uint32_t format, int32_t mode, uint32_t history,
             const char* directory);

    // Queues one item stamped with the current date and time; all three
    // texts must be non-empty. Writes the batch when the threshold is
    // reached: 0 when that write failed (the items are kept for the next
    // flush), else 1.
    int AddItem(const char* operationName, const char* status, const char* objectName);
    // Writes the pending items and prunes old files or tables of this log.
    // After a failed write the items stay pending (bounded, see
    // TRV_LOG_MAX_PENDING_BATCHES); 0 then.
    int Flush();
    // Drops the pending items and clears the pool; 1.
    int ClearAll();

    tagTRV_QUIL_LIST* GetLogItems() { return &m_Items; }
    uint32_t GetPendingCount() const { return m_Items.Count; }

    const char* GetLogName() const { return m_LogName; }
    uint32_t GetFlushThreshold() const { return m_FlushThreshold; }
    uint32_t GetFormat() const { return m_Format; }
    int32_t GetMode() const { return m_Mode; }
    uint32_t GetHistory() const { return m_History; }
    // The directory, or the (reduced) table-name prefix for format 4.
    const char* GetLogDirectory() const { return m_LogDirectory; }
    // The file or table written last (or fixed by Init in mode 0).
    const char* GetFileName() const { return m_FileName; }
    const char* GetTableName() const { return m_TableName; }

protected:
    // The file name for now (mode 0: the one fixed by Init); 0 with a report
    // for a format other than 1 and 2.
    int BuildLogFileName(char* buffer, uint32_t capacity, int atInit);
    // The table name for now (mode 0: the one fixed by Init); 0 when it is
    // not a valid identifier.
    int BuildSqlTableName(char* buffer, uint32_t capacity, int atInit);
    // Each gives 1 when every pending item was written; FlushSql also
    // prunes the tables.
    int FlushText();
    int FlushCsv();
    int FlushSql();

private:
    int Lock();
    void Unlock();
    int FlushLocked();
    int WriteFile(int csv, const char* caller);
    int PruneFiles(const char* extension);
    int PruneTables(TRV_SqlInterface* sql);
    int InsertItems(TRV_SqlInterface* sql);
    void DropItems();
    void KeepBounded();
    void ClearLocked();

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    TRV_HbkConfigUserBase* m_UserConfig;
    tagTRV_QUIL_LIST m_Items{nullptr, nullptr, 0};
    TRV_MemPool1 m_Pool;
    TRV_Event m_Lock;
    char m_LogName[TRV_MAX_NAME] = {};
    uint32_t m_FlushThreshold = TRV_LOG_DEFAULT_FLUSH_THRESHOLD;
    uint32_t m_Format = TRV_LOG_FORMAT_TEXT;
    int32_t m_Mode = TRV_LOG_MODE_PER_RUN;
    uint32_t m_History = TRV_LOG_DEFAULT_HISTORY;
    char m_LogDirectory[TRV_MAX_PATH] = {};
    char m_FileName[TRV_MAX_PATH] = {};
    char m_TableName[TRV_MAX_NAME] = {};
    // The log name as it stands in table names ([a-z0-9_]).
    char m_SqlLogName[TRV_MAX_NAME] = {};
    // Pending count at which AddItem writes next (moves on after a failure,
    // so that a failing target is not retried at every item).
    uint64_t m_NextFlushAt = TRV_LOG_DEFAULT_FLUSH_THRESHOLD;
    int m_PoolReady = 0;
    // Result of the last pruning (a failed one fails Flush, not the write).
    int m_PruneResult = 1;
};
