// TRV_ClsChangeReport: the document a comparison of two file classification
// reports fills (TRV_ClsChangeManager): a header taken from the earlier
// report (command, host, user, input directories) with the date and time of
// the comparison, a title, a "Results" summary of named texts and the list
// of changes. It lives in memory only; SaveReport writes it as HTML, text,
// CSV, XML, PDF or an XLSX workbook, each through a temporary file renamed
// over the target (a failed save leaves an older file of that name as it
// was). The caller owns the report; one thread fills it, then it is read or
// saved.
//
// Use: construct, hand it to TRV_ClsChangeManager::DoCompare (or Compare)
// with the two reports, then SaveReport(format, path) or read the list.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "reportdocs/TRV_ClsChangeList.h"

class TRV_ClsReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

constexpr const char* TRV_CLS_CHANGE_REPORT_TITLE = "File Classification Change Report";

class TRV_ClsChangeReport : public TRV_Object, public TRV_ChangeDocument {
public:
    TRV_ClsChangeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_ClsChangeReport(const TRV_ClsChangeReport&) = delete;
    TRV_ClsChangeReport& operator=(const TRV_ClsChangeReport&) = delete;
    ~TRV_ClsChangeReport() override;

    // Deletes every change. 1.
    int ClearAll();
    // Stamps the comparison's date and time and takes the header of the
    // first report (command, plug-in, host, user, inputs); rebuilds Results
    // ("Date", "Time", "Command Name", "Host Name", "User Name", "Input
    // Dirs"). The second report is not read. 1.
    int UpdateResults(TRV_ClsReport* first, TRV_ClsReport* second);
    // Appends a change whose name is printf-formatted (at most 259 bytes).
    // 0 when it cannot be made.
    int AddChange(uint32_t valueType, uint64_t value1, uint64_t value2, const char* nameFormat, ...)
        __attribute__((format(printf, 5, 6)));
    // Format 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX; another logs
    // "unsupported report format" and gives 0.
    int SaveReport(uint32_t format, const char* fileName);
    // Every change on the console. 1.
    int Show() const;

    // ---- TRV_ChangeDocument
    const char* GetReportTitle() const override { return m_ReportTitle; }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    uint32_t GetChangeCount() const override { return m_ChangeList.Count(); }
    std::vector<tagTRV_CHANGE_ROW> BuildChangeRows(uint32_t maxRows) const override;
    const tagTRV_CHANGE_DOC_STYLE& GetDocStyle() const override;

    void SetReportTitle(const char* title);
    const char* GetCommandName() const { return m_CommandName; }
    void SetCommandName(const char* name);
    const char* GetPluginName() const { return m_PluginName; }
    const char* GetHostName() const { return m_HostName; }
    const char* GetUserName() const { return m_UserName; }
    const char* GetInputDirs() const { return m_InputDirs; }
    const char* GetDateText() const { return m_DateText; }
    const char* GetTimeText() const { return m_TimeText; }
    uint64_t GetCompareTime() const { return m_CompareTime; }
    TRV_ClsChangeList* GetChangeList() { return &m_ChangeList; }
    const TRV_ClsChangeList* GetChangeList() const { return &m_ChangeList; }

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    uint64_t m_CompareTime = 0;
    char m_DateText[64] = {};
    char m_TimeText[64] = {};
    char m_ReportTitle[TRV_MAX_NAME] = {};
    char m_CommandName[TRV_MAX_NAME] = {};
    char m_PluginName[TRV_MAX_NAME] = {};
    char m_HostName[TRV_MAX_NAME] = {};
    char m_UserName[TRV_MAX_NAME] = {};
    char m_InputDirs[TRV_MAX_NAME] = {};
    TRV_ConfigObj m_Results;
    TRV_ClsChangeList m_ChangeList;
};
