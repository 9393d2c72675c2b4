#include "cleanup/TRV_ClupTaskDir.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cleanup/TRV_ClupManager.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_PseudoFsFilter.h"
#include "fs/TRV_TreeDelete.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// Files, subfolders, their details and hidden names; never devices, FIFOs
// or sockets.
constexpr uint32_t kClupParseFlags = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS |
                                     TRV_DIR_PARSE_HIDDEN;

// Splits the next blank-separated token off the line: at most the longest
// token allowed, else 0.
int NextToken(const char** line, std::string* token)
{
    const char* p = *line;
    while (*p == ' ')
        ++p;
    const char* start = p;
    while (*p && *p != ' ')
        ++p;
    const size_t length = static_cast<size_t>(p - start);
    if (!length || length > TRV_CLUP_MAX_TOKEN)
        return 0;
    token->assign(start, length);
    *line = p;
    return 1;
}

int NextNumber(const char** line, uint64_t limit, uint64_t* value)
{
    std::string token;
    if (!NextToken(line, &token) || strspn(token.c_str(), "0123456789") != token.size() || token.size() > 20)
        return 0;
    errno = 0;
    const unsigned long long number = strtoull(token.c_str(), nullptr, 10);
    if (errno || number > limit)
        return 0;
    *value = number;
    return 1;
}

// The rest of the line after the blanks, at most a path long.
int RestOf(const char* line, size_t limit, std::string* text)
{
    while (*line == ' ')
        ++line;
    const size_t length = strlen(line);
    if (!length || length >= limit)
        return 0;
    text->assign(line, length);
    return 1;
}

}  // namespace

TRV_ClupTaskDir::TRV_ClupTaskDir(const char* name, const char* directory, const char* pattern, uint32_t level,
                                 int recursive)
    : TRV_ClupTask(name, level),
      m_Recursive(recursive ? 1 : 0),
      m_FollowLinks(0),
      m_Directory(directory ? directory : ""),
      m_Pattern(pattern && *pattern ? pattern : "*"),
      m_ScanFlags(TRV_CLUP_SCAN_FLAGS),
      m_Exceptions("Exceptions", nullptr)
{
}

TRV_ClupTaskDir::TRV_ClupTaskDir(const char* name) : TRV_ClupTaskDir(name, "", "*", 1, 1) {}

int TRV_ClupTaskDir::AddException(const char* name)
{
    return name && m_Exceptions.AddField(name, "", 1);
}

int TRV_ClupTaskDir::IsException(const char* name) const
{
    return name && m_Exceptions.IsFieldExists(name);
}

int TRV_ClupTaskDir::Scan(TRV_ClupManager* manager)
{
    TRV_Event* pause = manager->GetPauseEvent();
    TRV_Event* stop = manager->GetStopEvent();
    // The folders still to list, walked with a stack of their paths.
    std::vector<std::string> pending = {m_Directory};
    // Pseudo file systems mounted below the folder (/proc, a tmpfs ...)
    // are not walked; the one the folder lies on is.
    TRV_PseudoFsFilter pseudo;
    pseudo.Init();
    pseudo.AddInput(m_Directory.c_str());
    TRV_Directory listing;
    while (!pending.empty()) {
        const std::string folder = pending.back();
        pending.pop_back();
        uint32_t error = 0;
        if (!listing.Parse(folder.c_str(), m_Pattern.c_str(), kClupParseFlags | TRV_DIR_PARSE_MOUNTED_FILES_APART, 0,
                           0, &error))
            continue;
        // A file bind-mounted into the folder from elsewhere shows that
        // file: a mount point as a mounted directory is.
        for (const std::string& name : listing.GetMountedFiles())
            manager->GetMountPointsLeft()->Add(folder == "/" ? "/" + name : folder + "/" + name);
        for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
            if (IsException(item->Name))
                continue;
            if (!AddFile(folder.c_str(), item->Name, item->Size, item->Attributes, item->Device, item->Inode)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory",
                           static_cast<long>(item->NameLength + 1));
                return 0;
            }
            manager->AddTotals(1, item->Size);
            pause->Wait(TRV_INFINITE);
            if (stop->Wait(0) == TRV_WAIT_OBJECT)
                return 1;
        }
        if (!m_Recursive)
            continue;
        for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
            if (item->LinkFlag && !m_FollowLinks)
                continue;
            std::string path = folder == "/" ? "/" + std::string(item->Name) : folder + "/" + item->Name;
            // Another file system or a bind mount below the folder: what it
            // shows is not the category's to clean; the run says so.
            if (!item->LinkFlag && TRV_IsMountRoot(path.c_str())) {
                manager->GetMountPointsLeft()->Add(path);
                continue;
            }
            if (pseudo.IsSkipped(item->Device) || path.size() >= TRV_MAX_PATH)
                continue;
            pending.push_back(std::move(path));
            pause->Wait(TRV_INFINITE);
            if (stop->Wait(0) == TRV_WAIT_OBJECT)
                return 1;
        }
    }
    return 1;
}

