/*
 * Writes the summary report as XML line by line, without building an element tree, so the nesting
 * is right only when an opened block reaches its closing tag. Init writes the declaration and
 * opens the root element, the Add methods write sibling blocks inside it, and Close ends the root
 * before it commits the file. A block is an opening tag, rows indented by a tab and a call of
 * EndBlock. Names, dates and paths are escaped before they enter a format string, while numbers
 * are printed as they are.
 */
#include "reportdocs/TRV_HbkReportSummaryXml.h"

#include <algorithm>
#include <cinttypes>
#include <string>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_HbkReportInfo.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kXmlClass = "TRV_HbkReportSummaryXml";

// Null becomes an empty string, so callers can pass titles and field values without a test. The
// result is a temporary: the c_str() pointers taken from it below are valid until the end of the
// full expression, which covers the write call.
std::string XmlText(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

std::string XmlText(const std::string& text)
{
    return TRV_FormatXmlString(text.c_str());
}

// Category, group and class names are written with '.' for ','.
std::string XmlCategoryName(const char* name)
{
    // The replacement works on a copy, so the name in the caller's row stays as it is. "Audio,
    // Video" is written as "Audio. Video".
    std::string text = name ? name : "";
    std::replace(text.begin(), text.end(), ',', '.');
    return XmlText(text);
}

}  // namespace

TRV_HbkReportSummaryXml::TRV_HbkReportSummaryXml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

int TRV_HbkReportSummaryXml::Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    SetSettings(title, chartFlags, historyDays);
    // On success the root element is open, and the document is not well formed until Close has
    // ended it.
    return OpenFile(fileName, kXmlClass) && AddHeader(m_Title) ? 1 : 0;
}

int TRV_HbkReportSummaryXml::Close()
{
    // When the end tag cannot be written, CommitFile is not called, so an unfinished document is
    // not put in place.
    return WriteString("</report>") && CommitFile(kXmlClass) ? 1 : 0;
}

int TRV_HbkReportSummaryXml::EndBlock(const char* tag)
{
    // The tag is the complete text, such as "</summary>", and is written without escaping.
    return WriteString(tag) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryXml::AddHeader(const char* /*title*/)
{
    // Without a configuration the header still gets a product name, from the general lookup, and
    // an empty address.
    const char* product = m_Config ? m_Config->GetProductName() : TRV_HbkGetProductName(0);
    const char* url = m_Config ? m_Config->GetProductUrl() : "";
    // The declaration has to be the very first text, since XML allows nothing before it, not even
    // the comment line. The root tag comes last and stays open for the blocks that follow.
    return WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") &&
                   WriteStringEx("<!-- %s v%s - %s -->", XmlText(product).c_str(), TRV_HBK_PRODUCT_VERSION,
                                 XmlText(url).c_str()) &&
                   WriteString("") &&
                   WriteStringEx("<report date='%s'>", XmlText(TRV_ReportDocPage::Now()).c_str()) &&
                   WriteString("")
               ? 1
               : 0;
}

int TRV_HbkReportSummaryXml::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    // The title is a child element here, because this block appears for the list and again for
    // single reports and the title tells them apart.
    if (!WriteString("<summary>") || !WriteStringEx("\t<title>%s</title>", XmlText(title).c_str()))
        return 0;
    for (uint32_t i = 0; fields && i < fields->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be read is left out, whereas a failed write below fails the block.
        if (!fields->GetFieldByIndex(i, &field) || !field)
            continue;
        // The name is converted once and used for both tags, so they match. The conversion is
        // needed because a field name may hold characters, such as a space, that XML forbids in
        // element names.
        const std::string element = TRV_XmlElementName(field->GetName() ? field->GetName() : "");
        if (!WriteStringEx("\t<%s>%s</%s>", element.c_str(), XmlText(field->GetValue()).c_str(), element.c_str()))
            return 0;
    }
    return EndBlock("</summary>");
}

// The title is not used, as the element name already says what the block holds.
int TRV_HbkReportSummaryXml::AddHostsIndex(const char*, TRV_HbkStats* stats)
{
    if (!WriteString("<servers>"))
        return 0;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsHost* host = node->m_Item;
        // The percentage is the host's part of the total space, written as a bare number with two
        // decimals and no sign, so that a program can read it. The host name is the text of the
        // element.
        if (!WriteStringEx("\t<server reports='%" PRIu32 "' total-files='%" PRIu64 "' disk-space='%" PRIu64
                           "' disk-space-percent='%.2f' last-report='%s'>%s</server>",
                           host->GetReportCount(), host->GetTotalFiles(), host->GetTotalSpace(),
                           Percent(host->GetTotalSpace(), stats->GetTotalSpace()),
                           XmlText(LastReportText(host)).c_str(), XmlText(host->GetHostName()).c_str()))
            return 0;
    }
    return EndBlock("</servers>");
}

