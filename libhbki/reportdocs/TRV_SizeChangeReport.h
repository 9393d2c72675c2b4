// TRV_SizeChangeReport: the document a disk-usage comparison fills
// (TRV_SizeChangeManager): the identity and totals of the two compared disk
// space reports, a "Results" summary of named texts and the list of changes
// in the order they were found. It lives in memory only; SaveReport writes
// it as HTML, text, CSV, XML, PDF or an XLSX workbook (always through a
// temporary file renamed over the target). The caller owns the report; one
// thread fills it, then it is read or saved.
//
// The change flags choose what a comparison looks for (one bit each):
// TRV_SIZE_CHANGE_FLAG_SPACE totals and directory space, _FILES totals and
// directory file counts, _NEW_DIRS, _DELETED_DIRS, _FILE_SIZE, _NEW_FILES,
// _DELETED_FILES.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "reportdocs/TRV_SizeChangeList.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeReport;

constexpr uint32_t TRV_SIZE_CHANGE_FLAG_SPACE = 1;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_FILES = 2;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_NEW_DIRS = 4;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_DELETED_DIRS = 8;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_FILE_SIZE = 16;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_NEW_FILES = 32;
constexpr uint32_t TRV_SIZE_CHANGE_FLAG_DELETED_FILES = 64;
constexpr uint32_t TRV_SIZE_CHANGE_FLAGS_DEFAULT = 15;
constexpr uint32_t TRV_SIZE_CHANGE_FLAGS_ALL = 127;

constexpr uint32_t TRV_SIZE_CHANGE_MAX_DEFAULT = 10000;
constexpr const char* TRV_SIZE_CHANGE_REPORT_TITLE = "Disk Space Usage Change Report";

class TRV_SizeChangeReport : public TRV_Object, public TRV_ChangeDocument {
public:
    TRV_SizeChangeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SizeChangeReport(const TRV_SizeChangeReport&) = delete;
    TRV_SizeChangeReport& operator=(const TRV_SizeChangeReport&) = delete;
    ~TRV_SizeChangeReport() override;

    // Clears the change list only (totals, texts and Results stay). 1.
    int ClearAll();
    // Takes the two reports' times, totals, command, host, user and input
    // text and rebuilds Results. 1.
    int UpdateResults(TRV_SizeReport* first, TRV_SizeReport* second);
    // Appends a change with its percent; 0 when it cannot be made.
    int AddChange(uint32_t type, const char* name, uint64_t value1, uint64_t value2);
    // Format 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX; another logs
    // "unsupported report format" and gives 0.
    int SaveReport(uint32_t format, const char* fileName);
    // Every change on the console. 1.
    int Show() const;

    // ---- TRV_ChangeDocument
    uint32_t GetChangeCount() const override { return m_ChangeList.Count(); }
    std::vector<tagTRV_CHANGE_ROW> BuildChangeRows(uint32_t maxRows) const override;
    const tagTRV_CHANGE_DOC_STYLE& GetDocStyle() const override;

    TRV_SizeChangeList* GetChangeList() { return &m_ChangeList; }
    const TRV_SizeChangeList* GetChangeList() const { return &m_ChangeList; }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    const TRV_ConfigObj* GetResults() const { return &m_Results; }
    const char* GetReportTitle() const override { return m_ReportTitle; }
    void SetReportTitle(const char* title);
    const char* GetCommandName() const { return m_CommandName; }
    void SetCommandName(const char* name);
    const char* GetHostName() const { return m_HostName; }
    const char* GetUserName() const { return m_UserName; }
    const char* GetInputText() const { return m_InputText; }
    const char* GetDateText() const { return m_DateText; }
    const char* GetTimeText() const { return m_TimeText; }
    uint32_t GetMaxChanges() const { return m_MaxChanges; }
    void SetMaxChanges(uint32_t count) { m_MaxChanges = count; }
    uint32_t GetChangeFlags() const { return m_ChangeFlags; }
    void SetChangeFlags(uint32_t flags) { m_ChangeFlags = flags; }
    int IsOptionSet(uint32_t bits) const { return (m_ChangeFlags & bits) ? 1 : 0; }
    uint64_t GetCompareTime() const { return m_CompareTime; }
    uint64_t GetReportTime1() const { return m_ReportTime1; }
    uint64_t GetReportTime2() const { return m_ReportTime2; }
    uint64_t GetTotalSpace1() const { return m_TotalSpace1; }
    uint64_t GetTotalSpace2() const { return m_TotalSpace2; }
    uint64_t GetTotalFiles1() const { return m_TotalFiles1; }
    uint64_t GetTotalFiles2() const { return m_TotalFiles2; }
    uint32_t GetTotalDirs1() const { return m_TotalDirs1; }
    uint32_t GetTotalDirs2() const { return m_TotalDirs2; }

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    uint64_t m_CompareTime = 0;
    uint64_t m_ReportTime1 = 0;
    uint64_t m_ReportTime2 = 0;
    uint64_t m_TotalSpace1 = 0;
    uint64_t m_TotalSpace2 = 0;
    uint64_t m_TotalFiles1 = 0;
    uint64_t m_TotalFiles2 = 0;
    uint32_t m_TotalDirs1 = 0;
    uint32_t m_TotalDirs2 = 0;
    char m_DateText[64] = {};
    char m_TimeText[64] = {};
    char m_ReportTitle[TRV_MAX_NAME] = {};
    char m_CommandName[TRV_MAX_NAME] = {};
    char m_HostName[TRV_MAX_NAME] = {};
    char m_UserName[TRV_MAX_NAME] = {};
    char m_InputText[TRV_MAX_NAME] = {};
    uint32_t m_MaxChanges = TRV_SIZE_CHANGE_MAX_DEFAULT;
    uint32_t m_ChangeFlags = TRV_SIZE_CHANGE_FLAGS_DEFAULT;
    TRV_ConfigObj m_Results;
    TRV_SizeChangeList m_ChangeList;
};
