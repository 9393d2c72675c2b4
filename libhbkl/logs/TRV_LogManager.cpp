/*
 * Collects log items in a memory pool and writes them in batches to a text file, a CSV file or an
 * SQL table named for the run, hour, day or month. Init fixes the settings, AddItem copies a
 * stamped item into a linked list, and once enough are pending FlushLocked picks the writer for
 * the format. A written batch empties the list and resets the pool; a failed one stays pending,
 * cut to a bound. Old files or tables beyond the history count are then deleted. One lock guards
 * the list, pool and names, so the helpers expect their caller to hold it.
 */
#include "logs/TRV_LogManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/TRV_HbkConfigUserBase.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DirNames.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "sql/TRV_SqlIdentifier.h"
#include "sql/TRV_SqlInterface.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

// One pending item: list link, stamp and the three texts, all in the pool.
struct tagTRV_LOG_ITEM {
    // Items are linked in the order they were added; a null link ends the list.
    tagTRV_LOG_ITEM* Next;
    // The stamp records when AddItem ran, so an item that waits through failed writes still shows
    // its own time in the output.
    tagTRV_DATE Date;
    tagTRV_TIME Time;
    // These texts die with the pool's next reset, so the list has to be emptied whenever the pool
    // is.
    char* OperationName;
    char* Status;
    char* ObjectName;
};

namespace {

// The modes of the log options, as the signed mode of the log compares them.
constexpr int32_t kPerRun = static_cast<int32_t>(TRV_LOG_MODE_PER_RUN);
constexpr int32_t kHourly = static_cast<int32_t>(TRV_LOG_MODE_HOURLY);
constexpr int32_t kDaily = static_cast<int32_t>(TRV_LOG_MODE_DAILY);
constexpr int32_t kMonthly = static_cast<int32_t>(TRV_LOG_MODE_MONTHLY);

// Widths of the table's text columns, in characters.
constexpr size_t kOperationWidth = 32;
// The SQL insert alone cuts texts to these widths; the file formats write them in full.
constexpr size_t kStatusWidth = 256;
constexpr size_t kObjectWidth = 4096;

// Open an existing log file or make it, never emptying one that exists.
constexpr uint32_t kAppendFlags = TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_CREATE | TRV_FILE_FLAG_WRITE;

// Gives null for an empty list, which ends the walks over it before their first step.
tagTRV_LOG_ITEM* First(const tagTRV_QUIL_LIST& list)
{
    return static_cast<tagTRV_LOG_ITEM*>(list.First);
}

// The first characters of a UTF-8 text, at most width of them.
std::string CutChars(const char* text, size_t width)
{
    // Bytes of the form 10xxxxxx continue a character and are not counted. The limit is tested
    // when a new character starts, so the last one kept is whole: with width 1 the bytes C3 A9 61
    // give C3 A9, since C3 counts, A9 passes and 61 stops the loop.
    size_t chars = 0;
    const char* p = text;
    while (*p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) {
            if (chars == width)
                break;
            ++chars;
        }
        ++p;
    }
    return std::string(text, static_cast<size_t>(p - text));
}