int TRV_HbkReportSummaryXml::AddReportList(const char*, TRV_List<TRV_HbkReportInfo*>* list)
{
    // An empty list still gives the opening and the closing tag. The list itself must not be null.
    if (!WriteString("<reports>"))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        // These elements share the name "report" with the root and differ from it by their place
        // inside "reports". The file count is a 32-bit value here but a 64-bit one for hosts, and
        // the format macros have to follow the getters.
        if (!WriteStringEx("\t<report date='%s' time='%s' server='%s' total-files='%" PRIu32 "' disk-space='%" PRIu64
                           "'>%s</report>",
                           XmlText(info->GetDate()).c_str(), XmlText(info->GetTime()).c_str(),
                           XmlText(info->GetHostName()).c_str(), info->GetTotalFiles(), info->GetTotalSpace(),
                           XmlText(info->GetCommandName()).c_str()))
            return 0;
    }
    return EndBlock("</reports>");
}

int TRV_HbkReportSummaryXml::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    char path[TRV_MAX_PATH] = {};
    // The path is used when there is a node, its name could be built and the result is not empty.
    // In the other cases the block opens with a plain "<dir>" and the rows are written all the
    // same.
    const int hasPath = node && node->BuildFullNameEx(path, sizeof(path), nullptr) && path[0];
    if (!(hasPath ? WriteStringEx("<dir path='%s'>", XmlText(path).c_str()) : WriteString("<dir>")))
        return 0;
    for (const tagTRV_SUMMARY_SIZE_ROW& row : BuildSizeRows(report, node, limit)) {
        // A subdirectory row is a "dir" inside the outer "dir". The outer one can carry a path,
        // the inner one carries files, size and percent and has its name as text.
        const char* element = row.IsDir ? "dir" : "file";
        if (!WriteStringEx("\t<%s files='%" PRIu32 "' size='%" PRIu64 "' percent='%.2f'>%s</%s>", element, row.Files,
                           row.Space, row.Percent, XmlText(row.Name).c_str(), element))
            return 0;
    }
    return EndBlock("</dir>");
}

int TRV_HbkReportSummaryXml::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    // Without sets the "sets" element is missing altogether, and that is a success.
    if (!report->GetSetCount())
        return 1;
    if (!WriteString("<sets>"))
        return 0;
    uint32_t row = 0;
    // Rows stop at the limit, and nothing in the element says that more sets exist.
    for (auto* node = report->GetSetList()->GetHead(); node && row < limit; node = node->m_Next, ++row) {
        TRV_DupSet* set = node->m_Item;
        if (!WriteStringEx("\t<set duplicates='%" PRIu32 "' disk-space='%" PRIu64 "'>%s</set>", set->GetFileCount(),
                           set->GetDiskSpace(), XmlText(OriginalFilePath(report, set)).c_str()))
            return 0;
    }
    return EndBlock("</sets>");
}

int TRV_HbkReportSummaryXml::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows, const char*,
                                         uint32_t, uint64_t, int groups)
{
    // A nonzero flag gives "group" inside "groups", zero gives "class" inside "classes". The flag
    // is tested again for the opening and the closing tag, so a change of names has to be made in
    // each of these places.
    const char* element = groups ? "group" : "class";
    if (!WriteStringEx("<%s>", groups ? "groups" : "classes"))
        return 0;
    for (const tagTRV_SUMMARY_CLS_ROW& row : rows) {
        if (!WriteStringEx("\t<%s total-files='%" PRIu32 "' disk-space='%" PRIu64 "' percent='%.2f'>%s</%s>", element,
                           row.Files, row.Space, row.Percent, XmlCategoryName(row.Name).c_str(), element))
            return 0;
    }
    return EndBlock(groups ? "</groups>" : "</classes>");
}

int TRV_HbkReportSummaryXml::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = total < limit ? total : limit;
    // The result count is not tested first, so a search that found nothing still opens this
    // element, unlike the duplicate sets above.
    if (!WriteString("<results>"))
        return 0;
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            // The size is the raw number, but the time is written as formatted text and is
            // therefore escaped like the path.
            return WriteStringEx("\t<result type='%s' size='%" PRIu64 "' last-modified='%s'>%s</result>",
                                 result->ResultType == 1 ? "D" : "F", result->Size,
                                 XmlText(DateTimeText(result->ModificationTime)).c_str(),
                                 XmlText(SearchResultPath(report, result)).c_str());
        }))
        return 0;
    return EndBlock("</results>");
}

int TRV_HbkReportSummaryXml::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    // Nothing to chart means no element, and the method still succeeds.
    if (!list || !list->Count())
        return 1;
    // The attribute name itself tells the kind: a row has disk-space='4096' or file-count='12'.
    // Kinds other than disk space count as files.
    const char* attribute = valueKind == TRV_SUMMARY_VALUE_SPACE ? "disk-space" : "file-count";
    if (!WriteStringEx("<categories title='%s'>", XmlText(title).c_str()))
        return 0;
    for (const tagTRV_SUMMARY_PIE_ROW& row : BuildPieRows(list)) {
        // Chart names take the same comma replacement as the class table, so a category is spelled
        // alike in both.
        if (!WriteStringEx("\t<category %s='%" PRIu64 "' percent='%.2f'>%s</category>", attribute, row.Value,
                           row.Percent, XmlCategoryName(row.Name.c_str()).c_str()))
            return 0;
    }
    return EndBlock("</categories>");
}
