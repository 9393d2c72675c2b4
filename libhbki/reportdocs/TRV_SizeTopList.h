// TRV_SizeTopList: what the top directories and top files lists share: the
// three sources (one disk space report, the stored reports of a server
// downloaded one at a time into a private temporary directory, the reports
// of the local report manager), the list thread with its status, texts and
// progress, the owner look-up of the kept entries, the bounded sorted
// insertion and the frame of their documents. The list classes supply the
// walk of one report, their entries and the documents' rows.
//
// Ownership: the caller owns the reports, report lists, interface and
// report manager it passes and keeps them alive until the status leaves
// 11. Threads: the list thread alone changes the entries while the status
// is 11; callers poll status and progress and read entries after the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_ExportSink;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_HbkReportManager;
class TRV_SizeReport;
class TRV_SizeTree;
class TRV_PdfTable;
class TRV_UserList;
class TRV_XlsWorksheet;
struct tagTRV_XLS_REPORT_FORMATS;

// Capacity of an entry's owner name.
constexpr uint32_t TRV_SIZE_TOP_USER_NAME = 64;
// Sources of a run.
constexpr uint32_t TRV_SIZE_TOP_MODE_REPORT = 0;
constexpr uint32_t TRV_SIZE_TOP_MODE_SERVER = 1;
constexpr uint32_t TRV_SIZE_TOP_MODE_MANAGER = 2;
// The owner shown for an entry without one.
constexpr const char* TRV_SIZE_TOP_NO_OWNER = "---";

class TRV_SizeTopList : public TRV_ThreadObj {
public:
    TRV_SizeTopList(const TRV_SizeTopList&) = delete;
    TRV_SizeTopList& operator=(const TRV_SizeTopList&) = delete;
    ~TRV_SizeTopList() override;

    // Looks up the owners of the entries without one, smallest first (not
    // for reports of a server: their owners come from the reports). 1.
    int DoUpdateUserNames();

    uint32_t ThreadFunc() override;

    // Format 0 HTML, 1 text, 2 CSV, 6 PDF, 16 XLSX: the entries, largest
    // first. 1, or 0 with the target left as it was.
    int SaveReport(uint32_t format, const char* fileName);

    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    const char* GetStatusString() const { return m_StatusString; }
    uint32_t GetRepStatus() const { return m_StatusLevel; }
    // The mean of the report and owner stages once reports are counted,
    // else the owner stage (or, for the files, the walk's own progress).
    virtual uint32_t GetProgress() const;
    uint32_t GetProcessedReports() const { return m_ProcessedReports; }
    void SetProcessedReports(uint32_t count) { m_ProcessedReports = count; }
    uint32_t GetMode() const { return m_Mode; }

