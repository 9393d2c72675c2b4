/*
 * Collects the largest files from one or more size reports and writes them, largest first, in five
 * document formats. Each StartProcess stores the limit, the match switch and the rules before the
 * base class's thread starts; the walk in ProcessSizeTree then passes files one at a time to
 * AddFile, which applies the size test, the rules and the limit. m_FileList ascends from head to
 * tail, so once it is full its head is the threshold a new file has to beat. m_TotalSize follows
 * the entries in the list, while m_AnalysedSize grows by the whole space walked.
 */
#include "reportdocs/TRV_SizeFileList.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>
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
#include "fs/TRV_FileTask.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_SizeChangeReportExcel.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

const char* const kFileWorkingText = "Please Wait, Analyzing Files ...";

uint64_t FileSize(const tagTRV_SIZE_FILE* entry)
{
    return entry->Size;
}

const char* FileOwnerShown(const tagTRV_SIZE_FILE* entry)
{
    return entry->UserName[0] ? entry->UserName : TRV_SIZE_TOP_NO_OWNER;
}

// A walk position of the files list: a directory node and its next item.
struct tagTRV_FILE_WALK {
    // No path is held here: AddFile builds it from the node, and just for files that pass the size
    // and rule tests.
    TRV_SizeTree* Node;
    tagTRV_SIZE_LIST_ITEM* Next;
};

}  // namespace

TRV_SizeFileList::TRV_SizeFileList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                   const char* title)
    : TRV_SizeTopList(config, userConfig, params, "TRV_SizeFileList", kFileWorkingText)
{
    TRV_StrnCpy(m_Title, title, sizeof(m_Title));
    SetObjectValid(1);
}

// The worker thread uses both the list and m_Task, so it is stopped before either is released.
// m_Task stays null if no file was ever filtered, which delete accepts.
TRV_SizeFileList::~TRV_SizeFileList()
{
    StopAll();
    Unlock(__FILE__);
    FreeAll();
    delete m_Task;
}

void TRV_SizeFileList::FreeAll()
{
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_FileList.Clear();
}

// matchingOnly limits the walk to items with their Match flag set. The rules are kept as a bare
// pointer that this class does not delete, so the rule list must outlive the run.
int TRV_SizeFileList::StartProcess(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t maxCount, int matchingOnly,
                                   TRV_SearchRuleList* rules)
{
    if (maxCount < 1 || !report)
        return 0;
    m_MaxFileCount = maxCount;
    m_MatchingOnly = matchingOnly;
    m_Rules = rules;
    return StartThread(TRV_SIZE_TOP_MODE_REPORT, report, node, nullptr, nullptr, nullptr);
}

int TRV_SizeFileList::StartProcess(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports,
                                   uint32_t maxCount, TRV_SearchRuleList* rules)
{
    if (maxCount < 1 || !remote || !reports)
        return 0;
    m_MaxFileCount = maxCount;
    m_MatchingOnly = 0;
    m_Rules = rules;
    return StartThread(TRV_SIZE_TOP_MODE_SERVER, nullptr, nullptr, reports, remote, nullptr);
}

int TRV_SizeFileList::StartProcess(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports,
                                   uint32_t maxCount, TRV_SearchRuleList* rules)
{
    if (maxCount < 1 || !manager || !reports)
        return 0;
    m_MaxFileCount = maxCount;
    m_MatchingOnly = 0;
    m_Rules = rules;
    return StartThread(TRV_SIZE_TOP_MODE_MANAGER, nullptr, nullptr, reports, nullptr, manager);
}

int TRV_SizeFileList::StopAll()
{
    StopThread(1);
    return 1;
}

// The rules pointer is dropped too, so a later threaded run filters only with rules given to it
// anew. The limit, the title and the match switch stay as they are.
int TRV_SizeFileList::ClearAll()
{
    FreeAll();
    m_MaxFileSize = 0;
    m_TotalSize = 0;
    m_AnalysedSize = 0;
    m_FileTotal = 0;
    m_ProcessedFiles = 0;
    m_Rules = nullptr;
    ResetCommon();
    return 1;
}

