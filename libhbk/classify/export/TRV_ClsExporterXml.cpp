/*
 * Walks the result tree of a classification report and writes it as nested XML, line by line,
 * through one sink that serves both the plain file and the ZIP member. DoExport sets the progress
 * counters and picks the sink mode; both modes run the same WriteReport callback. Below it
 * WriteGroup recurses into sub-groups and calls WriteClass, and each level hands down its own
 * space as the base of its children's percentages. Group and class writers return 0 to abandon the
 * export, while a stop request only breaks their loops, so the open elements still get their end
 * tags.
 */
#include "classify/export/TRV_ClsExporterXml.h"

#include <cinttypes>
#include <cstdio>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "clsmodel/TRV_ClsResultsSort.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportHeader.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterXml";

std::string Xml(const char* text)
{
    // Callers pass getter results unchecked, so null is replaced here before it reaches the
    // escaper.
    return TRV_FormatXmlString(text ? text : "");
}

// The element name of a result field: lower case, blanks as "-".
std::string ElementName(const char* fieldName)
{
    // Works byte by byte: "Total Files" becomes "total-files", and a two-byte UTF-8 character
    // becomes two dashes. Different field names can therefore end up as the same element name.
    std::string name;
    for (const char* p = fieldName ? fieldName : ""; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            name.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            name.push_back(c);
        else
            name.push_back('-');
    }
    // An XML name cannot start with a digit, a dash or a dot, so such names get a prefix: "100%
    // Done" gives "field100--done". An empty name becomes plain "field".
    if (name.empty() || !((name[0] >= 'a' && name[0] <= 'z') || name[0] == '_'))
        name = "field" + name;
    return name;
}

std::string XmlDate(uint64_t absTime)
{
    // Zero means the file has no recorded time, so it is not converted into a calendar date.
    if (absTime == 0)
        return TRV_UNKNOWN_TIME_TEXT;
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    // The precision pads with zeros, so 5 March 2024, 7:08:09 is written as 2024/03/05 07:08:09.
    return TRV_FormatString("%.4d/%.2d/%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour, time.Minute,
                            time.Second);
}

double Percent(uint64_t part, uint64_t whole)
{
    // Testing both values keeps an empty parent from causing a division by zero: 50 of 200 gives
    // 25.0, and 50 of 0 gives 0.0.
    return part && whole ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
}

}  // namespace

// The filter flag is read once here, so a later change in the reporter does not reach this
// exporter and all counts in one document follow the same rule. A null reporter is accepted at
// this point and turned down by DoExport.
TRV_ClsExporterXml::TRV_ClsExporterXml(TRV_ClsReporter* reporter)
    : m_Reporter(reporter), m_Filter(reporter ? reporter->IsFilterActive() : 0), m_Written(0), m_Total(0)
{
    m_Valid = 1;
}

TRV_ClsExporterXml::~TRV_ClsExporterXml() = default;

// With the filter on, a group without selected files counts as 0 here, and the group walk then
// leaves it out together with its whole subtree.
uint32_t TRV_ClsExporterXml::Files(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterFiles() : group->GetFileCount();
}

uint64_t TRV_ClsExporterXml::Space(const TRV_ClsResultsGroup* group) const
{
    return m_Filter ? group->GetFilterSpace() : group->GetTotalSize();
}

int TRV_ClsExporterXml::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    // Restarting the count keeps progress right when the same exporter object is used for a second
    // export.
    m_Written = 0;
    const TRV_ClsResultsModule* results = report->GetResultsModule();
    // The total has to follow the same filter as the files written, otherwise a filtered export
    // would stop well short of 100 percent.
    m_Total = m_Filter ? results->GetFilterFiles() : results->GetTotalFiles();
    return m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_ClsExporterXml::DoExportPlain(TRV_ClsReport* report, const char* path)
{
    // The callback borrows the report pointer by reference, so it must run before this call
    // returns.
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, kClass, "DoExportPlain",
                              [&] { return WriteReport(report); });
}

int TRV_ClsExporterXml::DoExportZip(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return WriteReport(report); });
}

int TRV_ClsExporterXml::WriteLine(const std::string& text)
{
    return m_Sink.WriteString(text);
}

int TRV_ClsExporterXml::WriteIndented(uint32_t depth, const std::string& text)
{
    return m_Sink.WriteString(std::string(depth, '\t') + text);
}