// The bound is tested first, so the loop can index the text freely.
bool AllDigits(const std::string& text, size_t from, size_t count)
{
    if (from + count > text.size())
        return false;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// The date part of a generated name: YYYYMM, YYYYMMDD, YYYYMMDD_HH or
// YYYYMMDD_HHMMSS, and nothing after it.
bool IsStampPart(const std::string& text)
{
    // The length picks the form: 20240131_07 has 11 characters, 8 digits, the underscore at index
    // 8 and 2 more digits. Only the shape is tested, not the calendar, so 20249999 passes too.
    switch (text.size()) {
    case 6:
    case 8:
        return AllDigits(text, 0, text.size());
    case 11:
    case 15:
        return AllDigits(text, 0, 8) && text[8] == '_' && AllDigits(text, 9, text.size() - 9);
    default:
        return false;
    }
}

// A name this log generates: <head><stamp><tail>.
bool IsGeneratedName(const std::string& name, const std::string& head, const std::string& tail)
{
    // The length test leaves at least one character for the stamp and keeps the subtractions below
    // from wrapping. Logs with similar names stay apart: for log "a" the file
    // harbrook_a_log_x_log_20240131.txt leaves "x_log_20240131", which is no stamp, so the file of
    // log "a_log_x" is left alone.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return IsStampPart(name.substr(head.size(), name.size() - head.size() - tail.size()));
}

std::string FormatStamp(const tagTRV_DATE& date, const tagTRV_TIME& time)
{
    // The precision pads with zeros, as in 2024/01/31 07:05:09.
    char text[64];
    snprintf(text, sizeof(text), "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour,
             time.Minute, time.Second);
    return text;
}

std::string FormatCsvStamp(const tagTRV_DATE& date, const tagTRV_TIME& time)
{
    // Date and time become two CSV fields; they hold only digits, slashes and colons and so go in
    // without escaping.
    char text[64];
    snprintf(text, sizeof(text), "%.4d/%.2d/%.2d,%.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour,
             time.Minute, time.Second);
    return text;
}

}  // namespace

TRV_LogManager::TRV_LogManager(TRV_HbkConfig* config, TRV_HbkConfigUserBase* userConfig)
    : m_Config(config), m_UserConfig(userConfig), m_Lock(0, 0)
{
    // The event serves as the lock: Wait takes it and Set gives it back. The Set here makes it
    // free for the first Lock, and the object counts as valid only if that worked too.
    if (m_Pool.IsObjectValid() && m_Lock.IsObjectValid() && m_Lock.Set())
        SetObjectValid(1);
}

TRV_LogManager::~TRV_LogManager()
{
    // Pending items are discarded, not written, so the owner calls Flush first if they matter. No
    // lock is taken here: other threads must be done with the object.
    DropItems();
    m_Pool.ClearAll();
}

int TRV_LogManager::Lock()
{
    // The event knows no owner, so a thread that already holds the lock would wait for itself.
    // Code under the lock therefore calls FlushLocked and ClearLocked, not Flush or ClearAll.
    return m_Lock.Wait(TRV_INFINITE) == TRV_WAIT_OBJECT ? 1 : 0;
}

void TRV_LogManager::Unlock()
{
    m_Lock.Set();
}

int TRV_LogManager::Init(const char* logName, uint32_t flushThreshold, uint32_t format, int32_t mode,
                         uint32_t history, const char* directory)
{
    if (!Lock())
        return 0;
    int result = 0;
    // The loop runs once; a break from any failed step still reaches the Unlock below.
    do {
        // The name becomes part of a file name, so a slash, which would lead into another
        // directory, is refused. An empty name is allowed.
        if (!logName || strchr(logName, '/') || strlen(logName) >= sizeof(m_LogName)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: invalid log name - %s", logName ? logName : "");
            break;
        }
        // Relies on the per-run mode having the lowest value and the monthly one the highest, with
        // the other modes between them.
        if (mode < kPerRun || mode > kMonthly) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: invalid log mode - %" PRId32, mode);
            break;
        }
        // The two checks above leave the old settings untouched; a failure from here on returns 0
        // with the new settings already stored.
        TRV_StrnCpy(m_LogName, logName, sizeof(m_LogName));
        m_FlushThreshold = flushThreshold;
        m_Format = format;
        m_Mode = mode;
        m_History = history;
        m_LogDirectory[0] = '\0';
        m_FileName[0] = '\0';
        m_TableName[0] = '\0';
        m_SqlLogName[0] = '\0';
        // Items kept from an earlier run count towards this too. A threshold of 0 or 1 makes each
        // added item flush at once.
        m_NextFlushAt = flushThreshold;

        // m_LogDirectory has two uses: the directory for the file formats and the reduced table
        // name prefix for SQL.
        if (format != TRV_LOG_FORMAT_SQL) {
            if (!directory || !*directory) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: log directory is not specified");
                break;
            }
            if (!TRV_NormalizePath(directory, m_LogDirectory, sizeof(m_LogDirectory), 1) ||
                !TRV_IsDirExists(m_LogDirectory)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: log directory does not exist - %s", directory);
                m_LogDirectory[0] = '\0';
                break;
            }
        } else {
            if (!directory || !*directory) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: SQL table name prefix is not specified");
                break;
            }
            // Table names are built only from names reduced to [a-z0-9_].
            if (!TRV_SqlReduceIdentifier(directory, m_LogDirectory, TRV_SQL_MAX_IDENTIFIER + 1) ||
                (*logName && !TRV_SqlReduceIdentifier(logName, m_SqlLogName, TRV_SQL_MAX_IDENTIFIER + 1))) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: invalid SQL table name prefix - %s", directory);
                m_LogDirectory[0] = '\0';
                break;
            }
        }
        // Items left by failed writes of an earlier run stay pending in the
        // pool; a pool without pending items starts afresh.
        if (m_Items.Count == 0 || !m_PoolReady) {
            DropItems();
            if (!m_Pool.Init()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Init: cannot initialize memory pool");
                m_PoolReady = 0;
                break;
            }
            m_PoolReady = 1;
        }
        // The per-run name is fixed here, once, from the time of Init. Later builds with atInit 0
        // return the stored name, so that all batches of a run land in the same file or table.
        if (mode == kPerRun) {
            if (format == TRV_LOG_FORMAT_SQL) {
                if (!BuildSqlTableName(m_TableName, sizeof(m_TableName), 1))
                    break;
            } else if (!BuildLogFileName(m_FileName, sizeof(m_FileName), 1)) {
                break;
            }
        }
        result = 1;
    } while (false);
    Unlock();
    return result;
}

