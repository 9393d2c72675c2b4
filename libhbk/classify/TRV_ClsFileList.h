// TRV_ClsFileList: the largest files of chosen parts of one or more
// classification reports, kept in a list bounded by a limit and ordered by
// size (smallest kept file at the head, largest at the tail), and written
// as a "Top Files" report in HTML, text, CSV, PDF or XLSX. Only the files a
// report kept in its result classes' file pools are seen; DoProcess may be
// called for several reports in turn and the list keeps growing.
//
// Each listed file is one heap block (tagTRV_CLS_FILE followed by its path
// and owner texts) owned by the list and freed with its item. The id of an
// item and of its record is the list's next id when it was added.
//
// Writers list files largest first, with an owner column when a processed
// report showed owners ("NA" for a file without one). Every output replaces
// its target only when complete (a failed write leaves an older file as it
// was); texts are escaped for their format (HTML, CSV fields in RFC 4180
// form with formula-like texts made plain). An empty list writes no text,
// CSV or HTML file (0); PDF and XLSX write the table headings alone.
//
// One thread uses a list at a time; not copyable (it owns its records).
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XlsWorkbook;
class TRV_XlsWorksheet;
struct tagTRV_HBK_FILE_EX;
struct tagTRV_XLS_REPORT_FORMATS;

// One listed file; the texts live in the same block, after the record.
struct tagTRV_CLS_FILE {
    uint64_t Size;
    uint64_t CreationDate;
    uint64_t ModificationDate;
    uint64_t LastAccessDate;
    uint32_t FileId;
    const char* OwnerName;  // null when the file has no owner
    const char* FullPath;
};

// The limit the result window passes.
constexpr uint32_t TRV_CLS_TOP_FILES_DEFAULT = 100;

class TRV_ClsFileList : public TRV_List<tagTRV_CLS_FILE*> {
public:
    // A limit of 0 keeps one file.
    TRV_ClsFileList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, uint32_t limit);
    ~TRV_ClsFileList() override;
    TRV_ClsFileList(const TRV_ClsFileList&) = delete;
    TRV_ClsFileList& operator=(const TRV_ClsFileList&) = delete;

    // Offers every file of each group of the list (sub-groups first, then
    // the group's classes) and then of each class of the list; with
    // selectedOnly only the files the result filter marked. 0 at once on a
    // failure (files already listed stay).
    int DoProcess(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups,
                  TRV_List<TRV_ClsResultsClass*>* classes, int selectedOnly);
    // Removes the file of that id (the total space is left as it was). 0
    // (reported) for an id not in the list.
    int DeleteFile(uint32_t fileId);
    // Removes and frees every record; the counters stay. 1.
    int ClearAll();
    // Format 0 HTML, 1 text, 2 CSV, 6 PDF, 16 XLSX; any other is refused
    // (reported, 0).
    int SaveReport(uint32_t format, const char* path);

    int SaveReportHtml(const char* path);
    int SaveReportText(const char* path);
    int SaveReportCsv(const char* path);
    int SaveReportPdf(const char* path);
    int SaveReportXls(const char* path);

    uint32_t GetLimit() const { return m_Limit; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    uint64_t GetMaxFileSize() const { return m_MaxFileSize; }
    uint32_t GetReportCount() const { return m_ReportCount; }
    uint32_t GetOwnerReports() const { return m_OwnerReports; }
    int GetSelectedOnly() const { return m_SelectedOnly; }

protected:
    int ProcessGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group);
    int ProcessClass(TRV_ClsReport* report, TRV_ClsResultsClass* cls);
    int AddFile(TRV_ClsReport* report, TRV_ClsResultsClass* cls, const tagTRV_HBK_FILE_EX* file);
    int AddFileToHead(const tagTRV_HBK_FILE_EX* file, const char* path, const char* owner);
    int AddFileAfter(TRV_ListItem<tagTRV_CLS_FILE*>* item, const tagTRV_HBK_FILE_EX* file, const char* path,
                     const char* owner);
    // Allocates the record, links it after the item (null: at the head),
    // and drops the smallest file when the list now exceeds its limit.
    int CreateFileObject(TRV_ListItem<tagTRV_CLS_FILE*>* after, const tagTRV_HBK_FILE_EX* file, const char* path,
                         const char* owner);
    int AddHtmlHeader(TRV_ExportSink* sink, const char* title);
    int AddHtmlTailer(TRV_ExportSink* sink);
    int InitFormats(TRV_XlsWorkbook* workbook);
    int AddWorksheet(TRV_XlsWorkbook* workbook, const char* name, const char* title, TRV_XlsWorksheet** sheet);

private:
    // "Harbrook Top Files Report".
    std::string ReportTitle() const;
    std::string FormatDate(uint64_t absTime) const;
    uint32_t DateFormat() const;
    // The file's share of the total space in percent; 0 for an empty file
    // or an empty total.
    double Percent(const tagTRV_CLS_FILE* file) const;
    void FreeItem(TRV_ListItem<tagTRV_CLS_FILE*>* item);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    int m_SelectedOnly;
    uint32_t m_ReportCount;
    uint32_t m_OwnerReports;
    uint32_t m_Limit;
    uint64_t m_MaxFileSize;
    uint64_t m_TotalSpace;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS* m_Formats;
};
