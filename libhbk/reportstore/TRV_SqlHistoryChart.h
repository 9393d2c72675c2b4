// TRV_SqlHistoryChart: one series of stored reports through time - every
// report of one type, host, input signature and label, newest first - for
// the history charts window of the report database browser. The rows are
// those of the report list the chart was built from (not owned: the chart
// must not outlive that list); the categories the user follows are owned.
// Built on the analyzer's worker, read and edited by the browser while the
// worker is stopped; no lock.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reportstore/TRV_SqlChartCategory.h"

class TRV_ClsReport;
class TRV_SqlManager;

// Category ids that stand for the whole report.
constexpr uint32_t TRV_SQL_CHART_WHOLE_REPORT = 0xFFFFFFFFu;    // -1
constexpr uint32_t TRV_SQL_CHART_WHOLE_REPORT_2 = 0xFFFFFFFEu;  // -2

class TRV_SqlHistoryChart : public TRV_Object {
public:
    TRV_SqlHistoryChart(uint32_t reportType, const char* hostName, const char* inputSignature,
                        const char* inputDescription, const char* label);
    TRV_SqlHistoryChart(const TRV_SqlHistoryChart&) = delete;
    TRV_SqlHistoryChart& operator=(const TRV_SqlHistoryChart&) = delete;
    ~TRV_SqlHistoryChart() override;

    // Takes the row when its type, host, signature and label are the
    // chart's (exact); 1 when taken.
    int ProcessReport(TRV_SqlReportInfo* row);
    // Title and footer from the oldest row; for classification reports also
    // that row's classification results (0 when they cannot be loaded). 0
    // without rows.
    int Init(TRV_SqlManager* manager);
    // "<category or report title> - History Chart". 1.
    int InitTitle(uint32_t categoryId);
    int AddCategory(const char* name, const char* pluginName, const char* groupName, const char* className,
                    TRV_SqlChartCategory** category);
    int GetCategory(const char* name, const char* pluginName, const char* groupName, const char* className,
                    TRV_SqlChartCategory** category);
    int GetCategory(uint32_t categoryId, TRV_SqlChartCategory** category);
    // The values to draw: bytes (flag 0) or files, per report, newest
    // first; of a loaded category, or of the whole reports for -1 and -2.
    int BuildValueList(uint32_t fileCounts, uint32_t categoryId, TRV_List<uint64_t>* values);
    int ClearAll();

    uint32_t GetChartId() const { return m_ChartId; }
    void SetChartId(uint32_t id) { m_ChartId = id; }
    uint32_t GetReportType() const { return m_ReportType; }
    const char* GetName() const { return m_Name; }
    void SetName(const char* name) { TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name)); }
    const char* GetTitle() const { return m_Title; }
    void SetTitle(const char* title) { TRV_StrnCpy(m_Title, title ? title : "", sizeof(m_Title)); }
    const char* GetFooter() const { return m_Footer; }
    void SetFooter(const char* footer) { TRV_StrnCpy(m_Footer, footer ? footer : "", sizeof(m_Footer)); }
    const char* GetHostName() const { return m_HostName; }
    const char* GetInputSignature() const { return m_InputSignature; }
    const char* GetInputDescription() const { return m_InputDescription; }
    uint32_t GetInputId() const { return m_InputId; }
    void SetInputId(uint32_t id) { m_InputId = id; }
    const char* GetReportLabel() const { return m_ReportLabel; }
    uint32_t GetReportLabelId() const { return m_ReportLabelId; }
    void SetReportLabelId(uint32_t id) { m_ReportLabelId = id; }
    TRV_List<TRV_SqlReportInfo*>* GetReports() { return &m_Reports; }
    TRV_List<TRV_SqlChartCategory*>* GetCategories() { return &m_Categories; }
    // The oldest report's classification results (type 203), item name =
    // plug-in name; owned.
    TRV_List<TRV_ClsReport*>* GetClsReports() { return &m_ClsReports; }

protected:
    int LoadClsReport(TRV_SqlManager* manager, const TRV_SqlReportInfo* row);

private:
    uint32_t m_ChartId = TRV_NO_ID;
    uint32_t m_ReportType;
    char m_Name[TRV_MAX_NAME] = {};
    char m_Title[TRV_MAX_NAME] = {};
    char m_Footer[TRV_MAX_PATH] = {};
    char m_HostName[TRV_MAX_NAME] = {};
    char m_InputSignature[TRV_MAX_NAME] = {};
    char m_InputDescription[TRV_MAX_NAME] = {};
    uint32_t m_InputId = TRV_NO_ID;
    char m_ReportLabel[TRV_MAX_NAME] = {};
    uint32_t m_ReportLabelId = TRV_NO_ID;
    TRV_List<TRV_SqlReportInfo*> m_Reports;
    TRV_List<TRV_ClsReport*> m_ClsReports;
    TRV_List<TRV_SqlChartCategory*> m_Categories;
};
