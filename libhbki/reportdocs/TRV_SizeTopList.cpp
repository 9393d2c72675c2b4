/*
 * Runs a top list on its own thread and frames the documents made from it. StartThread stores one
 * source and its mode, and ThreadFunc picks the matching walk. The two list walks load their
 * reports one after another into a single scratch report, pass it to the derived class through
 * ProcessListedReport and finish with the owner look-up. The outcome reaches callers through the
 * atomic status, not through the thread's return value. SaveReport goes the other way: the format
 * helper calls the derived savers, which can use the HTML, PDF and workbook frames here and supply
 * their rows as callbacks.
 */
#include "reportdocs/TRV_SizeTopList.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_ReportExportFrame.h"
#include "fs/TRV_Users.h"
#include "remote/TRV_HarbrookInterface.h"
#include "fs/TRV_PrivateTempFile.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_SizeChangeReportExcel.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportFormats.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// GetProcessStatus hands these numbers to callers as they are, and the header starts
// m_ProcessStatus with a literal 10, so kTopIdle and that initial value have to change together.
constexpr uint32_t kTopIdle = 10;
constexpr uint32_t kTopRunning = 11;
constexpr uint32_t kTopCompleted = 1;
constexpr uint32_t kTopFailed = 0;

}  // namespace

// Both texts are kept as pointers, not copied, so they have to outlive the object; string literals
// do.
TRV_SizeTopList::TRV_SizeTopList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                 const char* className, const char* workingText)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_ClassName(className),
      m_WorkingText(workingText)
{
}

// The derived part of the object is already gone here, while the thread works through its virtual
// methods. A run therefore has to be over before the derived destructor finishes.
TRV_SizeTopList::~TRV_SizeTopList()
{
    Unlock(__FILE__);
}

void TRV_SizeTopList::SetStatusString(uint32_t level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_StatusString, sizeof(m_StatusString), format, args);
    va_end(args);
    m_StatusLevel = level;
}

uint32_t TRV_SizeTopList::GetProgress() const
{
    // Read once, so that the test and the mean use the same value while the thread moves on.
    // Reports at 100 and owners at 50 give 75; a list run thus stands at 50 when its last report
    // is done and the owner stage has yet to begin.
    const uint32_t reports = m_ReportProgress;
    return reports ? (reports + m_UserProgress) / 2 : m_UserProgress.load();
}

// Progress and report counts are not reset here; ResetCommon does that.
int TRV_SizeTopList::StartThread(uint32_t mode, TRV_SizeReport* report, TRV_SizeTree* node,
                                 TRV_List<TRV_HbkReportInfo*>* reports, TRV_HarbrookInterface* remote,
                                 TRV_HbkReportManager* manager)
{
    if (m_ProcessStatus == kTopRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartProcess: already running.", m_ClassName);
        return 0;
    }
    // A finished run has set its status but its thread may still be on its way out, so it is
    // joined before the members it reads are overwritten.
    Unlock(__FILE__);  // joins the thread of an earlier run
    m_Mode = mode;
    m_Report = report;
    m_Node = node;
    m_ReportList = reports;
    m_Remote = remote;
    m_Manager = manager;
    // Set before the thread starts: a very short run could otherwise write its result first and
    // have it replaced by 11 for good.
    m_ProcessStatus = kTopRunning;
    uint32_t error = 0;
    if (!Lock(m_ClassName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StartProcess: Cannot start process thread (ERR:%" PRIu32 ")", m_ClassName,
                   error);
        m_ProcessStatus = kTopFailed;
        return 0;
    }
    SetStatusString(4, "%s", m_WorkingText);
    return 1;
}

void TRV_SizeTopList::StopThread(int always)
{
    // With always set, a completed or failed run also goes back to idle and its result is lost;
    // without it, statuses 1 and 0 stay readable.
    if (always ? m_ProcessStatus != kTopIdle : m_ProcessStatus == kTopRunning) {
        Unlock(__FILE__);
        // Has to follow Unlock, because ThreadFunc writes its own final status as it ends and
        // would overwrite an earlier 10.
        m_ProcessStatus = kTopIdle;
    }
}

// Does not stop the thread, so a run has to be ended first; otherwise ThreadFunc would still put
// its result over the idle status. The mode, the interface and the manager keep their values until
// the next StartThread.
void TRV_SizeTopList::ResetCommon()
{
    m_ProcessedReports = 0;
    m_ReportProgress = 0;
    m_UserProgress = 0;
    m_ProcessStatus = kTopIdle;
    m_Report = nullptr;
    m_Node = nullptr;
    m_ReportList = nullptr;
}