int TRV_ClsExporterXml::WriteReport(TRV_ClsReport* report)
{
    const TRV_ClsResultsModule* results = report->GetResultsModule();
    // This is the 100 percent that top-level groups are measured against, the filtered space when
    // the filter is on.
    const uint64_t space = m_Filter ? results->GetFilterSpace() : results->GetTotalSpace();
    if (!WriteHeader(report))
        return 0;
    // An export limited to one group puts it directly below the summary, without categories and
    // without a <groups> wrapper. Its percentage still refers to the whole report. A group with
    // nothing to write also returns 1, so the report element is closed in that case too.
    if (report->GetExportGroup())
        return WriteGroup(report, report->GetExportGroup(), space, 0) && WriteLine("</report>");
    if (TRV_ExportCategories::HasCategories(m_Reporter->GetCategories()))
        WriteCategories(report);
    return WriteGroups(report, space);
}

int TRV_ClsExporterXml::WriteHeader(TRV_ClsReport* report)
{
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    // A comment cannot hold "--".
    const std::string generator = TRV_ExportHeader::GeneratorComment(config);
    if (!WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") || !WriteLine("<!-- " + Xml(generator.c_str()) + " -->") ||
        !WriteLine("") || !WriteLine("<report>") || !WriteLine("") || !WriteLine("<summary>") ||
        !WriteLine("\t<title>" + Xml(report->GetReportTitle()) + "</title>") ||
        !WriteLine("\t<plugin>" + Xml(report->GetResultsModule()->GetModuleName()) + "</plugin>"))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched is left out and does not fail the export.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        // The field name becomes the tag itself, where escaping would not make it valid, so it
        // goes through ElementName; the value is ordinary text and is escaped.
        const std::string element = ElementName(field->GetName());
        if (!WriteLine("\t<" + element + ">" + Xml(field->GetValue()) + "</" + element + ">"))
            return 0;
    }
    return WriteLine(TRV_FormatString("\t<file-filter>%s</file-filter>", m_Filter ? "on" : "off")) &&
           WriteLine("</summary>") && WriteLine("");
}

int TRV_ClsExporterXml::WriteCategories(TRV_ClsReport* report)
{
    // The lambda captures this local pointer and so does not depend on the exporter object.
    TRV_ClsReporter* reporter = m_Reporter;
    TRV_ExportCategories categories(
        reporter->GetCategories(), reporter->GetCatSpace(),
        [reporter](tagTRV_CLS_CATEGORY** array, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title,
                   uint32_t length, int all) { return reporter->FillExpCats(array, count, list, title, length, all); });
    // Gather has to succeed before the list and the percentages below are read.
    if (!categories.Gather(report->GetSortingMode(), "Cannot alloc category list"))
        return 0;
    if (!WriteLine("") || !WriteLine("<categories>"))
        return 0;
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!WriteIndented(1, TRV_FormatString("<category files='%lu' size='%" PRIu64 "' percent='%.2f'>%s</category>",
                                               static_cast<unsigned long>(category->Files), category->Space,
                                               categories.Percent(category), Xml(category->Name).c_str())))
            return 0;
    }
    return WriteLine("</categories>");
}

int TRV_ClsExporterXml::WriteGroups(TRV_ClsReport* report, uint64_t space)
{
    TRV_ClsResultsModule* results = report->GetResultsModule();
    // Sorts the report's own list in place, so the export leaves the report in this order.
    TRV_ClsSortGroupList(results->GetGroupList(), report->GetSortingMode(), m_Filter);
    if (!WriteLine("") || !WriteLine("<groups>"))
        return 0;
    for (auto* node = results->GetGroupList()->GetHead(); node; node = node->m_Next) {
        // Leaves the loop without returning 0: a stop is not a write failure, and the end tags
        // below must still follow.
        if (m_Reporter->IsStopRequested())
            break;
        if (node->m_Item && Files(node->m_Item) && !WriteGroup(report, node->m_Item, space, 0))
            return 0;
    }
    return WriteLine("</groups>") && WriteLine("") && WriteLine("</report>");
}

int TRV_ClsExporterXml::WriteGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint64_t parentSpace,
                                   uint32_t depth)
{
    // Returning 1 here means there is nothing to write, which must not abort the callers. Depth
    // starts at 0, so with one export level the top groups are written and their sub-groups, at
    // depth 1, are skipped; with zero levels no group appears at all.
    if (depth >= m_Reporter->GetExportLevels() || !Files(group) ||
        (!group->GetGroupCount() && !group->GetClassCount()))
        return 1;
    const uint64_t space = Space(group);
    // The percentage is relative to the direct parent and not to the report: a group of 50 MB
    // inside one of 200 MB shows 25.00, and a class of 10 MB in that smaller group shows 20.00.
    if (!WriteIndented(depth + 1, TRV_FormatString("<group name='%s' files='%lu' disk-space='%" PRIu64 "' percent='%.2f'>",
                                                   Xml(group->GetGroupName()).c_str(),
                                                   static_cast<unsigned long>(Files(group)), space,
                                                   Percent(space, parentSpace))))
        return 0;
    // Sorting waits until the checks above have passed, so branches below the level limit are not
    // sorted for nothing.
    group->SortGroupList(report->GetSortingMode(), m_Filter);
    group->SortClassList(report->GetSortingMode(), m_Filter);
    for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        if (node->m_Item && Files(node->m_Item) && !WriteGroup(report, node->m_Item, space, depth + 1))
            return 0;
    }
    // Classes receive the group's own depth and add 2 themselves. For a top group that gives one
    // tab for the group, two for its classes and three for their files, and its sub-groups at
    // depth 1 line up with the classes.
    for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
        if (m_Reporter->IsStopRequested())
            break;
        if (node->m_Item && !WriteClass(report, node->m_Item, space, depth))
            return 0;
    }
    return WriteIndented(depth + 1, "</group>");
}