int TRV_LogManager::BuildLogFileName(char* buffer, uint32_t capacity, int atInit)
{
    const char* extension = nullptr;
    if (m_Format == TRV_LOG_FORMAT_TEXT) {
        extension = "txt";
    } else if (m_Format == TRV_LOG_FORMAT_CSV) {
        extension = "csv";
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::BuildLogFileName: invalid log file format - %" PRIu32, m_Format);
        return 0;
    }
    // WriteFile passes m_FileName itself as the buffer, hence the test before copying. An empty
    // stored name means Init made none, and the caller fails.
    if (m_Mode == kPerRun && !atInit) {
        if (buffer != m_FileName)
            TRV_StrnCpy(buffer, m_FileName, capacity);
        return m_FileName[0] ? 1 : 0;
    }
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char name[TRV_MAX_NAME + 64];
    // The stamp shapes must stay in step with IsStampPart, or PruneFiles no longer recognizes the
    // log's own files. Log "scan" as text gives harbrook_scan_log_20240131_07.txt in hourly mode
    // and harbrook_scan_log_202401.txt in monthly mode.
    switch (m_Mode) {
    case kPerRun:
        snprintf(name, sizeof(name), "harbrook_%s_log_%.4d%.2d%.2d_%.2d%.2d%.2d.%s", m_LogName, date.Year,
                 date.Month, date.Day, time.Hour, time.Minute, time.Second, extension);
        break;
    case kHourly:
        snprintf(name, sizeof(name), "harbrook_%s_log_%.4d%.2d%.2d_%.2d.%s", m_LogName, date.Year, date.Month,
                 date.Day, time.Hour, extension);
        break;
    case kDaily:
        snprintf(name, sizeof(name), "harbrook_%s_log_%.4d%.2d%.2d.%s", m_LogName, date.Year, date.Month, date.Day,
                 extension);
        break;
    case kMonthly:
        snprintf(name, sizeof(name), "harbrook_%s_log_%.4d%.2d.%s", m_LogName, date.Year, date.Month, extension);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::BuildLogFileName: invalid log mode - %" PRId32, m_Mode);
        return 0;
    }
    char joined[TRV_MAX_PATH];
    if (!TRV_PathJoin(m_LogDirectory, name, joined, sizeof(joined)) ||
        !TRV_NormalizePath(joined, buffer, capacity, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::BuildLogFileName: log file path too long - %s", name);
        return 0;
    }
    return 1;
}

int TRV_LogManager::BuildSqlTableName(char* buffer, uint32_t capacity, int atInit)
{
    // As for files: the run's table name comes from Init and is not copied onto itself.
    if (m_Mode == kPerRun && !atInit) {
        if (buffer != m_TableName)
            TRV_StrnCpy(buffer, m_TableName, capacity);
        return m_TableName[0] ? 1 : 0;
    }
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char name[TRV_MAX_PATH + TRV_MAX_NAME + 64];
    const char* prefix = m_LogDirectory;
    switch (m_Mode) {
    case kPerRun:
        snprintf(name, sizeof(name), "%s_harbrook_%s_log_%.4d%.2d%.2d_%.2d%.2d%.2d", prefix, m_SqlLogName, date.Year,
                 date.Month, date.Day, time.Hour, time.Minute, time.Second);
        break;
    case kHourly:
        snprintf(name, sizeof(name), "%s_harbrook_%s_log_%.4d%.2d%.2d_%.2d", prefix, m_SqlLogName, date.Year,
                 date.Month, date.Day, time.Hour);
        break;
    case kDaily:
        snprintf(name, sizeof(name), "%s_harbrook_%s_log_%.4d%.2d%.2d", prefix, m_SqlLogName, date.Year, date.Month,
                 date.Day);
        break;
    case kMonthly:
        snprintf(name, sizeof(name), "%s_harbrook_%s_log_%.4d%.2d", prefix, m_SqlLogName, date.Year, date.Month);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::BuildSqlTableName: invalid log mode - %" PRId32, m_Mode);
        return 0;
    }
    // The parts were checked one by one, but joining adds up to 30 characters: 10 for
    // "_harbrook_", 5 for "_log_" and 15 for a per-run stamp. A name that does not fit is refused
    // and not cut, because a cut one would lose its stamp and escape pruning.
    if (!TRV_SqlIsIdentifier(name) || strlen(name) >= capacity) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::BuildSqlTableName: invalid SQL table name - %s", name);
        return 0;
    }
    TRV_StrnCpy(buffer, name, capacity);
    return 1;
}