uint32_t TRV_SizeTopList::ThreadFunc()
{
    int done = 0;
    switch (m_Mode) {
    case TRV_SIZE_TOP_MODE_REPORT:
        done = DoProcessSingleReport();
        break;
    case TRV_SIZE_TOP_MODE_SERVER:
        done = DoProcessReportList();
        break;
    case TRV_SIZE_TOP_MODE_MANAGER:
        done = DoProcessReportManager();
        break;
    default:
        break;
    }
    // Comes last, after the entries and owners are final, since callers take any status other than
    // 11 as leave to read them. An unknown mode leaves done at 0 and ends as failed.
    m_ProcessStatus = done ? kTopCompleted : kTopFailed;
    return 1;
}

int TRV_SizeTopList::DoProcessReportList()
{
    if (!m_Remote || !m_ReportList)
        return 0;
    // One report object serves the whole list and is cleared before each load, so the reports are
    // not all held in memory together.
    TRV_SizeReport scratch(m_Config, m_UserConfig, m_Params);
    const uint32_t total = m_ReportList->Count();
    uint32_t n = 0;
    for (auto* node = m_ReportList->GetHead(); node; node = node->m_Next) {
        ++n;
        // An entry without an item is not skipped: it goes on as id 0, and the run ends if the
        // server gives no file name for it.
        const uint32_t id = node->m_Item ? node->m_Item->GetReportId() : 0;
        scratch.ClearAll();
        SetStatusString(4, "Please Wait, Processing Report %" PRIu32 " of %" PRIu32 " ...", n, total);
        // The copy goes to a new private directory, under a name of our own.
        TRV_PrivateTempFile local("harbrook_top_", std::to_string(id) + ".qrp");
        if (!local.IsMade()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoProcessReportList: cannot access temp directory", m_ClassName);
            return 0;
        }
        char remote[TRV_MAX_PATH] = {};
        if (!m_Remote->GetReportFileName(id, remote)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoProcessReportList: cannot get report info for - %" PRIu32, m_ClassName,
                       id);
            return 0;
        }
        uint32_t error = 0;
        // The stop event goes along with the transfer, because the loop's own check comes only
        // after the report has been loaded and walked.
        if (!m_Remote->GetNetTransport()->DownloadFile(remote, local.GetPath().c_str(), 16384, 0, &error,
                                                       GetStopEvent(), nullptr, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoProcessReportList: Cannot download report file (ERR:%" PRIu32 ") - %s",
                       m_ClassName, error, remote);
            return 0;
        }
        // One bad report fails the whole run and skips the owner look-up; what earlier reports
        // added is not taken back here.
        if (!scratch.Load(local.GetPath().c_str(), 1, nullptr, &error) || !ProcessListedReport(&scratch))
            return 0;
        // Total is at least 1 inside the loop. Three reports give 33, 66 and 100; with 250, the
        // first gives 0 and GetProgress still shows the owner stage alone.
        m_ReportProgress = n * 100 / total;
        // A wait of 0 only polls. A stop leaves the loop without an error, so the reports walked
        // so far count as a successful run.
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            break;
    }
    return DoUpdateUserNames();
}

// Same loop as for a server, but the manager loads straight into the scratch report, with no
// temporary copy. Here a list entry without an item fails the run at once.
int TRV_SizeTopList::DoProcessReportManager()
{
    if (!m_Manager || !m_ReportList)
        return 0;
    TRV_SizeReport scratch(m_Config, m_UserConfig, m_Params);
    const uint32_t total = m_ReportList->Count();
    uint32_t n = 0;
    for (auto* node = m_ReportList->GetHead(); node; node = node->m_Next) {
        ++n;
        scratch.ClearAll();
        SetStatusString(4, "Please Wait, Processing Report %" PRIu32 " of %" PRIu32 " ...", n, total);
        if (!node->m_Item || !m_Manager->LoadReport(node->m_Item->GetReportId(), &scratch, nullptr) ||
            !ProcessListedReport(&scratch))
            return 0;
        m_ReportProgress = n * 100 / total;
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            break;
    }
    return DoUpdateUserNames();
}

