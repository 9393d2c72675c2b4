// TRV_HbkHistoryChart: the headers of the reports of one host, one input
// set and one label, in the order offered, turned into value series (files
// or bytes per report) with a title and a footer for the history charts of
// the report views. The headers are borrowed: a chart must not outlive the
// index or report list that owns them. Owned by the view that builds it;
// one thread uses it.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reports/TRV_HbkReportInfo.h"

class TRV_HbkHistoryChart : public TRV_Object {
public:
    // The four texts are copied (null: the empty text).
    TRV_HbkHistoryChart(const char* hostName, const char* inputSignature, const char* inputDescription,
                        const char* reportLabel);
    TRV_HbkHistoryChart(const TRV_HbkHistoryChart&) = delete;
    TRV_HbkHistoryChart& operator=(const TRV_HbkHistoryChart&) = delete;
    ~TRV_HbkHistoryChart() override;

    uint32_t GetChartId() const { return m_ChartId; }
    void SetChartId(uint32_t id) { m_ChartId = id; }
    int32_t IsSelected() const { return m_Selected; }
    void SetSelected(int32_t selected) { m_Selected = selected; }
    const char* GetName() const { return m_Name; }
    int SetName(const char* name);
    const char* GetTitle() const { return m_Title; }
    int SetTitle(const char* title);
    const char* GetFooter() const { return m_Footer; }
    int SetFooter(const char* footer);
    const char* GetHostName() const { return m_HostName; }
    int SetHostName(const char* hostName);
    const char* GetInputSignature() const { return m_InputSignature; }
    int SetInputSignature(const char* inputSignature);
    const char* GetInputDescription() const { return m_InputDescription; }
    int SetInputDescription(const char* inputDescription);
    uint32_t GetInputId() const { return m_InputId; }
    void SetInputId(uint32_t id) { m_InputId = id; }
    const char* GetReportLabel() const { return m_ReportLabel; }
    int SetReportLabel(const char* reportLabel);
    uint32_t GetReportLabelId() const { return m_ReportLabelId; }
    void SetReportLabelId(uint32_t id) { m_ReportLabelId = id; }
    TRV_List<TRV_HbkReportInfo*>* GetReports() { return &m_Reports; }
    const TRV_List<TRV_HbkReportInfo*>* GetReports() const { return &m_Reports; }

    // Appends the header (item id = its ReportId) when its HostName,
    // InputSignature and Label equal the chart's; 1 then, else 0.
    int ProcessReport(TRV_HbkReportInfo* info);
    // Title = "%s - History Chart" with the last report's title, or
    // "History Chart" without reports. 1.
    int InitTitle();
    // 0 without reports; otherwise the title and the footer "Date: %s |
    // Time: %s | Host: %s | Dirs: %s | Label: %s" (now, and the last
    // report's host, inputs and label); 1.
    int Init();
    // One value per report in chart order: TotalFiles with the flag, else
    // TotalSpace. The list is emptied first. 1.
    int BuildValueList(int files, TRV_List<uint64_t>* values) const;
    // Forgets the reports (they are not deleted). 1.
    int ClearAll();

private:
    uint32_t m_ChartId;
    int32_t m_Selected;
    char m_Name[TRV_MAX_NAME];
    char m_Title[TRV_MAX_NAME];
    char m_Footer[TRV_MAX_PATH];
    char m_HostName[TRV_MAX_NAME];
    char m_InputSignature[TRV_MAX_NAME];
    char m_InputDescription[TRV_MAX_NAME];
    uint32_t m_InputId;
    char m_ReportLabel[TRV_MAX_NAME];
    uint32_t m_ReportLabelId;
    TRV_List<TRV_HbkReportInfo*> m_Reports;
};