// A 0 does not prove that the item was lost: it is also returned when the item was queued and the
// flush that followed failed. After a failed write the item is still pending, so adding it again
// would log it twice.
int TRV_LogManager::AddItem(const char* operationName, const char* status, const char* objectName)
{
    if (!operationName || !*operationName || !status || !*status || !objectName || !*objectName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::AddItem: invalid parameter");
        return 0;
    }
    if (!Lock())
        return 0;
    int result = 0;
    do {
        // True before the first successful Init and after ClearAll, which gives the pool's memory
        // back.
        if (!m_PoolReady) {
            if (!m_Pool.Init()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::AddItem: cannot alloc log item structure");
                break;
            }
            m_PoolReady = 1;
        }
        auto* item = reinterpret_cast<tagTRV_LOG_ITEM*>(m_Pool.AllocBuffer(sizeof(tagTRV_LOG_ITEM)));
        if (!item) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::AddItem: cannot alloc log item structure");
            break;
        }
        struct Text {
            const char* source;
            char** target;
            const char* message;
        } texts[] = {
            {operationName, &item->OperationName, "TRV_LogManager::AddItem: cannot alloc log item operation name (%zu Bytes)"},
            {status, &item->Status, "TRV_LogManager::AddItem: cannot alloc log item status (%zu Bytes)"},
            {objectName, &item->ObjectName, "TRV_LogManager::AddItem: cannot alloc log item object name (%zu Bytes)"},
        };
        bool copied = true;
        for (const Text& text : texts) {
            size_t size = strlen(text.source) + 1;
            // The size includes the terminating zero; the pool takes 32-bit sizes, so a longer
            // text is refused before the cast could shorten it.
            uint8_t* copy = size <= UINT32_MAX ? m_Pool.AllocBuffer(static_cast<uint32_t>(size)) : nullptr;
            if (!copy) {
                TRV_REPORT(TRV_LEVEL_ERROR, text.message, size);
                copied = false;
                break;
            }
            memcpy(copy, text.source, size);
            *text.target = reinterpret_cast<char*>(copy);
        }
        // The item is linked only once all its texts are in place, so the list holds no
        // half-filled item. What was already carved for it stays unused until the pool is reset.
        if (!copied)
            break;
        if (m_Items.Count == UINT32_MAX) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::AddItem: cannot add log item to the list");
            break;
        }
        TRV_GetCurrentDate(&item->Date);
        TRV_GetCurrentTime(&item->Time);
        // Appending at the end keeps the oldest item first; the writers output in that order and
        // KeepBounded drops from the front.
        item->Next = nullptr;
        if (m_Items.Last)
            static_cast<tagTRV_LOG_ITEM*>(m_Items.Last)->Next = item;
        else
            m_Items.First = item;
        m_Items.Last = item;
        ++m_Items.Count;
        result = 1;
        if (m_Items.Count >= m_NextFlushAt)
            result = FlushLocked();
    } while (false);
    Unlock();
    return result;
}

