/*
 * Lists a directory into two linked lists, subdirectories and files, whose items and names come
 * from one memory pool. Parse opens the directory, checks its identity where one is expected and
 * passes each name to AddEntry, which reads the entry's information relative to the open
 * descriptor and applies flags, filter and callback. ParseNames feeds the same step from names
 * that an earlier split Parse left unread. ClearAll comes before each refill and resets the pool,
 * so item pointers taken from a listing end with it. Signatures, sorting and storing work on the
 * finished lists.
 */
#include "fs/TRV_Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Errors.h"
#include "digest/TRV_Sha256.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeWalker.h"

namespace {

// The names of an open directory read straight from the kernel
// (getdents64) into the listing's own buffer: a DIR stream would check the
// descriptor (fstat, fcntl) and allocate its buffer on every directory.
class DirReader {
public:
    // Takes over the descriptor, which the destructor closes on every way out of the caller; the
    // buffer is only borrowed and must outlive the reader.
    DirReader(int fd, char* buffer, size_t size) : m_Fd(fd), m_Buffer(buffer), m_Size(size) {}
    ~DirReader() { close(m_Fd); }
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    int Fd() const { return m_Fd; }
    // The inode number of the entry Next gave last.
    uint64_t Ino() const { return m_Ino; }
    // The next name; null at the end (errno 0) or on an error (errno set).
    const char* Next()
    {
        // Both positions start at 0, so the first call reads at once. One read brings many
        // records: with two of 24 and 32 bytes m_End is 56, m_Pos goes 0, 24, 56, and the call
        // after that reads again.
        while (m_Pos >= m_End) {
            const ssize_t n = getdents64(m_Fd, m_Buffer, m_Size);
            if (n <= 0) {
                if (n == 0)
                    errno = 0;
                return nullptr;
            }
            m_Pos = 0;
            m_End = static_cast<size_t>(n);
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(m_Buffer + m_Pos);
        // Records vary in length, so the step is the record's own length. The name returned lies
        // in the buffer and holds only until a later call refills it.
        m_Pos += entry->d_reclen;
        m_Ino = entry->d_ino;
        return entry->d_name;
    }

private:
    const int m_Fd;
    char* const m_Buffer;
    const size_t m_Size;
    size_t m_Pos = 0;
    size_t m_End = 0;
    uint64_t m_Ino = 0;
};

// Gives the items in byte order of their names without touching the list itself, so a const
// listing can be digested in a fixed order.
std::vector<const tagTRV_DIR_ITEM*> Sorted(const tagTRV_DIR_LIST& list)
{
    std::vector<const tagTRV_DIR_ITEM*> items;
    for (const tagTRV_DIR_ITEM* item = list.First; item; item = item->Next)
        items.push_back(item);
    std::sort(items.begin(), items.end(),
              [](const tagTRV_DIR_ITEM* a, const tagTRV_DIR_ITEM* b) { return strcmp(a->Name, b->Name) < 0; });
    return items;
}

// Relinks the existing items rather than copying them: pointers to items stay valid, the pool does
// not grow, and Count needs no change.
void SortList(tagTRV_DIR_LIST& list)
{
    std::vector<const tagTRV_DIR_ITEM*> items = Sorted(list);
    list.First = list.Last = nullptr;
    for (const tagTRV_DIR_ITEM* item : items) {
        auto* mutableItem = const_cast<tagTRV_DIR_ITEM*>(item);
        // The old link still points into the former order; left in place on the last item it could
        // make the list loop.
        mutableItem->Next = nullptr;
        if (list.Last)
            list.Last->Next = mutableItem;
        else
            list.First = mutableItem;
        list.Last = mutableItem;
    }
}


}  // namespace

TRV_Directory::TRV_Directory(TRV_Directory* parent) : m_Parent(parent)
{
    // The rest of the array is zero, so this makes the filter the string "*".
    m_FileFilter[0] = '*';
    SetObjectValid(m_Pool.Init() ? 1 : 0);
}

TRV_Directory::TRV_Directory(const TRV_Directory& other) : TRV_Object(other)
{
    // The pool has to be ready before the assignment below, which allocates the copied items from
    // it.
    SetObjectValid(m_Pool.Init() ? 1 : 0);
    if (IsObjectValid())
        *this = other;
}

TRV_Directory& TRV_Directory::operator=(const TRV_Directory& other)
{
    // Without this check a self-assignment would clear its own items before copying them.
    if (this == &other)
        return *this;
    m_Date = other.m_Date;
    m_Attributes = other.m_Attributes;
    m_Device = other.m_Device;
    m_Inode = other.m_Inode;
    memcpy(m_UserName, other.m_UserName, sizeof(m_UserName));
    memcpy(m_FullPath, other.m_FullPath, sizeof(m_FullPath));
    memcpy(m_FileFilter, other.m_FileFilter, sizeof(m_FileFilter));
    m_ParseFlags = other.m_ParseFlags;
    m_Depth = other.m_Depth;
    m_Parent = other.m_Parent;
    m_FileMatchCallback = other.m_FileMatchCallback;
    m_FileMatchUserData = other.m_FileMatchUserData;
    // A copy that runs out of memory marks the object invalid, and Parse and ParseNames then
    // refuse it with TRV_ERR_NO_MEMORY.
    if (!CopyItems(other))
        SetObjectValid(0);
    // These fields follow CopyItems because its ClearAll resets most of them. The expected
    // identity and the read buffer are not copied.
    m_UnreadEntries = other.m_UnreadEntries;
    m_UnreadError = other.m_UnreadError;
    m_MountedFiles = other.m_MountedFiles;
    m_SplitAt = other.m_SplitAt;
    m_RestNames = other.m_RestNames;
    m_RestCount = other.m_RestCount;
    m_Signature = other.m_Signature;
    m_SignatureValid = other.m_SignatureValid;
    return *this;
}

TRV_Directory::~TRV_Directory() = default;

int TRV_Directory::CopyItems(const TRV_Directory& other)
{
    ClearAll();
    for (const tagTRV_DIR_LIST* source : {&other.m_DirList, &other.m_FileList}) {
        tagTRV_DIR_LIST& target = source == &other.m_DirList ? m_DirList : m_FileList;
        for (const tagTRV_DIR_ITEM* item = source->First; item; item = item->Next) {
            tagTRV_DIR_ITEM* copy = NewItem(item->Name);
            if (!copy)
                return 0;
            char* name = copy->Name;
            *copy = *item;
            copy->Name = name;
            copy->Next = nullptr;
            Append(target, copy);
        }
    }
    return 1;
}

int TRV_Directory::SetUserName(const char* name)
{
    return TRV_SetTextField(m_UserName, sizeof(m_UserName), name, "TRV_Directory::SetUserName");
}

int TRV_Directory::SetFullPath(const char* path)
{
    return TRV_SetPathField(m_FullPath, sizeof(m_FullPath), path, "TRV_Directory::SetFullPath");
}

int TRV_Directory::SetFileFilter(const char* filter)
{
    return TRV_SetTextField(m_FileFilter, sizeof(m_FileFilter), filter, "TRV_Directory::SetFileFilter");
}

// Allocates an item and its name from the pool; nothing is freed singly, and a half-made pair
// stays there until the pool is reset. Every field but the name and its length starts at 0, which
// is what a listing without details keeps for sizes and dates.
tagTRV_DIR_ITEM* TRV_Directory::NewItem(const char* name)
{
    const size_t length = strlen(name);
    // A name has to fit one pool page together with its terminator, so a length equal to the
    // page's data size is already too long.
    if (length >= TRV_MEMPOOL1_PAGE_DATA)
        return nullptr;
    auto* item = reinterpret_cast<tagTRV_DIR_ITEM*>(m_Pool.AllocBuffer(sizeof(tagTRV_DIR_ITEM)));
    char* copy = reinterpret_cast<char*>(m_Pool.AllocBuffer(static_cast<uint32_t>(length + 1)));
    if (!item || !copy)
        return nullptr;
    memcpy(copy, name, length + 1);
    memset(item, 0, sizeof(*item));
    item->Name = copy;
    item->NameLength = static_cast<uint32_t>(length);
    return item;
}

void TRV_Directory::Append(tagTRV_DIR_LIST& list, tagTRV_DIR_ITEM* item)
{
    item->Next = nullptr;
    if (list.Last)
        list.Last->Next = item;
    else
        list.First = item;
    list.Last = item;
    ++list.Count;
}

// Walks the list from its start, so the cost of a lookup grows with the number of entries; a null
// name finds nothing.
tagTRV_DIR_ITEM* TRV_Directory::Find(const tagTRV_DIR_LIST& list, const char* name)
{
    if (!name)
        return nullptr;
    for (tagTRV_DIR_ITEM* item = list.First; item; item = item->Next) {
        if (strcmp(item->Name, name) == 0)
            return item;
    }
    return nullptr;
}

int TRV_Directory::GetDir(const char* name, tagTRV_DIR_ITEM** item) const
{
    tagTRV_DIR_ITEM* found = Find(m_DirList, name);
    // When the name is not found, the caller's pointer is left as it was.
    if (found && item)
        *item = found;
    return found ? 1 : 0;
}

int TRV_Directory::GetFile(const char* name, tagTRV_DIR_ITEM** item) const
{
    tagTRV_DIR_ITEM* found = Find(m_FileList, name);
    if (found && item)
        *item = found;
    return found ? 1 : 0;
}

int TRV_Directory::ClearAll()
{
    // The reset takes the memory of all items and names, so the lists must be emptied with it. The
    // split count, filter, callback and path stay for the next Parse.
    m_Pool.Reset();
    m_DirList = {nullptr, nullptr, 0};
    m_FileList = {nullptr, nullptr, 0};
    m_UnreadEntries = 0;
    m_UnreadError = 0;
    m_MountedFiles.clear();
    m_RestNames.clear();
    m_RestCount = 0;
    memset(&m_Signature, 0, sizeof(m_Signature));
    m_SignatureValid = 0;
    return 1;
}

int TRV_Directory::UpdateAttributes(uint32_t* error)
{
    tagTRV_FILE_INFO info{};
    if (!TRV_GetFileInfo(m_FullPath, TRV_FILE_INFO_FOLLOW_LINKS, &info, error))
        return 0;
    m_Date = info.FileDate;
    m_Attributes = info.Attributes;
    return 1;
}

// A failed fstat leaves 0 and 0, which stands for an unknown identity and cannot match an expected
// one.
void TRV_Directory::NoteIdentity(int fd)
{
    struct stat own {};
    if (fstat(fd, &own) == 0) {
        m_Device = static_cast<uint64_t>(own.st_dev);
        m_Inode = static_cast<uint64_t>(own.st_ino);
    } else {
        m_Device = 0;
        m_Inode = 0;
    }
}

int TRV_Directory::Parse(const char* path, const char* fileFilter, uint32_t parseFlags, uint32_t depth,
                         uint32_t readOwn, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    // The expected identity is taken and cleared before the first possible failure, so it serves
    // this call alone and cannot be applied to another directory when the listing is reused.
    const uint64_t expectedDevice = m_ExpectedDevice;
    const uint64_t expectedInode = m_ExpectedInode;
    m_ExpectedDevice = m_ExpectedInode = 0;
    m_Device = m_Inode = 0;
    ClearAll();
    if (path)
        TRV_TreeWalker::TakenUpForTest(path, nullptr);
    if (!IsObjectValid())
        return fail(TRV_ERR_NO_MEMORY);
    if (!path || !*path)
        return fail(TRV_ERR_INVALID_PARAM);
    if (!SetFullPath(path))
        return fail(TRV_ERR_DIR_TOO_LONG);
    SetFileFilter(fileFilter && *fileFilter ? fileFilter : "*");
    m_ParseFlags = parseFlags;
    m_Depth = depth;

    constexpr size_t kReadBufferSize = 32768;
    // Allocated at the first Parse and then kept; nothrow turns a failed allocation into an error
    // code.
    if (!m_ReadBuffer)
        m_ReadBuffer.reset(new (std::nothrow) char[kReadBufferSize]);
    if (!m_ReadBuffer)
        return fail(TRV_ERR_NO_MEMORY);
    // A directory listed as one by its parent is not entered through a link
    // that took its place since.
    const bool expected = expectedDevice != 0 || expectedInode != 0;
    // O_DIRECTORY rejects anything but a directory, and O_NOFOLLOW rejects a link as the last part
    // of the path. Depending on the flags a link there is reported as ELOOP or ENOTDIR, so with an
    // expected identity both count as a changed directory.
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (expected ? O_NOFOLLOW : 0));
    if (fd < 0)
        return fail(expected && (errno == ELOOP || errno == ENOTDIR) ? TRV_ERR_DIR_CHANGED
                                                                     : TRV_TranslateOsError(errno));
    // From here the reader owns the descriptor, and the returns below need no close.
    DirReader dir(fd, m_ReadBuffer.get(), kReadBufferSize);
    // The directory reached must be the one the parent's listing showed:
    // one moved there since, or a mount made over it, is not listed.
    if (expected) {
        NoteIdentity(fd);
        if (m_Device != expectedDevice || m_Inode != expectedInode) {
            m_Device = m_Inode = 0;
            return fail(TRV_ERR_DIR_CHANGED);
        }
    }
    // The identity of the directory read: checked above against the one
    // expected, else from the descriptor's own information.
    bool identified = expected;
    if (readOwn) {
        // The directory's own information from the descriptor just opened:
        // the same as UpdateAttributes reads, without a second path walk.
        tagTRV_FILE_INFO own{};
        // The error pointer is handed straight to the call, so the plain return keeps what it
        // reported.
        if (!TRV_GetOpenFileInfo(fd, m_FullPath, &own, error))
            return 0;
        m_Date = own.FileDate;
        m_Attributes = own.Attributes;
        m_Device = own.Device;
        m_Inode = own.Inode;
        identified = true;
    }
    // Spares a match for each name in the common case; other filters, "*.*" among them, go through
    // TRV_MatchFileName.
    const bool everyName = strcmp(m_FileFilter, "*") == 0;
    uint32_t names = 0;
    for (;;) {
        errno = 0;
        const char* name = dir.Next();
        if (!name) {
            if (errno != 0) {
                // The code is taken before ClearAll, which may change errno. The entries read so
                // far are dropped so that a broken listing is not taken for a complete one.
                const uint32_t code = TRV_TranslateOsError(errno);
                ClearAll();
                return fail(code);
            }
            break;
        }
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        // Hidden names are sorted out before the split, so the kept names already respect this
        // flag and ParseNames does not test it again. The file filter and type flags are applied
        // only when an entry is read.
        if (name[0] == '.' && !(parseFlags & TRV_DIR_PARSE_HIDDEN))
            continue;
        // With a split at 2 and the names a, b, c and d, a and b are read while c and d go to
        // m_RestNames as 4 bytes, and the rest count is 2. Names that AddEntry leaves out count
        // towards the split too, since reading their information is the work being divided.
        if (m_SplitAt && names >= m_SplitAt) {
            // A wide directory: the names past the first part are kept
            // unread for the caller to hand out.
            m_RestNames.append(name, strlen(name) + 1);
            ++m_RestCount;
            continue;
        }
        ++names;
        if (!AddEntry(dir.Fd(), name, everyName)) {
            ClearAll();
            return fail(TRV_ERR_NO_MEMORY);
        }
    }
    if (!identified)
        NoteIdentity(fd);
    if (error)
        *error = 0;
    return 1;
}

