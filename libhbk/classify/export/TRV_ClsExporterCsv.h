// TRV_ClsExporterCsv: the full classification report (report modes 1 and
// 5) as CSV, into a plain file or a ZIP archive of one member. No column
// titles: the header block ("GENERATOR: ...", the title, "Summary:", one
// line per result field and "File Filter"), the category lines under their
// caption, one captioned block per table of the walk (name, files text,
// size, percent of the table's space) and, in mode 5, one captioned block
// per exported class ("<class>,<n> of <m> Files") of file lines: size in
// bytes, percent of the class's space, the created, modified and accessed
// times (date format 3), the owner ("NA" when unknown) when the report
// shows users, and the full path. Fields are separated by the user's CSV
// delimiter and quoted per RFC 4180; a text taken from the report that
// starts like a formula gets an apostrophe first. Built by the
// classification reporter for one export on its thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "classify/export/TRV_ClsExportFrame.h"
#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ClsReport;
class TRV_ClsReporter;

class TRV_ClsExporterCsv : public TRV_Object, private TRV_ClsExportFrame::Visitor {
public:
    explicit TRV_ClsExporterCsv(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterCsv() override;
    TRV_ClsExporterCsv(const TRV_ClsExporterCsv&) = delete;
    TRV_ClsExporterCsv& operator=(const TRV_ClsExporterCsv&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);
    char GetDelimiter() const { return m_Delimiter; }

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

    std::string Join(std::initializer_list<std::string> fields) const;
    std::string Text(const char* text) const;

    TRV_ClsReporter* m_Reporter;
    char m_Delimiter;
    TRV_ExportSink m_Sink;
    TRV_ClsExportFrame* m_Frame;
    TRV_ClsReport* m_Report;
};
