/*
 * Reads one directory into a name-sorted list that owns its entries. Parse empties the old
 * listing, collects matching entries in a local vector, sorts them and only then hands them to the
 * list, so a failed call leaves the list empty. ClearAll is the shared way to free entries, used
 * by Parse and the destructor.
 */
#include "fs/TRV_Dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "configobj/TRV_TextField.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Path.h"

TRV_Dir::TRV_Dir() = default;

TRV_Dir::~TRV_Dir()
{
    ClearAll();
}

int TRV_Dir::ClearAll()
{
    TRV_DirEntry* entry = nullptr;
    while (GetHeadItem(&entry)) {
        DeleteHeadItem();
        delete entry;
    }
    m_Size = 0;
    return Clear();
}

int TRV_Dir::Parse(const char* directory, const char* mask, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    ClearAll();
    if (!directory || !*directory)
        return fail(TRV_ERR_INVALID_PARAM);
    if (!TRV_SetPathField(m_Path, sizeof(m_Path), directory, "TRV_Dir::Parse"))
        return fail(TRV_ERR_DIR_TOO_LONG);
    TRV_SetTextField(m_Mask, sizeof(m_Mask), mask && *mask ? mask : "*", "TRV_Dir::Parse");

    const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(TRV_TranslateOsError(errno));
    // On success the stream owns fd and closedir closes it; on failure fd is still ours to close,
    // with errno saved first because close may change it.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int saved = errno;
        close(fd);
        return fail(TRV_TranslateOsError(saved));
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, closedir);
    std::vector<TRV_DirEntry*> entries;
    auto dropAll = [&entries]() {
        for (TRV_DirEntry* e : entries)
            delete e;
    };
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        struct dirent* item = readdir(dir);
        if (!item) {
            if (errno != 0) {
                const uint32_t code = TRV_TranslateOsError(errno);
                dropAll();
                return fail(code);
            }
            break;
        }
        const char* name = item->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || fnmatch(m_Mask, name, FNM_PERIOD) != 0)
            continue;
        tagTRV_FILE_INFO info{};
        uint32_t code = 0;
        if (!TRV_GetFileInfoAt(dirfd(dir), name, TRV_FILE_INFO_FOLLOW_LINKS, &info, &code))
            continue;
        const bool isDir = (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) != 0;
        if ((info.Attributes & TRV_FILE_ATTRIBUTE_SYSTEM) || (isDir && m_Mode == TRV_DIR_LIST_FILES) ||
            (!isDir && m_Mode == TRV_DIR_LIST_DIRS))
            continue;
        char path[TRV_MAX_PATH];
        if (!TRV_PathJoin(m_Path, name, path, sizeof(path)))
            continue;
        auto* entry = new (std::nothrow) TRV_DirEntry();
        if (!entry) {
            dropAll();
            return fail(TRV_ERR_NO_MEMORY);
        }
        entry->SetName(name);
        entry->SetFullPath(path);
        entry->SetAttributes(info.Attributes);
        // Directories count as 0, which keeps the total in m_Size to files alone.
        entry->SetSize(isDir ? 0 : info.Size);
        entry->SetFileDate(info.FileDate);
        entries.push_back(entry);
    }
    // Byte order, so "B" sorts before "a".
    std::sort(entries.begin(), entries.end(),
              [](const TRV_DirEntry* a, const TRV_DirEntry* b) { return strcmp(a->GetName(), b->GetName()) < 0; });
    for (size_t i = 0; i < entries.size(); ++i) {
        // Ownership passes entry by entry. If adding index 2 of 5 fails, entries 2 to 4 are
        // deleted here and ClearAll frees 0 and 1, each exactly once.
        if (!AddItemToTail(entries[i], entries[i]->GetName())) {
            for (size_t j = i; j < entries.size(); ++j)
                delete entries[j];
            ClearAll();
            return fail(TRV_ERR_NO_MEMORY);
        }
        m_Size += static_cast<int64_t>(entries[i]->GetSize());
    }
    if (error)
        *error = 0;
    return 1;
}
