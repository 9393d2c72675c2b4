/*
 * Collects the matching files of a directory as heap objects, then orders, thins or deletes what
 * it collected. Update fills the list in the order the directory yields its names, so a caller
 * that needs an order calls Sort before it takes entries off the front or deletes the rest. The
 * base list frees its nodes but not the objects they point to, so the code that drops an entry
 * here also deletes its object.
 */
#include "fs/TRV_FileList.h"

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

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"

TRV_FileList::TRV_FileList() = default;

TRV_FileList::~TRV_FileList()
{
    // The base class knows nothing of the objects behind its pointers, so they must be freed
    // before its own cleanup runs.
    ClearAll();
}

int TRV_FileList::ClearAll()
{
    // The pointer is fetched before its node goes, because the node holds the only reference to
    // the object.
    TRV_FileInfo* file = nullptr;
    while (GetHeadItem(&file)) {
        DeleteHeadItem();
        delete file;
    }
    return Clear();
}

int TRV_FileList::Update(const char* directory, const char* mask, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    // The old entries go before the arguments are checked, so a refused call also leaves an empty
    // list.
    ClearAll();
    if (!directory || !*directory || !mask || !*mask)
        return fail(TRV_ERR_INVALID_PARAM);
    const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(TRV_TranslateOsError(errno));
    DIR* dir = fdopendir(fd);
    if (!dir) {
        // A failed fdopendir leaves the descriptor with the caller, and close may overwrite errno,
        // so the cause is saved first. After success the stream owns the descriptor, and closedir
        // closes both.
        const int saved = errno;
        close(fd);
        return fail(TRV_TranslateOsError(saved));
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, closedir);
    // With FNM_PERIOD a leading dot must be matched by a literal dot: "*.txt" passes over ".a.txt"
    // unless the hidden flag is set, while the mask ".*" finds it either way.
    const int matchFlags = (m_ParseFlags & TRV_FILE_LIST_HIDDEN) ? 0 : FNM_PERIOD;
    for (;;) {
        // readdir returns null both at the end and on failure. Only errno tells them apart, so it
        // is cleared before each call, as the calls further down may have left a value in it.
        errno = 0;
        struct dirent* item = readdir(dir);
        if (!item) {
            if (errno != 0) {
                const uint32_t code = TRV_TranslateOsError(errno);
                ClearAll();
                return fail(code);
            }
            break;
        }
        const char* name = item->d_name;
        if (fnmatch(mask, name, matchFlags) != 0)
            continue;
        tagTRV_FILE_INFO info{};
        uint32_t code = 0;
        // Not following links: only the directory's own regular files.
        if (!TRV_GetFileInfoAt(dirfd(dir), name, 0, &info, &code) ||
            (info.Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_SYSTEM |
                                TRV_FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        char path[TRV_MAX_PATH];
        if (!TRV_PathJoin(directory, name, path, sizeof(path)))
            continue;
        auto* file = new (std::nothrow) TRV_FileInfo();
        // A new object belongs to no list until it is added, so on failure it is deleted by itself
        // and ClearAll then frees the ones added before it.
        if (!file || !AddItemToTail(file, name)) {
            delete file;
            ClearAll();
            return fail(TRV_ERR_NO_MEMORY);
        }
        file->SetName(name);
        file->SetFullPath(path);
        file->SetSize(info.Size);
        file->SetFileDate(info.FileDate);
        file->SetAttributes(info.Attributes);
    }
    if (error)
        *error = 0;
    return 1;
}

int TRV_FileList::Sort(uint32_t field, uint32_t mode)
{
    if (field > TRV_FILE_SORT_ACCESSED || mode > TRV_FILE_SORT_DESCENDING)
        return 0;
    m_SortField = field;
    m_SortMode = mode;
    // Sorting by name takes the default branch: all keys are 0, and the comparison falls through
    // to the names.
    auto key = [field](const TRV_FileInfo* f) -> uint64_t {
        switch (field) {
        case TRV_FILE_SORT_SIZE:
            return f->GetSize();
        case TRV_FILE_SORT_CREATED:
            return f->GetFileDate().CreationDate;
        case TRV_FILE_SORT_MODIFIED:
            return f->GetFileDate().ModificationDate;
        case TRV_FILE_SORT_ACCESSED:
            return f->GetFileDate().LastAccessDate;
        default:
            return 0;
        }
    };
    std::vector<TRV_FileInfo*> files;
    for (auto* node = GetHead(); node; node = node->m_Next)
        files.push_back(node->m_Item);
    // Descending order reverses the tie-break as well: sizes a=5, b=9, c=5 come out as b, c, a.
    // Both comparisons are strict, as stable_sort requires.
    std::stable_sort(files.begin(), files.end(), [&](const TRV_FileInfo* a, const TRV_FileInfo* b) {
        const uint64_t ka = key(a);
        const uint64_t kb = key(b);
        if (ka != kb)
            return mode == TRV_FILE_SORT_ASCENDING ? ka < kb : ka > kb;
        const int names = strcmp(a->GetName(), b->GetName());
        return mode == TRV_FILE_SORT_ASCENDING ? names < 0 : names > 0;
    });
    // Nodes are rebuilt in the new order (the list owns only its nodes).
    Clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!AddItemToTail(files[i], files[i]->GetName())) {
            // Entries before i are back in the list and stay there. Those from i on have no node
            // any more, so they are freed here or leak.
            for (size_t j = i; j < files.size(); ++j)
                delete files[j];
            return 0;
        }
    }
    return 1;
}

uint32_t TRV_FileList::RemoveFilesFromHead(uint32_t count)
{
    uint32_t taken = 0;
    TRV_FileInfo* file = nullptr;
    // A count larger than the list empties it, and the result is then the number of entries there
    // were.
    while (taken < count && GetHeadItem(&file)) {
        DeleteHeadItem();
        delete file;
        ++taken;
    }
    return taken;
}

uint32_t TRV_FileList::RemoveFilesIf(const std::function<int(const char* name)>& keep)
{
    uint32_t taken = 0;
    auto* node = GetHead();
    while (node) {
        // The successor is read first, since the node may be freed below.
        auto* next = node->m_Next;
        TRV_FileInfo* file = node->m_Item;
        // An empty predicate keeps nothing, so every entry is taken off. The name passed to it
        // belongs to the entry and ends with it.
        if (!keep || !file || !keep(file->GetName())) {
            DeleteListItem(node);
            delete file;
            ++taken;
        }
        node = next;
    }
    return taken;
}

int TRV_FileList::DeleteFiles()
{
    // An empty list gives 1, and one failure does not stop the files after it from being tried.
    int all = 1;
    auto* node = GetHead();
    while (node) {
        auto* next = node->m_Next;
        uint32_t error = 0;
        if (TRV_DeleteFile(node->m_Item->GetFullPath(), &error)) {
            TRV_FileInfo* file = node->m_Item;
            DeleteListItem(node);
            delete file;
        } else {
            char text[256];
            TRV_GetErrorDescr(error, text, sizeof(text));
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_FileList::DeleteFiles: Cannot delete file %s - %s",
                       node->m_Item->GetFullPath(), text);
            all = 0;
        }
        node = next;
    }
    return all;
}