// Adds the size to m_TotalSize as soon as the entry exists, so code that frees a single entry has
// to take it off again, as AddFile does on both of its paths. The path text lies at the end of the
// same block, so one free releases both.
tagTRV_SIZE_FILE* TRV_SizeFileList::CreateFileObject(const char* owner, const char* path, uint64_t size,
                                                     const tagTRV_FILE_DATE* dates)
{
    const size_t length = strlen(path ? path : "");
    auto* entry = static_cast<tagTRV_SIZE_FILE*>(calloc(1, sizeof(tagTRV_SIZE_FILE) + length));
    if (!entry) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFileList::CreateFileObject: Cannot alloc memory buffer");
        return nullptr;
    }
    memcpy(entry->PathText, path ? path : "", length + 1);
    entry->Path = entry->PathText;
    TRV_StrnCpy(entry->UserName, owner, sizeof(entry->UserName));
    entry->Size = size;
    // Without dates the fields keep the zeros from calloc.
    if (dates)
        entry->Dates = *dates;
    m_TotalSize += size;
    return entry;
}

// Gives 1 if the rules accept the file. One TRV_FileTask is made on first use and refilled for
// each file, instead of a new one per file in a large tree. A task that cannot be made or filled,
// or rules that fail to run, count as no match, so AddFile leaves the file out.
int TRV_SizeFileList::FilterFile(TRV_SizeReport* report, TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item,
                                 TRV_SearchRuleList* rules)
{
    if (!m_Task)
        m_Task = new (std::nothrow) TRV_FileTask();
    if (!m_Task || !node->FillFileTask(m_Task, report ? report->GetUserList() : nullptr, item))
        return 0;
    tagTRV_SEARCH_RESULT result{};
    result.Status = 10;
    return rules->DoProcess(m_Task, GetStopEvent(), 0, &result) && result.State == 1 ? 1 : 0;
}

// Offers one file to the bounded list. A file left out for its size or by the rules still gives 1;
// 0 means that the entry could not be made or inserted. With a limit of 2 and 40 and 90 kept, a
// file of 40 is turned down, while one of 60 goes in and the 40 leaves, and m_TotalSize moves from
// 130 to 190 to 150.
int TRV_SizeFileList::AddFile(TRV_SizeReport* report, TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item,
                              TRV_SearchRuleList* rules)
{
    if (item->Size > m_MaxFileSize)
        m_MaxFileSize = item->Size;
    tagTRV_SIZE_FILE* head = nullptr;
    if (m_FileList.Count() >= m_MaxFileCount && m_FileList.GetHeadItem(&head) && head->Size >= item->Size)
        return 1;
    // The rules run after the cheap size test, so a full list spares filtering files that could
    // not enter it.
    if (rules && !FilterFile(report, node, item, rules))
        return 1;
    const std::string path = FilePath(node, item->Name);
    const tagTRV_FILE_DATE dates = {item->CreationDate, item->ModificationDate, item->LastAccessDate};
    tagTRV_SIZE_FILE* entry = CreateFileObject(OwnerOf(report ? report->GetUserList() : nullptr, item->UserId).c_str(),
                                               path.c_str(), item->Size, &dates);
    if (!entry)
        return 0;
    if (!InsertAscending(&m_FileList, entry, FileSize)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFileList::AddFile: internal error");
        // Undoes the addition made in CreateFileObject.
        m_TotalSize -= entry->Size;
        free(entry);
        return 0;
    }
    if (m_FileList.Count() > m_MaxFileCount && m_FileList.GetHeadItem(&head)) {
        m_FileList.DeleteHeadItem();
        m_TotalSize -= head->Size;
        free(head);
    }
    return 1;
}

