#include "compare/export/TRV_CmpReporterCsv.h"

#include <cinttypes>
#include <string>

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_CsvEscape.h"

namespace {

std::string CmpCsv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

}  // namespace

int TRV_CmpReporterCsv::WriteReport(TRV_CmpReport* /*report*/)
{
    // Fields are parted by a bare comma: after ", " a quoted field (a
    // description that holds a comma) is no quoted field to a CSV reader,
    // and its comma splits it. The change rows are headed by their columns.
    bool headed = false;
    return m_Reporter->WriteTextLayout(
        &m_Sink, CmpCsv, [](const char* name, const char* value) { return CmpCsv(name) + "," + CmpCsv(value); },
        [&](const tagTRV_CMP_CHANGE* change) {
            if (!headed && !m_Sink.WriteString("Id,Change Type,Object Type,Description,Name"))
                return 0;
            headed = true;
            if (m_Sink.WriteFormat("%" PRIu32 ",%" PRIu32 ",%" PRIu32 ",%s,%s", change->ChangeId, change->ChangeType,
                                   change->ObjectType, CmpCsv(change->Description).c_str(),
                                   CmpCsv(change->ObjectName).c_str()))
                return 1;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReporterCsv::SaveChange: cannot write report file");
            return 0;
        });
}

int TRV_CmpReporterCsv::DoExport(TRV_CmpReport* report, const char* path)
{
    m_Sink.SetEscapeBytes(1);
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_CmpReporterCsv", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()), "TRV_CmpReporterCsv",
                              "DoExportPlain", [&] { return WriteReport(report); });
}

int TRV_CmpReporterCsv::DoExport(TRV_CmpReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return WriteReport(report); });
}
