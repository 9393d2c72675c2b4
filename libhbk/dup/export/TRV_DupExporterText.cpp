#include "dup/export/TRV_DupExporterText.h"

#include <cstdio>

#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterText";
const std::string kSeparator(90, '-');

std::string Plain(const char* text)
{
    return TRV_ExportHeader::Plain(text);
}

std::string Plain(const std::string& text)
{
    return TRV_ExportHeader::Plain(text.c_str());
}

std::string SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

}  // namespace

TRV_DupExporterText::TRV_DupExporterText(TRV_DupReporter* reporter) : m_Reporter(reporter)
{
    m_Valid = 1;
    m_Sink.SetEscapeBytes(1);
}

TRV_DupExporterText::~TRV_DupExporterText() = default;

// ---- entry points

int TRV_DupExporterText::DoExport(TRV_DupReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_DupExporterText::DoExport(TRV_DupReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_DupExporterText::DoExportPlain(TRV_DupReport* report, const char* path)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, frame.UseUtf8Header(), kClass,
                              "DoExportPlain", [&] { return ExportReport(report); });
}

int TRV_DupExporterText::DoExportZip(TRV_DupReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// ---- bodies

int TRV_DupExporterText::ExportReport(TRV_DupReport* report)
{
    if (!report)
        return 0;
    TRV_DupExportFrame frame(m_Reporter, report);
    return ExportHeader(report) && ExportSetList(report, &frame);
}

int TRV_DupExporterText::ExportHeader(TRV_DupReport* report)
{
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Reporter && m_Reporter->IsFilterActive(),
        [](const char* text) { return Plain(text); },
        [](const char* name, const char* value) {
            return TRV_FormatString("%-16s %s", Plain(name).c_str(), Plain(value).c_str());
        });
}

int TRV_DupExporterText::ExportCategories(TRV_DupReport* report)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString(kSeparator) || !WriteString("") || !WriteString(Plain(categories->GetCaption())) ||
        !WriteString(""))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!WriteString(TRV_FormatString("%s%-44s %-18s %-14s %s", category->Selected ? "* " : "  ",
                                          Plain(category->Name).c_str(), categories->FilesText(category).c_str(),
                                          categories->SpaceText(category).c_str(),
                                          categories->PercentText(category).c_str())))
            return 0;
    }
    return 1;
}

int TRV_DupExporterText::ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    if (m_Reporter && m_Reporter->GetReportMode() == TRV_DUP_MODE_DETAILED)
        return ExportDetailedSetList(report, frame);
    return ExportCompactSetList(report, frame);
}

int TRV_DupExporterText::ExportListHead(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // A category block that fails is left out; the sets follow all the same.
    if (frame->HasCategories())
        ExportCategories(report);
    const uint32_t shown = frame->GetShown(frame->GetMaxSet());
    return WriteString("") && WriteString(kSeparator) && WriteString("") &&
           WriteString(TRV_FormatString("%s Duplicate File Sets:",
                                        TRV_DupExportFrame::SetCount(shown, frame->GetTotal()).c_str()));
}

int TRV_DupExporterText::ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    if (!ExportListHead(report, frame))
        return 0;
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t written) {
        if (!WriteString("") ||
            !WriteString(TRV_FormatString("Set %lu - %lu Files, %s Disk Space", static_cast<unsigned long>(written + 1),
                                          static_cast<unsigned long>(set->GetFileCount()),
                                          SizeText(set->GetDiskSpace()).c_str())) ||
            !WriteString(""))
            return 0;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            if (!WriteString(Plain(frame->FullName(node->m_Item))))
                return 0;
        }
        return 1;
    });
}

int TRV_DupExporterText::ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    if (!ExportListHead(report, frame) || !WriteString(""))
        return 0;
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t written) {
        return WriteString(TRV_FormatString("Set %-3lu - %-3lu Files, %-10s Disk Space, Original File - %s",
                                            static_cast<unsigned long>(written + 1),
                                            static_cast<unsigned long>(set->GetFileCount()),
                                            SizeText(set->GetDiskSpace()).c_str(),
                                            Plain(frame->FullName(TRV_DupExportFrame::StandsFor(set))).c_str()));
    });
}
