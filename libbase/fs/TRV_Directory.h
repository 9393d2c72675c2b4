// One listed directory, as the file scanner reads it: the directory's own
// times, attributes and owner, and the subdirectories and files found, each
// with its attributes, size, times and link flag. The items and their names
// live in the listing's own memory pool and go with the next Parse,
// ClearAll or the listing itself; a copy gets its own items. A scan worker
// owns its listings (linked to the parent listing for recursion checks);
// one thread uses a listing at a time.
//
// Parse flags (the scanner passes 23, plus 8 with "Show Protected System
// Files"):
//   0x1  list files             0x8   list devices, FIFOs and sockets
//   0x2  list subdirectories    0x10  list names starting with "."
//   0x4  read sizes, times and attributes of the entries (else only names
//        and the directory and link bits)
// Symbolic links are listed with link flag 1 and the REPARSE_POINT bit: a
// link to a directory among the subdirectories (never followed here), any
// other link among the files. The file filter is matched by
// TRV_MatchFileName ("*" and "*.*" take every name) and applies to files
// only. An entry that vanishes while listed is left out; an entry whose
// information cannot be read for another reason (a directory readable but
// not searchable) is left out too, but counted: GetUnreadEntries and
// GetUnreadError tell the caller that the listing is incomplete.
//
// A wide directory can be read in parts: with a split count set, Parse reads
// the details of that many names and keeps the names after them unread
// (GetRestNames, each name followed by a zero byte, in listing order); the
// caller hands them out in parts, each listed with ParseNames, so that
// several threads read the entries of one directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_MemPool1.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"

class TRV_ConfigObj;
class TRV_Directory;

constexpr uint32_t TRV_DIR_PARSE_FILES = 0x1;
constexpr uint32_t TRV_DIR_PARSE_DIRS = 0x2;
constexpr uint32_t TRV_DIR_PARSE_DETAILS = 0x4;
constexpr uint32_t TRV_DIR_PARSE_SPECIAL = 0x8;
constexpr uint32_t TRV_DIR_PARSE_HIDDEN = 0x10;
constexpr uint32_t TRV_DIR_PARSE_DEFAULT = 23;
// A symbolic link to a directory is listed among the files (a link like
// any other, for the engines that copy links as links) rather than among
// the directories.
constexpr uint32_t TRV_DIR_PARSE_DIR_LINKS_AS_FILES = 0x40;
// A file that is the root of a mount (bind-mounted there from elsewhere)
// is not listed among the files but by name apart (GetMountedFiles), for
// the runs that delete or move what they list and leave mount points.
constexpr uint32_t TRV_DIR_PARSE_MOUNTED_FILES_APART = 0x80;

// One entry of a listing.
struct tagTRV_DIR_ITEM {
    char* Name;
    uint32_t NameLength;  // bytes, without the terminator
    uint32_t Attributes;  // TRV_FILE_ATTRIBUTE_* bits
    uint64_t Size;
    uint64_t CreationDate;
    uint64_t ModificationDate;
    uint64_t LastAccessDate;
    uint32_t LinkFlag;  // 1 for a symbolic link
    uint32_t HardLinks;
    uint64_t SizeOnDisk;
    uint64_t Device;
    uint64_t Inode;
    // The status change time (ctime) as the listing saw it (details only;
    // not stored with a listing).
    uint64_t ChangeDate;
    tagTRV_DIR_ITEM* Next;
};

// A list of entries in listing order.
struct tagTRV_DIR_LIST {
    tagTRV_DIR_ITEM* First;
    tagTRV_DIR_ITEM* Last;
    uint32_t Count;
};

// Digest of a listing: SHA-256 over its entries in name order (name, kind,
// size, modification time, inode) and their number.
struct tagTRV_DIR_SIGNATURE {
    uint8_t Digest[32];
    uint32_t Count;
};

// Asked for every file that passes the filter: (listing, name, attributes,
// user data); 0 leaves the file out.
using TRV_FileMatchCallback = int (*)(TRV_Directory* directory, const char* name, uint32_t attributes,
                                      void* userData);