// Walks without recursion, so the depth of the tree does not use up the call stack. A file of
// start itself that cannot be added makes the result 0; the same failure further down does not
// change the result.
int TRV_SizeFileList::ProcessSizeTree(TRV_SizeReport* report, TRV_SizeTree* start, TRV_SearchRuleList* rules)
{
    if (!start)
        return 0;
    // Each directory's files, then its subdirectories in order; a file that
    // cannot be added ends its directory and everything below it.
    std::vector<tagTRV_FILE_WALK> stack;
    auto walkFiles = [&](TRV_SizeTree* node) {
        for (tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
            if (item->SubTree || (m_MatchingOnly && !item->Match))
                continue;
            if (!AddFile(report, node, item, rules))
                return 0;
            // A zero m_FileTotal turns the count off, which also keeps the division below from
            // dividing by zero.
            if (m_FileTotal) {
                ++m_ProcessedFiles;
                // Multiplied in 64 bits, since 50,000,000 files times 100 would not fit in 32. The
                // division truncates, so 3 of 7 files give 42.
                m_ReportProgress = static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedFiles) * 100 / m_FileTotal);
            }
        }
        return 1;
    };
    if (!walkFiles(start))
        return 0;
    stack.push_back({start, start->GetItemList()});
    while (!stack.empty()) {
        tagTRV_FILE_WALK& top = stack.back();
        tagTRV_SIZE_LIST_ITEM* child = top.Next;
        while (child && !child->SubTree)
            child = child->Next;
        if (!child) {
            stack.pop_back();
            continue;
        }
        top.Next = child->Next;
        TRV_SizeTree* sub = child->SubTree;
        tagTRV_SIZE_FILE* head = nullptr;
        // With a full list whose smallest file is 700, a subtree of 650 in total is skipped
        // without reading its items.
        if (m_FileList.Count() >= m_MaxFileCount && m_FileList.GetHeadItem(&head) && head->Size >= sub->GetTotalSpace()) {
            // No file below is larger than the smallest kept one (nor than
            // the largest seen): only the progress counts them.
            if (m_FileTotal && !m_MatchingOnly) {
                // One addition stands for the whole subtree. With m_MatchingOnly set this is left
                // out, as the total also counts files the walk would have passed over.
                m_ProcessedFiles += sub->GetTotalFiles();
                m_ReportProgress = static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedFiles) * 100 / m_FileTotal);
            }
            continue;
        }
        if (!walkFiles(sub))
            continue;
        stack.push_back({sub, sub->GetItemList()});  // top is not used after this
    }
    return 1;
}

// The switch goes into the member because the walk reads it there. The analysed space and the
// report count go up even when the walk returns 0, and that 0 is still handed back.
int TRV_SizeFileList::DoProcessReport(TRV_SizeReport* report, TRV_SizeTree* node, int matchingOnly,
                                      TRV_SearchRuleList* rules)
{
    if (!report)
        return 0;
    m_MatchingOnly = matchingOnly;
    const int done = ProcessSizeTree(report, node ? node : report->GetSizeTree(), rules);
    m_AnalysedSize += node ? node->GetTotalSpace() : report->GetTotalSpace();
    ++m_ProcessedReports;
    return done;
}

int TRV_SizeFileList::DoProcessSingleReport()
{
    if (!m_Report)
        return 0;
    // Set before the walk to switch on progress by file, counted against the start directory when
    // there is one.
    m_FileTotal = m_Node ? m_Node->GetTotalFiles() : m_Report->GetTotalFiles();
    return DoProcessReport(m_Report, m_Node, m_MatchingOnly, m_Rules) && DoUpdateUserNames() ? 1 : 0;
}

int TRV_SizeFileList::ProcessListedReport(TRV_SizeReport* report)
{
    // Zero switches off progress by file, so the walk leaves m_ReportProgress alone.
    m_FileTotal = 0;
    return DoProcessReport(report, nullptr, 0, m_Rules);
}