int TRV_SizeTopList::DoUpdateUserNames()
{
    SetStatusString(4, "%s", m_WorkingText);
    // A server's reports name their owners; the paths are not this machine's.
    if (m_Mode == TRV_SIZE_TOP_MODE_SERVER) {
        // Nothing is looked up, but the stage has to count as done, or GetProgress would stay at
        // 50 after the last report.
        m_UserProgress = 100;
        return 1;
    }
    // The slots point into the entries themselves, so names are written in place and no entry may
    // be removed or freed until the loop ends.
    const std::vector<tagTRV_OWNER_SLOT> slots = OwnerSlots();
    // Counting from 1 makes n the number of entries done: the third of 8 gives 37. With no entries
    // the loop is skipped, which also avoids a division by zero.
    for (size_t n = 1; n <= slots.size(); ++n) {
        const tagTRV_OWNER_SLOT& slot = slots[n - 1];
        // Names already present are kept, so a repeated call retries just the entries still empty.
        if (!slot.UserName[0]) {
            uint32_t error = 0;
            if (!TRV_GetFileUser(slot.Path, slot.UserName, TRV_SIZE_TOP_USER_NAME, &error) &&
                error != TRV_ERR_TRUNCATED)
                slot.UserName[0] = 0;  // a cut name is kept; any other failure leaves none
        }
        // Stopping is not a failure: the names found so far stay and the rest remain empty.
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            return 1;
        m_UserProgress = static_cast<uint32_t>(n * 100 / slots.size());
    }
    return 1;
}

std::string TRV_SizeTopList::OwnerOf(TRV_UserList* users, uint32_t userId)
{
    TRV_UserInfo* info = nullptr;
    // Id 0 is turned away before the look-up, so the list's placeholder name is not returned. An
    // entry stored with the empty result stays open for DoUpdateUserNames.
    if (!users || userId == 0 || !users->GetUserInfo(userId, &info) || !info)
        return "";
    return info->GetUserName();
}

