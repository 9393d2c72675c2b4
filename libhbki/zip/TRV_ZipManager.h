// TRV_ZipManager: the "File Compression" engine (task type 25). It scans
// and filters the inputs like the compression preview (TRV_ZipEngine) and
// its workers (TRV_ZipWorker) add every matching file to a ZIP archive
// chosen by the destination mode: one archive for the run, one per creation
// year, per owner or per extension ("<archive> (2024).zip", "<archive>
// (alice).zip", "<archive> (TXT).zip", "<archive> (NOEXT).zip"), or one
// beside each file ("<file>.zip"). No name of an existing file is ever
// taken: a name in use gets " (Copy N)" before ".zip". The run's own
// archives and their temporaries are never scanned into an archive.
//
// Members are named relative to the input's parent with "/" ("IN/sub/a.txt"
// for IN/sub/a.txt under the input IN; a file given as an input by its own
// name), never with a leading "/" or "..". Archives grow in a temporary
// file beside their name and take it only when closed; ZIP64 fields go in
// where sizes or counts pass the classic limits.
//
// Move option: a source is deleted only after its archive was closed and
// every entry read back and checked against its CRC-32 - right after the
// file for an archive beside it, at the end of the run for the others. A
// failure to close, verify or delete is an error in the process log, and
// nothing is deleted from an archive that failed.
//
// Threads: as TRV_ZipEngine. The archive lock serialises the look-up and
// creation of archives; a shared archive takes one writer at a time (its
// ready lock) while the workers compress its files in parallel beforehand.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/TRV_EngineInputs.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "settings/TRV_ZipOperation.h"
#include "zip/TRV_ZipEngine.h"

class TRV_ZipFile;

// One file moved into an archive, deleted once the archive is safe.
struct tagTRV_ZIP_MOVED_FILE {
    std::string SourcePath;
    std::string ScanRoot;          // the input it was found in
    tagTRV_TREE_FILE_CHECK Check;  // what the scan saw of it
    uint32_t Attributes;
    std::string MemberName;
    uint32_t Crc;
    uint64_t Size;
};

// One open archive of the run.
struct tagTRV_ZIP_ARCHIVE {
    std::string Key;
    std::string Path;
    // The path as a person reads it (the run's own outputs, messages): Path
    // itself, but for an archive beside its file, written through Dir.
    std::string Shown;
    // An archive beside its file: the file's directory, reached from its
    // input without following a link and held while the archive is written.
    std::unique_ptr<TRV_TreeWalker> Dir;
    std::unique_ptr<TRV_ZipFile> Zip;
    int Shared = 0;          // several workers write to it: one at a time
    std::mutex Ready;        // held while a worker writes a member
    std::vector<tagTRV_ZIP_MOVED_FILE> Moved;
};

// The last failure of closing an archive and deleting its moved sources.
struct tagTRV_ZIP_FAILURE {
    const char* Message = "";
    std::string Path;
    uint32_t Code = 0;
};

// Files up to this size are compressed in memory, in parallel, before they
// go into a shared archive; larger ones are written straight into it.
constexpr uint64_t TRV_ZIP_PARALLEL_LIMIT = 16u << 20;

class TRV_ZipManager : public TRV_ZipEngine {
public:
    TRV_ZipManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_ZipManager() override;

    // Copies the settings, prepares the destination (and the run's archive
    // in mode 0), sets up the scanner, the tasks, the workers and the rules.
    // 1 when the run is ready, else 0 (reported).
    int Init(const TRV_ZipOperation* operation, const TRV_EngineInputs& inputs);

    const TRV_ZipOperation* GetZipOperation() const { return &m_Operation; }
    const char* GetDestDirectory() const { return m_DestDirectory.c_str(); }
    const char* GetArchiveName() const { return m_ArchiveName.c_str(); }

    // The archive of a task's file, made when it is the first of its key;
    // 0 with the error number (reported in the task) when it cannot be.
    int GetZipFile(TRV_FileTask* task, tagTRV_ZIP_ARCHIVE** archive, uint32_t* error);
    // After a file: an archive beside its file is closed, read back and
    // checked, and with the move option its source deleted (without keep,
    // after a failed file, it is dropped instead). 1, or 0 with the failure
    // recorded in the task.
    int ReleaseZipFile(tagTRV_ZIP_ARCHIVE* archive, TRV_FileTask* task, int keep);
    // The name of the task's file inside its archive.
    std::string MemberName(const TRV_FileTask* task) const;

protected:
    TRV_Operation* GetOperation() override { return &m_Operation; }
    std::unique_ptr<TRV_ZipEngineWorker> CreateWorker() override;
    void FinishRun() override;
    // Nothing found to compress, or an archive that could not be written.
    int IsRunFailed() const override { return !GetFoundFiles() || m_LostArchives.load() ? 1 : 0; }
    const char* GetPerformanceFormat() const override { return "%.1f Files/Sec, %.2f MB/Sec"; }
    int IsOwnOutput(const TRV_FileTask* task) override;

private:
    int InitZipFiles();
    // A new archive at the path; with a key it joins the list. 0 with the
    // error number.
    // dir (may be null): the directory the archive is written through
    // (path one of its EntryPath names), which the archive then holds.
    int CreateZipFile(const std::string& path, const std::string& key, tagTRV_ZIP_ARCHIVE** archive,
                      uint32_t* error, std::unique_ptr<TRV_TreeWalker> dir = nullptr);
    // The first name of "<base>.zip", "<base> (Copy 1).zip" ... that no
    // file and no archive of the run holds (under the archive lock); with
    // dir, a name in that directory (base its plain path), looked for
    // through it and given as its EntryPath.
    std::string UniqueArchivePath(const std::string& base, const TRV_TreeWalker* dir = nullptr);
    // The archive name of the key's group in modes 1 to 3.
    std::string GroupArchivePath(const std::string& group) const;
    // Closes an archive; with moved files, reads it back and deletes the
    // sources its entries match. The number of failures (each in the
    // process log with log set), the last one in *last.
    uint32_t CloseArchive(tagTRV_ZIP_ARCHIVE* archive, int log, tagTRV_ZIP_FAILURE* last);

    TRV_ZipOperation m_Operation;
    std::string m_DestDirectory;
    std::string m_ArchiveName;
    std::mutex m_ArchiveLock;
    // Archives closed or verified without success: their members are lost.
    std::atomic<uint32_t> m_LostArchives{0};
    std::vector<std::unique_ptr<tagTRV_ZIP_ARCHIVE>> m_Archives;
    std::set<std::string> m_OwnPaths;
    std::string m_TempMarker;
};
