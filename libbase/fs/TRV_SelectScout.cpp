/*
 * Walks a selection on a worker thread and sums it up in atomic counters that another thread can
 * read meanwhile. Explore copies the start paths and starts the thread; ThreadFunc takes the
 * single files first, then works through a stack of directories, feeding names and file sizes to
 * CountName and CountFile. The status is 11 while the walk runs and 1 once it has ended, and
 * StopAll or the destructor ends it early.
 */
#include "fs/TRV_SelectScout.h"

#include <cstring>
#include <utility>

#include "fs/TRV_Dir.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

// Lifts the value to the candidate without a lock. A failed exchange reloads held, so the loop
// ends as soon as a value at least as large is stored: with 5 held and 9 offered, 9 is stored, and
// a 7 offered next changes nothing.
template <class T>
void RaiseTo(std::atomic<T>& value, T candidate)
{
    T held = value.load();
    while (candidate > held && !value.compare_exchange_weak(held, candidate)) {
    }
}

}  // namespace

TRV_SelectScout::TRV_SelectScout(int followLinks) : m_FollowLinks(followLinks ? 1 : 0) {}

TRV_SelectScout::~TRV_SelectScout()
{
    Unlock(__FILE__);
}

int TRV_SelectScout::Explore(const TRV_List<unsigned long>* directories, const TRV_List<unsigned long>* files,
                             uint32_t maxDepth)
{
    m_StartDirs.clear();
    m_StartFiles.clear();
    for (auto* node = directories ? directories->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name)
            m_StartDirs.emplace_back(node->m_Name);
    }
    for (auto* node = files ? files->GetHead() : nullptr; node; node = node->m_Next) {
        if (node->m_Name)
            m_StartFiles.emplace_back(node->m_Name);
    }
    m_MaxDepth = maxDepth;
    // Set before the thread starts: stored afterwards, 11 could overwrite the 1 of a walk that had
    // already finished, and a reader would wait for ever.
    m_Status.store(11);
    uint32_t error = 0;
    if (!Lock("TRV_SelectScout::Explore", &error)) {
        m_Status.store(0);
        return 0;
    }
    return 1;
}

int TRV_SelectScout::StopAll(int)
{
    Unlock(__FILE__);
    if (m_Status.load() == 11)
        m_Status.store(1);
    return 1;
}

void TRV_SelectScout::CountName(const char* name)
{
    const size_t length = strlen(name);
    RaiseTo(m_MaxNameLength, static_cast<unsigned long>(length));
    if (length > TRV_SCOUT_LONG_NAME)
        ++m_LongNames;
    for (const char* c = name; *c; ++c) {
        if (static_cast<unsigned char>(*c) > 0x7F) {
            ++m_UnicodeNames;
            break;
        }
    }
}

void TRV_SelectScout::CountFile(uint64_t size, uint64_t onDisk)
{
    ++m_Files;
    m_Space += size;
    m_SpaceOnDisk += onDisk;
    if (size == 0)
        ++m_ZeroFiles;
    RaiseTo(m_MaxSize, size);
    uint64_t held = m_MinSize.load();
    while (size < held && !m_MinSize.compare_exchange_weak(held, size)) {
    }
}

uint32_t TRV_SelectScout::ThreadFunc()
{
    for (const std::string& path : m_StartFiles) {
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_GetFileInfo(path.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error))
            continue;
        CountName(TRV_GetFileName(path.c_str()));
        CountFile(info.Size, info.SizeOnDisk);
    }
    // The directories to walk with their level below the selection.
    std::vector<std::pair<std::string, uint32_t>> stack;
    // Pushed in reverse, so that the first directory selected is popped first. Level 0 is the
    // selected directory itself, which is not added to m_Dirs.
    for (auto it = m_StartDirs.rbegin(); it != m_StartDirs.rend(); ++it)
        stack.emplace_back(*it, 0);
    TRV_Dir listing;
    listing.SetMode(TRV_DIR_LIST_ALL);
    while (!stack.empty()) {
        if (GetStopEvent()->Wait(0) == 1)
            break;
        auto [directory, level] = std::move(stack.back());
        stack.pop_back();
        uint32_t error = 0;
        if (!listing.Parse(directory.c_str(), nullptr, &error))
            continue;
        for (auto* node = listing.GetHead(); node; node = node->m_Next) {
            const TRV_DirEntry* entry = node->m_Item;
            const std::string path = (directory == "/" ? "" : directory) + "/" + entry->GetName();
            tagTRV_FILE_INFO info{};
            if (!TRV_GetFileInfo(path.c_str(), 0, &info, &error))
                continue;
            CountName(entry->GetName());
            const bool link = (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            tagTRV_FILE_INFO target = info;
            // The second look goes through the link, so a link to a file adds its target's size;
            // when the target cannot be read, only the link's name has been counted.
            if (link && !TRV_GetFileInfo(path.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &target, &error))
                continue;
            const bool isDirectory = (target.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (!isDirectory) {
                CountFile(target.Size, target.SizeOnDisk);
                continue;
            }
            ++m_Dirs;
            RaiseTo(m_MaxLevel, static_cast<unsigned long>(level + 1));
            if (link) {
                ++m_DirLinks;
                if (!m_FollowLinks)
                    continue;
            }
            // With m_MaxDepth 2, a directory found at level 1 is still walked (1 < 2), while one
            // found at level 2 is counted but not entered.
            if (m_MaxDepth == 0 || level + 1 < m_MaxDepth)
                stack.emplace_back(path, level + 1);
        }
    }
    m_Status.store(1);
    return 1;
}
