/*
 * Collects the paths of mount points under one lock and turns them into a line of text for the
 * results. AddRefused finds the mount point behind a refused path and passes it to Add; Report
 * takes its text from GetText, which builds on GetPaths and GetCount.
 */
#include "fs/TRV_MountPointsLeft.h"

#include <cerrno>

#include <algorithm>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_TreeDelete.h"

int TRV_IsMountPointKept(uint32_t error)
{
    return error == TRV_TranslateOsError(EBUSY) ? 1 : 0;
}

void TRV_MountPointsLeft::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Paths.clear();
    m_Count = 0;
}

void TRV_MountPointsLeft::Add(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (std::find(m_Paths.begin(), m_Paths.end(), path) != m_Paths.end())
        return;
    ++m_Count;
    if (m_Paths.size() < kMaxKept)
        m_Paths.push_back(path);
}

void TRV_MountPointsLeft::AddRefused(const std::string& root, const std::string& path)
{
    const std::string mountPoint = TRV_FindMountPointInTree(root.c_str(), path.c_str());
    Add(mountPoint.empty() ? path : mountPoint);
}

uint32_t TRV_MountPointsLeft::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Count;
}

std::vector<std::string> TRV_MountPointsLeft::GetPaths() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> paths = m_Paths;
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string TRV_MountPointsLeft::GetText() const
{
    const std::vector<std::string> paths = GetPaths();
    // No lock is held here: both getters take m_Lock themselves, and a std::mutex cannot be locked
    // twice by one thread.
    const uint32_t count = GetCount();
    if (!count)
        return std::string();
    std::string text = std::to_string(count) + ":";
    for (size_t i = 0; i < paths.size(); ++i)
        text += (i ? ", " : " ") + paths[i];
    // With 130 counted and 100 kept, the text starts with "130:", names 100 paths and ends in ",
    // ...".
    if (count > paths.size())
        text += ", ...";
    return text;
}

void TRV_MountPointsLeft::Report(TRV_ConfigObj* results) const
{
    const std::string text = GetText();
    if (results && !text.empty())
        results->AddField(TRV_FIELD_MOUNT_POINTS_LEFT, text.c_str(), 1);
}
