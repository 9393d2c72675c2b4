// TRV_SqlReportListEx: the stored reports of one report type (the rows of
// "reports", newest first, held by the base list) arranged for the report
// database analyses: the distinct hosts with their inputs and the inputs'
// rows, the distinct file owners summed over the newest report with owner
// data of every input, catalogues of the distinct inputs and labels with
// selection flags, history charts (TRV_SqlHistoryChart) and, on request,
// the newest disk space report of every input loaded for the top
// directories. The analyzer (TRV_SqlAnalyzer) builds a list on its worker;
// the browser reads it once the worker has stopped. No lock.
//
// Names are matched exactly (case-sensitive); an empty host name, input
// signature, label or owner name is never found, so each adds an entry of
// its own (under one host, rows with an empty signature share one input).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reportstore/TRV_SqlReportHost.h"
#include "reportstore/TRV_SqlReportUser.h"

class TRV_ClsReport;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeReport;
class TRV_SqlAnalyzer;
class TRV_SqlHistoryChart;
class TRV_SqlManager;

struct tagTRV_SQL_INPUT_INFO {
    uint32_t Id;
    uint32_t Reports;  // rows with this signature
    uint32_t Selected;
    char Signature[TRV_MAX_NAME];
    char Description[TRV_MAX_NAME];
};

struct tagTRV_SQL_LABEL_INFO {
    uint32_t Id;
    uint32_t Reports;  // rows with this label
    uint32_t Selected;
    char Value[TRV_MAX_NAME];
};

class TRV_SqlReportListEx : public TRV_SqlReportList {
public:
    TRV_SqlReportListEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                        uint32_t reportType);
    TRV_SqlReportListEx(const TRV_SqlReportListEx&) = delete;
    TRV_SqlReportListEx& operator=(const TRV_SqlReportListEx&) = delete;
    ~TRV_SqlReportListEx() override;

    // Hosts, inputs and labels; AnalyzeUsers then the owners as well. For
    // classification reports both also load the classification reports.
    int AnalyzeHosts(TRV_SqlAnalyzer* analyzer);
    int AnalyzeUsers(TRV_SqlAnalyzer* analyzer);
    int BuildUniqueHostList(TRV_SqlAnalyzer* analyzer);
    // Loads the directory trees and owners of the newest disk space report
    // of every input (TRV_SizeReport::LoadDirectoryTrees: a few queries for
    // all of them); *count gets the number of inputs.
    int BuildSizeReportList(TRV_SqlAnalyzer* analyzer, uint32_t* count);
    // Loads the newest classification report (results, no files) of every
    // input; reports of one plug-in are merged into one.
    int BuildClsReportList(TRV_SqlAnalyzer* analyzer);
    // Groups the rows into series of one type, host, input signature and
    // label; keeps those of two reports or more in the chart list.
    int BuildHistoryCharts(TRV_SqlManager* manager, TRV_List<TRV_SqlHistoryChart*>* charts);
    int AddInput(const TRV_SqlReportInfo* row);
    int AddLabel(const TRV_SqlReportInfo* row);

    uint32_t GetReportType() const { return m_ReportType; }
    TRV_List<TRV_SqlReportHost*>* GetHosts() { return &m_Hosts; }
    TRV_List<TRV_SqlReportUser*>* GetUsers() { return &m_Users; }
    TRV_List<tagTRV_SQL_INPUT_INFO*>* GetInputList() { return &m_Inputs; }
    TRV_List<tagTRV_SQL_LABEL_INFO*>* GetLabelList() { return &m_Labels; }
    TRV_List<TRV_SizeReport*>* GetSizeReports() { return &m_SizeReports; }
    // Item name = plug-in name.
    TRV_List<TRV_ClsReport*>* GetClsReports() { return &m_ClsReports; }
    uint32_t GetSelectedInputs() const;
    uint32_t GetSelectedLabels() const;
    const char* GetDescription() const;
    const char* GetIconName() const;

protected:
    int BuildUniqueUserList(TRV_SqlAnalyzer* analyzer);
    int ProcessClsReport(TRV_SqlManager* manager, const TRV_SqlReportInfo* row);
    int ClearHostList();
    int ClearUserList();
    int ClearInputList();
    int ClearLabelList();
    int ClearSizeReports();
    int ClearClsReports();
    // The number of inputs of all hosts; 0 (reported) for an input without rows.
    int CountInputs(uint32_t* count) const;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    uint32_t m_ReportType;
    TRV_List<TRV_SqlReportHost*> m_Hosts;
    TRV_List<TRV_SqlReportUser*> m_Users;
    TRV_List<tagTRV_SQL_INPUT_INFO*> m_Inputs;
    TRV_List<tagTRV_SQL_LABEL_INFO*> m_Labels;
    TRV_List<TRV_SizeReport*> m_SizeReports;
    TRV_List<TRV_ClsReport*> m_ClsReports;
};