int TRV_LogManager::Flush()
{
    // Writes whatever is pending, however far below the threshold.
    if (!Lock())
        return 0;
    int result = FlushLocked();
    Unlock();
    return result;
}

int TRV_LogManager::ClearAll()
{
    if (!Lock())
        return 0;
    ClearLocked();
    Unlock();
    return 1;
}

// The settings made by Init stay, so logging can go on: the next AddItem sets the pool up again.
void TRV_LogManager::ClearLocked()
{
    DropItems();
    m_Pool.ClearAll();
    m_PoolReady = 0;
    m_NextFlushAt = m_FlushThreshold;
}

// Forgets the links without freeing anything, as the memory belongs to the pool. Callers follow it
// with a reset, clear or new Init of the pool.
void TRV_LogManager::DropItems()
{
    m_Items.First = nullptr;
    m_Items.Last = nullptr;
    m_Items.Count = 0;
}

int TRV_LogManager::FlushLocked()
{
    // With nothing pending there is no write and no pruning, and that counts as success.
    if (m_Items.Count == 0)
        return 1;
    int written = 0;
    // Preset because FlushSql sets it only after its rows are in.
    m_PruneResult = 1;
    switch (m_Format) {
    case TRV_LOG_FORMAT_TEXT:
        written = FlushText();
        break;
    case TRV_LOG_FORMAT_CSV:
        written = FlushCsv();
        break;
    case TRV_LOG_FORMAT_SQL:
        written = FlushSql();
        break;
    default:
        // No write can ever succeed: the items are dropped.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Flush: invalid log format - %" PRIu32, m_Format);
        DropItems();
        m_Pool.Reset();
        return 0;
    }
    if (written) {
        // The batch is stored now, so it goes even if pruning fails below; keeping it would write
        // it again.
        DropItems();
        m_NextFlushAt = m_FlushThreshold;
        if (!m_Pool.Reset()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Flush: cannot reset memory pool");
            return 0;
        }
    } else {
        // Kept for the next flush; the next automatic one comes a threshold later.
        KeepBounded();
        // With a threshold of 100, a failed write at 100 items moves the next automatic try to
        // 200, so a broken target is not tried again at each AddItem. A threshold of 0 counts as 1
        // here. The sum is 64-bit so that it cannot wrap.
        m_NextFlushAt = static_cast<uint64_t>(m_Items.Count) + (m_FlushThreshold ? m_FlushThreshold : 1);
    }
    // Tables are pruned by FlushSql on its open connection.
    if (m_Format != TRV_LOG_FORMAT_SQL)
        m_PruneResult = PruneFiles(m_Format == TRV_LOG_FORMAT_TEXT ? "txt" : "csv");
    // Files are pruned even after a failed write. If only the pruning failed, the result is 0
    // although the items are written and gone from the list.
    return written && m_PruneResult ? 1 : 0;
}

