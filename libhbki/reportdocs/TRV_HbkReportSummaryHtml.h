// TRV_HbkReportSummaryHtml: the summary report (TRV_HbkReportSummary) as
// an HTML page: the compact page of the report documents with the
// summary's own style sheet, a caption and a table per block, pie charts as
// tables with bars. History charts leave no trace. Every text from the
// reports is escaped. Init opens the file (under a temporary name), Close
// writes the tail and puts it in place; see TRV_HbkReportSummary for the
// calling order. One thread.
#pragma once

#include <cstdint>

#include "reportdocs/TRV_HbkReportSummary.h"

class TRV_HbkReportSummaryHtml : public TRV_HbkReportSummary {
public:
    TRV_HbkReportSummaryHtml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                             TRV_Event* abortEvent);

    // Opens the file and writes the page head. 1, or 0 (reported: "Cannot
    // create report file - %s") with nothing left at the path.
    int Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays);
    // Writes the tail and puts the file in place. 1 or 0.
    int Close();

protected:
    int AddHtmlHeader(const char* title);
    int AddHtmlTailer();
    int AddSummary(const char* title, TRV_ConfigObj* fields) override;
    int AddHostsIndex(const char* title, TRV_HbkStats* stats) override;
    int AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list) override;
    int AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit) override;
    int AddDupSetList(TRV_DupReport* report, uint32_t limit) override;
    int AddClsTable(TRV_ClsReport* report, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows, const char* title,
                    uint32_t totalFiles, uint64_t totalSpace, int groups) override;
    int AddSearchResults(TRV_SearchReport* report, uint32_t limit) override;
    int AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list) override;

private:
    // The caption and the opening line of a table of the class.
    int OpenTable(const char* caption, const char* tableClass);
};
