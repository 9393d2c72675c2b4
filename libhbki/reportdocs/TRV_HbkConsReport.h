// TRV_HbkConsReport: the consolidated disk space usage report - one
// document over many disk space analysis reports of several servers and
// storage devices: a summary (date, time, host, user, reports, servers,
// disk space and files of every report taken in), the hosts with the
// figures of their latest reports, the reports taken in, and per
// classification mode one table (and chart) of categories that adds up the
// files of every report. Written as XLSX, HTML or PDF; the file is made
// under a temporary name beside the target and renamed over it only when
// complete, so a failed save leaves an older file as it was.
//
// Use (the report loader's consolidated mode, the local report worker):
// construct, SetReportTitle, SetMaxCategories, then for each loaded disk
// space report ProcessReport(info, report, mode) once per classification
// mode (the report may be freed afterwards: only its categories and a copy
// of its info are kept), then Save(path, 0 HTML | 6 PDF | 16 XLSX). One
// thread; the categories of a mode are never cleared between reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_HbkStats;
class TRV_PdfDocument;
class TRV_SizeClassifier;
class TRV_SizeReport;
class TRV_XlsWorkbook;
class TRV_XlsWorksheet;
struct tagTRV_XLS_REPORT_FORMATS;

constexpr const char* TRV_CONS_REPORT_TITLE = "Harbrook Consolidated Report";
constexpr uint32_t TRV_CONS_MAX_CATEGORIES = 45;

class TRV_HbkConsReport : public TRV_Object {
public:
    TRV_HbkConsReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_HbkConsReport(const TRV_HbkConsReport&) = delete;
    TRV_HbkConsReport& operator=(const TRV_HbkConsReport&) = delete;
    ~TRV_HbkConsReport() override;

    const char* GetReportTitle() const { return m_ReportTitle; }
    void SetReportTitle(const char* title);
    uint32_t GetMaxCategories() const { return m_MaxCategories; }
    void SetMaxCategories(uint32_t count) { m_MaxCategories = count; }

    // Classifies the report by the mode into that mode's categories and
    // takes the report in once (the first mode it comes with counts it). 1
    // or 0 (a classification that failed or was stopped).
    int ProcessReport(TRV_HbkReportInfo* info, TRV_SizeReport* report, uint32_t mode);
    // Format 0 HTML, 6 PDF, 16 XLSX; another logs "invalid report format"
    // and gives 0 without writing.
    int Save(const char* fileName, uint32_t format);
    // Deletes the classifiers and the report infos (the totals stay). 1.
    int ClearAll();

    uint32_t GetReportCount() const { return m_ReportCount; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    TRV_List<TRV_HbkReportInfo*>* GetReportList() { return &m_ReportList; }
    TRV_List<TRV_SizeClassifier*>* GetClassifierList() { return &m_ClassifierList; }

    // One row of a mode's category table: a category, or the "Other" row
    // that adds up those past the limit.
    struct CategoryRow {
        std::string Name;
        uint64_t Files;
        uint64_t Space;
    };
    // The rows of the classifier's table: the categories by disk space,
    // largest first, at most max categories (the last of them "Other" when
    // more are left).
    std::vector<CategoryRow> BuildValueList(TRV_SizeClassifier* classifier) const;

protected:
    int GetClassifier(uint32_t mode, TRV_SizeClassifier** classifier);
    int BuildSummary(TRV_ConfigObj* summary, TRV_HbkStats* stats);

    // ---- XLSX
    int SaveExcel(const char* fileName, TRV_HbkStats* stats);
    int AddWorksheetExcel(const char* title, const char* name);
    int BuildWorksheetNameExcel(const char* source, std::string* name);
    int AddSummaryExcel(const char* caption, TRV_ConfigObj* summary);
    int AddHostsExcel(const char* caption, TRV_HbkStats* stats);
    int AddReportsExcel(const char* caption);
    int AddCategoriesExcel(const char* sheetName, TRV_SizeClassifier* classifier, const char* caption, uint32_t mode);

    // ---- HTML
    int SaveHtml(const char* fileName, TRV_HbkStats* stats);
    int SaveHeaderHtml(TRV_ExportSink* sink, const char* title);
    int SaveSummaryHtml(TRV_ExportSink* sink, const char* title, TRV_ConfigObj* summary);
    int SaveHostsHtml(TRV_ExportSink* sink, TRV_HbkStats* stats, const char* caption);
    int SaveReportsHtml(TRV_ExportSink* sink, const char* caption);
    int SaveCategoriesHtml(TRV_ExportSink* sink, TRV_SizeClassifier* classifier, const char* caption, uint32_t mode);

    // ---- PDF
    int SavePdf(const char* fileName, TRV_HbkStats* stats);
    int SaveSummaryPdf(TRV_PdfDocument* document, const char* title, TRV_ConfigObj* summary);
    int SaveReportIndexPdf(TRV_PdfDocument* document, TRV_HbkStats* stats);
    int SaveCategoriesPdf(TRV_PdfDocument* document, TRV_SizeClassifier* classifier, const char* caption,
                          uint32_t mode);

private:
    // Host share of the hosts' total disk space, in per cent (0 for a 0).
    static double Share(uint64_t part, uint64_t whole);
    std::string LastReportText(const TRV_HbkReportInfo* info) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    char m_ReportTitle[TRV_MAX_NAME] = {};
    uint32_t m_MaxCategories = TRV_CONS_MAX_CATEGORIES;
    uint32_t m_ReportCount = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    TRV_List<TRV_HbkReportInfo*> m_ReportList;
    TRV_List<TRV_SizeClassifier*> m_ClassifierList;
    TRV_ConfigObj m_WorksheetNames;

    // The workbook being written by SaveExcel.
    TRV_XlsWorkbook* m_Workbook = nullptr;
    tagTRV_XLS_REPORT_FORMATS* m_Formats = nullptr;
    TRV_XlsWorksheet* m_Sheet = nullptr;
    uint32_t m_Row = 0;
};