    // The owner of an item from a report's owner list; empty for id 0 (the
    // list's "Unknown") or an id the list does not hold.
    static std::string OwnerOf(TRV_UserList* users, uint32_t userId);
    // The path of a file of a directory node: the node's path, one '/',
    // the name.
    static std::string FilePath(const TRV_SizeTree* node, const char* name);

protected:
    TRV_SizeTopList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                    const char* className, const char* workingText);

    // Stores the source and starts the thread; 0 while running or when the
    // thread cannot start.
    int StartThread(uint32_t mode, TRV_SizeReport* report, TRV_SizeTree* node,
                    TRV_List<TRV_HbkReportInfo*>* reports, TRV_HarbrookInterface* remote,
                    TRV_HbkReportManager* manager);
    // Stops a running thread (status 10 when always or while running).
    void StopThread(int always);
    // Forgets the sources and zeroes the common counters; status 10.
    void ResetCommon();

    virtual int DoProcessSingleReport() = 0;
    // One report of a list (scratch report, loaded in full).
    virtual int ProcessListedReport(TRV_SizeReport* report) = 0;
    // Path and owner buffer of every entry, smallest first.
    struct tagTRV_OWNER_SLOT {
        const char* Path;
        char* UserName;
    };
    virtual std::vector<tagTRV_OWNER_SLOT> OwnerSlots() = 0;

    int DoProcessReportList();
    int DoProcessReportManager();
    void SetStatusString(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Inserts an entry into a list kept ascending by key from head to tail:
    // an equal key goes before the equal entries, unless it is at least the
    // largest, when it goes last. 1, or 0 when the list cannot take it.
    template <typename T, typename Key>
    static int InsertAscending(TRV_List<T*>* list, T* entry, Key key)
    {
        using Node = typename TRV_List<T*>::Node;
        const uint64_t value = key(entry);
        Node* head = list->GetHead();
        if (!head || key(head->m_Item) >= value)
            return list->AddItemToHead(entry);
        if (value >= key(list->GetTail()->m_Item))
            return list->AddItemToTail(entry);
        for (Node* node = head; node && node->m_Next; node = node->m_Next)
            if (key(node->m_Item) <= value && key(node->m_Next->m_Item) >= value)
                return list->AddItemAfter(entry, node);
        return 0;
    }

    // ---- documents
    // The list's documents in each format SaveReport takes
    // (TRV_HbkSaveListDocument writes through them).
    template <typename List>
    friend int TRV_HbkSaveListDocument(List* list, uint32_t format, const char* path);
    virtual int SaveReportHtml(const char* fileName) = 0;
    virtual int SaveReportText(const char* fileName) = 0;
    virtual int SaveReportCsv(const char* fileName) = 0;
    virtual int SaveReportPdf(const char* fileName) = 0;
    virtual int SaveReportXls(const char* fileName) = 0;
    // The page head of an HTML document: the style sheet with the table
    // rules of the table class ("dirs", "files"), the header, the caption.
    int WriteHtmlStart(TRV_ExportSink* sink, const char* heading, const char* tableClass);
    // A PDF document of one table titled heading (the columns: width and
    // title); rows writes the rows through the table and names a failed
    // step with failed (which logs it and gives 0). 1, or 0 after a logged
    // failure; the target is replaced only by a complete document.
    using PdfFailed = std::function<int(const char* text)>;
    int SavePdfTable(const char* fileName, const std::string& heading, const char* description,
                     const std::vector<std::pair<uint32_t, const char*>>& columns,
                     const std::function<int(TRV_PdfTable* table, const PdfFailed& failed)>& rows);
    // A workbook of one sheet: properties (title and subject kind, category
    // and keywords kindReport), the heading row, the column widths (first,
    // last, width), the heading in row 2 and the column titles in row 4 from
    // column 1; rows writes from row 5 on. 1, or 0 after a logged failure;
    // an incomplete workbook never reaches the target.
    struct tagTRV_XLS_COLUMNS {
        uint16_t First;
        uint16_t Last;
        double Width;
    };
    int SaveXlsTable(const char* fileName, const char* kind, const char* kindReport, const std::string& heading,
                     const std::vector<tagTRV_XLS_COLUMNS>& widths, const std::vector<const char*>& headers,
                     const std::function<int(TRV_XlsWorksheet* sheet, tagTRV_XLS_REPORT_FORMATS* formats)>& rows);

    // Percent of part in base; 0 when either is 0.
    static double PercentOf(uint64_t part, uint64_t base);
    static std::string TimeText(uint64_t absTime);
    static std::string SizeText(uint64_t bytes);
    static std::string PercentText(double percent);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    const char* m_ClassName;
    const char* m_WorkingText;
    TRV_SizeTree* m_Node = nullptr;
    TRV_SizeReport* m_Report = nullptr;
    TRV_List<TRV_HbkReportInfo*>* m_ReportList = nullptr;
    TRV_HarbrookInterface* m_Remote = nullptr;
    TRV_HbkReportManager* m_Manager = nullptr;
    std::atomic<uint32_t> m_StatusLevel{7};
    char m_StatusString[TRV_MAX_NAME] = {};
    std::atomic<uint32_t> m_ReportProgress{0};
    std::atomic<uint32_t> m_UserProgress{0};
    std::atomic<uint32_t> m_Mode{TRV_SIZE_TOP_MODE_REPORT};
    std::atomic<uint32_t> m_ProcessStatus{10};
    uint32_t m_ProcessedReports = 0;
};
