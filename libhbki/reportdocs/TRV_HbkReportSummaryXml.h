// TRV_HbkReportSummaryXml: the summary report (TRV_HbkReportSummary) as
// one XML document: the root "report" holds, one after the other, the
// "summary" of the list, "servers", "reports" and per report its
// "summary", its table ("dir", "sets", "groups"/"classes" or "results")
// and its charts ("categories"). Sizes and counts are raw numbers; every
// text and attribute value is escaped and element names made of field
// names are reduced to valid names. History charts add no element. Init
// opens the file (under a temporary name), Close ends the root and puts it
// in place; see TRV_HbkReportSummary for the calling order. One thread.
#pragma once

#include <cstdint>

#include "reportdocs/TRV_HbkReportSummary.h"

class TRV_HbkReportSummaryXml : public TRV_HbkReportSummary {
public:
    TRV_HbkReportSummaryXml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                            TRV_Event* abortEvent);

    // Opens the file and writes the header. 1, or 0 (reported: "Cannot
    // create report file - %s") with nothing left at the path.
    int Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays);
    // Writes "</report>" and puts the file in place. 1 or 0.
    int Close();

protected:
    int AddHeader(const char* title);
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
    // A closing tag and the empty line after the block.
    int EndBlock(const char* tag);
};