int TRV_ClupTaskDir::Serialize(TRV_StringStor* store) const
{
    if (!store->WriteString("%s", m_Name) ||
        !store->WriteString("%d %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %s %s", m_Recursive,
                            m_ScanFlags, m_Level, m_Selected, m_FileCount, m_Space, m_Pattern.c_str(),
                            m_Directory.c_str()) ||
        !m_PathHash.Serialize(store) || !store->WriteString("%zu", m_Files.size()))
        return 0;
    for (const tagTRV_CLUP_FILE& file : m_Files) {
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %s", file.PathId,
                                file.Attributes, file.Size, file.Device, file.Inode, file.FileName.c_str()))
            return 0;
    }
    return 1;
}

int TRV_ClupTaskDir::Deserialize(TRV_StringStor* store)
{
    ClearFiles();
    const char* line = nullptr;
    uint64_t recursive = 0, flags = 0, level = 0, selected = 0, count = 0, space = 0;
    std::string pattern;
    std::string directory;
    if (!store->GetNextString(&line) || !line || !NextNumber(&line, 1, &recursive) ||
        !NextNumber(&line, UINT32_MAX, &flags) || !NextNumber(&line, 2, &level) || !NextNumber(&line, 1, &selected) ||
        !NextNumber(&line, UINT32_MAX, &count) || !NextNumber(&line, UINT64_MAX, &space) ||
        !NextToken(&line, &pattern) || !RestOf(line, TRV_MAX_PATH, &directory))
        return 0;
    if (!m_PathHash.Deserialize(store))
        return 0;
    uint64_t files = 0;
    if (!store->GetNextString(&line) || !line || !NextNumber(&line, UINT32_MAX, &files) || *line)
        return 0;
    for (uint64_t i = 0; i < files; ++i) {
        uint64_t pathId = 0, attributes = 0, size = 0, device = 0, inode = 0;
        std::string name;
        if (!store->GetNextString(&line) || !line || !NextNumber(&line, UINT32_MAX, &pathId) ||
            !NextNumber(&line, UINT32_MAX, &attributes) || !NextNumber(&line, UINT64_MAX, &size) ||
            !NextNumber(&line, UINT64_MAX, &device) || !NextNumber(&line, UINT64_MAX, &inode) ||
            !RestOf(line, TRV_MAX_PATH, &name) || !m_PathHash.GetPath(static_cast<uint32_t>(pathId)))
            return 0;
        m_Files.push_back({size, name, static_cast<uint32_t>(pathId), static_cast<uint32_t>(attributes), device,
                           inode});
    }
    m_Recursive = static_cast<int>(recursive);
    m_ScanFlags = static_cast<uint32_t>(flags);
    m_Level = static_cast<uint32_t>(level);
    m_Selected = static_cast<uint32_t>(selected);
    m_FileCount = static_cast<uint32_t>(count);
    m_Space = space;
    m_Pattern = pattern;
    m_Directory = directory;
    return 1;
}