std::vector<TRV_SizeTopList::tagTRV_OWNER_SLOT> TRV_SizeFileList::OwnerSlots()
{
    std::vector<tagTRV_OWNER_SLOT> slots;
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        slots.push_back({node->m_Item->Path, node->m_Item->UserName});
    return slots;
}

// Names the number of files listed, not the limit: with a limit of 100 and 37 files found, the
// default heading is "Top 37 Files by File Size".
std::string TRV_SizeFileList::GetHeading() const
{
    if (m_Title[0])
        return TRV_FormatString("Top %" PRIu32 " %s", m_FileList.Count(), m_Title);
    return TRV_FormatString("Top %" PRIu32 " Files by File Size", m_FileList.Count());
}

// DoProcessReport adds to m_AnalysedSize after its walk, so during the first walk that base is
// still 0 and the sum of the listed files stands in.
double TRV_SizeFileList::GetPercent(const tagTRV_SIZE_FILE* entry) const
{
    if (!entry || m_MaxFileSize == 0)
        return 0;
    // Of the analysed space, as the top directories give theirs: a file's
    // share does not change with the number of files listed.
    return PercentOf(entry->Size, m_AnalysedSize ? m_AnalysedSize : m_TotalSize);
}

// ---- documents

int TRV_SizeFileList::SaveReportHtml(const char* fileName)
{
    const std::string heading = GetHeading();
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeFileList", "SaveReportHtml", [&] {
        if (!WriteHtmlStart(&sink, heading.c_str(), "files") ||
            !sink.WriteString("<table class='files' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !sink.WriteString("<tr><th>File Name</th><th width='148px'>Created</th><th width='148px'>Modified</th>"
                              "<th width='100px'>User Name</th><th width='100px'>File Size</th></tr>"))
            return 0;
        size_t row = 0;
        for (auto* node = m_FileList.GetTail(); node; node = node->m_Prev, ++row) {
            const tagTRV_SIZE_FILE* entry = node->m_Item;
            // Paths and owner names pass through Html; the temporaries live until WriteFormat
            // returns, so their c_str pointers stay valid for the call.
            if (!sink.WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td>",
                                  TRV_ReportDocPage::RowClass(row), TRV_ReportExportFrame::Html(entry->Path).c_str(),
                                  TimeText(entry->Dates.CreationDate).c_str(),
                                  TimeText(entry->Dates.ModificationDate).c_str(),
                                  TRV_ReportExportFrame::Html(FileOwnerShown(entry)).c_str(),
                                  SizeText(entry->Size).c_str()))
                return 0;
        }
        return sink.WriteString("</table>") && TRV_ReportExportFrame::WritePageTail(&sink, 1) ? 1 : 0;
    });
}

int TRV_SizeFileList::SaveReportText(const char* fileName)
{
    const std::string heading = GetHeading();
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeFileList", "SaveReportText", [&] {
        // ok ends the loop at the first failed write, so the error is reported once, after the
        // loop, and the 0 goes back to the sink. The empty string sets the heading apart from the
        // rows.
        int ok = sink.WriteString(heading) && sink.WriteString("");
        for (auto* node = m_FileList.GetTail(); ok && node; node = node->m_Prev) {
            const tagTRV_SIZE_FILE* entry = node->m_Item;
            ok = sink.WriteFormat("Created: %s Modified: %s User: %-16s Size: %-12s %s",
                                  TimeText(entry->Dates.CreationDate).c_str(),
                                  TimeText(entry->Dates.ModificationDate).c_str(), FileOwnerShown(entry),
                                  SizeText(entry->Size).c_str(), entry->Path);
        }
        if (!ok)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFileList::SaveReportText: Cannot write file - %s", fileName);
        return ok;
    });
}

