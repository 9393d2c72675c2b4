/*
 * Walks size trees and keeps the directories with the most space in m_DirList, ascending from head
 * to tail, then writes that list from the tail so that the largest comes first. StartProcess
 * checks its arguments, stores the limit and starts the base class's thread; DoProcessSingleReport
 * and ProcessListedReport both lead to DoProcessReport, which runs ProcessSizeTree and then folds
 * and trims the result. The head is the smallest kept entry and decides whether a whole subtree
 * can be left out. m_TotalSpace grows with each walked report and is the base of the percentages.
 */
#include "reportdocs/TRV_SizeDirList.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_SizeChangeReportExcel.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

const char* const kDirWorkingText = "Please Wait, Analyzing Directories ...";

uint64_t DirSpace(const tagTRV_SIZE_DIR* entry)
{
    return entry->Space;
}

// A walk position: a directory node, its path and its next item.
struct tagTRV_DIR_WALK {
    TRV_SizeTree* Node;
    std::string Path;
    // Moved past a child before that child is pushed, so popping back to this directory goes on
    // with the next sibling.
    tagTRV_SIZE_LIST_ITEM* Next;
};

// Adds a slash only where one is missing: "/" and "etc" give "/etc", "/home" and "etc" give
// "/home/etc", and an empty dir gives the bare name. A null name counts as empty text.
std::string DirChildPath(const std::string& dir, const char* name)
{
    std::string path = dir;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + (name ? name : "");
}

}  // namespace

TRV_SizeDirList::TRV_SizeDirList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_SizeTopList(config, userConfig, params, "TRV_SizeDirList", kDirWorkingText)
{
    SetObjectValid(1);
}

TRV_SizeDirList::~TRV_SizeDirList()
{
    StopAll();
    Unlock(__FILE__);
    FreeAll();
}

// The list holds bare pointers, so the entries are released here before Clear drops the nodes.
// They come from calloc, hence free and not delete.
void TRV_SizeDirList::FreeAll()
{
    for (auto* node = m_DirList.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_DirList.Clear();
}

int TRV_SizeDirList::StartProcess(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t maxCount)
{
    if (maxCount < 1 || !report)
        return 0;
    m_MaxDirCount = maxCount;
    return StartThread(TRV_SIZE_TOP_MODE_REPORT, report, node, nullptr, nullptr, nullptr);
}

int TRV_SizeDirList::StartProcess(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports,
                                  uint32_t maxCount)
{
    if (maxCount < 1 || !remote || !reports)
        return 0;
    m_MaxDirCount = maxCount;
    return StartThread(TRV_SIZE_TOP_MODE_SERVER, nullptr, nullptr, reports, remote, nullptr);
}

int TRV_SizeDirList::StartProcess(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports,
                                  uint32_t maxCount)
{
    if (maxCount < 1 || !manager || !reports)
        return 0;
    m_MaxDirCount = maxCount;
    return StartThread(TRV_SIZE_TOP_MODE_MANAGER, nullptr, nullptr, reports, nullptr, manager);
}

int TRV_SizeDirList::StopAll()
{
    StopThread(0);
    return 1;
}

// The limit m_MaxDirCount is not reset. The space counters go with the entries, as later
// percentages would otherwise still include the old reports.
int TRV_SizeDirList::ClearAll()
{
    FreeAll();
    m_MaxSpace = 0;
    m_TotalSpace = 0;
    ResetCommon();
    return 1;
}

// Returns one block that the caller owns, or null when memory runs out. Path points into the same
// block, so a single free releases entry and text, and a bytewise copy of the struct would still
// point at the old one.
tagTRV_SIZE_DIR* TRV_SizeDirList::CreateDirObject(const char* path, const char* owner, uint64_t space,
                                                  uint32_t fileCount, uint64_t created, uint64_t modified)
{
    const size_t length = strlen(path ? path : "");
    // PathText[1] already counts one byte in sizeof, which leaves room for the terminator: for
    // "/a/b" length is 4, 4 bytes are added and 5 are copied.
    auto* entry = static_cast<tagTRV_SIZE_DIR*>(calloc(1, sizeof(tagTRV_SIZE_DIR) + length));
    if (!entry) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeDirList::CreateDirObject: Cannot alloc memory buffer");
        return nullptr;
    }
    memcpy(entry->PathText, path ? path : "", length + 1);
    entry->Path = entry->PathText;
    TRV_StrnCpy(entry->UserName, owner, sizeof(entry->UserName));
    entry->FileCount = fileCount;
    entry->Space = space;
    entry->Created = created;
    entry->Modified = modified;
    return entry;
}

