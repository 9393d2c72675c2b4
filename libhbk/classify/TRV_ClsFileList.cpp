/*
 * Gathers the largest files of one or more classification reports and writes them as text, CSV,
 * HTML, PDF or Excel. DoProcess walks groups and classes down to AddFile, which keeps the list
 * sorted by size, smallest at the head and largest at the tail, while CreateFileObject drops the
 * head once the limit is passed. The writers walk from the tail backwards and so print the largest
 * file first. They share m_TotalSpace for percentages and m_OwnerReports, which decides whether an
 * owner column appears. Collecting comes first: the text, CSV and HTML writers refuse an empty
 * list.
 */
#include "classify/TRV_ClsFileList.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsGroupWalk.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "fs/TRV_File.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_ReportFormats.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_ClsFileList";
// Stands in for an owner that is null or empty, so the owner column has no blank cells.
constexpr const char* kNoOwner = "NA";
constexpr const char* kSheet = "Top Files";
constexpr const char* kSheetTitle = "Top Files Report";
constexpr const char* kXlsTitle = "Top 100 Files";
constexpr const char* kXlsCategory = "Top 100 Files Report";
constexpr const char* kPdfKeywords = "Disk Space Analysis, Disk Space Usage, Top Directories Report";
// Year/month/day with slashes.
constexpr uint32_t kCsvDateFormat = 1027;

// A null text becomes an empty string, so callers may pass optional names straight in.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string SizeText(uint64_t bytes)
{
    // Zero-filled, so that a buffer left untouched by the formatter still reads as an empty
    // string.
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

const char* OwnerOf(const tagTRV_CLS_FILE* file)
{
    return file->OwnerName && *file->OwnerName ? file->OwnerName : kNoOwner;
}

}  // namespace

// A limit of 0 is raised to 1; with 0, CreateFileObject would drop each record right after adding
// it. The formats structure is owned here, starts zeroed and is filled for each workbook by
// InitFormats.
TRV_ClsFileList::TRV_ClsFileList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, uint32_t limit)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_SelectedOnly(0),
      m_ReportCount(0),
      m_OwnerReports(0),
      m_Limit(limit ? limit : 1),
      m_MaxFileSize(0),
      m_TotalSpace(0),
      m_Row(0),
      m_Formats(new tagTRV_XLS_REPORT_FORMATS{})
{
    SetObjectValid(1);
}

TRV_ClsFileList::~TRV_ClsFileList()
{
    ClearAll();
    delete m_Formats;
}

// The record pointer is read before DeleteListItem, since the list node cannot be used afterwards.
// One free is enough for a record, because its path and owner texts lie in the same malloc block.
void TRV_ClsFileList::FreeItem(TRV_ListItem<tagTRV_CLS_FILE*>* item)
{
    tagTRV_CLS_FILE* record = item->m_Item;
    DeleteListItem(item);
    free(record);
}

int TRV_ClsFileList::ClearAll()
{
    // Each pass frees the current head, so the loop needs no next pointer that could outlive its
    // node.
    while (GetHead())
        FreeItem(GetHead());
    return 1;
}

// The id is the one the list gave out when the record was added, which CreateFileObject also
// stores in the record's FileId.
int TRV_ClsFileList::DeleteFile(uint32_t fileId)
{
    TRV_ListItem<tagTRV_CLS_FILE*>* item = GetListItem(fileId);
    if (!item) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::DeleteFile: invalid file id - %" PRIu32, fileId);
        return 0;
    }
    FreeItem(item);
    return 1;
}

// ---- collecting

int TRV_ClsFileList::DoProcess(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups,
                               TRV_List<TRV_ClsResultsClass*>* classes, int selectedOnly)
{
    if (!report)
        return 0;
    // Kept in a member because ProcessClass reads it for each file further down the walk.
    m_SelectedOnly = selectedOnly;
    // Either list may be null, and null entries in them are skipped. The first failure ends the
    // run with 0, but files added before it stay in the list; a further call adds to what is
    // already there, so several reports can share one list.
    if (groups) {
        for (auto* node = groups->GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !ProcessGroup(report, node->m_Item))
                return 0;
        }
    }
    if (classes) {
        for (auto* node = classes->GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !ProcessClass(report, node->m_Item))
                return 0;
        }
    }
    // Reached only when the whole report went in. One report that shows users is enough to switch
    // the owner column on for the entire document, including rows that came from other reports.
    ++m_ReportCount;
    if (report->GetShowUsers())
        ++m_OwnerReports;
    return 1;
}

