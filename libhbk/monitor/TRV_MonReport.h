// TRV_MonReport: the report of the disk change monitor (report type 204):
// the file-system changes recorded while a monitor runs, oldest first, the
// dictionary of their directories, the monitor's counters and change rate.
// Change records, names and owners live in the report's page pool and are
// released at once by ClearData.
//
// Changes are numbered implicitly: StartId is the id of the oldest change
// kept, and the change at position p has id StartId + p, so dropping the
// oldest change raises StartId and an id keeps naming the same change.
//
// Stored forms: the native report file ("MonState", the path hash, the
// change count and one line per change, version 3 lines "type dirId
// attributes time size 'owner' name"; versions 1 and 2 are read too), a
// configuration object (copies, and windows of changes for clients), and
// the report database (a "_dirs" and a "_changes" table).
//
// The report takes no lock of its own. While a manager runs, its callbacks
// add and drop changes holding the manager's lock, and every other reader
// holds that lock; a report no manager owns offers its ready event
// (GetReady) as its lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool3.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;
class TRV_LineChart;
class TRV_MonManager;
class TRV_MonReporter;
class TRV_SqlManager;
class TRV_StringStor;

// Change types.
constexpr uint32_t TRV_MON_CREATED = 0;
constexpr uint32_t TRV_MON_DELETED = 1;
constexpr uint32_t TRV_MON_MODIFIED = 2;
constexpr uint32_t TRV_MON_RENAMED = 3;
constexpr uint32_t TRV_MON_RENAMED_TO = 4;
// A new file gone again before it could be read (no size, no owner); its
// deletion follows as a change of its own.
constexpr uint32_t TRV_MON_CREATED_DELETED = 5;
// The size of an item whose size could not be read; kept out of every sum.
constexpr uint64_t TRV_MON_SIZE_UNKNOWN = 0xFFFFFFFFFFFFFFFFull;
// Format version written, and the state object of files and the database.
constexpr const char* TRV_MON_REPORT_VERSION = "3.0";
constexpr const char* TRV_MON_REPORT_STATE = "MonState";
// Error codes of a report file that cannot be written or read.
constexpr uint32_t TRV_MON_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_MON_REPORT_READ_ERROR = 100139;

// One recorded change (pool memory).
struct tagTRV_MONITOR_CHANGE {
    uint32_t ChangeType;
    uint32_t DirId;
    uint32_t Attributes;
    uint64_t ChangeTime;  // 100 ns since 1601
    uint64_t Size;        // TRV_MON_SIZE_UNKNOWN: not available
    int32_t Mark;         // set by the display feeder's filter
    char* Name;
    char* Owner;  // null when not available
    tagTRV_MONITOR_CHANGE* Next;
    tagTRV_MONITOR_CHANGE* Prev;
};

// The change list: oldest, newest and count.
struct tagTRV_MONITOR_LIST {
    tagTRV_MONITOR_CHANGE* First;
    tagTRV_MONITOR_CHANGE* Last;
    uint32_t Count;
};

class TRV_MonReport : public TRV_HbkReport {
public:
    TRV_MonReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_MonReport(const TRV_MonReport&) = delete;
    TRV_MonReport& operator=(const TRV_MonReport&) = delete;
    ~TRV_MonReport() override;

    // ---- TRV_HbkReport
    // Native report file; reporter is the TRV_MonReporter of the save (its
    // change limit and file flags), or null.
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    // Exports every change through a reporter and waits for it.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_CHANGE_MONITOR;
    uint32_t GetType() const override { return kType; }

    // ---- changes
    // Appends a change as the newest; 0 when the pool runs out (the list is
    // unchanged).
    int AddChange(uint32_t dirId, uint32_t attributes, const char* name, const char* owner, uint32_t changeType,
                  uint64_t size, uint64_t changeTime, tagTRV_MONITOR_CHANGE** record);
    // The same with the directory's path (added to the path hash when new).
    int AddChange(const char* dirPath, const char* name, const char* owner, uint32_t changeType,
                  uint32_t attributes, uint64_t size, uint64_t changeTime, tagTRV_MONITOR_CHANGE** record);
    // Drops up to count oldest changes. 1.
    int DeleteChanges(uint32_t count);
    // The change of the id (see the header); 1 or 0.
    int GetChangeById(uint32_t id, uint32_t* outId, tagTRV_MONITOR_CHANGE** record) const;
    // Empties the change list and the path hash and resets the pool.
    void ClearData();

