// TRV_HsmDestTable: the destination directories an organizing run has
// already checked or created, so that each is made once per run and not once
// per file: 256 buckets chosen by the 8-bit sum of the name's bytes, names
// compared byte for byte. ValidateDestPath makes the directory of a
// destination file ready - every missing component below the action
// directory created - registers it and opens it for the file's writes.
// Owned by the organizing engine or the preview execution; its workers call
// it from their threads (the table has its own lock; two workers making one
// directory at once is harmless).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "fs/TRV_FileSystem.h"

class TRV_BeneathDir;
class TRV_ProcessLog;

constexpr uint32_t TRV_HSM_DEST_BUCKETS = 256;

class TRV_HsmDestTable {
public:
    TRV_HsmDestTable() = default;
    TRV_HsmDestTable(const TRV_HsmDestTable&) = delete;
    TRV_HsmDestTable& operator=(const TRV_HsmDestTable&) = delete;

    // 1 when the directory of destFile exists (made when needed), is
    // registered and open in directory, reached from the action directory
    // without following a link (TRV_BeneathDir: a link standing where one
    // of its levels belongs is replaced by a directory), for the file to
    // be written through it. A directory that cannot be made or reached
    // adds a process-log entry (operation 5, the path, "Cannot Create
    // Directory (%s)") and gives 0 with its error; one that cannot be
    // registered, the entry "Cannot Register Destination Directory" with
    // 100137.
    int ValidateDestPath(const char* actionDir, const std::string& destFile, TRV_ProcessLog* processLog,
                         uint32_t* error, TRV_BeneathDir* directory);
    // 1 when the directory is registered.
    int IsRegistered(const std::string& directory);
    // 1 the first time a directory is named in this run (the stale
    // temporaries of a killed writer are looked for there once), then 0.
    int IsFirstWrite(const std::string& directory);
    // A copy wrote into destDir (as ValidateDestPath opened it below the
    // action directory) the files of sourceDir, found below the scan's
    // root scanRoot: that directory and each level above it up to the
    // root's own take their source directory's access and modification
    // times (as they are now) when the run ends, as "cp -a" leaves them.
    // Once per directory.
    void NoteCopiedDir(const char* actionDir, const std::string& sourceDir, const std::string& scanRoot,
                       const std::string& destDir);
    // Gives each noted directory its source's times, the deepest first,
    // reached from the action directory without following a link, once
    // nothing more is written into them (the run's workers are done). A
    // directory whose times cannot be set adds a process-log entry
    // (operation 5, the path, "Cannot Set Directory Times (%s)"). The number
    // that could not be set.
    uint32_t RestoreDirTimes(TRV_ProcessLog* processLog);
    // The number of bucket lists made and of names held.
    uint32_t GetBucketCount();
    uint32_t GetNameCount();
    void Clear();

    static uint8_t BucketOf(const std::string& name);

private:
    std::mutex m_Lock;
    std::vector<std::vector<std::string>> m_Buckets = std::vector<std::vector<std::string>>(TRV_HSM_DEST_BUCKETS);
    uint32_t m_BucketCount = 0;
    std::unordered_set<std::string> m_Written;
    struct CopiedDir {
        std::string Top;  // the action directory, absolute
        tagTRV_FILE_INFO Source;
    };
    std::map<std::string, CopiedDir> m_Copied;
};
