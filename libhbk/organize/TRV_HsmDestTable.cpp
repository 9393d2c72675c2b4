/*
 * Destination directories are prepared for the files of a run, and their times are put right when
 * it ends. ValidateDestPath is called per file and opens the directory each time, but registers a
 * directory only once. NoteCopiedDir then records which source directory each written one mirrors,
 * and RestoreDirTimes applies those records after the last write, since a later write would change
 * the times again. One mutex guards the name buckets, the first-write set and the noted
 * directories, which Clear empties together.
 */
#include "organize/TRV_HsmDestTable.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"

// The sum wraps at 256: the bytes of "/Archive" add up to 753, which gives bucket 241. Names with
// the same letters in another order, such as "/a/b" and "/b/a", share a bucket, so a lookup must
// still compare whole names.
uint8_t TRV_HsmDestTable::BucketOf(const std::string& name)
{
    uint8_t sum = 0;
    for (char c : name)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return sum;
}

int TRV_HsmDestTable::IsRegistered(const std::string& directory)
{
    // The lock ends with the call, so a 0 may be outdated by the time the caller acts on it;
    // ValidateDestPath therefore searches again before it inserts.
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& bucket = m_Buckets[BucketOf(directory)];
    return std::find(bucket.begin(), bucket.end(), directory) != bucket.end() ? 1 : 0;
}

namespace {

// A path as an absolute, normalised one: a relative action directory is
// one below the working directory.
int AbsolutePath(const std::string& path, std::string* result)
{
    char cwd[TRV_MAX_PATH] = {};
    char joined[TRV_MAX_PATH] = {};
    char normalized[TRV_MAX_PATH] = {};
    const char* full = path.c_str();
    // Refusing an empty path here also keeps a null action directory, passed on as "", from being
    // taken for the working directory.
    if (path.empty())
        return 0;
    if (path[0] != '/') {
        if (!TRV_GetCurrentDirectory(cwd, sizeof(cwd)) || !TRV_PathJoin(cwd, path.c_str(), joined, sizeof(joined)))
            return 0;
        full = joined;
    }
    if (!TRV_NormalizePath(full, normalized, sizeof(normalized), 1))
        return 0;
    *result = normalized;
    return 1;
}

// A path without a parent gives an empty string, which ends the upward walk in NoteCopiedDir.
std::string ParentOf(const std::string& path)
{
    char parent[TRV_MAX_PATH] = {};
    return TRV_GetDirName(path.c_str(), parent, sizeof(parent)) ? std::string(parent) : std::string();
}

}  // namespace

// The directory argument must not be null, while processLog and error may be. On success the
// caller writes the file through the directory left open in it.
int TRV_HsmDestTable::ValidateDestPath(const char* actionDir, const std::string& destFile,
                                       TRV_ProcessLog* processLog, uint32_t* error, TRV_BeneathDir* directory)
{
    // Logs the failure, passes the error on and yields 0, so each failing step can return its
    // result directly.
    auto failed = [&](const std::string& step, uint32_t createError) {
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(createError, description, sizeof(description));
        if (processLog)
            processLog->AddError(TRV_PROCESS_OP_COPY, createError, step.c_str(), "Cannot Create Directory (%s)",
                                 description);
        if (error)
            *error = createError;
        return 0;
    };
    // Both taken as absolute, normalised paths.
    const auto absolute = AbsolutePath;
    char parent[TRV_MAX_PATH] = {};
    std::string dir;
    std::string top;
    // Both paths are brought to the same form before the tree test, because a relative action
    // directory could not be matched against an absolute destination. If no parent could be taken,
    // parent is still empty and the log names the file instead.
    if (!TRV_GetDirName(destFile.c_str(), parent, sizeof(parent)) || !absolute(parent, &dir) ||
        !absolute(actionDir ? actionDir : "", &top) || !TRV_IsPathInTree(top.c_str(), dir.c_str()))
        return failed(parent[0] ? parent : destFile, TRV_ERR_INVALID_PARAM);
    const int registered = IsRegistered(dir);
    // The action directory is made with all its missing parents, as given;
    // every level below it is reached from it without following a link
    // and made where missing: a link that stands where a directory belongs
    // is replaced by it (as rsync -a does), never written through, also
    // when it was planted after the directory was first made.
    uint32_t createError = 0;
    if (!registered && !TRV_IsDirExists(top.c_str()) && !TRV_CreateDirectory(top.c_str(), &createError))
        return failed(top, createError);
    // Runs for registered directories too: registration saves the check of the action directory
    // and the insertion, not the opening.
    if (!directory->Open(top, dir, 1, &createError))
        return failed(dir, createError);
    if (!registered) {
        // Locked only now, so creating and opening directories does not hold up other workers. Two
        // of them may both have found the name unregistered, hence the second search before it is
        // added.
        std::lock_guard<std::mutex> lock(m_Lock);
        try {
            auto& bucket = m_Buckets[BucketOf(dir)];
            if (bucket.empty())
                ++m_BucketCount;
            if (std::find(bucket.begin(), bucket.end(), dir) == bucket.end())
                bucket.push_back(dir);
        } catch (const std::bad_alloc&) {
            if (processLog)
                processLog->AddError(TRV_PROCESS_OP_COPY, TRV_ERR_NO_MEMORY, dir.c_str(), "%s",
                                     "Cannot Register Destination Directory");
            if (error)
                *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
    }
    // Success stores 1 here, so callers must judge by the return value and not by a nonzero error.
    if (error)
        *error = 1;
    return 1;
}

int TRV_HsmDestTable::IsFirstWrite(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    try {
        // The insertion itself tells whether the name was new, so of several threads asking at
        // once exactly one gets 1.
        return m_Written.insert(directory).second ? 1 : 0;
    } catch (const std::bad_alloc&) {
        // Without memory to remember the name, the directory counts as new again: the once-only
        // work may be repeated but is not skipped.
        return 1;
    }
}

uint32_t TRV_HsmDestTable::GetBucketCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BucketCount;
}