    const tagTRV_MONITOR_LIST* GetChangeList() const { return &m_List; }
    uint32_t GetChangeCount() const { return m_List.Count; }
    uint32_t GetStartId() const { return m_StartId; }
    uint32_t GetStopId() const { return m_StartId + m_List.Count; }
    uint32_t GetTotalChanges() const { return m_TotalChanges; }
    void SetTotalChanges(uint32_t total) { m_TotalChanges = total; }
    uint32_t GetActualChanges() const { return m_ActualChanges; }
    uint64_t GetActualSpace() const { return m_ActualSpace; }
    // Sum of the known sizes of the changes in the list.
    uint64_t GetChangeSpace() const { return m_ChangeSpace; }
    // Changes of the session that the list no longer holds or never held
    // (its limit, or memory exhausted).
    uint32_t GetDroppedChanges() const { return m_DroppedChanges; }
    void SetDroppedChanges(uint32_t dropped) { m_DroppedChanges = dropped; }
    double GetChangeRate() const { return m_ChangeRate.load(); }
    void SetChangeRate(double rate) { m_ChangeRate.store(rate); }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    const TRV_HbkPathHash* GetPathHash() const { return &m_PathHash; }
    TRV_Event* GetReady() { return &m_Ready; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    static const char* GetChangeDescription(const tagTRV_MONITOR_CHANGE* change);
    // The item's full path (directory, separator, name); 0 for an unknown
    // directory id.
    int BuildFullName(const tagTRV_MONITOR_CHANGE* change, char* buffer, uint32_t size) const;

    // ---- configuration object
    int Serialize(TRV_ConfigObj* object);
    int Deserialize(const TRV_ConfigObj* object);
    int SetContent(TRV_MonReport* other);
    TRV_MonReport* Clone();

    // ---- results
    // The run of the manager into the header and the results.
    int UpdateResults(TRV_MonManager* manager);
    int UpdateResults();

    // ---- report database, windows of changes, chart
    int Save(TRV_SqlManager* manager, TRV_MonReporter* reporter);
    int Load(TRV_SqlManager* manager, TRV_MonReporter* reporter, uint32_t reportId);
    // Up to count changes from firstId on, with the directories they use.
    int GetChanges(uint32_t firstId, uint32_t count, TRV_ConfigObj* object);
    // Appends a window of changes (a client's copy).
    int AddChanges(const TRV_ConfigObj* object);
    int GetReportState(TRV_ConfigObj* object);
    int SetReportState(const TRV_ConfigObj* object);
    int BuildChangeRateChart(TRV_LineChart* chart, const char* title);

    // One more change written or read: the reporter's progress.
    void AddProcessChange();

protected:
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);
    int SerializeChangeList(TRV_StringStor* store);
    int DeserializeChangeList(TRV_StringStor* store, uint32_t version);
    int SerializeChangeList(TRV_SqlManager* manager, const char* table);
    int DeserializeChangeList(TRV_SqlManager* manager, const char* table, int withAttributes);
    // Reads one change line of the version; 0 when malformed.
    int DeserializeChangeLine(const char* line, uint32_t version);
    // Reads one configuration-object value ("type dir attrs time size
    // 'owner'" or, before version 3, without attributes).
    int DeserializeChangeField(const char* name, const char* value, int withAttributes);
    // Sets the actual changes and space of a save (the change limit).
    void ApplyChangeLimit();
    uint64_t CalcActualSpace() const;
    // The first change a save writes (ActualChanges before the newest).
    tagTRV_MONITOR_CHANGE* FirstSaved() const;

private:
    char* CopyText(const char* text);
    void Link(tagTRV_MONITOR_CHANGE* change);
    int ReadFile(TRV_StringStor* store, const char* fileName, uint32_t* error);

    TRV_List<uint32_t> m_Inputs;
    tagTRV_MONITOR_LIST m_List{nullptr, nullptr, 0};
    TRV_MemPool3 m_Pool;
    TRV_HbkPathHash m_PathHash;
    TRV_Event m_Ready;
    uint32_t m_StartId = 0;
    uint32_t m_TotalChanges = 0;
    uint32_t m_ActualChanges = 0;
    uint64_t m_ActualSpace = 0;
    uint64_t m_ChangeSpace = 0;
    uint32_t m_DroppedChanges = 0;
    std::atomic<double> m_ChangeRate{0.0};
    TRV_MonReporter* m_Reporter = nullptr;
    uint32_t m_ProcessedChanges = 0;
};