// Offers one directory to the bounded list. 1 also covers a directory that is too small to be
// kept; 0 means that the allocation or the insertion failed. With a limit of 3 and 10, 20, 30
// kept, a space of 10 is turned down, while 15 goes in and the 10 is evicted.
int TRV_SizeDirList::AddDir(const char* path, const char* owner, uint64_t space, uint32_t fileCount,
                            uint64_t created, uint64_t modified)
{
    if (space > m_MaxSpace)
        m_MaxSpace = space;
    tagTRV_SIZE_DIR* head = nullptr;
    if (m_DirList.Count() >= m_MaxDirCount && m_DirList.GetHeadItem(&head) && head->Space >= space)
        return 1;
    tagTRV_SIZE_DIR* entry = CreateDirObject(path, owner, space, fileCount, created, modified);
    if (!entry)
        return 0;
    if (!InsertAscending(&m_DirList, entry, DirSpace)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeDirList::AddDir: internal error");
        free(entry);
        return 0;
    }
    // The new entry goes in first and the head is removed after, so the list is one over its limit
    // for a moment. At most one entry leaves per call; the last loop in DoProcessReport handles a
    // larger excess.
    if (m_DirList.Count() > m_MaxDirCount && m_DirList.GetHeadItem(&head)) {
        m_DirList.DeleteHeadItem();
        free(head);
    }
    return 1;
}