int TRV_ClsFileList::ProcessGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group)
{
    // Sub-groups first (depth first, in list order), then the group's own
    // classes.
    for (TRV_ClsResultsGroup* step : TRV_ClsGroupsPostOrder(group)) {
        for (auto* node = step->GetClassList()->GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !ProcessClass(report, node->m_Item))
                return 0;
        }
    }
    return 1;
}

// A class without a file pool counts as done, not as failed, so the walk goes on with the next
// one.
int TRV_ClsFileList::ProcessClass(TRV_ClsReport* report, TRV_ClsResultsClass* cls)
{
    TRV_HbkFilePool* pool = cls->GetFilePool();
    if (!pool)
        return 1;
    for (auto* node = pool->GetFileList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_HBK_FILE_EX* file = node->m_Item;
        // With m_SelectedOnly set, only a Filter value of exactly 1 lets a file in.
        if (!file || (m_SelectedOnly && file->Filter != 1))
            continue;
        if (!AddFile(report, cls, file))
            return 0;
    }
    return 1;
}

// Inserts the file at its place by size. The result 1 means handled, which includes a file too
// small to be listed; 0 means an error and stops the whole collection.
int TRV_ClsFileList::AddFile(TRV_ClsReport* report, TRV_ClsResultsClass* /*cls*/, const tagTRV_HBK_FILE_EX* file)
{
    if (file->Size > m_MaxFileSize)
        m_MaxFileSize = file->Size;
    // A full list rejects a file no larger than its smallest entry before any path is built or
    // memory taken. With limit 3 and sizes 10, 20, 30, a file of 10 is turned away here and one of
    // 25 goes on. On a tie the file listed first stays.
    if (Count() >= m_Limit && GetHead() && GetHead()->m_Item->Size >= file->Size)
        return 1;
    const char* directory = report->GetPathHash()->GetPath(file->PathId);
    // A join that fails also falls back to the bare name, so the file is still listed and the run
    // does not end.
    char path[TRV_MAX_PATH];
    // A file of an unknown directory is listed under its name alone.
    if (!TRV_PathJoin(directory ? directory : "", file->FileName ? file->FileName : "", path, sizeof(path)))
        TRV_StrnCpy(path, file->FileName ? file->FileName : "", sizeof(path));
    const char* owner = nullptr;
    TRV_UserInfo* info = nullptr;
    // The owner stays null when the file has no owner id or the id is not found. The name is only
    // borrowed from the user list at this point; CreateFileObject copies it into the record.
    if (file->UserId != TRV_HBK_NO_OWNER && report->GetUserList()->GetUserInfo(file->UserId, &info) && info)
        owner = info->GetUserName();

    TRV_ListItem<tagTRV_CLS_FILE*>* head = GetHead();
    TRV_ListItem<tagTRV_CLS_FILE*>* tail = GetTail();
    // Covers the empty list as well as a file no larger than the smallest one. Past this test the
    // tail can be used without a null check.
    if (!head || head->m_Item->Size >= file->Size)
        return AddFileToHead(file, path, owner);
    if (file->Size >= tail->m_Item->Size)
        return AddFileAfter(tail, file, path, owner);
    // The size now lies strictly between head and tail, so a neighbouring pair that encloses it
    // must exist. With 10, 20, 30 and a new 25, the pair 10/20 fails because 20 is below 25, and
    // 20/30 fits, which gives 10, 20, 25, 30.
    for (auto* item = head; item && item->m_Next; item = item->m_Next) {
        if (item->m_Item->Size <= file->Size && item->m_Next->m_Item->Size >= file->Size)
            return AddFileAfter(item, file, path, owner);
    }
    // Reached only if the ascending order of the list has been broken.
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::AddFile: internal error");
    return 0;
}

int TRV_ClsFileList::AddFileToHead(const tagTRV_HBK_FILE_EX* file, const char* path, const char* owner)
{
    return CreateFileObject(nullptr, file, path, owner);
}

int TRV_ClsFileList::AddFileAfter(TRV_ListItem<tagTRV_CLS_FILE*>* item, const tagTRV_HBK_FILE_EX* file,
                                  const char* path, const char* owner)
{
    return CreateFileObject(item, file, path, owner);
}