class TRV_Directory : public TRV_Object {
public:
    // parent: the listing of the directory that holds this one, or null.
    explicit TRV_Directory(TRV_Directory* parent = nullptr);
    TRV_Directory(const TRV_Directory& other);
    TRV_Directory& operator=(const TRV_Directory& other);
    ~TRV_Directory() override;

    // Lists the directory. 1, or 0 with the error (the system's code of the
    // failure; 100125 for a path that does not fit). With readOwn set the
    // directory's own times and attributes are read too (UpdateAttributes).
    // An entry that vanishes while listing is left out.
    int Parse(const char* path, const char* fileFilter, uint32_t parseFlags, uint32_t depth, uint32_t readOwn,
              uint32_t* error);
    // Lists the named entries of the directory (names: each followed by a
    // zero byte, length bytes in all), each as Parse lists it; the
    // directory's own information stays as set. 1, or 0 with the error.
    int ParseNames(const char* path, const char* fileFilter, uint32_t parseFlags, uint32_t depth, const char* names,
                   size_t length, uint32_t* error);
    // Parse reads the details of at most this many names and keeps the
    // others (0: every name is read, the default).
    void SetSplitAt(uint32_t count) { m_SplitAt = count; }
    uint32_t GetSplitAt() const { return m_SplitAt; }
    // The names the last Parse kept unread, each followed by a zero byte.
    const std::string& GetRestNames() const { return m_RestNames; }
    uint32_t GetRestCount() const { return m_RestCount; }
    // Computes the signature of the current listing; 0 when the digest fails.
    int CalcSignature();
    // 1 when this listing's signature (computed) equals the other one.
    int MatchSignature(const tagTRV_DIR_SIGNATURE* other) const;
    // Reads the directory's own times and attributes (links followed).
    int UpdateAttributes(uint32_t* error = nullptr);
    // Sum of the listed files' sizes.
    uint64_t GetTotalSize() const;
    // Orders both lists by name (byte order).
    int Sort();
    // Forgets the listing (items, signature); keeps path and settings.
    int ClearAll();

    // First item whose name equals the text exactly.
    // Entries of the last Parse that are missing from it because their
    // information could not be read (not because they vanished), and the
    // error of the first of them (0 when none).
    uint32_t GetUnreadEntries() const { return m_UnreadEntries; }
    uint32_t GetUnreadError() const { return m_UnreadError; }
    // With TRV_DIR_PARSE_MOUNTED_FILES_APART: the names of the files of the
    // last Parse that are mount roots, left out of the file list.
    const std::vector<std::string>& GetMountedFiles() const { return m_MountedFiles; }

    int IsDirExists(const char* name) const { return Find(m_DirList, name) != nullptr; }
    int IsFileExists(const char* name) const { return Find(m_FileList, name) != nullptr; }
    int GetDir(const char* name, tagTRV_DIR_ITEM** item) const;
    int GetFile(const char* name, tagTRV_DIR_ITEM** item) const;

    // Reads the decimal number that starts at position, writes 0 there and
    // gives the number (as 16 bits), so that repeated calls take a date text
    // apart from its end ("20240305" at 6 gives 5 and leaves "202403").
    static uint16_t GetDateTimeValue(char* text, uint32_t position);

    // Keys "FullPath", "FileFilter", "ParseFlags", "Attributes", "UserName",
    // "CreationDate", "ModificationDate", "LastAccessDate" and children
    // "DirList" and "FileList", one child per item ("Name", "Attributes",
    // "Size", "CreationDate", "ModificationDate", "LastAccessDate", "Link").
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the listing with the object's; 0 (listing empty) when an item
    // has no name or memory runs out.
    int Deserialize(const TRV_ConfigObj* object);

