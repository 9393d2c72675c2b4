#include "integrity/export/TRV_FimReporterText.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kClass = "TRV_FimReporterText";
constexpr const char* kUtf8Option = "Add UTF-8 Header to Text and CSV Reports";

std::string Plain(const char* text)
{
    return TRV_ExportHeader::Plain(text);
}

std::string FieldLine(const char* name, const char* value)
{
    return TRV_FormatString("%-20s %s", Plain(name).c_str(), Plain(value).c_str());
}

}  // namespace

TRV_FimReporterText::TRV_FimReporterText(TRV_FimReporter* reporter) : m_Reporter(reporter)
{
    m_Sink.SetEscapeBytes(1);
}

int TRV_FimReporterText::DoExport(TRV_FimReport* report, const char* path)
{
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
    TRV_HbkConfigUser* user = m_Reporter->GetUserConfig();
    const int utf8 = user && user->GetAdvancedOption(kUtf8Option) ? 1 : 0;
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), utf8, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_FimReporterText::DoExportList(TRV_FimReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_FimReporterText::ExportReport(TRV_FimReport* report)
{
    return report && ExportHeader(report) && ExportChangeList(report);
}

int TRV_FimReporterText::ExportHeader(TRV_FimReport* report)
{
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    const char* product = TRV_HbkGetProductName(config ? config->GetProductType() : 0);
    if (!m_Sink.WriteFormat("GENERATOR: %s v%s - %s", product, TRV_HBK_PRODUCT_VERSION,
                            config ? config->GetProductUrl() : "") ||
        !m_Sink.WriteString("") || !m_Sink.WriteString(Plain(report->GetReportTitle())) || !m_Sink.WriteString("") ||
        !m_Sink.WriteString("Summary:") || !m_Sink.WriteString("") ||
        !m_Sink.WriteString(FieldLine("Command Name", report->GetCommandName())))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field && !m_Sink.WriteString(FieldLine(field->GetName(), field->GetValue())))
            return 0;
    }
    return m_Sink.WriteString("");
}

int TRV_FimReporterText::ExportChangeList(TRV_FimReport* report)
{
    const uint32_t maxChange = m_Reporter->GetMaxChange();
    const auto* changes = report->GetChangeList();
    const uint32_t count = changes->Count();
    const int cut = maxChange < report->GetChangedFiles();
    if (!(cut ? m_Sink.WriteFormat("First %" PRIu32 " File System Changes:", maxChange)
              : m_Sink.WriteString("File System Changes:")) ||
        !m_Sink.WriteString(""))
        return 0;
    uint32_t written = 0;
    for (auto* node = changes->GetHead(); node && written < maxChange; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        if (!m_Sink.WriteString(Plain(node->m_Item->GetFileName()) + " " + Plain(node->m_Item->GetDescription()))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error writing report file.");
            return 0;
        }
        ++written;
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(written) * 100 / count));
    }
    return 1;
}
