// TRV_HbkReportIndex: the list of the native report files of a user's
// reports directory - one header record per stored report, owned by the
// index, under an item id equal to its ReportId, in insertion order (the
// tail is the newest report) - kept in "report_index.qly" beside the
// reports. The report manager owns one index per user configuration and
// serializes all use of it; the index takes no lock.
//
// File: a configuration-object file (TRV_ConfigObj::Save/Load with the
// installation key) whose top object "HbkReportIndex" holds the next
// report id ("NextReportId") and one child per report, named by its
// ReportId in decimal, holding the header's stored keys.
//
// Lists filled by FilterReports and the Find calls borrow the index's own
// headers: clearing such a list frees its items only, and it must not be
// used after the index changes. CopyReports hands out clones that the
// caller deletes.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "reports/TRV_HbkReportInfo.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

constexpr const char* TRV_REPORT_INDEX_FILE = "report_index.qly";
constexpr const char* TRV_REPORT_INDEX_OBJECT = "HbkReportIndex";
// Name of the reports directory below the user's data directory.
constexpr const char* TRV_REPORTS_DIR = "reports";

// Filter field modes of FilterReports, CopyReports and FillFilterValues.
constexpr uint32_t TRV_REPORT_FILTER_COMMAND = 0;
constexpr uint32_t TRV_REPORT_FILTER_LABEL = 1;
constexpr uint32_t TRV_REPORT_FILTER_HOST = 2;
constexpr uint32_t TRV_REPORT_FILTER_DATE = 3;
constexpr uint32_t TRV_REPORT_FILTER_INPUTS = 4;

// Match modes of FilterReport (any other: contains).
constexpr uint32_t TRV_REPORT_MATCH_BEGINS = 1;
constexpr uint32_t TRV_REPORT_MATCH_ENDS = 2;
constexpr uint32_t TRV_REPORT_MATCH_EQUALS = 3;

// Field of FillFilterValues that counts every stored report.
constexpr const char* TRV_REPORT_FILTER_SHOW_ALL = "Show All";

class TRV_HbkReportIndex : public TRV_List<TRV_HbkReportInfo*> {
public:
    // An empty index. The reports directory is the one the user
    // configuration gives; until that is given (SetReportsDirectory) the
    // index uses "reports" below the per-user configuration directory,
    // created when missing.
    TRV_HbkReportIndex(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       const char* reportsDirectory = nullptr);
    TRV_HbkReportIndex(const TRV_HbkReportIndex&) = delete;
    TRV_HbkReportIndex& operator=(const TRV_HbkReportIndex&) = delete;
    ~TRV_HbkReportIndex() override;

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    const char* GetReportsDirectory() const { return m_ReportsDirectory.c_str(); }
    void SetReportsDirectory(const char* directory) { m_ReportsDirectory = directory ? directory : ""; }
    uint32_t GetNextReportId() const { return m_NextReportId; }

    // The index file's path (the reports directory is created when
    // missing); 0 when it cannot be built.
    int BuildFileName(char* buffer, uint32_t capacity) const;

    // Empties the index and reads the file; a missing file is an empty
    // index. 0 when the name cannot be built or the file cannot be loaded
    // or read (the index then holds what was read before the failure).
    int Load();
    // Writes the index file (a new file renamed over the old one); 1.
    int Save();
    int Serialize(TRV_ConfigObj* object) const;
    // Empties the index, then adds one header per child object in order;
    // the next report id becomes one above the highest ReportId read, or the
    // stored next id when that is higher.
    int Deserialize(const TRV_ConfigObj* object);
    // Deletes every header; the next report id becomes 0. 1.
    int ClearAll();

    // Appends a copy (SetContent) of the header under the next report id,
    // which goes out and is then raised by one.
    int AddReport(const TRV_HbkReportInfo* info, uint32_t* id);
    int DeleteReport(uint32_t id);
    // The stored header (not a copy).
    int GetReportInfo(uint32_t id, TRV_HbkReportInfo** info) const;
    // 1 for the report types whose kind row is TRV_RK_LISTED.
    static int IsReportTypeSupported(uint32_t type);

    // The first header from the oldest with that type and exactly those
    // Date, Time, HostName, Label and InputSignature; its id goes out.
    int IsReportExists(uint32_t type, const char* date, const char* time, const char* hostName, const char* label,
                       const char* inputSignature, uint32_t* id) const;
    int IsReportExists(const TRV_HbkReportInfo* info, uint32_t* id) const;
    // 1 when another header of the same type has processed the same data
    // (IsSameDataProcessed) with a strictly later AbsTime.
    int IsNewerReportExists(const TRV_HbkReportInfo* info) const;
    int IsNewerReportExists(uint32_t id) const;

    // Every header of the command, oldest first. 1.
    int FindReports(uint32_t commandId, TRV_List<TRV_HbkReportInfo*>* reports) const;
    // Headers of the command, newest first, until the out list holds at
    // least the maximum (counting what it held before; at least one is
    // taken). 1.
    int FindLastReports(uint32_t commandId, uint32_t maximum, TRV_List<TRV_HbkReportInfo*>* reports) const;
    // Headers of the command, newest first: the first with a TotalSpace
    // other than 0 becomes the reference (headers before it are taken too);
    // afterwards only headers whose TotalSpace differs from the reference by
    // at least the minimum delta. Stops as FindLastReports. 1.
    int FindLastDeltaReports(uint32_t commandId, uint32_t maximum, uint64_t minimumDelta,
                             TRV_List<TRV_HbkReportInfo*>* reports) const;

    // Every header in index order whose field (mode) matches the text by
    // the match mode, or every header when the filter is off. An unknown
    // field mode is refused with an error (0).
    int FilterReports(int filterOn, uint32_t fieldMode, uint32_t matchMode, const char* text,
                      TRV_List<TRV_HbkReportInfo*>* reports) const;
    // The same selection as clones, which the caller deletes.
    int CopyReports(int filterOn, uint32_t fieldMode, uint32_t matchMode, const char* text,
                    TRV_List<TRV_HbkReportInfo*>* reports) const;

    // Empties the object, adds "Show All" (count of all reports) when
    // asked, then walks the headers newest first and counts each non-empty
    // value of the field in a field named by the value (decimal text), in
    // order of first appearance.
    int FillFilterValues(uint32_t fieldMode, TRV_ConfigObj* object, int showAll) const;
    // The same over the reports of the kinds whose rows have every bit of
    // kindFlags (TRV_RK_*; 0: every report), "Show All" counting those.
    int FillFilterValues(uint32_t fieldMode, TRV_ConfigObj* object, int showAll, uint32_t kindFlags) const;

    // Prints the supported reports (or "No reports to display.\n"). 1.
    int Show() const;

protected:
    // Letter case ignored (both texts upper-cased, 260 characters each):
    // 1 begins, 2 ends, 3 equals, other contains.
    static int FilterReport(uint32_t matchMode, const char* text, const char* value);

private:
    static const char* GetFilterValue(const TRV_HbkReportInfo* info, uint32_t fieldMode);
    int SelectReports(const char* caller, int filterOn, uint32_t fieldMode, uint32_t matchMode, const char* text,
                      TRV_List<TRV_HbkReportInfo*>* reports, int clone) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_NextReportId;
    std::string m_ReportsDirectory;
};