// Opens the directory only as the base for reading the given names and never reads its entries.
// Hidden names are taken as given, and a name that has vanished since the split is left out as in
// Parse.
int TRV_Directory::ParseNames(const char* path, const char* fileFilter, uint32_t parseFlags, uint32_t depth,
                              const char* names, size_t length, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    ClearAll();
    if (!IsObjectValid())
        return fail(TRV_ERR_NO_MEMORY);
    // The last byte must be zero, or the strlen in the loop below could run past the end of the
    // names. A length of 0 is accepted and gives an empty listing.
    if (!path || !*path || (length && !names) || (length && names[length - 1] != '\0'))
        return fail(TRV_ERR_INVALID_PARAM);
    if (!SetFullPath(path))
        return fail(TRV_ERR_DIR_TOO_LONG);
    SetFileFilter(fileFilter && *fileFilter ? fileFilter : "*");
    m_ParseFlags = parseFlags;
    m_Depth = depth;
    const uint64_t expectedDevice = m_ExpectedDevice;
    const uint64_t expectedInode = m_ExpectedInode;
    m_ExpectedDevice = m_ExpectedInode = 0;
    const bool expected = expectedDevice != 0 || expectedInode != 0;
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (expected ? O_NOFOLLOW : 0));
    if (fd < 0)
        return fail(expected && (errno == ELOOP || errno == ENOTDIR) ? TRV_ERR_DIR_CHANGED
                                                                     : TRV_TranslateOsError(errno));
    NoteIdentity(fd);
    // As Parse: the directory the first part listed, or none.
    if (expected && (m_Device != expectedDevice || m_Inode != expectedInode)) {
        // No reader owns the descriptor here, so each return after the open closes it itself.
        close(fd);
        m_Device = m_Inode = 0;
        return fail(TRV_ERR_DIR_CHANGED);
    }
    const bool everyName = strcmp(m_FileFilter, "*") == 0;
    for (size_t position = 0; position < length;) {
        const char* name = names + position;
        // Steps over the name and its zero byte: for "a" and "bc", 5 bytes in all, the position
        // goes 0, 2, 5.
        position += strlen(name) + 1;
        if (!AddEntry(fd, name, everyName)) {
            close(fd);
            ClearAll();
            return fail(TRV_ERR_NO_MEMORY);
        }
    }
    close(fd);
    if (error)
        *error = 0;
    return 1;
}

