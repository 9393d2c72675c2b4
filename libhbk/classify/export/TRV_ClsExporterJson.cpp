/*
 * Writes a classification report as one JSON document, nested by groups, sub-groups, classes and
 * files. DoExport hands ExportReport to the sink as the content callback; that sets up m_Frame,
 * which the methods below it use for counts, filtering and limits, and then writes summary,
 * categories and groups in turn. Commas are the main difficulty, because entries may be skipped.
 * ExportGroup and ExportClass therefore leave their object open: the next sibling closes it with
 * "},", and the caller closes the last one with "}".
 */
#include "classify/export/TRV_ClsExporterJson.h"

#include <cinttypes>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsExportFrame.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "fs/TRV_File.h"
#include "reports/TRV_HbkFileEx.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterJson";
constexpr uint32_t kDateFormat = 3;

// Escapes the text but adds no quotes; callers put them around the result. Null becomes an empty
// string.
std::string Json(const char* text)
{
    return TRV_FormatJsonValue(text ? text : "");
}

// Returns date and time joined by one space. A zero time gives TRV_UNKNOWN_TIME_TEXT, and a time
// that cannot be formatted gives an empty string, so the member is written in either case.
std::string TimeText(uint64_t absTime)
{
    char date[TRV_MAX_NAME] = {};
    char time[TRV_MAX_NAME] = {};
    if (!absTime)
        return TRV_UNKNOWN_TIME_TEXT;
    if (!TRV_FormatAbsTimeEx2(absTime, kDateFormat, "/", date, sizeof(date), time, sizeof(time)))
        return std::string();
    return std::string(date) + " " + time;
}

}  // namespace

TRV_ClsExporterJson::TRV_ClsExporterJson(TRV_ClsReporter* reporter)
    : m_Reporter(reporter), m_Frame(nullptr), m_ProgressTotal(0), m_FilesWritten(0)
{
    m_Valid = 1;
}

TRV_ClsExporterJson::~TRV_ClsExporterJson() = default;

int TRV_ClsExporterJson::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!report || !path)
        return 0;
    // The counter feeds the progress value, so it restarts with each export.
    m_FilesWritten = 0;
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_ClsExporterJson::DoExportPlain(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_ClsExporterJson::DoExportZip(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// The level is the number of tabs, so level 2 puts two tabs before the text. It affects the layout
// only, not the structure.
int TRV_ClsExporterJson::WriteIndented(uint32_t level, const std::string& text)
{
    return m_Sink.WriteString(std::string(level, '\t') + text);
}

int TRV_ClsExporterJson::ExportReport(TRV_ClsReport* report)
{
    // The frame lives only as long as this call. m_Frame points to it for the helpers and is
    // cleared before the return.
    TRV_ClsExportFrame frame(m_Reporter, report);
    m_Frame = &frame;
    // The module's file count is the 100 percent mark for the progress reported from ExportClass.
    m_ProgressTotal = frame.Files(report->GetResultsModule());
    int result = m_Sink.WriteString("{") && ExportHeader(report);
    if (result && frame.HasCategories())
        ExportCategories(report);
    result = result && ExportModule(report) && m_Sink.WriteString("}");
    m_Frame = nullptr;
    return result;
}

int TRV_ClsExporterJson::ExportHeader(TRV_ClsReport* report)
{
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    std::vector<TRV_Field*> fields;
    TRV_ConfigObj* results = report->GetResults();
    // Usable fields are collected first because the commas depend on how many there are. If the
    // second of three fields is missing, two remain and only the first is followed by a comma.
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field)
            fields.push_back(field);
    }
    const std::string generator =
        TRV_FormatString("%s v%s", config ? config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    // The comma after "generator" is dropped when no result field follows it.
    if (!m_Sink.WriteString("\t\"summary\": {") ||
        !m_Sink.WriteString("\t\t\"title\": \"" + Json(report->GetReportTitle()) + "\",") ||
        !m_Sink.WriteString("\t\t\"generator\": \"" + Json(generator.c_str()) + "\"" + (fields.empty() ? "" : ",")))
        return 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!m_Sink.WriteString("\t\t\"" + TRV_FormatJsonName(fields[i]->GetName()) + "\": \"" +
                                Json(fields[i]->GetValue()) + "\"" + (i + 1 < fields.size() ? "," : "")))
            return 0;
    }
    // The trailing comma is right in all cases, since the "groups" member follows whether or not
    // there are categories.
    return m_Sink.WriteString("\t},");
}

