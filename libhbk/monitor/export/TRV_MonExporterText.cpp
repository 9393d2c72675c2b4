#include "monitor/export/TRV_MonExporterText.h"

#include <initializer_list>

#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_ExportHeader.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Rule line of the text document.
constexpr size_t kMonRuleLength = 90;
// Date format code of CSV documents: YYYY/MM/DD.
constexpr uint32_t kMonCsvDateFormat = TRV_DATE_FORMAT_SLASH | TRV_DATE_FORMAT_YYYY_MM_DD;

std::string MonPercentText(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

}  // namespace

TRV_MonExporterText::TRV_MonExporterText(TRV_MonReporter* reporter, int csv)
    : m_Reporter(reporter), m_Csv(csv), m_Separator(','),
      m_ClassName(csv ? "TRV_MonExporterCsv" : "TRV_MonExporterText")
{
    if (csv && reporter->GetUserConfig())
        m_Separator = TRV_CsvDelimiterOf(reporter->GetUserConfig()->GetCsvReportsDelimiter());
    // Text lines get the reversible escape of bytes that are not UTF-8;
    // CSV fields get it from the field form.
    m_Sink.SetEscapeBytes(csv ? 0 : 1);
}

std::string TRV_MonExporterText::Field(const char* text) const
{
    return m_Csv ? TRV_CsvEscapeText(text ? text : "", m_Separator) : TRV_ExportHeader::Plain(text);
}

std::string TRV_MonExporterText::Join(std::initializer_list<std::string> fields) const
{
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty() || &field != fields.begin())
            line += m_Separator;
        line += field;
    }
    return line;
}

int TRV_MonExporterText::DoExport(TRV_MonReport* report, const char* path)
{
    return TRV_MonExportFrame::WriteFile(&m_Sink, m_Reporter, path, m_ClassName, 1,
                                         [&] { return ExportReport(report); });
}

int TRV_MonExporterText::DoExport(TRV_MonReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_MonExporterText::ExportReport(TRV_MonReport* report)
{
    return report && ExportSummary(report) && ExportResultList(report);
}

int TRV_MonExporterText::ExportSummary(TRV_MonReport* report)
{
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter->GetConfig(), report, m_Reporter->IsFilterActive(),
        [this](const char* text) { return Field(text); },
        [this](const char* name, const char* value) {
            return m_Csv ? Join({Field(name), Field(value)})
                         : TRV_FormatString("%-16s %s", Field(name).c_str(), Field(value).c_str());
        });
}

int TRV_MonExporterText::ExportCategories()
{
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_FILES);
    if (!categories)
        return 1;
    if (!m_Csv && (!m_Sink.WriteString(std::string(kMonRuleLength, '-')) || !m_Sink.WriteString("")))
        return 0;
    if (!m_Sink.WriteString(Field(categories->GetCaption())) || !m_Sink.WriteString(""))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const std::string size = TRV_ExportCategories::SpaceText(category);
        const std::string files = TRV_ExportCategories::FilesText(category);
        const std::string percent = MonPercentText(TRV_MonExportFrame::FilesPercent(m_Reporter, category));
        const std::string line =
            m_Csv ? Join({Field(category->Name), Field(size.c_str()), Field(files.c_str()), Field(percent.c_str())})
                  : TRV_FormatString("%s%-44s %-18s %-14s %s", category->Selected ? "* " : "  ",
                                     Field(category->Name).c_str(), size.c_str(), files.c_str(), percent.c_str());
        if (!m_Sink.WriteString(line))
            return 0;
    }
    return 1;
}

int TRV_MonExporterText::ExportResultList(TRV_MonReport* report)
{
    // A category block that cannot be written leaves the rest as it is.
    ExportCategories();
    const uint32_t limit = m_Reporter->GetMaxChange();
    const std::string caption = TRV_MonExportFrame::Caption(report, limit) + ":";
    if (!m_Sink.WriteString(""))
        return 0;
    if (!m_Csv && (!m_Sink.WriteString(std::string(kMonRuleLength, '-')) || !m_Sink.WriteString("")))
        return 0;
    if (!m_Sink.WriteString(Field(caption.c_str())) || !m_Sink.WriteString(""))
        return 0;
    const int detailed = m_Reporter->GetReportMode() == TRV_MON_MODE_DETAILED;
    const uint32_t dateFormat = m_Csv ? kMonCsvDateFormat : m_Reporter->GetDateFormatA();
    return TRV_MonExportFrame::ForEachListedChange(
        m_Reporter, report, limit,
        [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
            const std::string date = TRV_MonExportFrame::DateText(change, dateFormat);
            const std::string time = TRV_MonExportFrame::TimeText(change);
            const char* type = TRV_MonReport::GetChangeDescription(change);
            const std::string size = TRV_MonExportFrame::SizeText(change, "NA");
            const char* owner = TRV_MonExportFrame::OwnerText(change, "NA");
            std::string line;
            if (m_Csv) {
                line = Join({Field(date.c_str()), Field(time.c_str()), Field(type)});
                if (detailed)
                    line += m_Separator + Join({Field(size.c_str()), Field(owner)});
                line += m_Separator + Field(fullName.c_str());
            } else {
                line = TRV_FormatString("%s %s %-12s", date.c_str(), time.c_str(), type);
                if (detailed)
                    line += TRV_FormatString("%-12s%-16s", size.c_str(), Field(owner).c_str());
                line += Field(fullName.c_str());
            }
            return m_Sink.WriteString(line);
        });
}