void TRV_LogManager::KeepBounded()
{
    // Limits the memory used while the target cannot be written: with a threshold of 100 the list
    // may keep 100 times the batch count.
    const uint64_t bound = static_cast<uint64_t>(m_FlushThreshold ? m_FlushThreshold : 1) * TRV_LOG_MAX_PENDING_BATCHES;
    if (m_Items.Count <= bound)
        return;
    // If the bound were 100 and 130 items were pending, 30 would go: 30 steps from the first item
    // lead to the 31st, the oldest survivor.
    const uint64_t dropped = m_Items.Count - bound;
    tagTRV_LOG_ITEM* item = First(m_Items);
    for (uint64_t i = 0; i < dropped; ++i)
        item = item->Next;
    // The pool frees nothing singly: copy the survivors out and carve them
    // again from the reset pool (same sizes in the same order: they fit).
    struct Kept {
        tagTRV_DATE Date;
        tagTRV_TIME Time;
        std::string OperationName, Status, ObjectName;
    };
    std::vector<Kept> kept;
    kept.reserve(static_cast<size_t>(bound));
    for (; item; item = item->Next)
        kept.push_back({item->Date, item->Time, item->OperationName, item->Status, item->ObjectName});
    DropItems();
    m_Pool.Reset();
    for (const Kept& k : kept) {
        auto* copy = reinterpret_cast<tagTRV_LOG_ITEM*>(m_Pool.AllocBuffer(sizeof(tagTRV_LOG_ITEM)));
        uint8_t* texts[3] = {};
        const std::string* sources[3] = {&k.OperationName, &k.Status, &k.ObjectName};
        bool ok = copy != nullptr;
        for (int t = 0; ok && t < 3; ++t) {
            texts[t] = m_Pool.AllocBuffer(static_cast<uint32_t>(sources[t]->size() + 1));
            ok = texts[t] != nullptr;
            if (ok)
                memcpy(texts[t], sources[t]->c_str(), sources[t]->size() + 1);
        }
        if (!ok)
            break;
        copy->Date = k.Date;
        copy->Time = k.Time;
        copy->OperationName = reinterpret_cast<char*>(texts[0]);
        copy->Status = reinterpret_cast<char*>(texts[1]);
        copy->ObjectName = reinterpret_cast<char*>(texts[2]);
        copy->Next = nullptr;
        if (m_Items.Last)
            static_cast<tagTRV_LOG_ITEM*>(m_Items.Last)->Next = copy;
        else
            m_Items.First = copy;
        m_Items.Last = copy;
        ++m_Items.Count;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_LOG_ITEMS_DROPPED, static_cast<unsigned long>(dropped));
}

int TRV_LogManager::FlushText()
{
    return WriteFile(0, "FlushText");
}

int TRV_LogManager::FlushCsv()
{
    return WriteFile(1, "FlushCsv");
}

// The caller's name serves the reports only; csv chooses the line format.
int TRV_LogManager::WriteFile(int csv, const char* caller)
{
    // The name follows the time of the flush, not of the items: in hourly mode an item stamped
    // 10:59 and flushed at 11:00 goes to the 11 o'clock file. PruneFiles later takes the current
    // file from m_FileName.
    if (!BuildLogFileName(m_FileName, sizeof(m_FileName), 0))
        return 0;
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(m_FileName, kAppendFlags, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::%s: cannot open (ERR:%" PRIu32 ") log file - %s", caller, error,
                   m_FileName);
        return 0;
    }
    // The old size is both the place to append at and the length to cut back to if the write
    // fails.
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::%s: cannot get file size (ERR:%" PRIu32 ") from - %s", caller,
                   error, m_FileName);
        return 0;
    }
    if (!file.Seek(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::%s: cannot set file position (ERR:%" PRIu32 ") for - %s", caller,
                   error, m_FileName);
        return 0;
    }
    // The batch goes out in one write; a failed one is cut off again, so
    // that the retry of these items does not repeat part of them.
    std::string batch;
    for (tagTRV_LOG_ITEM* item = First(m_Items); item; item = item->Next) {
        if (csv) {
            batch += FormatCsvStamp(item->Date, item->Time);
            for (const char* text : {item->OperationName, item->Status, item->ObjectName}) {
                batch += ',';
                TRV_CsvAppend(batch, text);
            }
        } else {
            // A text line reads, for example, 2024/01/31 07:05:09 Copy OK /data/a.
            batch += FormatStamp(item->Date, item->Time);
            for (const char* text : {item->OperationName, item->Status, item->ObjectName}) {
                batch += ' ';
                batch += text;
            }
        }
        batch += '\n';
    }
    uint32_t count = 0;
    if (batch.size() > UINT32_MAX || !file.Write(batch.data(), static_cast<uint32_t>(batch.size()), &count, &error)) {
        uint32_t ignored = 0;
        file.SetFileSize(size, &ignored);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::%s: cannot write log file - %s", caller, m_FileName);
        return 0;
    }
    return 1;
}