// Gathers before it opens the array, so a failed Gather adds nothing to the document.
int TRV_ClsExporterJson::ExportCategories(TRV_ClsReport* report)
{
    auto categories = m_Frame->NewCategories();
    if (!categories->Gather(report->GetSortingMode(), "Cannot alloc category list"))
        return 0;
    if (!m_Sink.WriteString("\t\"categories\": ["))
        return 0;
    // No category is skipped in this loop, so looking at m_Next is enough to decide on the comma,
    // unlike in the group and class lists.
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Sink.WriteString("\t\t{") || !m_Sink.WriteString("\t\t\t\"name\": \"" + Json(category->Name) + "\",") ||
            !m_Sink.WriteFormat("\t\t\t\"file_count\": %lu,", static_cast<unsigned long>(category->Files)) ||
            !m_Sink.WriteFormat("\t\t\t\"disk_space\": %" PRIu64, category->Space) ||
            !m_Sink.WriteFormat("\t\t}%s", node->m_Next ? "," : ""))
            return 0;
    }
    return m_Sink.WriteString("\t],");
}

// Writes either the single export group or the module's groups with files. Both start at depth 0,
// so their braces sit at two tabs, which the closing brace at the end of this method matches.
int TRV_ClsExporterJson::ExportModule(TRV_ClsReport* report)
{
    if (!m_Sink.WriteString("\t\"groups\": ["))
        return 0;
    int written = 0;
    if (report->GetExportGroup()) {
        if (!ExportGroup(report, report->GetExportGroup(), 0, 0, &written))
            return 0;
    } else {
        TRV_ClsResultsModule* module = report->GetResultsModule();
        // Sorting has to come before GetHead, because the loop follows the list's own links.
        module->SortGroupList(m_Frame->GetSortingMode(), m_Frame->IsFilterActive());
        for (auto* node = module->GetGroupList()->GetHead(); node; node = node->m_Next) {
            if (!node->m_Item || !m_Frame->Files(node->m_Item))
                continue;
            // The 0 passes up through all callers to ExportReport, so a stop ends the export as a
            // failure and not as a shortened document.
            if (m_Frame->IsStopRequested())
                return 0;
            int one = 0;
            if (!ExportGroup(report, node->m_Item, 0, written, &one))
                return 0;
            written |= one;
        }
    }
    // The brace closes the last group object and is left out if none was opened, which gives an
    // empty but well-formed array.
    return (!written || m_Sink.WriteString("\t\t}")) && m_Sink.WriteString("\t]");
}

// notFirst says that an earlier sibling is still open and must be closed first. If the first and
// third of three groups are written, the first writes "{", the second leaves *written at 0, the
// third writes "}," and "{", and the caller adds the final "}".
int TRV_ClsExporterJson::ExportGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint32_t depth,
                                     int notFirst, int* written)
{
    *written = 0;
    // A group without a table is passed over with success; *written stays 0, so the caller does
    // not close an object that was never opened.
    if (!m_Frame->HasTable(group))
        return 1;
    // Each depth adds two tabs, one for the array member and one for its entries: a top-level
    // group's brace is at 2, its members at 3 and its sub-groups' braces at 4, which is level 2
    // for depth 1.
    const uint32_t level = 2 + 2 * depth;
    const uint32_t levels = m_Frame->GetExportLevels();
    // With two export levels, groups at depth 0 and 1 show their contents and a group at depth 2
    // shows only its totals. With one level even the top-level groups show only totals.
    const int content = levels > 1 && depth < levels;
    // These flags are fixed before anything is written, as the comma after "disk_space" and the
    // one after the "groups" array depend on what follows.
    const int hasGroups = content && group->GetGroupCount();
    const int hasClasses = content && group->GetClassCount();
    if ((notFirst && !WriteIndented(level, "},")) || !WriteIndented(level, "{"))
        return 0;
    *written = 1;
    if (!WriteIndented(level + 1, "\"name\": \"" + Json(group->GetGroupName()) + "\",") ||
        !WriteIndented(level + 1,
                       TRV_FormatString("\"file_count\": %lu,", static_cast<unsigned long>(m_Frame->Files(group)))) ||
        !WriteIndented(level + 1, TRV_FormatString("\"disk_space\": %" PRIu64 "%s", m_Frame->Space(group),
                                                   hasGroups || hasClasses ? "," : "")))
        return 0;
    if (hasGroups) {
        group->SortGroupList(m_Frame->GetSortingMode(), m_Frame->IsFilterActive());
        if (!WriteIndented(level + 1, "\"groups\": ["))
            return 0;
        int any = 0;
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
            if (!node->m_Item || !m_Frame->Files(node->m_Item))
                continue;
            if (m_Frame->IsStopRequested())
                return 0;
            int one = 0;
            if (!ExportGroup(report, node->m_Item, depth + 1, any, &one))
                return 0;
            // Once set, it stays set: a sibling that was skipped must not hide the fact that an
            // earlier one is still open.
            any |= one;
        }
        if ((any && !WriteIndented(level + 2, "}")) || !WriteIndented(level + 1, hasClasses ? "]," : "]"))
            return 0;
    }
    if (hasClasses) {
        group->SortClassList(m_Frame->GetSortingMode(), m_Frame->IsFilterActive());
        if (!WriteIndented(level + 1, "\"classes\": ["))
            return 0;
        int any = 0;
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
            if (!node->m_Item || !m_Frame->Files(node->m_Item))
                continue;
            if (m_Frame->IsStopRequested())
                return 0;
            int one = 0;
            if (!ExportClass(report, node->m_Item, level + 2, any, &one))
                return 0;
            any |= one;
        }
        if ((any && !WriteIndented(level + 2, "}")) || !WriteIndented(level + 1, "]"))
            return 0;
    }
    return 1;
}

