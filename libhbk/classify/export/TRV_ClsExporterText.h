// TRV_ClsExporterText: the full classification report (report modes 1 and
// 5) as fixed-width text, into a plain file or a ZIP archive of one member:
// the header block, the category block (a "* " before each selected
// category), one block per table of the walk under a line of 90 '-' and
// "<name>:" ("%-44s - %-18s %-14s %s" rows), and in mode 5 one block per
// exported class ("<class> - <n> of <m> Files") of file lines with the
// created, modified and accessed times in the user's date format, the owner
// ("NA" when unknown) when the report shows users, the size, the percent
// of the class's space and the full path. An export group is written
// without the category block. Texts taken from the report are written with
// control characters spelled out (TRV_ExportHeader::Plain), so one entry
// stays one line. Built by the classification reporter for one export.
#pragma once

#include <cstdint>
#include <string>

#include "classify/export/TRV_ClsExportFrame.h"
#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ClsReport;
class TRV_ClsReporter;

class TRV_ClsExporterText : public TRV_Object, private TRV_ClsExportFrame::Visitor {
public:
    explicit TRV_ClsExporterText(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterText() override;
    TRV_ClsExporterText(const TRV_ClsExporterText&) = delete;
    TRV_ClsExporterText& operator=(const TRV_ClsExporterText&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);

protected:
    int DoExportPlain(TRV_ClsReport* report, const char* path);
    int DoExportZip(TRV_ClsReport* report, const char* path);
    int ExportReport(TRV_ClsReport* report);
    int ExportHeader(TRV_ClsReport* report);
    int ExportCategories(TRV_ClsReport* report);
    int ExportFileLists(TRV_ClsReport* report);
    int ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls);

private:
    int Categories(int underModule) override;
    int BeginTable(TRV_ClsResultsGroup* group, uint32_t level) override;
    int Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t level) override;
    int EndTable(TRV_ClsResultsGroup*, uint32_t) override { return 1; }
    int Caption(const std::string& caption);

    TRV_ClsReporter* m_Reporter;
    TRV_ExportSink m_Sink;
    TRV_ClsExportFrame* m_Frame;
    TRV_ClsReport* m_Report;
};
