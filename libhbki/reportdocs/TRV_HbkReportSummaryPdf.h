// TRV_HbkReportSummaryPdf: the summary report (TRV_HbkReportSummary) as a
// PDF document: the index on the first page (summary, hosts with a pie
// chart of their disk space from two hosts on, the report list), each
// report's section on a page of its own with its table, its pie charts
// and, for the history flags, line charts over the last days. The
// document is built in memory; SaveReport writes it under a temporary name
// renamed over the file name, so nothing reaches the disk before and a
// failed save leaves no file. See TRV_HbkReportSummary for the calling
// order. One thread.
#pragma once

#include <cstdint>

#include "docs/TRV_PdfDocument.h"
#include "reportdocs/TRV_HbkReportSummary.h"

constexpr const char* TRV_SUMMARY_PDF_KEYWORDS =
    "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";

class TRV_HbkReportSummaryPdf : public TRV_HbkReportSummary {
public:
    TRV_HbkReportSummaryPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                            TRV_Event* abortEvent);
    ~TRV_HbkReportSummaryPdf() override;

    // Stores the settings and sets up the document. 1 or 0 (reported).
    int Init(const char* title, uint32_t chartFlags, uint32_t historyDays);
    // Writes the document to the file. 1 or 0 (reported).
    int SaveReport(const char* fileName);

    TRV_PdfDocument* GetDocument() { return &m_Document; }

protected:
    int HasLineCharts() const override { return 1; }
    int AddSummary(const char* title, TRV_ConfigObj* fields) override;
    int AddHostsIndex(const char* title, TRV_HbkStats* stats) override { return AddHosts(title, stats); }
    int AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list) override
    {
        return AddReports(title, list);
    }
    int AddHosts(const char* title, TRV_HbkStats* stats);
    int AddReports(const char* title, TRV_List<TRV_HbkReportInfo*>* list);
    int AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit) override;
    int AddDupSetList(TRV_DupReport* report, uint32_t limit) override;
    int AddClsTable(TRV_ClsReport* report, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows, const char* title,
                    uint32_t totalFiles, uint64_t totalSpace, int groups) override;
    int AddSearchResults(TRV_SearchReport* report, uint32_t limit) override;
    int AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list) override;
    // Draws a series of more than one day: the points in MB (value kind 3)
    // or files, the axis from the minimum less 10 (not below 0) to the
    // maximum plus 10, the legend with total, average, minimum, maximum and
    // the period (from the day the history starts to today). 1 or 0.
    int AddLineChart(const char* title, uint32_t valueKind, uint32_t days, TRV_List<uint64_t>* list) override;

private:
    TRV_PdfDocument m_Document;
};