// Follows the same open-object rule as ExportGroup, with the indent level passed in directly
// because classes hold no further groups.
int TRV_ClsExporterJson::ExportClass(TRV_ClsReport*, TRV_ClsResultsClass* cls, uint32_t level, int notFirst,
                                     int* written)
{
    *written = 0;
    if (!m_Frame->Files(cls))
        return 1;
    // Outside the file-list mode the count is 0, which leaves out the "files" member together with
    // the comma before it.
    const uint32_t count = m_Frame->GetReportMode() == TRV_CLS_MODE_FULL_FILES
                               ? m_Frame->GetToList(cls, m_Frame->GetFilesPerClass())
                               : 0;
    if ((notFirst && !WriteIndented(level, "},")) || !WriteIndented(level, "{"))
        return 0;
    *written = 1;
    if (!WriteIndented(level + 1, "\"name\": \"" + Json(cls->GetClassName()) + "\",") ||
        !WriteIndented(level + 1,
                       TRV_FormatString("\"file_count\": %lu,", static_cast<unsigned long>(m_Frame->Files(cls)))) ||
        !WriteIndented(level + 1,
                       TRV_FormatString("\"disk_space\": %" PRIu64 "%s", m_Frame->Space(cls), count ? "," : "")))
        return 0;
    if (!count)
        return 1;
    if (!WriteIndented(level + 1, "\"files\": ["))
        return 0;
    int any = 0;
    const int result = m_Frame->ForEachFile(cls, count, [&](tagTRV_HBK_FILE_EX* file, uint32_t index) {
        std::string path;
        if (!m_Frame->FullName(file, &path, "TRV_ClsExporterJson::ExportClass"))
            return 0;
        // File objects are closed the same way: each file after index 0 first closes the one
        // before it, and the last is closed after the loop.
        if ((index && !WriteIndented(level + 2, "},")) || !WriteIndented(level + 2, "{"))
            return 0;
        any = 1;
        const uint32_t inner = level + 3;
        if (!WriteIndented(inner, "\"file\": \"" + Json(path.c_str()) + "\",") ||
            !WriteIndented(inner, TRV_FormatString("\"size\": %" PRIu64 ",", file->Size)) ||
            !WriteIndented(inner, TRV_FormatString("\"attributes\": %lu,",
                                                   static_cast<unsigned long>(file->Attributes))))
            return 0;
        // "owner" stands in the middle and brings its own comma, so it can be left out without
        // disturbing its neighbours.
        const char* owner = m_Frame->OwnerName(file);
        if (owner && !WriteIndented(inner, "\"owner\": \"" + Json(owner) + "\","))
            return 0;
        if (!WriteIndented(inner, "\"created\": \"" + Json(TimeText(file->FileDate.CreationDate).c_str()) + "\",") ||
            !WriteIndented(inner,
                           "\"modified\": \"" + Json(TimeText(file->FileDate.ModificationDate).c_str()) + "\",") ||
            !WriteIndented(inner, "\"accessed\": \"" + Json(TimeText(file->FileDate.LastAccessDate).c_str()) + "\""))
            return 0;
        ++m_FilesWritten;
        if (m_Reporter && m_ProgressTotal) {
            // The cast keeps the division from being done in integers: 50 of 200 files gives 25.
            // The cap at 100 matters because a class listed under several groups has its files
            // counted each time, so the counter can pass the total.
            const double percent = static_cast<double>(m_FilesWritten) / m_ProgressTotal * 100.0;
            m_Reporter->SetProgress(static_cast<uint32_t>(percent > 100.0 ? 100.0 : percent));
        }
        return 1;
    });
    if (!result)
        return 0;
    // Closes the last file object, if there was one, and the array. The class object itself stays
    // open for the caller.
    return (!any || WriteIndented(level + 2, "}")) && WriteIndented(level + 1, "]");
}
