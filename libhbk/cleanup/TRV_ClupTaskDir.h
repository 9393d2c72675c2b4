// TRV_ClupTaskDir: a cleanup category that is one folder: the files of the
// folder (and of its subfolders when it is recursive) whose names match a
// pattern, except the names of its exception list. A subfolder that is a
// symbolic link is never entered. Its record in a report file:
//   name
//   "%d %u %u %u %u %llu %s %s": recursive, scan flags, level, selected,
//       file count, space, pattern, folder (the rest of the line)
//   the path dictionary ("SOH" ... "EOH")
//   the number of files, then per file "%u %u %llu %llu %llu %s": path id,
//       attributes, size, device, inode, name (the rest of the line)
// Reading refuses a token longer than 260 characters and counts that do
// not fit.
#pragma once

#include <cstdint>
#include <string>

#include "cleanup/TRV_ClupTask.h"
#include "configobj/TRV_ConfigObj.h"

class TRV_Event;

// Scan flags every folder category is stored with.
constexpr uint32_t TRV_CLUP_SCAN_FLAGS = 24;

class TRV_ClupTaskDir : public TRV_ClupTask {
public:
    TRV_ClupTaskDir(const char* name, const char* directory, const char* pattern, uint32_t level, int recursive);
    // A category read from a report: level 1, recursive, pattern "*", no
    // folder until Deserialize.
    explicit TRV_ClupTaskDir(const char* name);
    ~TRV_ClupTaskDir() override = default;

    // Lists the folder for the manager: each file found is added here and
    // to the manager's totals. Stops at the manager's stop event and holds
    // at its pause event between entries. A missing folder gives an empty
    // category. 1, or 0 when memory runs out.
    int Scan(TRV_ClupManager* manager) override;
    int Serialize(TRV_StringStor* store) const override;
    int Deserialize(TRV_StringStor* store) override;
    int Reserved() override { return 0; }

    // A file name that is never listed.
    int AddException(const char* name);
    int IsException(const char* name) const;
    const char* GetDirectory() const { return m_Directory.c_str(); }
    const char* GetPattern() const { return m_Pattern.c_str(); }
    int IsRecursive() const { return m_Recursive; }
    uint32_t GetScanFlags() const { return m_ScanFlags; }

private:
    int m_Recursive;
    int m_FollowLinks;
    std::string m_Directory;
    std::string m_Pattern;
    uint32_t m_ScanFlags;
    TRV_ConfigObj m_Exceptions;
};