// Shared by Parse and ParseNames so that both parts of a split directory are judged alike. The
// entry is looked up by name under the open descriptor, so renaming the directory's path meanwhile
// does not lead elsewhere. An entry left out still gives 1; 0 ends the whole listing.
int TRV_Directory::AddEntry(int fd, const char* name, bool everyName)
{
    const uint32_t parseFlags = m_ParseFlags;
    tagTRV_FILE_INFO info{};
    uint32_t code = 0;
    if (!TRV_GetFileInfoAt(fd, name, 0, &info, &code)) {
        if (code != TRV_ERR_NOT_FOUND) {  // not vanished: the listing misses it
            // Only the first error is kept, while the count goes on.
            if (m_UnreadEntries++ == 0)
                m_UnreadError = code;
        }
        return 1;
    }
    const bool link = (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    bool isDir = (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (link) {
        tagTRV_FILE_INFO target{};
        // A second lookup, now through the link, decides the list. It is skipped when directory
        // links go among the files. A dangling link fails the lookup and so counts as a file, and
        // its error is not recorded as an unread entry.
        isDir = !(parseFlags & TRV_DIR_PARSE_DIR_LINKS_AS_FILES) &&
                TRV_GetFileInfoAt(fd, name, TRV_FILE_INFO_FOLLOW_LINKS, &target, &code) &&
                (target.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY);
    }
    if (isDir) {
        if (!(parseFlags & TRV_DIR_PARSE_DIRS))
            return 1;
    } else {
        if (!(parseFlags & TRV_DIR_PARSE_FILES))
            return 1;
        // Devices, FIFOs and sockets need their own flag; a link to one is not held back, since it
        // is listed as a link.
        if (!link && (info.Attributes & TRV_FILE_ATTRIBUTE_SYSTEM) && !(parseFlags & TRV_DIR_PARSE_SPECIAL))
            return 1;
        if (!everyName && !TRV_MatchFileName(name, m_FileFilter))
            return 1;
        // Placed after the filter and before the callback: only matching files are noted by name,
        // and the callback is not asked about them.
        if (!link && info.MountRoot && (parseFlags & TRV_DIR_PARSE_MOUNTED_FILES_APART)) {
            m_MountedFiles.emplace_back(name);
            return 1;
        }
    }
    uint32_t attributes = info.Attributes;
    // A link to a directory carries both bits, the link's own and this one, so it can be
    // recognised as a directory from its attributes.
    if (isDir)
        attributes |= TRV_FILE_ATTRIBUTE_DIRECTORY;
    // The callback sees the full attributes even in a listing without details, and runs before the
    // item exists, so the listing does not yet contain the file.
    if (!isDir && m_FileMatchCallback && !m_FileMatchCallback(this, name, attributes, m_FileMatchUserData))
        return 1;
    tagTRV_DIR_ITEM* item = NewItem(name);
    if (!item)
        return 0;
    item->Attributes = attributes;
    item->LinkFlag = link ? 1 : 0;
    if (parseFlags & TRV_DIR_PARSE_DETAILS) {
        item->Size = isDir ? 0 : info.Size;
        item->CreationDate = info.FileDate.CreationDate;
        item->ModificationDate = info.FileDate.ModificationDate;
        item->LastAccessDate = info.FileDate.LastAccessDate;
        item->ChangeDate = info.ChangeDate;
        item->HardLinks = info.HardLinks;
        item->SizeOnDisk = isDir ? 0 : info.SizeOnDisk;
    } else {
        // Without details only the bits that tell directories and links apart are kept, although
        // more was read.
        item->Attributes &= TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT;
    }
    // Kept with or without details, as a caller needs them to set the expected identity of a
    // subdirectory. For a link they are those of the link itself, not of its target.
    item->Device = info.Device;
    item->Inode = info.Inode;
    Append(isDir ? m_DirList : m_FileList, item);
    return 1;
}

// Digests the subdirectories, then the files, each in name order, so neither the order of reading
// nor an earlier Sort changes the result. A listing without details has sizes and times of 0 and
// therefore gives another digest than a detailed one of the same directory.
int TRV_Directory::CalcSignature()
{
    m_SignatureValid = 0;
    static_assert(sizeof(m_Signature.Digest) == TRV_SHA256_DIGEST_LENGTH);
    TRV_Sha256 sha;
    uint32_t count = 0;
    for (const tagTRV_DIR_LIST* list : {&m_DirList, &m_FileList}) {
        const char kind = list == &m_DirList ? 'D' : 'F';
        for (const tagTRV_DIR_ITEM* item : Sorted(*list)) {
            char fixed[64];
            // A plain file of 120 bytes with modification time 5000 and inode 77 adds
            // "F0:120:5000:77".
            int length = snprintf(fixed, sizeof(fixed), "%c%" PRIu32 ":%" PRIu64 ":%" PRIu64 ":%" PRIu64, kind,
                                  item->LinkFlag, item->Size, item->ModificationDate, item->Inode);
            // The terminator is hashed too, which marks where the name ends and the fixed text
            // begins.
            sha.Update(item->Name, item->NameLength + 1);
            sha.Update(fixed, static_cast<size_t>(length));
            ++count;
        }
    }
    sha.Finish(m_Signature.Digest);
    m_Signature.Count = count;
    m_SignatureValid = 1;
    return 1;
}

int TRV_Directory::MatchSignature(const tagTRV_DIR_SIGNATURE* other) const
{
    // A listing whose signature was not computed since it was last cleared matches nothing, not
    // even another such listing.
    return m_SignatureValid && other && other->Count == m_Signature.Count &&
                   memcmp(other->Digest, m_Signature.Digest, sizeof(m_Signature.Digest)) == 0
               ? 1
               : 0;
}

uint64_t TRV_Directory::GetTotalSize() const
{
    uint64_t total = 0;
    // Each listed name counts in full, so two hard links to one file add its size twice. The sum
    // is 0 for a listing without details.
    for (const tagTRV_DIR_ITEM* item = m_FileList.First; item; item = item->Next)
        total += item->Size;
    return total;
}

int TRV_Directory::Sort()
{
    SortList(m_DirList);
    SortList(m_FileList);
    return 1;
}

uint16_t TRV_Directory::GetDateTimeValue(char* text, uint32_t position)
{
    if (!text)
        return 0;
    const size_t length = strlen(text);
    // A position equal to the length is allowed: it reads no digit, gives 0 and writes the
    // terminator over itself.
    if (position > length)
        return 0;
    uint32_t value = 0;
    for (const char* p = text + position; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        // Held at 65535 after each digit, so a long run of digits cannot overflow the 32-bit
        // value; "70000" gives 65535.
        if (value > 0xFFFF)
            value = 0xFFFF;
    }
    // Cutting the text here is what ends the next number: after the day of "20240305" is taken at
    // 6, position 4 gives 3 and position 0 then gives 2024.
    text[position] = '\0';
    return static_cast<uint16_t>(value);
}

// Stores the directory's fields and both lists; a failure partway gives 0 and leaves in the object
// what was already added. Inodes, devices, link counts, sizes on disk and the signature are not
// stored, so restored items have 0 there and a signature computed from them differs from the
// original listing's.
int TRV_Directory::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField("FullPath", m_FullPath, 0) || !object->AddField("FileFilter", m_FileFilter, 0) ||
        !object->AddField("ParseFlags", m_ParseFlags, 0) || !object->AddField("Attributes", m_Attributes, 0) ||
        !object->AddField("UserName", m_UserName, 0) || !object->AddField("CreationDate", m_Date.CreationDate, 0) ||
        !object->AddField("ModificationDate", m_Date.ModificationDate, 0) ||
        !object->AddField("LastAccessDate", m_Date.LastAccessDate, 0))
        return 0;
    for (const tagTRV_DIR_LIST* list : {&m_DirList, &m_FileList}) {
        TRV_ConfigObj* child = object->AddConfigObj(list == &m_DirList ? "DirList" : "FileList");
        if (!child)
            return 0;
        uint32_t index = 0;
        for (const tagTRV_DIR_ITEM* item = list->First; item; item = item->Next, ++index) {
            // Children are named by their position, "0", "1" and so on; 16 bytes hold the ten
            // digits of the largest index.
            char name[16];
            snprintf(name, sizeof(name), "%" PRIu32, index);
            TRV_ConfigObj* entry = child->AddConfigObj(name);
            if (!entry || !entry->AddField("Name", item->Name, 0) ||
                !entry->AddField("Attributes", item->Attributes, 0) || !entry->AddField("Size", item->Size, 0) ||
                !entry->AddField("CreationDate", item->CreationDate, 0) ||
                !entry->AddField("ModificationDate", item->ModificationDate, 0) ||
                !entry->AddField("LastAccessDate", item->LastAccessDate, 0) ||
                !entry->AddField("Link", item->LinkFlag, 0))
                return 0;
        }
    }
    return 1;
}