int TRV_ClsExporterXml::WriteClass(TRV_ClsReport* report, TRV_ClsResultsClass* cls, uint64_t groupSpace,
                                   uint32_t depth)
{
    TRV_HbkFilePool* pool = cls->GetFilePool();
    // Without the filter the count comes from the file pool, so a class with no pool counts as
    // empty and is skipped below.
    const uint32_t files = m_Filter ? cls->GetFilterFiles() : (pool ? pool->GetFileCount() : 0);
    const uint64_t space = m_Filter ? cls->GetFilterSpace() : cls->GetTotalSize();
    if (!files)
        return 1;
    const std::string name = Xml(cls->GetClassName());
    // Without a file list the class name is the element's text. In the mode with files it moves to
    // an attribute, because the content then holds the file elements.
    if (m_Reporter->GetReportMode() != TRV_CLS_MODE_FULL_FILES)
        return WriteIndented(depth + 2, TRV_FormatString("<class files='%lu' disk-space='%" PRIu64 "' percent='%.2f'>%s</class>",
                                                         static_cast<unsigned long>(files), space,
                                                         Percent(space, groupSpace), name.c_str()));
    if (!WriteIndented(depth + 2, TRV_FormatString("<class name='%s' files='%lu' disk-space='%" PRIu64 "' percent='%.2f'>",
                                                   name.c_str(), static_cast<unsigned long>(files), space,
                                                   Percent(space, groupSpace))))
        return 0;
    // The limit cuts only the list, not the totals: with 500 files and a limit of 10 the class
    // still says files='500' but holds ten file elements. A limit of 0 leaves the element empty.
    const uint32_t limit = m_Reporter->GetFilesPerClass();
    if (pool && limit) {
        pool->SortFileList();
        uint32_t written = 0;
        const TRV_UserList* users = report->GetUserList();
        for (auto* node = pool->GetFileList()->GetHead(); node && written < limit; node = node->m_Next) {
            if (m_Reporter->IsStopRequested())
                break;
            const tagTRV_HBK_FILE_EX* file = node->m_Item;
            // Skipped before counting, so files outside the filter do not use up the limit.
            if (!file || (m_Filter && !file->Filter))
                continue;
            // File records hold only a path id. An id the hash does not know fails the whole
            // export, since the file's folder could not be named.
            const char* dir = report->GetPathHash()->GetPath(file->PathId);
            if (!dir) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Invalid path id - %ld for file - %s", static_cast<long>(file->PathId),
                           file->FileName ? file->FileName : "");
                return 0;
            }
            char fullName[TRV_MAX_PATH];
            report->GetPathHash()->BuildFullName(file->PathId, file->FileName, fullName, sizeof(fullName));
            TRV_UserInfo* owner = nullptr;
            // The owner is looked up only for a real user id; when no user is found the attribute
            // is left out and the file is still written.
            const bool withOwner = file->UserId != 0 && file->UserId != TRV_HBK_NO_OWNER && users &&
                                   users->GetUserInfo(file->UserId, &owner) && owner;
            std::string line = TRV_FormatString("<file size='%" PRIu64 "' cdate='%s' mdate='%s' adate='%s'", file->Size,
                                                XmlDate(file->FileDate.CreationDate).c_str(),
                                                XmlDate(file->FileDate.ModificationDate).c_str(),
                                                XmlDate(file->FileDate.LastAccessDate).c_str());
            if (withOwner)
                line.append(" owner='").append(Xml(owner->GetUserName())).append("'");
            // The start tag stays open until here so that the optional owner attribute can be
            // added to it.
            line.append(">").append(Xml(fullName)).append("</file>");
            if (!WriteIndented(depth + 3, line))
                return 0;
            ++written;
            ++m_Written;
            // Widened to 64 bits because the product would overflow 32 bits from 42,949,673 files
            // on; 30 of 120 files gives 25. Progress moves only here, so exports without file
            // lists do not advance it.
            if (m_Total)
                m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(m_Written) * 100 / m_Total));
        }
    }
    return WriteIndented(depth + 2, "</class>");
}