int TRV_LogManager::PruneFiles(const char* extension)
{
    std::vector<std::string> names;
    uint32_t error = 0;
    if (!TRV_GetDirFileNames(m_LogDirectory, &names, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LogManager::Flush: cannot list log files (ERR:%" PRIu32 ") in - %s", error,
                   m_LogDirectory);
        return 0;
    }
    // Only this log's own files count, never the one just written.
    const std::string head = std::string("harbrook_") + m_LogName + "_log_";
    const std::string tail = std::string(".") + extension;
    // The stored path is reduced to its bare name, since the directory listing is compared by
    // name.
    const char* current = TRV_GetFileName(m_FileName);
    std::vector<std::pair<uint64_t, std::string>> files;
    for (const std::string& name : names) {
        if (!IsGeneratedName(name, head, tail))
            continue;
        char path[TRV_MAX_PATH];
        tagTRV_FILE_INFO info{};
        // A file whose details cannot be read is left out: it takes no place in the history and is
        // not deleted.
        if (!TRV_PathJoin(m_LogDirectory, name.c_str(), path, sizeof(path)) ||
            !TRV_GetFileInfo(path, 0, &info, nullptr))
            continue;
        files.emplace_back(info.FileDate.ModificationDate, name);
    }
    if (files.size() <= m_History)
        return 1;
    // Newest first by modification time; for equal times the greater name, which has the later
    // stamp, comes first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    // With a history of 3 and 5 files, the entries at 3 and 4 are deleted. The current file is in
    // the list too but is spared, so even a history of 0 leaves it. A failed deletion is ignored;
    // the next flush lists the file again.
    for (size_t i = m_History; i < files.size(); ++i) {
        if (current && files[i].second == current)
            continue;
        char path[TRV_MAX_PATH];
        if (TRV_PathJoin(m_LogDirectory, files[i].second.c_str(), path, sizeof(path)))
            TRV_DeleteFile(path, nullptr);
    }
    return 1;
}

int TRV_LogManager::FlushSql()
{
    if (!m_UserConfig || !m_UserConfig->GetEnableOdbc()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The ODBC database interface is disabled.");
        TRV_REPORT(TRV_LEVEL_ERROR, "Open the options dialog and specify an ODBC data source.");
        return 0;
    }
    TRV_SqlInterface sql;
    char errorText[TRV_MAX_PATH] = {};
    // Reporting is off for the connection attempt, whose failure is reported below with its text
    // from errorText, and on again for the statements that follow.
    sql.SetReportErrors(0);
    if (!sql.Connect(m_UserConfig->GetOdbcDataSource(), m_UserConfig->GetOdbcUser(),
                     m_UserConfig->GetOdbcPassword(), errorText, sizeof(errorText))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the specified ODBC data source.");
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", errorText);
        return 0;
    }
    sql.SetReportErrors(1);
    if (!BuildSqlTableName(m_TableName, sizeof(m_TableName), 0))
        return 0;
    // The table is made by the first flush that needs it, so each new hour, day or month gets its
    // own without a separate step.
    if (!sql.IsTableExists(m_TableName)) {
        char columns[TRV_MAX_NAME];
        snprintf(columns, sizeof(columns), TRV_LOG_TABLE_COLUMNS, sql.GetDateTimeType());
        if (!sql.CreateTable(m_TableName, columns))
            return 0;
    }
    if (!InsertItems(&sql))
        return 0;
    // The pruning result is kept apart because the rows are already stored: a 0 from here would
    // make FlushLocked keep the items and insert them a second time.
    m_PruneResult = PruneTables(&sql);
    return 1;
}

