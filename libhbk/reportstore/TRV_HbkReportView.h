// TRV_HbkReportView: an analysis over several stored reports of one report
// type (or of every type): copies of their headers, from which the analysis
// folds the unique hosts with their inputs, the unique owners, inputs and
// labels, and the per-host and per-user totals of a selection, with chart
// data and host and user PDF reports. The report manager creates a view
// from its index (filtered) or from a list of report ids, gives it a view
// id and owns it until it is deleted; a client builds one without a manager
// from the view's configuration form. One request uses a view at a time; it
// takes no lock.
//
// Totals count, per input, its newest report (by report time) and, for the
// owners, the newest report that has owner data. A report without a label
// counts under the empty label, which is a label record of its own; an
// empty host name or input signature is never found, so each such report
// makes a host or input of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "reports/TRV_HbkHistoryChart.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportHost.h"
#include "reportstore/TRV_HbkReportUser.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkReportManager;
class TRV_PdfDocument;

// The view id of a view no manager has numbered, and the report type of a
// view over every type.
constexpr uint32_t TRV_REPORT_VIEW_NO_ID = 0xFFFFFFFFu;
constexpr uint32_t TRV_REPORT_VIEW_ALL_TYPES = 0xFFFFFFFFu;

// Analysis types.
constexpr uint32_t TRV_REPORT_VIEW_HOSTS = 0;
constexpr uint32_t TRV_REPORT_VIEW_USERS = 1;

// Chart value kinds.
constexpr uint32_t TRV_CHART_SPACE = 0;
constexpr uint32_t TRV_CHART_SPACE_PERCENT = 1;
constexpr uint32_t TRV_CHART_FILES = 2;
constexpr uint32_t TRV_CHART_FILES_PERCENT = 3;

struct tagTRV_HBK_INPUT_INFO {
    uint32_t Id;
    uint32_t Reports;
    int32_t Selected;
    char Signature[TRV_MAX_NAME];
    char Description[TRV_MAX_NAME];
};

struct tagTRV_HBK_LABEL_INFO {
    uint32_t Id;
    uint32_t Reports;
    int32_t Selected;
    char Value[TRV_MAX_NAME];
};

// One line of the host or user totals.
struct tagTRV_HBK_VIEW_TOTAL {
    std::string Name;
    uint32_t Files = 0;
    uint64_t Space = 0;
};
using TRV_HbkViewTotals = std::vector<tagTRV_HBK_VIEW_TOTAL>;

class TRV_HbkReportView : public TRV_Object {
public:
    // A view of the manager (null for a client's own view) over reports of
    // the type; its view id is TRV_REPORT_VIEW_NO_ID until set.
    TRV_HbkReportView(TRV_HbkReportManager* manager, uint32_t reportType);
    TRV_HbkReportView(const TRV_HbkReportView&) = delete;
    TRV_HbkReportView& operator=(const TRV_HbkReportView&) = delete;
    ~TRV_HbkReportView() override;

    // Deletes every report header and the analysis. 1.
    int ClearAll();

    // 0 hosts (hosts, inputs, labels), 1 users (also the owners; needs the
    // report manager to load the reports' owner lists).
    int AnalyzeReports(uint32_t analysisType);
    int ShowHosts();
    int ShowUsers();
    int IsHostsReportValid();
    int IsUsersReportValid();
    uint32_t GetSelectedInputCount() const;
    uint32_t GetSelectedLabelCount() const;

    // ---- chart data and PDF reports
    int BuildChartDataHosts(uint32_t kind, TRV_List<uint64_t>* list, uint64_t* sum);
    int BuildChartDataUsers(uint32_t kind, TRV_List<uint64_t>* list, uint64_t* sum);
    int BuildChartData(uint32_t analysisType, uint32_t kind, TRV_List<double>* list);
    static int BuildChartLabel(const char* name, uint32_t kind, uint64_t value, double percent, char* text,
                               uint32_t length);
    int BuildChartDataHistory(uint32_t chartId, uint32_t fileCounts, TRV_List<double>* list, double* minimum,
                              double* maximum, double* average, char* title, uint32_t titleLength);
    int SaveHostsReport(TRV_PdfDocument* document, const char* title);
    int SaveUsersReport(TRV_PdfDocument* document);
    int SaveHostsReport(TRV_HbkConfig* config, const char* fileName, const char* title);
    int SaveUsersReport(TRV_HbkConfig* config, const char* fileName);

    // ---- configuration form (the history charts are not part of it)
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    TRV_HbkReportManager* GetReportManager() const { return m_ReportManager; }
    uint32_t GetViewId() const { return m_ViewId; }
    void SetViewId(uint32_t id) { m_ViewId = id; }
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t type) { m_ReportType = type; }
    // Copies of report headers owned by the view, item id = ReportId.
    TRV_List<TRV_HbkReportInfo*>* GetReports() { return &m_Reports; }
    const TRV_List<TRV_HbkReportInfo*>* GetReports() const { return &m_Reports; }
    TRV_List<TRV_HbkReportHost*>* GetHosts() { return &m_Hosts; }
    TRV_List<TRV_HbkReportUser*>* GetUsers() { return &m_Users; }
    const TRV_List<TRV_HbkReportUser*>* GetUsers() const { return &m_Users; }
    TRV_List<tagTRV_HBK_INPUT_INFO*>* GetInputs() { return &m_Inputs; }
    TRV_List<tagTRV_HBK_LABEL_INFO*>* GetLabels() { return &m_Labels; }
    TRV_List<TRV_HbkHistoryChart*>* GetHistoryCharts() { return &m_HistoryCharts; }

    // The host (user) totals of the current selection: entries with both
    // files and space only.
    int BuildHostList(TRV_HbkViewTotals* totals);
    int BuildUserList(TRV_HbkViewTotals* totals);
    // The totals of one host over its counted inputs (the input and the
    // newest report's label selected).
    void HostTotals(TRV_HbkReportHost* host, uint32_t* files, uint64_t* space) const;
    // Rewrites every user's selected files and space over the selected
    // hosts, inputs and labels.
    void ComputeUserSelection();

protected:
    int AnalyzeHosts();
    int AnalyzeUsers();
    int BuildUniqueHostList();
    int AddInput(const TRV_HbkReportInfo* report);
    int AddLabel(const TRV_HbkReportInfo* report);
    int BuildUniqueUserList();
    int ClearState();

private:
    // Whether the input (by signature) and the report's label are selected.
    bool InputCounts(const TRV_HbkReportInput* input) const;
    bool LabelCounts(const TRV_HbkReportInfo* report) const;
    tagTRV_HBK_LABEL_INFO* FindLabel(const char* value) const;
    const char* TypeName() const;
    int WriteTotalsBody(TRV_PdfDocument* document, bool users, const char* title);
    int SaveFile(TRV_HbkConfig* config, const char* fileName, const char* title, bool users);

    TRV_HbkReportManager* m_ReportManager;
    uint32_t m_ViewId = TRV_REPORT_VIEW_NO_ID;
    uint32_t m_ReportType;
    TRV_List<TRV_HbkReportInfo*> m_Reports;
    TRV_List<TRV_HbkReportHost*> m_Hosts;
    TRV_List<TRV_HbkReportUser*> m_Users;
    TRV_List<tagTRV_HBK_INPUT_INFO*> m_Inputs;
    TRV_List<tagTRV_HBK_LABEL_INFO*> m_Labels;
    TRV_List<TRV_HbkHistoryChart*> m_HistoryCharts;
};
