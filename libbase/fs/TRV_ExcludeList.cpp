/*
 * Keeps exclusion entries in two lists, one for entries with a slash and one for bare names, and
 * tests directories and files against them. Entries and queried paths go through the same
 * normalisation, so they are compared in one form. A directory is tried against the path entries,
 * then by its own name, then by its parents' names; a file is tried by name and then through its
 * directory. Queries take no lock, so filling must be over before several threads ask.
 */
#include "fs/TRV_ExcludeList.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"

namespace {

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?[") != std::string::npos;
}

bool Normalize(const char* text, std::string* out)
{
    char buffer[TRV_MAX_PATH];
    if (!text || !*text || !TRV_NormalizePath(text, buffer, sizeof(buffer), 1))
        return false;
    *out = buffer;
    return true;
}

}  // namespace

TRV_ExcludeList::TRV_ExcludeList()
{
    SetObjectValid(1);
}

TRV_ExcludeList::~TRV_ExcludeList() = default;

int TRV_ExcludeList::AddExcludeDir(const char* path)
{
    std::string entry;
    if (!Normalize(path, &entry)) {
        if (path && *path)
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ExcludeList::AddExcludeDir: Invalid exclude directory - %.256s", path);
        return 0;
    }
    // "/data/tmp" goes to the paths, ".git" to the names. A repeated entry is not stored again but
    // still counts as success.
    std::vector<std::string>& list = entry.find('/') == std::string::npos ? m_Names : m_Paths;
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(entry);
    return 1;
}

int TRV_ExcludeList::SetExcludeList(const TRV_ConfigObj* excludeDirs)
{
    // Cleared before the null test, so a null object means no exclusions and success.
    ClearAll();
    if (!excludeDirs)
        return 1;
    int ok = 1;
    for (uint32_t i = 0; i < excludeDirs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!excludeDirs->GetFieldByIndex(i, &field) || field->IsConfigObj())
            continue;
        if (!AddExcludeDir(field->GetName()))
            ok = 0;
    }
    return ok;
}

int TRV_ExcludeList::ClearAll()
{
    m_Paths.clear();
    m_Names.clear();
    return 1;
}

bool TRV_ExcludeList::IsNameEntryMatch(const char* name) const
{
    for (const std::string& entry : m_Names) {
        if (HasWildcard(entry) ? fnmatch(entry.c_str(), name, 0) == 0 : entry == name)
            return true;
    }
    return false;
}

// A plain entry must end where the path ends or at a slash: "/data/tmp" covers "/data/tmp/a" but
// not "/data/tmpfile". "/" is its own case because no second slash follows it.
bool TRV_ExcludeList::IsPathEntryMatch(const std::string& path) const
{
    for (const std::string& entry : m_Paths) {
        if (HasWildcard(entry)) {
            // The path itself or one of its parents matches the pattern.
            std::string prefix = path;
            for (;;) {
                if (fnmatch(entry.c_str(), prefix.c_str(), FNM_PATHNAME) == 0)
                    return true;
                size_t slash = prefix.rfind('/');
                if (slash == std::string::npos || slash == 0)
                    break;
                prefix.resize(slash);
            }
        } else if (entry == "/" ||
                   (path.compare(0, entry.size(), entry) == 0 &&
                    (path.size() == entry.size() || path[entry.size()] == '/'))) {
            return true;
        }
    }
    return false;
}

int TRV_ExcludeList::IsDirExcluded(const char* path) const
{
    std::string normal;
    if (!Normalize(path, &normal))
        return 0;
    if (IsPathEntryMatch(normal))
        return 1;
    const char* name = TRV_GetFileName(normal.c_str());
    if (name && *name && IsNameEntryMatch(name))
        return 1;
    // A name entry also excludes what lies below a directory of that name.
    if (!m_Names.empty()) {
        // In "/a/.git/objects" this tests "a" and ".git"; the last part has no slash after it and
        // was tested above.
        size_t start = 0;
        while (start < normal.size()) {
            size_t end = normal.find('/', start);
            if (end == std::string::npos)
                break;
            if (end > start && IsNameEntryMatch(normal.substr(start, end - start).c_str()))
                return 1;
            start = end + 1;
        }
    }
    return 0;
}

int TRV_ExcludeList::IsFileNameExcluded(const char* name) const
{
    return name && *name && IsNameEntryMatch(name) ? 1 : 0;
}

int TRV_ExcludeList::IsFilePathExcluded(const char* path) const
{
    std::string normal;
    if (!Normalize(path, &normal))
        return 0;
    if (IsFileNameExcluded(TRV_GetFileName(normal.c_str())))
        return 1;
    char directory[TRV_MAX_PATH];
    return TRV_GetDirName(normal.c_str(), directory, sizeof(directory)) && IsDirExcluded(directory) ? 1 : 0;
}
