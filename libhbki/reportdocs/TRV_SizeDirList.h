// TRV_SizeDirList: the directories that take the most disk space in one or
// more disk space reports, kept as a bounded list ascending by space from
// head to tail, with each directory's file count, times and owner; and its
// documents (HTML, text, CSV, PDF, XLSX), largest first. The sources and
// the thread are those of TRV_SizeTopList; DoProcessReport walks one report
// on the caller's thread (the report worker and the report loader use it).
// Runs add up until ClearAll.
#pragma once

#include <cstdint>

#include "reportdocs/TRV_SizeTopList.h"

struct tagTRV_SIZE_LIST_ITEM;

// One kept directory: one heap block, the path text at its end.
struct tagTRV_SIZE_DIR {
    char* Path;
    char UserName[TRV_SIZE_TOP_USER_NAME];
    uint32_t FileCount;
    uint64_t Space;
    uint64_t Created;
    uint64_t Modified;
    char PathText[1];
};

constexpr const char* TRV_SIZE_DIR_LIST_HEADING = "Harbrook Top Directories Report";

class TRV_SizeDirList : public TRV_SizeTopList {
public:
    TRV_SizeDirList(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_SizeDirList() override;

    // One report (below node, or all of it when null): mode 0.
    int StartProcess(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t maxCount);
    // Reports stored on a server: mode 1.
    int StartProcess(TRV_HarbrookInterface* remote, TRV_List<TRV_HbkReportInfo*>* reports, uint32_t maxCount);
    // Reports of the local report manager: mode 2.
    int StartProcess(TRV_HbkReportManager* manager, TRV_List<TRV_HbkReportInfo*>* reports, uint32_t maxCount);
    // Stops a running thread (status 10). 1.
    int StopAll();
    // Deletes every entry and zeroes the counters; status 10. 1.
    int ClearAll();
    // Walks one report into the list on the caller's thread. 1.
    int DoProcessReport(TRV_SizeReport* report, TRV_SizeTree* node);

    uint32_t GetDirCount() const { return m_DirList.Count(); }
    TRV_List<tagTRV_SIZE_DIR*>* GetDirList() { return &m_DirList; }
    uint32_t GetMaxDirCount() const { return m_MaxDirCount; }
    void SetMaxDirCount(uint32_t count) { m_MaxDirCount = count; }
    uint64_t GetMaxSpace() const { return m_MaxSpace; }
    void SetMaxSpace(uint64_t space) { m_MaxSpace = space; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    // The percent of an entry in the walked reports' space.
    double GetPercent(const tagTRV_SIZE_DIR* entry) const;

protected:
    int AddDir(const char* path, const char* owner, uint64_t space, uint32_t fileCount, uint64_t created,
               uint64_t modified);
    tagTRV_SIZE_DIR* CreateDirObject(const char* path, const char* owner, uint64_t space, uint32_t fileCount,
                                     uint64_t created, uint64_t modified);
    int ProcessSizeTree(TRV_SizeReport* report, tagTRV_SIZE_LIST_ITEM* item, TRV_SizeTree* node);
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

    uint32_t m_MaxDirCount = 100;
    TRV_List<tagTRV_SIZE_DIR*> m_DirList;
    uint64_t m_MaxSpace = 0;
    uint64_t m_TotalSpace = 0;
};
