#include "classify/export/TRV_ClsExporterText.h"

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_ExportHeader.h"
#include "reports/TRV_HbkFileEx.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterText";
const std::string kSeparator(90, '-');

std::string Plain(const char* text)
{
    return TRV_ExportHeader::Plain(text);
}

}  // namespace

TRV_ClsExporterText::TRV_ClsExporterText(TRV_ClsReporter* reporter)
    : m_Reporter(reporter), m_Frame(nullptr), m_Report(nullptr)
{
    m_Valid = 1;
    m_Sink.SetEscapeBytes(1);
}

TRV_ClsExporterText::~TRV_ClsExporterText() = default;

int TRV_ClsExporterText::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!report || !path)
        return 0;
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_ClsExporterText::DoExportPlain(TRV_ClsReport* report, const char* path)
{
    TRV_ClsExportFrame frame(m_Reporter, report);
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, frame.UseUtf8Header(), kClass,
                              "DoExportPlain", [&] { return ExportReport(report); });
}

int TRV_ClsExporterText::DoExportZip(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_ClsExporterText::ExportReport(TRV_ClsReport* report)
{
    TRV_ClsExportFrame frame(m_Reporter, report);
    m_Frame = &frame;
    m_Report = report;
    int result = ExportHeader(report) && frame.WalkReport(this, 0);
    if (result && frame.GetReportMode() == TRV_CLS_MODE_FULL_FILES)
        result = ExportFileLists(report);
    m_Frame = nullptr;
    return result;
}

int TRV_ClsExporterText::ExportHeader(TRV_ClsReport* report)
{
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Frame->IsFilterActive(),
        [](const char* text) { return Plain(text); },
        [](const char* name, const char* value) {
            return TRV_FormatString("%-16s %s", Plain(name).c_str(), Plain(value).c_str());
        });
}

int TRV_ClsExporterText::Caption(const std::string& caption)
{
    return m_Sink.WriteString("") && m_Sink.WriteString(kSeparator) && m_Sink.WriteString("") &&
           m_Sink.WriteString(caption) && m_Sink.WriteString("");
}

int TRV_ClsExporterText::Categories(int)
{
    // A category block that cannot be made is left out.
    ExportCategories(m_Report);
    return 1;
}

int TRV_ClsExporterText::ExportCategories(TRV_ClsReport* report)
{
    auto categories = m_Frame->NewCategories();
    if (!categories->Gather(report->GetSortingMode(), "Cannot alloc category list"))
        return 0;
    if (!Caption(Plain(categories->GetCaption())))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Sink.WriteString(TRV_FormatString("%s%-44s %-18s %-14s %s", category->Selected ? "* " : "  ",
                                                 Plain(category->Name).c_str(),
                                                 TRV_ExportCategories::FilesText(category).c_str(),
                                                 TRV_ExportCategories::SpaceText(category).c_str(),
                                                 categories->PercentText(category).c_str())))
            return 0;
    }
    return 1;
}

int TRV_ClsExporterText::BeginTable(TRV_ClsResultsGroup* group, uint32_t)
{
    const char* name = group ? group->GetGroupName() : m_Report->GetResultsModule()->GetModuleName();
    return Caption(Plain(name) + ":");
}

int TRV_ClsExporterText::Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t)
{
    return m_Sink.WriteString(TRV_FormatString(
        "%-44s - %-18s %-14s %s", Plain(row.Name).c_str(), TRV_ClsExportFrame::FilesText(row.Files).c_str(),
        TRV_ClsExportFrame::SizeText(row.Space).c_str(),
        TRV_ClsExportFrame::PercentText(TRV_ClsExportFrame::RowShare(row)).c_str()));
}

int TRV_ClsExporterText::ExportFileLists(TRV_ClsReport* report)
{
    return m_Frame->ForEachExportedClass([&](TRV_ClsResultsClass* cls) { return ExportFileList(report, cls); });
}

int TRV_ClsExporterText::ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls)
{
    const uint32_t available = m_Frame->GetAvailable(cls);
    const uint32_t count = m_Frame->GetToList(cls, m_Frame->GetFilesPerClass());
    if (!count)
        return 1;
    const uint64_t base = m_Frame->Space(cls);
    const uint32_t dateFormat =
        m_Reporter && m_Reporter->GetUserConfig() ? m_Reporter->GetUserConfig()->GetReportsDateFormat() : 0;
    if (!Caption(TRV_FormatString("%s - %lu of %lu File%s", Plain(cls->GetClassName()).c_str(),
                                  static_cast<unsigned long>(count), static_cast<unsigned long>(available),
                                  available < 2 ? "" : "s")))
        return 0;
    const int users = report->GetShowUsers();
    const int result = m_Frame->ForEachFile(cls, count, [&](tagTRV_HBK_FILE_EX* file, uint32_t) {
        std::string path;
        if (!m_Frame->FullName(file, &path, "TRV_ClsExporterText::ExportFileList"))
            return 0;
        std::string line =
            TRV_FormatString("Created: %-22s Last Modified: %-22s Last Accessed: %-22s",
                             TRV_ClsExportFrame::TimeText(file->FileDate.CreationDate, dateFormat).c_str(),
                             TRV_ClsExportFrame::TimeText(file->FileDate.ModificationDate, dateFormat).c_str(),
                             TRV_ClsExportFrame::TimeText(file->FileDate.LastAccessDate, dateFormat).c_str());
        if (users) {
            const char* owner = m_Frame->OwnerName(file);
            line += TRV_FormatString(" Owner: %-16s", Plain(owner ? owner : "NA").c_str());
        }
        line += TRV_FormatString(" Size: %-12s %-8s File Name: %s", TRV_ClsExportFrame::SizeText(file->Size).c_str(),
                                 TRV_ClsExportFrame::PercentText(TRV_ClsExportFrame::Share(file->Size, base)).c_str(),
                                 Plain(path.c_str()).c_str());
        return m_Sink.WriteString(line);
    });
    return result && m_Sink.WriteString("");
}
