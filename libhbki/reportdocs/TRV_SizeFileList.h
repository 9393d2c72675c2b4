// TRV_SizeFileList: the largest files of one or more disk space reports,
// kept as a bounded list ascending by size from head to tail, with each
// file's times and owner; optionally only the files a rule list passes, or
// (one report) only those the analysis marked as matching; and its
// documents (HTML, text, CSV, PDF, XLSX), largest first. The sources and the
// thread are those of TRV_SizeTopList; DoProcessReport walks one report on
// the caller's thread. Runs add up until ClearAll.
#pragma once

#include <cstdint>

#include "fs/TRV_FileSystem.h"
#include "reportdocs/TRV_SizeTopList.h"

class TRV_FileTask;
class TRV_SearchRuleList;
struct tagTRV_SIZE_LIST_ITEM;

// One kept file: one heap block, the path text at its end.
struct tagTRV_SIZE_FILE {
    char* Path;
    char UserName[TRV_SIZE_TOP_USER_NAME];
    uint64_t Size;
    tagTRV_FILE_DATE Dates;
    char PathText[1];
};

class TRV_SizeFileList : public TRV_SizeTopList {
public:
    // title: the subject of the document heading (null or empty: the
    // default heading).
    TRV_SizeFileList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                     const char* title = nullptr);
    ~TRV_SizeFileList() override;

    int StartProcess(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t maxCount, int matchingOnly,
                     TRV_SearchRuleList* rules);
    int StartProcess(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports, uint32_t maxCount,
                     TRV_SearchRuleList* rules);
    int StartProcess(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports, uint32_t maxCount,
                     TRV_SearchRuleList* rules);
    // Stops the thread and sets status 10 whenever it is not idle. 1.
    int StopAll();
    int ClearAll();
    // Walks one report on the caller's thread; 0 when a file of the
    // starting directory cannot be added.
    int DoProcessReport(TRV_SizeReport* report, TRV_SizeTree* node, int matchingOnly, TRV_SearchRuleList* rules);

    uint32_t GetFileCount() const { return m_FileList.Count(); }
    TRV_List<tagTRV_SIZE_FILE*>* GetFileList() { return &m_FileList; }
    uint32_t GetMaxFileCount() const { return m_MaxFileCount; }
    void SetMaxFileCount(uint32_t count) { m_MaxFileCount = count; }
    uint64_t GetMaxFileSize() const { return m_MaxFileSize; }
    void SetMaxFileSize(uint64_t size) { m_MaxFileSize = size; }
    uint64_t GetTotalSize() const { return m_TotalSize; }
    void SetTotalSize(uint64_t size) { m_TotalSize = size; }
    // "Top %lu %s" with the title, or "Top %lu Files by File Size".
    std::string GetHeading() const;
    double GetPercent(const tagTRV_SIZE_FILE* entry) const;

protected:
    int AddFile(TRV_SizeReport* report, TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item,
                TRV_SearchRuleList* rules);
    tagTRV_SIZE_FILE* CreateFileObject(const char* owner, const char* path, uint64_t size,
                                       const tagTRV_FILE_DATE* dates);
    int FilterFile(TRV_SizeReport* report, TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item,
                   TRV_SearchRuleList* rules);
    int ProcessSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, TRV_SearchRuleList* rules);
    int DoProcessSingleReport() override;
    int ProcessListedReport(TRV_SizeReport* report) override;
    std::vector<tagTRV_OWNER_SLOT> OwnerSlots() override;

    int SaveReportHtml(const char* fileName) override;
    int SaveReportText(const char* fileName) override;
    int SaveReportCsv(const char* fileName) override;
    int SaveReportPdf(const char* fileName) override;
    int SaveReportXls(const char* fileName) override;

private:
    void FreeAll();

    char m_Title[TRV_MAX_NAME] = {};
    TRV_SearchRuleList* m_Rules = nullptr;
    TRV_List<tagTRV_SIZE_FILE*> m_FileList;
    uint32_t m_FileTotal = 0;
    uint32_t m_ProcessedFiles = 0;
    int m_MatchingOnly = 0;
    uint32_t m_MaxFileCount = 100;
    uint64_t m_MaxFileSize = 0;
    uint64_t m_TotalSize = 0;
    uint64_t m_AnalysedSize = 0;  // the walked reports' (or nodes') space
    TRV_FileTask* m_Task = nullptr;  // the rule filter's file task, made when first needed
};
