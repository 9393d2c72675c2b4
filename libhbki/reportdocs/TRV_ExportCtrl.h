// TRV_ExportCtrl: builds the rows of a disk-usage history table
// (TRV_ExportData) from disk space reports stored on a server: one row per
// server (level 0, from the report headers alone) or per directory that many
// levels below the scanned root (the report downloaded for its tree). The
// newest primary report of each server and input makes the rows; secondary
// reports (whose parent id names a primary report) add their label's values
// to their parent's rows. The caller then writes the table as CSV or into a
// database table (TRV_ExportData::Save, Export).
//
// The controller's thread does the work; the caller polls the progress
// interface. StopAll stops it: the run ends canceled (status 17) and the
// controller can be started again. The caller owns the report list, the
// export data and the interface and leaves them alone while status is 11.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_ExportData;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_SizeReport;

class TRV_ExportCtrl : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_ExportCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                   TRV_HarbrookInterface* remote);
    TRV_ExportCtrl(const TRV_ExportCtrl&) = delete;
    TRV_ExportCtrl& operator=(const TRV_ExportCtrl&) = delete;
    ~TRV_ExportCtrl() override;

    // Starts the thread over the records; 0 while running or when the thread
    // cannot start.
    int StartProcess(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t directoryLevel, TRV_ExportData* data);
    // Stops a running thread; the run ends canceled (17). 1.
    int StopAll();
    // printf-style into the status text. 1.
    // The text as it stands, also when set through the progress interface.
    void SetStatusString(const char* text) override { SetStatusString("%s", text ? text : ""); }
    int SetStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ClearAll() { return 1; }

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    int IsCompleted() override { return m_ProcessStatus == 1 ? 1 : 0; }

    uint32_t GetProcessedReports() const { return m_ProcessedReports; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }

protected:
    int DoProcess();
    int SelectPrimaryReports(TRV_List<TRV_HbkReportInfo*>* primary);
    int ProcessPrimaryReports(TRV_List<TRV_HbkReportInfo*>* primary);
    int ProcessPrimaryReport(TRV_SizeReport* report, uint32_t level);
    int SelectSecondaryReports(TRV_List<TRV_HbkReportInfo*>* primary, TRV_List<TRV_HbkReportInfo*>* secondary);
    int ProcessSecondaryReports(TRV_List<TRV_HbkReportInfo*>* secondary);
    int ProcessSecondaryReport(TRV_HbkReportInfo* parent, TRV_SizeReport* report, uint32_t level);
    // Level 0: the record's header; deeper: the report file downloaded into
    // a private temporary directory (removed on every path) and loaded.
    virtual int LoadReport(TRV_HbkReportInfo* info, uint32_t level, TRV_SizeReport* report);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HarbrookInterface* m_Remote;

private:
    void Advance();

    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessedReports{0};
    std::atomic<uint32_t> m_ProcessStatus{10};
    uint32_t m_StatusCode = 0;
    char m_StatusString[TRV_MAX_NAME] = {};
    TRV_List<TRV_HbkReportInfo*>* m_ReportList = nullptr;
    TRV_ExportData* m_ExportData = nullptr;
    uint32_t m_DirectoryLevel = 0;
};