uint32_t TRV_HsmDestTable::GetNameCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    uint32_t count = 0;
    for (const auto& bucket : m_Buckets)
        count += static_cast<uint32_t>(bucket.size());
    return count;
}

// With "/Data/Projects" copied from root "/Data" into "/Archive/Data/Projects", the first round
// notes that pair and the second notes "/Data" for "/Archive/Data". The walk then stops because
// the source is no longer than the root. The action directory itself is never noted.
void TRV_HsmDestTable::NoteCopiedDir(const char* actionDir, const std::string& sourceDir, const std::string& scanRoot,
                                     const std::string& destDir)
{
    std::string top;
    if (!AbsolutePath(actionDir ? actionDir : "", &top))
        return;
    std::string root = scanRoot;
    // Trailing slashes would make the root longer than its own directory's path and end the walk
    // by length one level too early.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::lock_guard<std::mutex> lock(m_Lock);
    std::string source = sourceDir;
    std::string dest = destDir;
    // Level by level up to the scan's root, while the destination stays
    // below the action directory; a level noted before has its parents.
    while (!dest.empty() && dest != top && TRV_IsPathInTree(top.c_str(), dest.c_str()) &&
           TRV_IsPathInTree(root.c_str(), source.c_str()) && m_Copied.find(dest) == m_Copied.end()) {
        // The action directory is stored with each entry because RestoreDirTimes is not given one.
        CopiedDir copied{top, {}};
        uint32_t error = 0;
        if (!TRV_GetFileInfo(source.c_str(), 0, &copied.Source, &error))
            return;
        try {
            m_Copied.emplace(dest, copied);
        } catch (const std::bad_alloc&) {
            return;
        }
        if (source.size() <= root.size())
            return;
        source = ParentOf(source);
        dest = ParentOf(dest);
    }
}

uint32_t TRV_HsmDestTable::RestoreDirTimes(TRV_ProcessLog* processLog)
{
    std::vector<std::pair<std::string, CopiedDir>> copied;
    {
        // The entries are moved out under the lock and handled without it, so slow file access
        // blocks nobody and a second call finds nothing left to do.
        std::lock_guard<std::mutex> lock(m_Lock);
        copied.assign(m_Copied.begin(), m_Copied.end());
        m_Copied.clear();
    }
    // The deepest first: setting a directory's times changes nothing above.
    const auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
    // Depth is the number of slashes: "/Archive/Data/Projects" has 3 and comes before
    // "/Archive/Data" with 2. Equal depths keep the map's path order.
    std::stable_sort(copied.begin(), copied.end(),
                     [&](const auto& a, const auto& b) { return depth(a.first) > depth(b.first); });
    uint32_t failed = 0;
    for (const auto& [dest, entry] : copied) {
        TRV_BeneathDir directory;
        uint32_t error = 0;
        // The times are set through the opened directory's own "." entry rather than through the
        // stored path, which might have been replaced by a link since.
        if (directory.Open(entry.Top, dest, 0, &error) &&
            TRV_SetFileTimesOf(directory.EntryPath(".").c_str(), entry.Source, &error))
            continue;
        // A failure is counted and logged, and the remaining directories still get their times.
        ++failed;
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(error, description, sizeof(description));
        if (processLog)
            processLog->AddError(TRV_PROCESS_OP_COPY, error, dest.c_str(), "Cannot Set Directory Times (%s)",
                                 description);
    }
    return failed;
}

void TRV_HsmDestTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only the lists are emptied; the 256 buckets must stay, since BucketOf's result is used as an
    // index without a range check.
    for (auto& bucket : m_Buckets)
        bucket.clear();
    m_BucketCount = 0;
    m_Written.clear();
    m_Copied.clear();
}