// Builds the record, links it behind the given item, or at the head when that is null, and then
// enforces the limit. The record owns copies of both texts, so the list does not depend on the
// caller's path buffer or on the report's user list.
int TRV_ClsFileList::CreateFileObject(TRV_ListItem<tagTRV_CLS_FILE*>* after, const tagTRV_HBK_FILE_EX* file,
                                      const char* path, const char* owner)
{
    const size_t pathLength = strlen(path) + 1;
    // Both lengths include the terminating zero. A path of 4 characters and an owner of 3 need 5 +
    // 4 = 9 bytes behind the structure, with the owner text starting at offset 5; without an owner
    // its share is 0.
    const size_t ownerLength = owner ? strlen(owner) + 1 : 0;
    auto* record = static_cast<tagTRV_CLS_FILE*>(malloc(sizeof(tagTRV_CLS_FILE) + pathLength + ownerLength));
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::CreateFileObject: Cannot alloc memory buffer");
        return 0;
    }
    // The texts start right behind the structure. They are bytes, so they need no alignment of
    // their own.
    char* texts = reinterpret_cast<char*>(record + 1);
    memcpy(texts, path, pathLength);
    record->FullPath = texts;
    record->OwnerName = nullptr;
    if (owner) {
        memcpy(texts + pathLength, owner, ownerLength);
        record->OwnerName = texts + pathLength;
    }
    record->Size = file->Size;
    record->CreationDate = file->FileDate.CreationDate;
    record->ModificationDate = file->FileDate.ModificationDate;
    record->LastAccessDate = file->FileDate.LastAccessDate;
    uint32_t id = TRV_NO_ID;
    const int added = after ? AddItemAfter(record, after, &id) : AddItemToHead(record, &id);
    // The list did not take the record, so it is still this method's to free.
    if (!added) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::CreateFileObject: Cannot alloc memory buffer");
        return 0;
    }
    record->FileId = id;
    // Added before the limit is enforced, so the subtraction below leaves the sum right. With
    // limit 3 and 10, 20, 30 listed, a new 25 gives 60 + 25 = 85, and dropping the 10 leaves 75.
    m_TotalSpace += record->Size;
    // One removal per insertion is enough, since the list was within the limit before. The head's
    // size must be read before FreeItem releases the record.
    if (Count() > m_Limit) {
        m_TotalSpace -= GetHead()->m_Item->Size;
        FreeItem(GetHead());
    }
    return 1;
}

// ---- writers

std::string TRV_ClsFileList::ReportTitle() const
{
    return TRV_FormatString("%s Top Files Report", TRV_HBK_PLATFORM);
}

uint32_t TRV_ClsFileList::DateFormat() const
{
    // Without a user configuration the format is 0. The HTML and PDF writers also pass this value
    // to the functions that choose the width of the date column, so text and width follow the same
    // setting.
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

std::string TRV_ClsFileList::FormatDate(uint64_t absTime) const
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, DateFormat(), text, sizeof(text));
    return text;
}

// The share is taken of m_TotalSpace, not of the disk or of the whole report: with a total of 75,
// a file of 30 gets 40.0. The zero test also keeps a zero total from being divided by.
double TRV_ClsFileList::Percent(const tagTRV_CLS_FILE* file) const
{
    if (!file->Size || !m_TotalSpace)
        return 0.0;
    return static_cast<double>(file->Size) / static_cast<double>(m_TotalSpace) * 100.0;
}

int TRV_ClsFileList::SaveReport(uint32_t format, const char* path)
{
    // A negative answer stands for a format that is not supported and is turned into 0 here; any
    // other answer is passed on unchanged.
    const int saved = TRV_HbkSaveListDocument(this, format, path);
    if (saved < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReport: unsupported report format - %" PRIu32, format);
        return 0;
    }
    return saved;
}

int TRV_ClsFileList::SaveReportText(const char* path)
{
    // Checked before the export starts, so an empty list does not touch the target path.
    if (!Count()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportText: No data to save report");
        return 0;
    }
    TRV_ExportSink sink;
    return sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, 0, kClass, "SaveReportText", [&] {
        for (auto* item = GetTail(); item; item = item->m_Prev) {
            const tagTRV_CLS_FILE* file = item->m_Item;
            // The widths are minimums: a date of 10 characters is padded to 22, while a longer
            // text is printed whole and moves the rest of its line to the right.
            std::string line = TRV_FormatString("Last Modified: %-22s ", FormatDate(file->ModificationDate).c_str());
            if (m_OwnerReports)
                line += TRV_FormatString("Owner: %-16s ", TRV_ExportHeader::Plain(OwnerOf(file)).c_str());
            line += TRV_FormatString("File Size: %-12s File Name: %s", SizeText(file->Size).c_str(),
                                     TRV_ExportHeader::Plain(file->FullPath).c_str());
            // The 0 returned here leaves only the lambda; ExportPlain turns the lambda's answer
            // into the method's result.
            if (!sink.WriteString(line)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportText: Cannot write file - %s", path);
                return 0;
            }
        }
        return 1;
    });
}

