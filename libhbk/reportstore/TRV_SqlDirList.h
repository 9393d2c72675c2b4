// TRV_SqlDirList: the largest directories of a set of stored disk space
// reports, for the top directories view of the report database browser. A
// list capped at MaxDirCount entries and ordered by size from the head (the
// smallest) to the tail (the largest); each entry names the host, the
// directory's owner, its path, its size and its file count. The browser
// feeds it the newest disk space report of every selected input
// (TRV_SqlAnalyzer, mode 4), shows it and saves it as a tab-separated text
// report. One thread at a time; the list owns its entries.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_SizeReport;

// One entry: a single heap block holding the record and the texts it
// points to, freed at once.
struct tagTRV_SQL_DIR {
    const char* HostName;
    const char* UserName;  // null when the directory has no owner in its report
    const char* Path;
    uint64_t Size;         // bytes in the directory and below
    uint32_t Files;        // files in the directory and below
};

constexpr uint32_t TRV_SQL_DIR_DEFAULT_MAX = 100;

class TRV_SqlDirList : public TRV_List<tagTRV_SQL_DIR*> {
public:
    TRV_SqlDirList();
    TRV_SqlDirList(const TRV_SqlDirList&) = delete;
    TRV_SqlDirList& operator=(const TRV_SqlDirList&) = delete;
    ~TRV_SqlDirList() override;

    uint32_t GetMaxDirCount() const { return m_MaxDirCount; }
    // 0 is refused (the old value stays).
    void SetMaxDirCount(uint32_t count)
    {
        if (count)
            m_MaxDirCount = count;
    }

    // 1 when the directory went in; 0 when it is too small to enter a full
    // list or the entry cannot be made. A new entry goes before entries of
    // equal size, except that one as large as the largest goes after it.
    int AddDir(const char* hostName, const char* userName, const char* path, uint64_t size, uint32_t files);
    // Adds the directories of the report's tree below its root; a
    // directory refused ends its branch (the walk is the disk space
    // engine's report hook). 1; 0 (reported) without that hook.
    int ProcessReport(TRV_SizeReport* report);
    // ClearAll, then ProcessReport for each report in order. 1.
    int ProcessReportList(TRV_List<TRV_SizeReport*>* reports);
    int ClearAll();
    // "host\tuser or NA\tfiles\tbytes\tpath\n" per entry from the largest
    // down, written through a temporary file. 0 for an empty list ("No data
    // to save report") or a file that cannot be written.
    int SaveReportText(const char* fileName);

protected:
    int AddDirToHead(const char* hostName, const char* userName, const char* path, uint64_t size, uint32_t files);
    int AddDirAfter(Node* entry, const char* hostName, const char* userName, const char* path, uint64_t size,
                    uint32_t files);
    int CreateDirObject(const char* hostName, const char* userName, const char* path, uint64_t size,
                        uint32_t files, tagTRV_SQL_DIR** record);

private:
    // Drops the head entry while the list holds more than MaxDirCount.
    void Trim();

    uint32_t m_MaxDirCount = TRV_SQL_DIR_DEFAULT_MAX;
};
