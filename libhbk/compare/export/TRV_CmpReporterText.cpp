#include "compare/export/TRV_CmpReporterText.h"

#include <string>

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"

namespace {

std::string CmpPlain(const char* text)
{
    return TRV_ExportHeader::Plain(text ? text : "");
}

}  // namespace

int TRV_CmpReporterText::WriteReport(TRV_CmpReport* /*report*/)
{
    return m_Reporter->WriteTextLayout(
        &m_Sink, CmpPlain,
        [](const char* name, const char* value) {
            return TRV_FormatString("%-20s %s", CmpPlain(name).c_str(), CmpPlain(value).c_str());
        },
        [&](const tagTRV_CMP_CHANGE* change) {
            tagTRV_CMP_CHANGE plain = *change;
            const std::string description = CmpPlain(change->Description);
            const std::string name = CmpPlain(change->ObjectName);
            plain.Description = const_cast<char*>(description.c_str());
            plain.ObjectName = const_cast<char*>(name.c_str());
            std::string line(description.size() + name.size() + 64, '\0');
            TRV_CmpList::FormatChangeLine(&plain, line.data(), static_cast<uint32_t>(line.size()));
            if (m_Sink.WriteString(line.c_str()))
                return 1;
            TRV_REPORT(TRV_LEVEL_ERROR, "Error writing report file.");
            return 0;
        });
}

int TRV_CmpReporterText::DoExport(TRV_CmpReport* report, const char* path)
{
    m_Sink.SetEscapeBytes(1);
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_CmpReporterText", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()),
                              "TRV_CmpReporterText", "DoExportPlain", [&] { return WriteReport(report); });
}

int TRV_CmpReporterText::DoExport(TRV_CmpReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return WriteReport(report); });
}