int TRV_SizeFileList::SaveReportCsv(const char* fileName)
{
    const std::string heading = GetHeading();
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, 0, 0, "TRV_SizeFileList", "SaveReportCsv", [&] {
        // The title is free text from the constructor, so the heading is escaped like any other
        // text field.
        int ok = sink.WriteString(TRV_CsvEscapeText(heading.c_str())) && sink.WriteString("");
        for (auto* node = m_FileList.GetTail(); ok && node; node = node->m_Prev) {
            const tagTRV_SIZE_FILE* entry = node->m_Item;
            std::string line = TRV_CsvEscape(TimeText(entry->Dates.CreationDate).c_str());
            line += ',';
            TRV_CsvAppend(line, TimeText(entry->Dates.ModificationDate).c_str());
            line += ',';
            if (entry->UserName[0])
                TRV_CsvAppendText(line, entry->UserName);
            else
                line += TRV_SIZE_TOP_NO_OWNER;
            line += TRV_FormatString(",%" PRIu64 ",", entry->Size);
            TRV_CsvAppendText(line, entry->Path);
            ok = sink.WriteString(line);
        }
        if (!ok)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFileList::SaveReportCsv: Cannot write file - %s", fileName);
        return ok;
    });
}

int TRV_SizeFileList::SaveReportPdf(const char* fileName)
{
    return SavePdfTable(
        fileName, GetHeading(), "Disk Space Analysis, Disk Space Usage, Top Files Report",
        {{0, "File Name"}, {108, "Last Modified"}, {80, "User Name"}, {74, "File Size"}, {76, "File Size (%)"}},
        [&](TRV_PdfTable* table, const PdfFailed& failed) {
            for (auto* node = m_FileList.GetTail(); node; node = node->m_Prev) {
                const tagTRV_SIZE_FILE* entry = node->m_Item;
                if (!table->OpenRow())
                    return failed("Cannot open PDF table row.");
                if (!table->AddDataText(entry->Path))
                    return failed("Cannot add file name");
                if (!table->AddDataText(TimeText(entry->Dates.ModificationDate).c_str()))
                    return failed("Cannot add modification time");
                if (!table->AddDataText(FileOwnerShown(entry)))
                    return failed("Cannot add file user name");
                if (!table->AddDataText(SizeText(entry->Size).c_str()))
                    return failed("Cannot add file size");
                if (!table->AddDataProgress(60, GetPercent(entry)))
                    return failed("Cannot add directory disk space");
                if (!table->CloseRow())
                    return failed("Cannot close PDF table row");
            }
            return 1;
        });
}

int TRV_SizeFileList::SaveReportXls(const char* fileName)
{
    // Six captions stand for columns 1 to 6; the column ranges and the column indexes written
    // below have to change together with them.
    return SaveXlsTable(
        fileName, "Top Files", "Top Files Report", GetHeading(), {{0, 0, 3}, {1, 2, 20}, {3, 4, 24}, {5, 5, 20}, {6, 6, 120}},
        {"File Size", "File Size (%)", "Created", "Last Modified", "User Name", "File Name"},
        [&](TRV_XlsWorksheet* sheet, tagTRV_XLS_REPORT_FORMATS* formats) {
            uint32_t row = 5;
            for (auto* node = m_FileList.GetTail(); node; node = node->m_Prev, ++row) {
                const tagTRV_SIZE_FILE* entry = node->m_Item;
                const int last = node->m_Prev ? 0 : 1;
                TRV_XlsFormat* text = last ? formats->TextLast : formats->Text;
                TRV_XlsFormat* date = last ? formats->DateLast : formats->Date;
                // Times are written as date cells here, while the size goes in as text with all
                // its digits.
                if (!sheet->WriteString(row, 1, TRV_FormatString("%" PRIu64, entry->Size).c_str(), text) ||
                    !sheet->WriteString(row, 2, PercentText(GetPercent(entry)).c_str(), text) ||
                    !sheet->WriteAbsTime(row, 3, entry->Dates.CreationDate, date) ||
                    !sheet->WriteAbsTime(row, 4, entry->Dates.ModificationDate, date) ||
                    !sheet->WriteString(row, 5, FileOwnerShown(entry), text) ||
                    !sheet->WriteString(row, 6, entry->Path, text))
                    return 0;
            }
            return 1;
        });
}
