#include "organize/TRV_HsmDestTable.h"


#include <algorithm>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"

uint8_t TRV_HsmDestTable::BucketOf(const std::string& name)
{
    uint8_t sum = 0;
    for (char c : name)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return sum;
}

int TRV_HsmDestTable::IsRegistered(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto& bucket = m_Buckets[BucketOf(directory)];
    return std::find(bucket.begin(), bucket.end(), directory) != bucket.end() ? 1 : 0;
}

int TRV_HsmDestTable::ValidateDestPath(const char* actionDir, const std::string& destFile,
                                       TRV_ProcessLog* processLog, uint32_t* error)
{
    char directory[TRV_MAX_PATH] = {};
    if (!TRV_GetDirName(destFile.c_str(), directory, sizeof(directory)))
        return 0;
    if (IsRegistered(directory))
        return 1;
    // The directory is made from its deepest missing level: tried itself
    // first, its parents only when it has none (up to the action directory,
    // which is made with all its own missing parents).
    const std::string dir = directory;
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
    std::string top = actionDir ? actionDir : "";
    while (top.size() > 1 && top.back() == '/')
        top.pop_back();
    if (!(dir.size() > top.size() && dir.compare(0, top.size(), top) == 0 && dir[top.size()] == '/'))
        top.clear();
    std::vector<std::string> missing;
    std::string step = dir;
    for (;;) {
        uint32_t levelError = 0;
        if (TRV_MakeDirectoryLevel(step.c_str(), TRV_DIR_MODE_DEFAULT, &levelError))
            break;
        if (levelError == TRV_ERR_ALREADY_EXISTS) {
            if (!TRV_IsDirExists(step.c_str()))
                return failed(step, TRV_ERR_ALREADY_EXISTS);
            break;
        }
        const size_t slash = step.rfind('/');
        if (levelError != TRV_ERR_NOT_FOUND || slash == std::string::npos || slash == 0 || step.size() <= top.size() ||
            (!top.empty() && step == top)) {
            // The action directory itself, or a level that cannot be made:
            // the platform's walk from the root decides.
            uint32_t createError = 0;
            if (!TRV_CreateDirectory(step.c_str(), &createError))
                return failed(step, createError);
            break;
        }
        missing.push_back(step);
        step.erase(slash);
    }
    while (!missing.empty()) {
        const std::string& next = missing.back();
        uint32_t levelError = 0;
        if (!TRV_MakeDirectoryLevel(next.c_str(), TRV_DIR_MODE_DEFAULT, &levelError) &&
            !(levelError == TRV_ERR_ALREADY_EXISTS && TRV_IsDirExists(next.c_str())))
            return failed(next, levelError);
        missing.pop_back();
    }
    {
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
    if (error)
        *error = 1;
    return 1;
}

int TRV_HsmDestTable::IsFirstWrite(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    try {
        return m_Written.insert(directory).second ? 1 : 0;
    } catch (const std::bad_alloc&) {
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

void TRV_HsmDestTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto& bucket : m_Buckets)
        bucket.clear();
    m_BucketCount = 0;
    m_Written.clear();
}
