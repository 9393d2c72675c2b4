// TRV_HbkReportView: an analysis over several stored reports of one report
// type (or of every type): copies of their headers, from which the analysis
// folds the unique hosts with their inputs, the unique owners, inputs and
// labels, and the per-host and per-user totals of a selection. The report
// manager creates a view from its index (filtered) or from a list of report
// ids, gives it a view id and owns it until it is deleted; a client builds
// one without a manager from the view's configuration form. One request
// uses a view at a time; it takes no lock.
//
// Built so far: the view's identity, its report type and its report list.
// The analysis lists, the totals and the configuration form come with the
// host and user reports.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "reports/TRV_HbkReportInfo.h"

class TRV_HbkReportManager;

// The view id of a view no manager has numbered, and the report type of a
// view over every type.
constexpr uint32_t TRV_REPORT_VIEW_NO_ID = 0xFFFFFFFFu;
constexpr uint32_t TRV_REPORT_VIEW_ALL_TYPES = 0xFFFFFFFFu;

class TRV_HbkReportView : public TRV_Object {
public:
    // A view of the manager (null for a client's own view) over reports of
    // the type; its view id is TRV_REPORT_VIEW_NO_ID until set.
    TRV_HbkReportView(TRV_HbkReportManager* manager, uint32_t reportType);
    TRV_HbkReportView(const TRV_HbkReportView&) = delete;
    TRV_HbkReportView& operator=(const TRV_HbkReportView&) = delete;
    ~TRV_HbkReportView() override;

    // Deletes every report header of the view. 1.
    int ClearAll();

    TRV_HbkReportManager* GetReportManager() const { return m_ReportManager; }
    uint32_t GetViewId() const { return m_ViewId; }
    void SetViewId(uint32_t id) { m_ViewId = id; }
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t type) { m_ReportType = type; }
    // Copies of report headers owned by the view, item id = ReportId.
    TRV_List<TRV_HbkReportInfo*>* GetReports() { return &m_Reports; }
    const TRV_List<TRV_HbkReportInfo*>* GetReports() const { return &m_Reports; }

private:
    TRV_HbkReportManager* m_ReportManager;
    uint32_t m_ViewId = TRV_REPORT_VIEW_NO_ID;
    uint32_t m_ReportType;
    TRV_List<TRV_HbkReportInfo*> m_Reports;
};