    const tagTRV_FILE_DATE& GetDate() const { return m_Date; }
    void SetDate(const tagTRV_FILE_DATE& date) { m_Date = date; }
    uint32_t GetAttributes() const { return m_Attributes; }
    void SetAttributes(uint32_t attributes) { m_Attributes = attributes; }
    // The device and inode of the directory the last Parse or ParseNames
    // listed (from the descriptor it read: through whatever the path led
    // to then); 0 and 0 before one.
    uint64_t GetDevice() const { return m_Device; }
    // The device and inode the next Parse expects of the directory (those of
    // its entry in the parent's listing, 0 and 0: none): the directory is
    // opened without following a link and listed only when it is that one
    // (a directory moved there since, or a mount made over it, fails with
    // TRV_ERR_DIR_CHANGED, as does a link in its place). Used by the next
    // Parse or ParseNames only.
    void SetExpectedIdentity(uint64_t device, uint64_t inode)
    {
        m_ExpectedDevice = device;
        m_ExpectedInode = inode;
    }
    uint64_t GetInode() const { return m_Inode; }
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* name);
    const char* GetFullPath() const { return m_FullPath; }
    int SetFullPath(const char* path);
    const char* GetFileFilter() const { return m_FileFilter; }
    int SetFileFilter(const char* filter);
    uint32_t GetParseFlags() const { return m_ParseFlags; }
    void SetParseFlags(uint32_t flags) { m_ParseFlags = flags; }
    uint32_t GetDepth() const { return m_Depth; }
    TRV_Directory* GetParent() const { return m_Parent; }
    const tagTRV_DIR_SIGNATURE* GetSignature() const { return &m_Signature; }
    const tagTRV_DIR_LIST* GetDirList() const { return &m_DirList; }
    const tagTRV_DIR_LIST* GetFileList() const { return &m_FileList; }
    void* GetFileMatchUserData() const { return m_FileMatchUserData; }
    void SetFileMatchCallback(TRV_FileMatchCallback callback, void* userData)
    {
        m_FileMatchCallback = callback;
        m_FileMatchUserData = userData;
    }

private:
    static tagTRV_DIR_ITEM* Find(const tagTRV_DIR_LIST& list, const char* name);
    tagTRV_DIR_ITEM* NewItem(const char* name);
    static void Append(tagTRV_DIR_LIST& list, tagTRV_DIR_ITEM* item);
    int CopyItems(const TRV_Directory& other);
    // Reads one entry of the open directory and adds it to its list when
    // the flags and the filter take it; an entry that cannot be read is
    // counted (unless it vanished). 0 only when memory runs out.
    int AddEntry(int fd, const char* name, bool everyName);
    // Keeps the device and inode of the directory open at fd.
    void NoteIdentity(int fd);

    tagTRV_FILE_DATE m_Date = {0, 0, 0};
    uint32_t m_Attributes = 0;
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    uint64_t m_ExpectedDevice = 0;
    uint64_t m_ExpectedInode = 0;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_FullPath[TRV_MAX_PATH] = {};
    char m_FileFilter[TRV_MAX_NAME] = {};
    uint32_t m_ParseFlags = TRV_DIR_PARSE_DEFAULT;
    uint32_t m_Depth = 0;
    tagTRV_DIR_SIGNATURE m_Signature = {};
    int32_t m_SignatureValid = 0;
    tagTRV_DIR_LIST m_DirList = {nullptr, nullptr, 0};
    tagTRV_DIR_LIST m_FileList = {nullptr, nullptr, 0};
    uint32_t m_UnreadEntries = 0;
    uint32_t m_UnreadError = 0;
    std::vector<std::string> m_MountedFiles;
    uint32_t m_SplitAt = 0;
    std::string m_RestNames;
    uint32_t m_RestCount = 0;
    TRV_MemPool1 m_Pool;
    // The buffer the entries are read into, kept from listing to listing.
    std::unique_ptr<char[]> m_ReadBuffer;
    TRV_Directory* m_Parent = nullptr;
    TRV_FileMatchCallback m_FileMatchCallback = nullptr;
    void* m_FileMatchUserData = nullptr;
};