std::string TRV_SizeTopList::FilePath(const TRV_SizeTree* node, const char* name)
{
    char buffer[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    std::string path;
    // Without a node, or when its name cannot be built, the path stays empty and the file name
    // ends up directly behind a single '/'.
    if (node && node->BuildFullNameEx(buffer, sizeof(buffer), &length))
        path = buffer;
    // Drops a trailing '/' so that the next step does not double it: "/srv/data/" and "a" give
    // "/srv/data/a". The size test spares the root, which would otherwise become empty.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The root already ends in the separator, so "/" and "a" give "/a".
    if (path != "/" || !name)
        path += '/';
    path += name ? name : "";
    return path;
}

int TRV_SizeTopList::SaveReport(uint32_t format, const char* fileName)
{
    if (!fileName || !*fileName)
        return 0;
    const int saved = TRV_HbkSaveListDocument(this, format, fileName);
    // A negative result means the format has no writer. It is logged and turned into 0 here, so
    // callers do not see it.
    if (saved < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: unsupported report format - %" PRIu32, m_ClassName, format);
        return 0;
    }
    return saved;
}

int TRV_SizeTopList::WriteHtmlStart(TRV_ExportSink* sink, const char* heading, const char* tableClass)
{
    // These rules are printf formats because of the class name, so a literal percent sign added to
    // one has to be doubled; the closing rules further down are plain text.
    const std::vector<std::string> tableRules = {
        TRV_FormatString("table.%s { width: 1200px; border: 1px solid #c0c0c0; background: #f0f0f0; "
                         "margin-bottom: 10px;}",
                         tableClass),
        TRV_FormatString("table.%s th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
                         tableClass),
        TRV_FormatString("table.%s td { padding: 2px 10px; color: #202020; text-align: left; }", tableClass),
    };
    const std::vector<std::string> closingRules = {
        "div.bar { width: 10px; height: 12px; border: 1px solid #6080A0; background: #C0E0F0;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
    };
    // The parts are written in page order and the chain ends at the first one that fails, so 0 can
    // leave a partly written sink behind.
    return TRV_ReportDocPage::WriteHtmlHead(sink, heading, tableRules, closingRules) &&
                   TRV_ReportExportFrame::WritePageHeader(sink, m_Config, 1) &&
                   sink->WriteFormat("<div class='caption'>%s</div>", TRV_ReportExportFrame::Html(heading).c_str())
               ? 1
               : 0;
}

int TRV_SizeTopList::SavePdfTable(const char* fileName, const std::string& heading, const char* description,
                                  const std::vector<std::pair<uint32_t, const char*>>& columns,
                                  const std::function<int(TRV_PdfTable* table, const PdfFailed& failed)>& rows)
{
    // Returns 0 after logging, so a step can fail with a single return statement. It captures this
    // object and is meant for use during the call.
    const PdfFailed failed = [this](const char* text) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReportPdf: %s", m_ClassName, text);
        return 0;
    };
    const char* product = m_Config ? m_Config->GetProductName() : "";
    TRV_PdfDocument document;
    document.SetHeaderLeft(heading.c_str());
    document.SetHeaderRight(TRV_ReportDocPage::Today().c_str());
    document.SetFooterLeft(TRV_FormatString("%s v%s", product, TRV_HBK_PRODUCT_VERSION).c_str());
    document.SetFooterRight(m_Config ? m_Config->GetProductUrl() : "");
    const std::string creator =
        TRV_FormatString("%s v%s", TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0),
                         TRV_HBK_PRODUCT_VERSION);
    if (!document.Init(1, heading.c_str(), creator.c_str(), description,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : nullptr,
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : nullptr))
        return failed("Cannot init PDF document.");
    // Declared after the document it points to, and so destroyed before it.
    TRV_PdfTable table(&document, heading.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    // Once a step fails, no further column is added, and the one test after the loop covers the
    // header and all columns.
    int opened = table.OpenHeader(18);
    for (const auto& column : columns)
        opened = opened && table.AddColumn(column.first, column.second);
    if (!opened)
        return failed("Cannot open PDF table header.");
    if (!table.CloseHeader())
        return failed("Cannot close PDF table header.");
    // No message here: the callback reports its own failed step through failed.
    if (!rows(&table, failed))
        return 0;
    if (!table.Close())
        return failed("Cannot close PDF table.");
    uint32_t error = 0;
    // The file name is first used here, so a failure in any earlier step leaves an existing target
    // untouched.
    if (!document.Save(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReportPdf: Cannot save PDF document - %s", m_ClassName, fileName);
        return 0;
    }
    return 1;
}

int TRV_SizeTopList::SaveXlsTable(
    const char* fileName, const char* kind, const char* kindReport, const std::string& heading,
    const std::vector<tagTRV_XLS_COLUMNS>& widths, const std::vector<const char*>& headers,
    const std::function<int(TRV_XlsWorksheet* sheet, tagTRV_XLS_REPORT_FORMATS* formats)>& rows)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReportXls: cannot create Excel workbook file - %s", m_ClassName,
                   fileName);
        return 0;
    }
    tagTRV_XLS_REPORT_FORMATS formats{};
    TRV_XlsWorksheet* sheet = nullptr;
    uint32_t row = 0;
    // A named string, so the pointer handed to AddWorksheet stays valid during the call.
    const std::string caller = std::string(m_ClassName) + "::SaveReportXls";
    // Order matters: the sheet is built with the formats that InitFormats fills in, and sheet is
    // used only after AddWorksheet has succeeded.
    if (!workbook.SetProperties(kind, kind, m_Config ? m_Config->GetProductName() : "", kindReport, kindReport) ||
        !TRV_SizeChangeReportExcel::InitFormats(&workbook, &formats) ||
        !TRV_SizeChangeReportExcel::AddWorksheet(caller.c_str(), m_Config, kindReport, kind, 3, &workbook, &formats,
                                                 &sheet, &row))
        return 0;  // discarded: nothing reaches the target
    for (const tagTRV_XLS_COLUMNS& column : widths)
        sheet->SetColumn(column.First, column.Last, column.Width);
    // The first header goes to column 1, so three headers fill columns 1 to 3. A failed write ends
    // the loop through ok.
    int ok = sheet->WriteString(2, 1, heading.c_str(), formats.Heading);
    for (size_t column = 0; ok && column < headers.size(); ++column)
        ok = sheet->WriteString(4, static_cast<uint16_t>(column + 1), headers[column], formats.ColumnTitle);
    // Close runs only when all cells and rows were written; after a failure the workbook is
    // destroyed unclosed. The message is shared, and its error number tells something about Close
    // only if Close was reached.
    if (!ok || !rows(sheet, &formats) || !workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReportXls: cannot close Excel workbook file (ERR:%" PRIu32 ") - %s",
                   m_ClassName, error, fileName);
        return 0;
    }
    return 1;
}

double TRV_SizeTopList::PercentOf(uint64_t part, uint64_t base)
{
    if (part == 0 || base == 0)
        return 0;
    // Converted before the arithmetic, so large sizes cannot overflow as part * 100 could in 64
    // bits. 50 of 200 gives 25; a part above the base gives more than 100, as nothing caps it.
    return static_cast<double>(part) / static_cast<double>(base) * 100.0;
}

std::string TRV_SizeTopList::TimeText(uint64_t absTime)
{
    // Zeroed first, so the result is an empty string if the formatter writes nothing; the two
    // helpers below do the same.
    char text[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(absTime, text, sizeof(text));
    return text;
}

std::string TRV_SizeTopList::SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TRV_SizeTopList::PercentText(double percent)
{
    char text[64] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}
