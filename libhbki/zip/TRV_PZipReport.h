// TRV_PZipReport: the report of a compression preview run (report type 215,
// "Compression Preview"): the files whose compression would save the most
// bytes, largest saving first, at most the operation's MaxResults of them,
// and the run's totals. The preview engine offers it each measured file
// (AddResult, under the engine's counters lock) and copies its totals into
// it at the end of the run; the display filter, the classifier and the
// reporter read the list afterwards from their own threads, while nothing
// changes it. Owned by the engine (or by whoever loaded it).
//
// Native report file (a TRV_StringStor): the state object "PZipState" (the
// common header keys with type 215 and version "1.0", the inputs, then
// "Comment", "CompressedFiles", "CompressedSpace" and "SavedDiskSpace"),
// the user list, a line with the number of files, then one line per file
// from the head: "Id FileSize CompressedSize CreationTime ModificationTime
// LastAccessTime FilterMatch Path" - seven decimal numbers, one blank and
// the path to the end of the line, blanks at its start kept (the store
// escapes line breaks). Reading is bounded: a count beyond the lines the
// file holds, a missing or non-numeric field fails the load with 100139.
#pragma once

#include <cstdint>
#include <cstdio>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportFiles.h"  // TRV_REPORT_TYPE_COMPRESSION_PREVIEW

class TRV_FileTask;
class TRV_PZipManager;
class TRV_PZipOperation;
class TRV_StringStor;

constexpr const char* TRV_PZIP_REPORT_TITLE = "Compression Preview";

// One measured file: the fixed fields, then its path in the same block.
struct tagTRV_PZIP_FILE {
    uint32_t Id;
    uint64_t FileSize;
    uint64_t CompressedSize;
    uint64_t SavedSize;  // FileSize - CompressedSize when that is smaller, else 0
    uint64_t CreationTime;
    uint64_t ModificationTime;
    uint64_t LastAccessTime;
    uint32_t FilterMatch;  // set by the display filter's last pass
    char* Path;
};

class TRV_PZipReport : public TRV_HbkReport {
public:
    TRV_PZipReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_PZipReport(const TRV_PZipReport&) = delete;
    TRV_PZipReport& operator=(const TRV_PZipReport&) = delete;
    ~TRV_PZipReport() override;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadFiles, TRV_ProgressObj* progress, uint32_t* error) override;
    // Writes the document through a TRV_PZipReporter and waits for it; 1
    // when it completed.
    int Export(const char* fileName, uint32_t format, uint32_t mode, uint32_t* error) override;
    // The totals, the inputs, the date and time, and the files; the host,
    // user, title, command, label and comment stay.
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_COMPRESSION_PREVIEW;
    uint32_t GetType() const override { return kType; }
    TRV_UserList* GetUserList() override { return &m_UserList; }

    // Offers one measured file: kept in order when it saves more than the
    // last of a full list. 1 when added or refused for a full list; 0 with
    // 100137 (no memory) or 100138 (the list out of order).
    int AddResult(const TRV_PZipOperation* operation, const TRV_FileTask* task, uint64_t compressedSize,
                  uint32_t* error);
    // Removes entries from the tail until at most MaxResults remain. 1.
    int DeleteExtraResults(const TRV_PZipOperation* operation);
    // Removes the entry with that id, when there is one. 1.
    int DeleteResult(uint32_t id);
    // Frees every file and empties the user list. 1.
    int ClearData();
    // The engine's totals, times, inputs and names at the end of its run,
    // then the summary; 1 at once for no engine.
    int UpdateResults(TRV_PZipManager* manager);
    // Rebuilds the "Results" summary from the totals. 1.
    int UpdateResults();

    // "\nNo files to display.\n\n" or "\n%lu compressed files:\n\n" and one
    // line per file; the summary fields "%-30s - %s".
    int Show(FILE* stream = stdout) const;
    int ShowResults(FILE* stream = stdout) const;

    const char* GetComment() const { return m_Comment; }
    int SetComment(const char* comment);
    void AddTotalDirs() { SetTotalDirs(GetTotalDirs() + 1); }
    uint32_t GetCompressedFiles() const { return m_CompressedFiles; }
    void AddCompressedFiles() { ++m_CompressedFiles; }
    uint64_t GetCompressedSpace() const { return m_CompressedSpace; }
    void AddCompressedSpace(uint64_t bytes) { m_CompressedSpace += bytes; }
    uint64_t GetSavedDiskSpace() const { return m_SavedDiskSpace; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    const TRV_List<tagTRV_PZIP_FILE*>* GetFiles() const { return &m_Files; }
    TRV_List<tagTRV_PZIP_FILE*>* GetFiles() { return &m_Files; }
    uint32_t GetFileCount() const { return m_Files.Count(); }

    // A new record of a file task (path, size, times) and a compressed
    // size, FilterMatch 0; null when it cannot be allocated. Freed with
    // FreeRecord.
    static tagTRV_PZIP_FILE* NewRecord(const char* path, uint64_t fileSize, uint64_t compressedSize);
    static void FreeRecord(tagTRV_PZIP_FILE* record);

private:
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int loadFiles, uint32_t* error);
    int SerializeFileList(TRV_StringStor* store) const;
    int DeserializeFileList(TRV_StringStor* store);

    char m_Comment[TRV_MAX_PATH];
    uint32_t m_CompressedFiles;
    uint64_t m_CompressedSpace;
    uint64_t m_SavedDiskSpace;
    TRV_List<uint32_t> m_Inputs;
    TRV_List<tagTRV_PZIP_FILE*> m_Files;
    TRV_UserList m_UserList;
};