// Offers the directories below node to AddDir. DoProcessReport passes a null item, so the start
// directory serves just as the path prefix and gets no entry of its own. The explicit stack keeps
// deep trees off the call stack.
int TRV_SizeDirList::ProcessSizeTree(TRV_SizeReport* report, tagTRV_SIZE_LIST_ITEM* item, TRV_SizeTree* node)
{
    if (!node)
        return 0;
    TRV_UserList* users = report ? report->GetUserList() : nullptr;
    char buffer[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    if (!node->BuildFullNameEx(buffer, sizeof(buffer), &length))
        return 0;
    if (item && !AddDir(buffer, OwnerOf(users, item->UserId).c_str(), node->GetTotalSpace(), node->GetTotalFiles(),
                        item->CreationDate, item->ModificationDate))
        return 0;
    // Depth first, each directory before its subdirectories; a directory
    // that cannot be added is passed over with everything below it.
    std::vector<tagTRV_DIR_WALK> stack;
    stack.push_back({node, buffer, node->GetItemList()});
    while (!stack.empty()) {
        tagTRV_DIR_WALK& top = stack.back();
        tagTRV_SIZE_LIST_ITEM* child = top.Next;
        while (child && !child->SubTree)
            child = child->Next;
        if (!child) {
            stack.pop_back();
            continue;
        }
        // Advance first: the continue branches below would otherwise meet the same child again
        // without end, and after push_back the reference top may no longer be valid.
        top.Next = child->Next;
        TRV_SizeTree* sub = child->SubTree;
        const uint64_t space = sub->GetTotalSpace();
        tagTRV_SIZE_DIR* head = nullptr;
        // Not kept, and neither is anything below it (no subdirectory is
        // larger); the largest space seen is not changed by it either.
        if (m_DirList.Count() >= m_MaxDirCount && m_DirList.GetHeadItem(&head) && head->Space >= space)
            continue;
        std::string path = DirChildPath(top.Path, child->Name);
        if (!AddDir(path.c_str(), OwnerOf(users, child->UserId).c_str(), space, sub->GetTotalFiles(),
                    child->CreationDate, child->ModificationDate))
            continue;
        stack.push_back({sub, std::move(path), sub->GetItemList()});  // top is not used after this
    }
    return 1;
}

// Adds one report, or the part below node, to whatever the list already holds. The result of
// ProcessSizeTree is not passed on.
int TRV_SizeDirList::DoProcessReport(TRV_SizeReport* report, TRV_SizeTree* node)
{
    if (!report)
        return 0;
    TRV_SizeTree* top = node ? node : report->GetSizeTree();
    // A directory holding only one subdirectory has the same totals: of
    // such a chain at the top only the outer directory, the one found first
    // (equal entries go before it, towards the head), stays. The walk keeps
    // room for the chain, so that the list still holds as many directories
    // as asked once it is folded.
    uint32_t chain = 0;
    // Example: top holds only home, home holds only data and data holds many items, so chain is 2.
    // Asked for 10, the walk may keep 12. Folding drops data as a twin of home and leaves 11, and
    // the last loop cuts the smallest to reach 10. The item count is tested first, so GetItemList
    // is read just where an item exists.
    for (const TRV_SizeTree* link = top; link->GetItemCount() == 1 && link->GetItemList()->SubTree;
         link = link->GetItemList()->SubTree)
        ++chain;
    const uint32_t asked = m_MaxDirCount;
    m_MaxDirCount = asked + chain;
    ProcessSizeTree(report, nullptr, top);
    m_MaxDirCount = asked;
    // The tail is the largest entry and stays; its neighbour goes as long as space and file count
    // both match. With home at 500 in 40 files, data at 500 in 40 and logs at 300 in 12, data is
    // deleted and logs ends the loop. A count above 1 guarantees that the tail has a neighbour.
    while (m_DirList.Count() > 1) {
        auto* tail = m_DirList.GetTail();
        auto* before = tail->m_Prev;
        if (tail->m_Item->Space != before->m_Item->Space || tail->m_Item->FileCount != before->m_Item->FileCount)
            break;
        tagTRV_SIZE_DIR* entry = before->m_Item;
        m_DirList.DeleteListItem(before);
        free(entry);
    }
    while (m_DirList.Count() > m_MaxDirCount) {
        tagTRV_SIZE_DIR* smallest = nullptr;
        m_DirList.GetHeadItem(&smallest);
        m_DirList.DeleteHeadItem();
        free(smallest);
    }
    m_TotalSpace += node ? node->GetTotalSpace() : report->GetTotalSpace();
    ++m_ProcessedReports;
    return 1;
}

int TRV_SizeDirList::DoProcessSingleReport()
{
    return DoProcessReport(m_Report, m_Node) && DoUpdateUserNames() ? 1 : 0;
}

int TRV_SizeDirList::ProcessListedReport(TRV_SizeReport* report)
{
    return DoProcessReport(report, nullptr);
}

std::vector<TRV_SizeTopList::tagTRV_OWNER_SLOT> TRV_SizeDirList::OwnerSlots()
{
    std::vector<tagTRV_OWNER_SLOT> slots;
    for (auto* node = m_DirList.GetHead(); node; node = node->m_Next)
        slots.push_back({node->m_Item->Path, node->m_Item->UserName});
    return slots;
}

// A null entry gives 0. The base is the space of the walked reports, not the sum of the listed
// entries, which would count a directory again inside its listed parent.
double TRV_SizeDirList::GetPercent(const tagTRV_SIZE_DIR* entry) const
{
    return entry ? PercentOf(entry->Space, m_TotalSpace) : 0;
}

// ---- documents

namespace {

const char* OwnerShown(const tagTRV_SIZE_DIR* entry)
{
    return entry->UserName[0] ? entry->UserName : TRV_SIZE_TOP_NO_OWNER;
}

}  // namespace

int TRV_SizeDirList::SaveReportHtml(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeDirList", "SaveReportHtml", [&] {
        if (!WriteHtmlStart(&sink, TRV_SIZE_DIR_LIST_HEADING, "dirs") ||
            !sink.WriteString("<table class='dirs' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !sink.WriteString("<tr><th>Directory</th><th width='84px'>User Name</th><th width='80px'>File "
                              "Count</th><th width='80px'>Disk Space</th></tr>"))
            return 0;
        size_t row = 0;
        for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev, ++row) {
            const tagTRV_SIZE_DIR* entry = node->m_Item;
            if (!sink.WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%" PRIu32 "</td><td>%s</td>",
                                  TRV_ReportDocPage::RowClass(row), TRV_ReportExportFrame::Html(entry->Path).c_str(),
                                  TRV_ReportExportFrame::Html(OwnerShown(entry)).c_str(), entry->FileCount,
                                  SizeText(entry->Space).c_str()))
                return 0;
        }
        return sink.WriteString("</table>") && TRV_ReportExportFrame::WritePageTail(&sink, 1) ? 1 : 0;
    });
}

// Writes one line per directory without a heading. The widths in the format pad short values but
// do not cut long ones, so a long owner name shifts the path to the right.
int TRV_SizeDirList::SaveReportText(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeDirList", "SaveReportText", [&] {
        for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev) {
            const tagTRV_SIZE_DIR* entry = node->m_Item;
            if (!sink.WriteFormat("Disk Space: %-12s, Files: %-10" PRIu32
                                  ", Created: %s, Modified: %s, User: %-16s - %s",
                                  SizeText(entry->Space).c_str(), entry->FileCount, TimeText(entry->Created).c_str(),
                                  TimeText(entry->Modified).c_str(), OwnerShown(entry), entry->Path)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeDirList::SaveReportText: Cannot write file - %s", fileName);
                return 0;
            }
        }
        return 1;
    });
}