int TRV_LogManager::InsertItems(TRV_SqlInterface* sql)
{
    // The name is [a-z0-9_] (checked when built); quoted, it may also start
    // with a digit.
    std::string statement = std::string("INSERT INTO \"") + m_TableName +
                            "\" (op_date, op_name, op_status, ob_name) VALUES (?, ?, ?, ?)";
    uint32_t id = 0;
    if (!sql->CreateSqlStatement(&id))
        return 0;
    // One transaction per batch: a failed batch leaves no rows behind, so
    // its retry writes each item once.
    int inTransaction = sql->BeginTransaction();
    int result = sql->PrepareStatement(id, statement.c_str());
    // The loop stops at the first item that fails, as result is part of its condition.
    for (tagTRV_LOG_ITEM* item = First(m_Items); result && item; item = item->Next) {
        tagTRV_SQL_TIMESTAMP stamp{};
        stamp.Year = static_cast<int16_t>(item->Date.Year);
        stamp.Month = item->Date.Month;
        stamp.Day = item->Date.Day;
        stamp.Hour = item->Time.Hour;
        stamp.Minute = item->Time.Minute;
        stamp.Second = item->Time.Second;
        // The indexes follow the column order of the INSERT. The strings made by CutChars live
        // until the end of this whole expression and so still exist when ExecutePrepared runs;
        // binding them in separate statements would destroy each one before that.
        result = sql->BindParameter(id, 1, stamp) &&
                 sql->BindParameter(id, 2, CutChars(item->OperationName, kOperationWidth).c_str()) &&
                 sql->BindParameter(id, 3, CutChars(item->Status, kStatusWidth).c_str()) &&
                 sql->BindParameter(id, 4, CutChars(item->ObjectName, kObjectWidth).c_str()) &&
                 sql->ExecutePrepared(id);
    }
    if (result && inTransaction)
        result = sql->Commit();
    // Reached with 0 by a failed prepare, bind, execute or commit alike.
    if (!result) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", statement.c_str());
        sql->ReportSqlErrors(id);
        if (inTransaction)
            sql->Rollback();
    }
    sql->DeleteSqlStatement(id);
    return result ? 1 : 0;
}

int TRV_LogManager::PruneTables(TRV_SqlInterface* sql)
{
    // Must match the start of the names made by BuildSqlTableName, or old tables are no longer
    // found.
    const std::string head = std::string(m_LogDirectory) + "_harbrook_" + m_SqlLogName + "_log_";
    std::vector<std::string> tables;
    if (!sql->GetTableList(head.c_str(), &tables)) {
        printf("Cannot get list of SQL tables.\n");
        fflush(stdout);
        return 0;
    }
    // Only this log's own tables count, never the one just written.
    std::vector<std::string> own;
    for (const std::string& table : tables) {
        // Tables have no extension, so the tail is empty and the stamp must end the name.
        if (IsGeneratedName(table, head, ""))
            own.push_back(table);
    }
    if (own.size() <= m_History)
        return 1;
    // Tables are ordered by name alone. The stamps are padded with zeros and start with the year,
    // so descending names run from newest to oldest: _20240201 comes before _20240131.
    std::sort(own.begin(), own.end(), std::greater<std::string>());
    int result = 1;
    for (size_t i = m_History; i < own.size(); ++i) {
        if (own[i] == m_TableName)
            continue;
        // The name goes in as an argument to the format, not as the format itself. A failure makes
        // the result 0, unlike for files, but the remaining tables are still tried.
        if (!sql->DeleteTable("%s", own[i].c_str()))
            result = 0;
    }
    return result;
}
