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
    // Each component below the action directory, the file name excepted.
    std::string path = actionDir ? actionDir : "";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string dir = directory;
    size_t at = dir.size() > path.size() && dir.compare(0, path.size(), path) == 0 ? path.size() : 0;
    if (at == 0)
        path.clear();
    auto create = [&](const std::string& step) {
        uint32_t createError = 0;
        if (step.empty() || TRV_IsDirExists(step.c_str()) || TRV_CreateDirectory(step.c_str(), &createError))
            return 1;
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(createError, description, sizeof(description));
        if (processLog)
            processLog->AddError(TRV_PROCESS_OP_COPY, createError, step.c_str(), "Cannot Create Directory (%s)",
                                 description);
        if (error)
            *error = createError;
        return 0;
    };
    if (!create(path))
        return 0;
    while (at < dir.size()) {
        const size_t next = dir.find('/', at + 1);
        const size_t end = next == std::string::npos ? dir.size() : next;
        path = dir.substr(0, end);
        if (!create(path))
            return 0;
        at = end;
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