// Writes one line per file with date, owner if shown, size and path, and no heading line. The size
// is the plain byte count, not the formatted text of the other lists, so a program can read it
// back as a number.
int TRV_ClsFileList::SaveReportCsv(const char* path)
{
    if (!Count()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportCsv: No data to save report");
        return 0;
    }
    TRV_ExportSink sink;
    return sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, 0, kClass, "SaveReportCsv", [&] {
        for (auto* item = GetTail(); item; item = item->m_Prev) {
            const tagTRV_CLS_FILE* file = item->m_Item;
            char date[TRV_MAX_NAME] = {};
            // Uses a fixed format in place of DateFormat, so the CSV dates do not change with the
            // user's report settings.
            TRV_FormatDateTimeString(file->ModificationDate, kCsvDateFormat, date, sizeof(date));
            std::string line = TRV_CsvEscape(date);
            if (m_OwnerReports) {
                line += ',';
                TRV_CsvAppendText(line, OwnerOf(file));
            }
            line += TRV_FormatString(",%" PRIu64 ",", file->Size);
            TRV_CsvAppendText(line, file->FullPath);
            if (!sink.WriteString(line)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportCsv: Cannot write file - %s", path);
                return 0;
            }
        }
        return 1;
    });
}

// Leaves body and center open; AddHtmlTailer closes them, so the two calls belong together around
// the table. The lines are strings and not plain pointers because some are built on the spot and
// must live until the loop below has written them.
int TRV_ClsFileList::AddHtmlHeader(TRV_ExportSink* sink, const char* title)
{
    const std::string lines[] = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        TRV_FormatString("<title>%s</title>", Html(title).c_str()),
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "<style type=\"text/css\"><!--",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
        TRV_FormatString("table.files { width: %upx; border: 1px solid #c0c0c0; background: #f0f0f0; "
                         "margin-bottom: 10px;}",
                         m_OwnerReports ? 1280u : 980u),
        "table.files th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.files td { padding: 2px 10px; color: #202020; text-align: left; }",
        "tr.er td { background: #f8f8f8; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "div.bar { width: 10px; height: 12px; border: 1px solid #6080A0; background: #C0E0F0;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "--></style>",
        "</head>",
        "<body>",
        "<div class='header'>",
        "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>",
        TRV_ExportHtml::GeneratedByCell(m_Config),
        TRV_ExportHtml::DateCell(),
        "</tr></table></div>",
        "<center>",
    };
    for (const std::string& line : lines) {
        if (!sink->WriteString(line))
            return 0;
    }
    return 1;
}

int TRV_ClsFileList::AddHtmlTailer(TRV_ExportSink* sink)
{
    // Closes in reverse order of opening and stops at the first write that fails.
    return sink->WriteString("</center>") && sink->WriteString("</body>") && sink->WriteString("</html>");
}

int TRV_ClsFileList::SaveReportHtml(const char* path)
{
    if (!Count()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportHtml: No data to save report");
        return 0;
    }
    const std::string title = ReportTitle();
    TRV_ExportSink sink;
    return sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, 0, kClass, "SaveReportHtml", [&] {
        // The title goes in unescaped, because AddHtmlHeader escapes it itself; passing
        // Html(title) would escape it twice.
        if (!AddHtmlHeader(&sink, title.c_str()) ||
            !sink.WriteFormat("<div class='caption'>%s</div>", Html(title.c_str()).c_str()) ||
            !sink.WriteString("<table class='files' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>"))
            return 0;
        // The headings and the cells built below test the same m_OwnerReports, which keeps each
        // row at the same number of columns as the heading: four with owners, three without.
        std::string heading = TRV_FormatString("<tr><th>File Name</th><th width='%upx'>Last Modified</th>",
                                               TRV_GetHtmlDateColWidth(DateFormat()));
        if (m_OwnerReports)
            heading += "<th width='100px'>User Name</th>";
        heading += "<th width='100px'>File Size</th></tr>";
        if (!sink.WriteString(heading))
            return 0;
        uint32_t row = 0;
        // The row number counts from 0 and moves on with the item, so rows 0, 2, 4 get the 'er'
        // class and the rows between them none.
        for (auto* item = GetTail(); item; item = item->m_Prev, ++row) {
            const tagTRV_CLS_FILE* file = item->m_Item;
            // Paths go through Html because characters such as & are legal in file names but have
            // a meaning in markup.
            std::string line = TRV_FormatString("<tr%s><td>%s</td><td>%s</td>", row % 2 == 0 ? " class='er'" : "",
                                                Html(file->FullPath).c_str(),
                                                Html(FormatDate(file->ModificationDate).c_str()).c_str());
            if (m_OwnerReports)
                line += TRV_FormatString("<td>%s</td>", Html(OwnerOf(file)).c_str());
            line += TRV_FormatString("<td>%s</td></tr>", SizeText(file->Size).c_str());
            if (!sink.WriteString(line))
                return 0;
        }
        return sink.WriteString("</table>") && AddHtmlTailer(&sink) ? 1 : 0;
    });
}

