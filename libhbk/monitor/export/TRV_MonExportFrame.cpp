#include "monitor/export/TRV_MonExportFrame.h"

#include <cinttypes>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportPdf.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

std::string MonMarkerRule(int type, const char* background, const char* border)
{
    return TRV_FormatString("td.c%d div { background: %s; border: 1px solid %s; width: 12px; height: 12px; }", type,
                            background, border);
}

}  // namespace

const tagTRV_HTML_PAGE_RULES& TRV_MonExportFrame::PageRules()
{
    static const tagTRV_HTML_PAGE_RULES rules = {
        {"table.changes { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px; }",
         "table.changes th { padding: 10px 0px 10px 12px; color: #203040; background: #d0e0f0; text-align: left;}",
         "table.changes td { padding: 2px 0px 2px 12px; color: #202020; text-align: left; }",
         MonMarkerRule(0, "#A0FFA0", "#20A020"), MonMarkerRule(1, "#FFB0B0", "#B05050"),
         MonMarkerRule(2, "#FFFFA0", "#B08040"), MonMarkerRule(3, "#C0E0F0", "#6080A0"),
         MonMarkerRule(4, "#C0E0F0", "#6080A0")},
        1,
        1,
    };
    return rules;
}

int TRV_MonExportFrame::ForEachListedChange(TRV_MonReporter* reporter, TRV_MonReport* report, uint32_t limit,
                                            const Visitor& visitor)
{
    const int filter = reporter->IsFilterActive();
    const tagTRV_MONITOR_LIST* list = report->GetChangeList();
    // The newest eligible changes, newest first.
    std::vector<const tagTRV_MONITOR_CHANGE*> listed;
    for (const tagTRV_MONITOR_CHANGE* change = list->Last; change && listed.size() < limit; change = change->Prev) {
        if (!filter || change->Mark)
            listed.push_back(change);
    }
    const uint32_t shown = static_cast<uint32_t>(listed.size());
    uint32_t row = 0;
    char name[TRV_MAX_PATH];
    for (auto at = listed.rbegin(); at != listed.rend(); ++at) {
        if (report->BuildFullName(*at, name, sizeof(name))) {
            if (!visitor(*at, name, row))
                return 0;
            ++row;
        }
        reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(row) * 100 / shown));
        if (reporter->IsStopRequested())
            return 0;
    }
    return 1;
}

std::string TRV_MonExportFrame::Caption(TRV_MonReport* report, uint32_t limit)
{
    const uint32_t count = report->GetChangeCount();
    if (limit < count)
        return TRV_FormatString("Last %" PRIu32 " File System Changes", limit);
    return TRV_FormatString("%" PRIu32 " File System Changes", count);
}

std::string TRV_MonExportFrame::DateText(const tagTRV_MONITOR_CHANGE* change, uint32_t dateFormat)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(change->ChangeTime, &date, &time);
    char text[TRV_MAX_NAME] = {};
    TRV_HbkFormatDateString(&date, dateFormat, text, sizeof(text));
    return text;
}

std::string TRV_MonExportFrame::TimeText(const tagTRV_MONITOR_CHANGE* change)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(change->ChangeTime, &date, &time);
    char text[TRV_MAX_NAME] = {};
    TRV_HbkBuildTimeString(&time, text, sizeof(text));
    return text;
}

std::string TRV_MonExportFrame::SizeText(const tagTRV_MONITOR_CHANGE* change, const char* unknown)
{
    if (change->Size == TRV_MON_SIZE_UNKNOWN)
        return unknown;
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(change->Size, text, sizeof(text));
    return text;
}

const char* TRV_MonExportFrame::OwnerText(const tagTRV_MONITOR_CHANGE* change, const char* none)
{
    return change->Owner && *change->Owner ? change->Owner : none;
}

std::unique_ptr<TRV_ExportCategories> TRV_MonExportFrame::GatherCategories(TRV_MonReporter* reporter,
                                                                           uint32_t sortMode, int all)
{
    if (!TRV_ExportCategories::HasCategories(reporter->GetCategories()))
        return nullptr;
    auto categories = std::make_unique<TRV_ExportCategories>(
        reporter->GetCategories(), reporter->GetCatSpace(),
        [reporter](tagTRV_CLS_CATEGORY** array, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title,
                   uint32_t length, int showAll) {
            return reporter->FillExpCats(array, count, list, title, length, showAll);
        });
    if (!categories->Gather(sortMode, "Cannot alloc category list", all))
        return nullptr;
    return categories;
}

double TRV_MonExportFrame::FilesPercent(TRV_MonReporter* reporter, const tagTRV_CLS_CATEGORY* category)
{
    const uint32_t total = reporter->GetCatFiles();
    if (!category->Files || !total)
        return 0.0;
    return static_cast<double>(category->Files) * 100.0 / static_cast<double>(total);
}

int TRV_MonExportFrame::WritePdfChanges(TRV_PdfDocument* document, TRV_MonReporter* reporter, TRV_MonReport* report,
                                        const char* caption, uint32_t limit, const char* typeTitle, int withSize,
                                        const tagTRV_PDF_TABLE_MESSAGES& messages)
{
    TRV_PdfTable table(document, caption, 1);
    std::vector<tagTRV_PDF_COLUMN> columns = {{74, "Date"}, {60, "Time"}, {74, typeTitle}};
    if (withSize)
        columns.insert(columns.end(), {{74, "Size"}, {92, "Owner"}});
    columns.push_back({0, "Name"});
    if (!TRV_ExportPdf::MakeHeader(&table, columns, messages))
        return 0;
    const uint32_t dateFormat = reporter->GetDateFormatA();
    if (!ForEachListedChange(reporter, report, limit,
                             [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
                                 if (!table.OpenRow())
                                     return TRV_ExportPdf::Fail(messages.OpenRow);
                                 if (!table.AddDataText(DateText(change, dateFormat).c_str()) ||
                                     !table.AddDataText(TimeText(change).c_str()) ||
                                     !table.AddDataText(TRV_MonReport::GetChangeDescription(change)) ||
                                     (withSize && (!table.AddDataText(SizeText(change, "NA").c_str()) ||
                                                   !table.AddDataText(OwnerText(change, "NA")))) ||
                                     !table.AddDataText(fullName.c_str()) || !table.CloseRow())
                                     return TRV_ExportPdf::Fail(messages.CloseRow);
                                 return 1;
                             }))
        return 0;
    if (!table.Close())
        return TRV_ExportPdf::Fail(messages.Close);
    return 1;
}

int TRV_MonExportFrame::WriteFile(TRV_ExportSink* sink, TRV_MonReporter* reporter, const char* path,
                                  const char* className, int text, const std::function<int()>& body)
{
    return TRV_ReportExportFrame::ExportDocument(sink, path, reporter->GetCompress(), reporter->GetFileFlags(),
                                                 reporter->GetUserConfig(), text, className, body);
}
