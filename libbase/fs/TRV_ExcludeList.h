// The directories a scan leaves out. Filled before the scan (from an
// operation's "ExcludeDirs" object or one path at a time) and then only read,
// by every scan worker at once. Entries are:
//   - paths ("/data/tmp"): that directory and everything below it;
//   - bare names without "/" (".git"): every directory, and every file, of
//     that name anywhere.
// Either may hold the shell wildcards * ? [ ] ("/home/*/cache", "*.bak").
// Paths are normalised ("\" read as "/", no trailing "/") and compared byte
// for byte (case-sensitive). Not copied by value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_ExcludeList : public TRV_Object {
public:
    TRV_ExcludeList();
    TRV_ExcludeList(const TRV_ExcludeList&) = delete;
    TRV_ExcludeList& operator=(const TRV_ExcludeList&) = delete;
    ~TRV_ExcludeList() override;

    // Adds one entry; an entry already present is kept once (1). 0 for an
    // empty or null text or one too long for a path.
    int AddExcludeDir(const char* path);
    // Replaces the entries with the fields of an "ExcludeDirs" object (one
    // field per directory, the field's name is the path). 0 when an entry
    // is refused (the others are kept).
    int SetExcludeList(const TRV_ConfigObj* excludeDirs);
    int ClearAll();
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Paths.size() + m_Names.size()); }

    // 1 when the directory is excluded: it or one of its parents is a path
    // entry, or its own name matches a name entry.
    int IsDirExcluded(const char* path) const;
    // 1 when a file name matches a name entry.
    int IsFileNameExcluded(const char* name) const;
    // 1 when the file lies in an excluded directory, or its name matches a
    // name entry.
    int IsFilePathExcluded(const char* path) const;

private:
    bool IsPathEntryMatch(const std::string& path) const;
    bool IsNameEntryMatch(const char* name) const;

    std::vector<std::string> m_Paths;
    std::vector<std::string> m_Names;
};