// Fields per line: space as a plain number, file count, created, modified, owner, path; there is
// no header line.
int TRV_SizeDirList::SaveReportCsv(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeDirList", "SaveReportCsv", [&] {
        for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev) {
            const tagTRV_SIZE_DIR* entry = node->m_Item;
            std::string line = TRV_FormatString("%" PRIu64 ",%" PRIu32 ",", entry->Space, entry->FileCount);
            TRV_CsvAppend(line, TimeText(entry->Created).c_str());
            line += ',';
            TRV_CsvAppend(line, TimeText(entry->Modified).c_str());
            line += ',';
            if (entry->UserName[0])
                TRV_CsvAppendText(line, entry->UserName);
            else
                line += TRV_SIZE_TOP_NO_OWNER;
            line += ',';
            TRV_CsvAppendText(line, entry->Path);
            if (!sink.WriteString(line)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeDirList::SaveReportCsv: Cannot write file - %s", fileName);
                return 0;
            }
        }
        return 1;
    });
}

int TRV_SizeDirList::SaveReportPdf(const char* fileName)
{
    return SavePdfTable(
        fileName, TRV_SIZE_DIR_LIST_HEADING, "Disk Space Analysis, Disk Space Usage, Top Directories Report",
        {{0, "Directory"}, {80, "User Name"}, {60, "File Count"}, {74, "Disk Space"}, {76, "Disk Space (%)"}},
        [&](TRV_PdfTable* table, const PdfFailed& failed) {
            for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev) {
                const tagTRV_SIZE_DIR* entry = node->m_Item;
                if (!table->OpenRow())
                    return failed("Cannot open PDF table row.");
                if (!table->AddDataText(entry->Path) || !table->AddDataText(OwnerShown(entry)))
                    return failed("Cannot add directory name");
                // AddDataString takes a printf format, so it serves the number; a path handed to
                // it as the format would have its percent signs read as conversions.
                if (!table->AddDataString("%" PRIu32, entry->FileCount))
                    return failed("Cannot add directory file count");
                if (!table->AddDataText(SizeText(entry->Space).c_str()) ||
                    !table->AddDataProgress(60, GetPercent(entry)))
                    return failed("Cannot add directory disk space");
                if (!table->CloseRow())
                    return failed("Cannot close PDF table row");
            }
            return 1;
        });
}

// Without a configuration the heading uses product type 0. The seven captions stand for sheet
// columns 1 to 7, and no data cell goes into column 0.
int TRV_SizeDirList::SaveReportXls(const char* fileName)
{
    const std::string heading = TRV_FormatString(
        "%s - Top Directories Report", TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0));
    return SaveXlsTable(fileName, "Top Directories", "Top Directories Report", heading,
                        {{0, 0, 3}, {1, 6, 20}, {7, 7, 120}},
                        {"Disk Space", "Disk Space (%)", "File Count", "Created", "Modified", "User Name",
                         "Directory"},
                        [&](TRV_XlsWorksheet* sheet, tagTRV_XLS_REPORT_FORMATS* formats) {
                            uint32_t row = 5;
                            for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev, ++row) {
                                const tagTRV_SIZE_DIR* entry = node->m_Item;
                                // Rows run from tail to head, so the node without a predecessor is
                                // the last one written and takes the closing format.
                                TRV_XlsFormat* format = node->m_Prev ? formats->Text : formats->TextLast;
                                // The order follows the captions, and the loop bound of 7 is the
                                // size of this array; a new column needs a change in all three
                                // places as well as in the widths.
                                const std::string cells[] = {
                                    TRV_FormatString("%" PRIu64, entry->Space), PercentText(GetPercent(entry)),
                                    TRV_FormatString("%" PRIu32, entry->FileCount), TimeText(entry->Created),
                                    TimeText(entry->Modified), OwnerShown(entry), entry->Path};
                                for (uint16_t column = 0; column < 7; ++column)
                                    if (!sheet->WriteString(row, static_cast<uint16_t>(column + 1),
                                                            cells[column].c_str(), format))
                                        return 0;
                            }
                            return 1;
                        });
}