int TRV_Directory::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Items are cleared first, while the path, filter and owner are replaced only when the object
    // has the field.
    ClearAll();
    std::string text;
    if (object->GetField("FullPath", &text))
        SetFullPath(text.c_str());
    if (object->GetField("FileFilter", &text))
        SetFileFilter(text.c_str());
    object->GetField("ParseFlags", &m_ParseFlags);
    object->GetField("Attributes", &m_Attributes);
    if (object->GetField("UserName", &text))
        SetUserName(text.c_str());
    object->GetField("CreationDate", &m_Date.CreationDate);
    object->GetField("ModificationDate", &m_Date.ModificationDate);
    object->GetField("LastAccessDate", &m_Date.LastAccessDate);
    for (tagTRV_DIR_LIST* list : {&m_DirList, &m_FileList}) {
        const TRV_ConfigObj* child = object->GetConfigObj(list == &m_DirList ? "DirList" : "FileList");
        // A missing list is no error and stays empty.
        if (!child)
            continue;
        // Goes by field position, not by the children's names, so the stored order is kept and
        // gaps in the numbering do not matter. Fields that are not objects are skipped.
        for (uint32_t i = 0; i < child->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!child->GetFieldByIndex(i, &field) || !field->IsConfigObj())
                continue;
            const TRV_ConfigObj* entry = static_cast<TRV_ConfigObj*>(field);
            const char* name = entry->GetField("Name");
            tagTRV_DIR_ITEM* item = name && *name ? NewItem(name) : nullptr;
            if (!item) {
                // One bad item discards both lists, but the path, flags and dates restored above
                // remain.
                ClearAll();
                return 0;
            }
            entry->GetField("Attributes", &item->Attributes);
            entry->GetField("Size", &item->Size);
            entry->GetField("CreationDate", &item->CreationDate);
            entry->GetField("ModificationDate", &item->ModificationDate);
            entry->GetField("LastAccessDate", &item->LastAccessDate);
            entry->GetField("Link", &item->LinkFlag);
            Append(*list, item);
        }
    }
    return 1;
}