int TRV_ClsFileList::SaveReportPdf(const char* path)
{
    // Reports the message and gives back 0, so that each failing step can leave the method in one
    // statement.
    auto fail = [](const char* message) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
        return 0;
    };
    // There is no Count test here, so an empty list gives a table with a header and no data rows.
    const std::string title = ReportTitle();
    const char* product = m_Config ? m_Config->GetProductName() : TRV_HBK_PLATFORM;
    const std::string generator = TRV_FormatString("%s v%s", product, TRV_HBK_PRODUCT_VERSION);
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    TRV_PdfDocument document;
    document.SetHeaderLeft(title.c_str());
    document.SetHeaderRight(date);
    document.SetFooterLeft(generator.c_str());
    document.SetFooterRight(m_Config ? m_Config->GetProductUrl() : "");
    if (!document.Init(m_OwnerReports ? 1 : 0, title.c_str(), generator.c_str(), kPdfKeywords,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : ""))
        return fail("TRV_ClsFileList::SaveReportPdf: Cannot init PDF document.");
    TRV_PdfTable table(&document, title.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    if (!table.OpenHeader(18))
        return fail("TRV_ClsFileList::SaveReportPdf: Cannot open PDF table header.");
    // The chain stops at the first column that cannot be added. The order of the columns is a
    // contract with the row loop below, which adds its cells in the same sequence and skips the
    // owner under the same condition.
    int columns = table.AddColumn(0, "File Name") &&
                  table.AddColumn(TRV_GetPdfDateColWidth(DateFormat()), "Last Modified") &&
                  (!m_OwnerReports || table.AddColumn(80, "User Name")) && table.AddColumn(74, "File Size") &&
                  table.AddColumn(76, "File Size (%)");
    if (!columns || !table.CloseHeader())
        return fail("TRV_ClsFileList::SaveReportPdf: Cannot close PDF table header.");
    for (auto* item = GetTail(); item; item = item->m_Prev) {
        const tagTRV_CLS_FILE* file = item->m_Item;
        if (!table.OpenRow())
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot open PDF table row.");
        if (!table.AddDataText(file->FullPath))
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot add file name");
        if (!table.AddDataText(FormatDate(file->ModificationDate).c_str()))
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot add file time");
        if (m_OwnerReports && !table.AddDataText(OwnerOf(file)))
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot add file user name");
        if (!table.AddDataText(SizeText(file->Size).c_str()))
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot add file size");
        // The percentage goes in as a number for a progress cell, the fifth column with owners and
        // the fourth without.
        if (!table.AddDataProgress(60, Percent(file)))
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot add file size bar");
        if (!table.CloseRow())
            return fail("TRV_ClsFileList::SaveReportPdf: Cannot close PDF table row");
    }
    if (!table.Close())
        return fail("TRV_ClsFileList::SaveReportPdf: Cannot close PDF table.");
    // Runs last, once the table is closed, so a failure in any earlier step returns without saving
    // the document.
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportPdf: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

// Has to run for each new workbook before AddWorksheet, which already writes its title with
// m_Formats->Title.
int TRV_ClsFileList::InitFormats(TRV_XlsWorkbook* workbook)
{
    return workbook->AddReportFormats(m_Formats);
}

int TRV_ClsFileList::AddWorksheet(TRV_XlsWorkbook* workbook, const char* name, const char* title,
                                  TRV_XlsWorksheet** sheet)
{
    // Restarts the shared row counter for the new sheet. Row 0 takes the title and the generator
    // text, and the counter is left at 2, so row 1 stays empty and the caller continues from
    // m_Row.
    m_Row = 0;
    *sheet = workbook->AddWorksheet(name);
    if (!*sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::AddWorksheet: cannot add worksheet - %s", name);
        return 0;
    }
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const char* product = m_Config ? m_Config->GetProductName() : TRV_HBK_PLATFORM;
    (*sheet)->WriteString(0, 1, TRV_FormatString("%s - %s", date, title).c_str(), m_Formats->Title);
    (*sheet)->WriteString(0, 3, TRV_FormatString("Generated By: %s v%s", product, TRV_HBK_PRODUCT_VERSION).c_str(),
                          m_Formats->Title);
    m_Row = 2;
    return 1;
}

int TRV_ClsFileList::SaveReportXls(const char* path)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    // The null test comes first, so Create never sees a null path; the message then prints an
    // empty text in its place.
    if (!path || !workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportXls: cannot create Excel workbook file - %s",
                   path ? path : "");
        return 0;
    }
    const char* product = m_Config ? m_Config->GetProductName() : TRV_HBK_PLATFORM;
    workbook.SetProperties(kXlsTitle, kXlsTitle, product, kXlsCategory, kXlsCategory);
    TRV_XlsWorksheet* sheet = nullptr;
    // The order matters, and the short circuit keeps a sheet from being added when the formats
    // failed. On failure the workbook is given up with Discard and Close is not called.
    if (!InitFormats(&workbook) || !AddWorksheet(&workbook, kSheet, kSheetTitle, &sheet)) {
        workbook.Discard();
        return 0;
    }
    // The owner takes column 4 when it is shown and moves the file name to 5; otherwise the name
    // itself sits in 4. Widths, headings and cells all use this one value.
    const uint16_t nameColumn = m_OwnerReports ? 5 : 4;
    sheet->SetColumn(0, 0, 3);
    sheet->SetColumn(1, 2, 20);
    sheet->SetColumn(3, 3, 24);
    if (m_OwnerReports)
        sheet->SetColumn(4, 4, 20);
    sheet->SetColumn(nameColumn, nameColumn, 80);
    sheet->WriteString(m_Row, 1, TRV_FormatString("%s - Top Files Report", TRV_HBK_PLATFORM).c_str(),
                       m_Formats->Heading);
    // Starting from 2, the heading stands in row 2, row 3 stays empty, the column titles go to row
    // 4 and the first file to row 5.
    m_Row += 2;
    sheet->WriteString(m_Row, 1, "File Size", m_Formats->ColumnTitle);
    sheet->WriteString(m_Row, 2, "File Size (%)", m_Formats->ColumnTitle);
    sheet->WriteString(m_Row, 3, "Last Modified", m_Formats->ColumnTitle);
    if (m_OwnerReports)
        sheet->WriteString(m_Row, 4, "User Name", m_Formats->ColumnTitle);
    sheet->WriteString(m_Row, nameColumn, "File Name", m_Formats->ColumnTitle);
    ++m_Row;
    for (auto* item = GetTail(); item; item = item->m_Prev, ++m_Row) {
        const tagTRV_CLS_FILE* file = item->m_Item;
        // The loop runs from tail to head, so the last row is the item without a predecessor, the
        // smallest file. It takes the formats meant for a closing row; a list of one file gets
        // them at once.
        const bool last = item->m_Prev == nullptr;
        TRV_XlsFormat* text = last ? m_Formats->TextLast : m_Formats->Text;
        char percent[32] = {};
        TRV_FormatPercent(Percent(file), percent, sizeof(percent));
        // Written as text, which keeps every digit of a 64-bit size; a number cell stored as a
        // double is exact only up to 2 to the power of 53.
        sheet->WriteString(m_Row, 1, TRV_FormatString("%" PRIu64, file->Size).c_str(), text);
        sheet->WriteString(m_Row, 2, percent, text);
        sheet->WriteAbsTime(m_Row, 3, file->ModificationDate, last ? m_Formats->DateLast : m_Formats->Date);
        if (m_OwnerReports)
            sheet->WriteString(m_Row, 4, OwnerOf(file), text);
        sheet->WriteString(m_Row, nameColumn, file->FullPath, text);
    }
    // Success is reported only after Close has succeeded, so a failure while finishing the file
    // still gives 0.
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFileList::SaveReportXls: cannot close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}
