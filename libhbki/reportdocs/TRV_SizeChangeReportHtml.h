// TRV_SizeChangeReportHtml: the change report as an HTML page (the summary
// table and the change table), to a file or into a caller's list of lines;
// SaveChangeList writes only the change table, which the disk space
// monitor puts into its e-mails. Every text from the reports is escaped.
#pragma once

#include <cstdint>

#include "reportdocs/TRV_ChangeDocument.h"
#include "reportdocs/TRV_SizeChangeStream.h"

class TRV_ConfigObj;
class TRV_StringList;

// No limit on the rows of the change table.
constexpr uint32_t TRV_SIZE_CHANGE_ALL_ROWS = TRV_CHANGE_ALL_ROWS;

class TRV_SizeChangeReportHtml : public TRV_SizeChangeStream {
public:
    TRV_SizeChangeReportHtml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    using TRV_SizeChangeStream::SaveReport;
    // The whole page into the list (which stays attached).
    int SaveReport(TRV_ChangeDocument* report, TRV_StringList* list);
    // Only the caption and the change table, at most maxRows rows.
    int SaveChangeList(TRV_ChangeDocument* report, TRV_StringList* list, uint32_t maxRows);

protected:
    const char* ClassName() const override { return "TRV_SizeChangeReportHtml"; }
    int DoSaveReport(TRV_ChangeDocument* report) override;
    int AddHtmlHeader(const char* title, uint32_t tableWidth);
    int AddSummary(const char* title, TRV_ConfigObj* results);
    int AddChangeList(TRV_ChangeDocument* report, uint32_t maxRows);
    int AddHtmlTailer();
};
