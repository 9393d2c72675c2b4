// TRV_ClsExporterHtml: the full classification report (report modes 1 and
// 5) as one HTML page, into a plain file or a ZIP archive of one member:
// the page head and style sheet, the summary table, the category table,
// one table per table of the walk (a group's caption is the target of the
// links from the rows that name it) with a bar per row, and in mode 5 one
// file table per exported class (path, created, modified, accessed, owner -
// "NA" unless the report shows users and knows the owner - size, percent,
// bar). The whole page holds at most the user's "HtmlReportsMaxResults"
// table rows: a table stops at the limit and no further table follows.
// Every text taken from the report or the settings is HTML-escaped; link
// targets are built from the numeric ids of groups ("g/3/1") and classes
// ("class:7"), never from names. Built by the classification reporter for
// one export on its thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "classify/export/TRV_ClsExportFrame.h"
#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_HbkConfigUser;

class TRV_ClsExporterHtml : public TRV_Object, private TRV_ClsExportFrame::Visitor {
public:
    explicit TRV_ClsExporterHtml(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterHtml() override;
    TRV_ClsExporterHtml(const TRV_ClsExporterHtml&) = delete;
    TRV_ClsExporterHtml& operator=(const TRV_ClsExporterHtml&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);

    // The link target of a group's table and of a class's file table.
    static std::string GroupAnchor(const TRV_ClsResultsGroup* group);
    static std::string ClassAnchor(const TRV_ClsResultsClass* cls);

protected:
    int DoExportPlain(TRV_ClsReport* report, const char* path);
    int DoExportZip(TRV_ClsReport* report, const char* path);
    int ExportReport(TRV_ClsReport* report);
    int AddHtmlHeader(TRV_ClsReport* report);
    int ExportSummary(TRV_ClsReport* report);
    int ExportCategories(TRV_ClsReport* report);
    int ExportFileLists(TRV_ClsReport* report);
    int ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls);
    int AddHtmlTailer();

private:
    int Categories(int underModule) override;
    int BeginTable(TRV_ClsResultsGroup* group, uint32_t level) override;
    int Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t level) override;
    int EndTable(TRV_ClsResultsGroup* group, uint32_t level) override;
    int MayContinue() override { return IsLimitReached() ? 0 : 1; }

    int IsLimitReached() const { return m_RowsWritten >= m_MaxRows; }
    // Counts a written row; TRV_CLS_WALK_FULL once the limit is reached.
    int Counted();
    uint32_t GetDateFormat() const;

    TRV_ClsReporter* m_Reporter;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ExportSink m_Sink;
    TRV_ClsExportFrame* m_Frame;
    TRV_ClsReport* m_Report;
    uint32_t m_RowsWritten;
    uint32_t m_MaxRows;
    int m_TableOpen;
    int m_InModule;
    // File tables written per class: a class of several groups has a table
    // under each, and only the first carries the anchor its rows link to.
    std::map<const TRV_ClsResultsClass*, uint32_t> m_FileTables;
};
