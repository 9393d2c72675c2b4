// File-system helpers of the platform layer: file metadata (sizes, times,
// attribute bits, links, owner ids), existence tests, directory creation,
// file deletion, temporary names and the program's and user's
// directories. Thread-safe; errors are product or errno numbers
// (TRV_Errors.h) through an optional out parameter.
#pragma once

#include <cstdint>
#include <string>
#include <cstdio>

#include "fs/TRV_FileAttributes.h"

// The three times of a file, absolute times (TRV_Time.h). The creation
// time is the file system's birth time where it records one, else 0
// (unknown; never the modification or inode change time in its place).
struct tagTRV_FILE_DATE {
    uint64_t CreationDate;
    uint64_t ModificationDate;
    uint64_t LastAccessDate;
};

// The creation time where known, else the modification time: the time that
// rules and classifications by creation go by (a report shows an unknown
// creation time as unknown).
inline uint64_t TRV_GetCreationOrModification(uint64_t creation, uint64_t modification)
{
    return creation ? creation : modification;
}

// What TRV_GetFileInfo reads of a file.
struct tagTRV_FILE_INFO {
    uint64_t Size;        // bytes
    uint64_t SizeOnDisk;  // allocated bytes (blocks of 512)
    tagTRV_FILE_DATE FileDate;
    uint32_t Attributes;  // TRV_FILE_ATTRIBUTE_* bits
    uint32_t HardLinks;
    uint32_t Uid;
    uint32_t Gid;
    uint32_t Mode;        // type and permission bits as stat gives them
    uint64_t Device;      // id of the file system (major/minor as makedev encodes them)
    uint64_t Inode;
    // The nanoseconds of the access and modification times, which the
    // 100 ns units of FileDate round down.
    uint32_t AccessNsec;
    uint32_t ModificationNsec;
    // 1 when the entry is the root of a mount (another file system, or a
    // directory or file bind-mounted there), where the kernel says so.
    uint32_t MountRoot;
    // The status change time (ctime: a write, a rename, a change of mode
    // or owner set it), 100 ns units since 1601 as FileDate's.
    uint64_t ChangeDate;
};

// TRV_GetFileInfo flags. Without TRV_FILE_INFO_FOLLOW_LINKS a symbolic link
// is described itself (REPARSE_POINT); with it, its target.
constexpr uint32_t TRV_FILE_INFO_FOLLOW_LINKS = 0x1;

// Fills info for the path; 1 on success. On failure gives 0 with the
// error and leaves info untouched. Never opens the file, so devices and
// FIFOs are safe to examine.
int TRV_GetFileInfo(const char* path, uint32_t flags, tagTRV_FILE_INFO* info, uint32_t* error);

// The same for the entry name of a directory this library has open
// (descriptor), so that listing a directory needs no full paths. For
// libbase classes.
int TRV_GetFileInfoAt(int directory, const char* name, uint32_t flags, tagTRV_FILE_INFO* info,
                      uint32_t* error);

// The same for a file this library has open (descriptor); name is the
// path or name the file was opened with (its last component decides
// HIDDEN). For libbase classes.
// Whether the entry at path (a link there not followed) is the very file
// the descriptor holds: 1; 0 with TRV_ERR_FILE_CHANGED when another entry
// stands there (a link or a file put in its place), or the error of the
// look. For a name in a directory others may write, before it is given
// to a target.
int TRV_NamesOpenFile(const char* path, int descriptor, uint32_t* error);
int TRV_GetOpenFileInfo(int descriptor, const char* name, tagTRV_FILE_INFO* info,
                        uint32_t* error);

// TRV_OpenRegularFile flags. Without TRV_OPEN_NO_FOLLOW a symbolic link is
// followed to its target (the path a user named); with it, a link refuses.
constexpr uint32_t TRV_OPEN_NO_FOLLOW = 0x1;

// Opens a file for reading and writing as the open flags ask (O_RDONLY,
// O_WRONLY or O_RDWR, with O_CREAT, O_TRUNC, O_APPEND, O_EXCL as wanted;
// mode is that of a file created; close-on-exec and no controlling terminal are always added), without
// waiting on a FIFO or device, and keeps it only when it is a regular file.
// The descriptor (blocking again), or -1 with the error: the system's code
// of the open, EISDIR's for a directory, TRV_ERR_INVALID_FILE for any other
// kind (FIFO, socket, device) and for a link under TRV_OPEN_NO_FOLLOW. Every
// loader of a file opens it through here; size (when given) gets the file's
// size at the open. For libbase classes.
int TRV_OpenRegularFile(const char* path, int openFlags, uint32_t mode, uint32_t flags, uint32_t* error,
                        uint64_t* size = nullptr);

// What TRV_GetFileSystemInfo reads of the file system that holds a path:
// its allocation unit and its identity.
struct tagTRV_FILE_SYSTEM_INFO {
    uint64_t BlockSize;    // fundamental block size in bytes (statvfs f_frsize)
    uint64_t TotalBlocks;  // size of the file system in blocks
    uint64_t FreeBlocks;   // blocks free for unprivileged users
    uint64_t FileSystemId; // the file system's id (statvfs f_fsid)
    uint64_t Kind;         // the file system's type (statfs f_type), 0 when unknown
};

// The Kind of ext2, ext3 and ext4 (one magic number for the three).
constexpr uint64_t TRV_FILE_SYSTEM_EXT = 0xEF53;
// The Kinds of FAT (msdos, vfat) and exFAT: file times kept to 2 seconds.
constexpr uint64_t TRV_FILE_SYSTEM_FAT = 0x4D44;
constexpr uint64_t TRV_FILE_SYSTEM_EXFAT = 0x2011BAB0;
// The Kind of every file system a program serves through FUSE (exfat-fuse,
// fusefat, ...).
constexpr uint64_t TRV_FILE_SYSTEM_FUSE = 0x65735546;

// 1 when the open file or directory lies on a file system served through
// FUSE: its driver, not the kernel, answers each call.
int TRV_IsFuseVolumeFd(int fd);
// 1 when the file system of the open directory (dirFd), or of the path
// (dirFd < 0), shows a status change time that the kernel sets; 0 for
// FAT, exFAT and FUSE drivers, which show the modification time there (a
// copy gives it its source's), and when it cannot be told.
int TRV_KeepsChangeTime(int dirFd, const char* path);

// Fills info for the file system of the path (links followed); 1, or 0
// with the error and info untouched.
int TRV_GetFileSystemInfo(const char* path, tagTRV_FILE_SYSTEM_INFO* info, uint32_t* error);

// The identity of the file system that holds the directory path, as text
// ("<fsid> <root inode> <root birth time>"): the statfs f_fsid (of its
// volume's UUID on most file systems; a new one for each tmpfs), the inode
// and birth time (statx, 100 ns units; 0 where it keeps none) of the root
// of the mount that holds path, found by walking up its parents while
// they are on its device. Another file system mounted at the same place
// (another tmpfs, another image on the same loop device) has another one
// even where it has the same device number. 1, or 0 with the error.
int TRV_GetFileSystemIdentity(const char* path, std::string* identity, uint32_t* error);

// The space a file of that size takes in whole blocks of the file system
// (the size itself when the block size is unknown).
uint64_t TRV_GetSizeOnDisk(uint64_t size, const tagTRV_FILE_SYSTEM_INFO* info);

// 1 when the two files hold the same bytes, read by their names (a link is
// not followed: refused); 0 with TRV_ERR_VERIFY_DIFFERENT when they differ,
// or with the error when one cannot be read.
int TRV_FilesReadSame(const char* path, const char* other, uint32_t* error);

// 1 when an entry of that path exists (a dangling link included).
int TRV_IsPathExists(const char* path);
// 1 when the path exists and is not a directory (links followed for that test).
int TRV_IsFileExists(const char* path);
// 1 when the path is a directory (links followed).
int TRV_IsDirExists(const char* path);
// 1 when the path itself is a symbolic link (to anything, or dangling).
int TRV_IsSymbolicLink(const char* path);
// 1 when the path itself is a regular file (a link to one is not).
int TRV_IsRegularFile(const char* path);
// 1 when the file type bits of a mode (as the file information records
// keep it) are those of a symbolic link.
int TRV_IsLinkMode(uint32_t mode);
// The length of the file behind an open stream; 0 when it cannot be had.
uint64_t TRV_GetStreamFileSize(FILE* stream);
// 1 when the directory can be opened and its listing read; 0 with the
// error number (access denied, not found, not a directory, I/O error).
int TRV_CheckDirReadable(const char* path, uint32_t* error);
// Writes all length bytes to the descriptor, going on after interrupted or
// short writes; 0 with the error number in *osError when a write fails.
int TRV_WriteFdAll(int fd, const void* data, size_t length, int* osError);

// Permission modes for TRV_CreateDirectory: the default lets the umask
// decide; the private mode keeps the directory to its owner.
constexpr uint32_t TRV_DIR_MODE_DEFAULT = 0777;
constexpr uint32_t TRV_DIR_MODE_PRIVATE = 0700;

// Creates the directory and any missing parents with the mode; 1 when it
// exists afterwards (an existing directory is success). 0 with the error
// when a part cannot be made or exists and is not a directory.
int TRV_CreateDirectory(const char* path, uint32_t* error = nullptr,
                        uint32_t mode = TRV_DIR_MODE_DEFAULT);
// Creates the one directory, its parent already there; 1, or 0 with the
// error: TRV_ERR_ALREADY_EXISTS when something is at the path,
// TRV_ERR_NOT_FOUND when the parent is missing.
int TRV_MakeDirectoryLevel(const char* path, uint32_t mode, uint32_t* error);

// Removes a file (or link, FIFO ...; never a directory). 0 with the error
// on failure.
int TRV_DeleteFile(const char* path, uint32_t* error = nullptr);
// Removes an empty directory (a temporary one made by TRV_MakeTempDir). 0
// with the error on failure, a directory that still holds entries included.
int TRV_RemoveDirectory(const char* path, uint32_t* error = nullptr);

// Renames a file within its file system; an existing entry at
// the new path is never replaced (0 with TRV_ERR_ALREADY_EXISTS). 0 with
// the error on failure; the entry then keeps its old name.
int TRV_RenameFile(const char* path, const char* newPath, uint32_t* error = nullptr);
// The same for names relative to open directories (AT_FDCWD: the working
// directory), so that a directory reached without following a link is the
// one written into.
int TRV_RenameFileAt(int dirFd, const char* name, int newDirFd, const char* newName, uint32_t* error = nullptr);
// The same for a file the caller holds open (heldFd, -1: none). The ways
// tried, in order: renameat2 without replacing; where the file system
// takes no flags, a hard link and the old name's removal; where it has no
// hard links either (FAT, exFAT, FUSE drivers), a plain renameat while the
// new name is absent and the old one still leads to the held file
// (TRV_ERR_FILE_CHANGED otherwise).
int TRV_RenameHeldFileAt(int heldFd, int dirFd, const char* name, int newDirFd, const char* newName,
                         uint32_t* error = nullptr);
// After a rename of the file the caller holds (heldFd) from oldName to
// name: 1 when name now leads to that file; else (another file was put at
// the old name between the last look and the rename, on a file system
// that renames no descriptor) that file goes back under the old name and
// 0 with TRV_ERR_FILE_CHANGED.
int TRV_CheckPlacedAt(int heldFd, int dirFd, const char* name, int oldDirFd, const char* oldName,
                      uint32_t* error = nullptr);
// The same two for paths (from the working directory).
int TRV_RenameHeldFile(int heldFd, const char* path, const char* newPath, uint32_t* error = nullptr);
int TRV_CheckPlaced(int heldFd, const char* path, const char* oldPath, uint32_t* error = nullptr);
// The call that failed in this thread's last failed rename ("renameat2",
// "linkat", "renameat", ...; "" when it succeeded), for its error message;
// a commit sets the call it failed at before the rename too.
const char* TRV_GetFailedRenameCall();
void TRV_SetFailedRenameCall(const char* call);
// Tests: the rename ways turned off, as on a file system without them.
constexpr uint32_t TRV_RENAME_WAY_NOREPLACE = 1;
constexpr uint32_t TRV_RENAME_WAY_LINK = 2;
void TRV_SetRenameWaysOffForTest(uint32_t ways);

// Opens (with create, makes first: a file O_EXCL, a directory one level,
// mode) the entry of a directory that a program keeps its own data in,
// never through a link: a link at the name (dangling or not), another kind
// of entry, or one that another user owns (root's own excepted) is
// refused. The descriptor (a directory read-only, a file read-write, else
// read-only where it may not be written), or -1 with the reason ("is a
// symbolic link, not followed", "belongs to another user", ...) and
// whether it was made.
int TRV_OpenOwnEntryAt(int dirFd, const char* name, int directory, int create, uint32_t mode, std::string* reason,
                       int* made = nullptr);
// The levels of relative below base (a directory taken as it is given),
// each one opened from its parent's descriptor as TRV_OpenOwnEntryAt
// opens a directory, made where missing when create: 1 when all are
// there, -1 when one is missing (not create), 0 with the level's path and
// reason when one is refused or cannot be made.
// With a file name, the file is then made (0644, as TRV_OpenOwnEntryAt)
// in the last level, or taken as it is there when it is the program's own.
int TRV_CheckOwnDirectories(const char* base, const char* relative, int create, uint32_t mode, std::string* problem,
                            const char* file = nullptr);
// The directory a descriptor holds, as a path ("" when it cannot be told).
std::string TRV_HeldDirectoryPath(int fd);

// Makes the directory's entries lasting (a file made, renamed or removed in
// it): fsync of the directory. 0 when it cannot be opened or synced.
int TRV_SyncDirectory(const char* path);

// The running program's path (/proc/self/exe).
int TRV_GetExeFileName(char* buffer, uint32_t capacity);
// The product's per-user configuration directory: $XDG_CONFIG_HOME/Harbrook,
// or ~/.config/Harbrook when that is unset or not absolute. The name is
// already the product's: callers do not append it again. Not created here.
int TRV_GetUserAppConfDir(char* buffer, uint32_t capacity);
// The user's home directory: $HOME, else the password database's; 0 when
// unknown.
int TRV_GetUserDir(char* buffer, uint32_t capacity);
// The root of the system disk: "/".
int TRV_GetSystemDisk(char* buffer, uint32_t capacity);
// The temporary directory: $TMPDIR when it is an absolute path, else /tmp,
// normalised. With create, a missing directory is created (mode 0700);
// 0 when it does not exist then.
int TRV_GetTempDir(char* buffer, uint32_t capacity, int create = 0);

// Creates a new directory (0700) with an unpredictable name
// "<temp dir>/<prefix>XXXXXX" and gives its path. A null prefix is
// "harbrook_".
int TRV_MakeTempDir(const char* prefix, char* buffer, uint32_t capacity, uint32_t* error = nullptr);
// Creates a new empty file (0600) with an unpredictable name
// "<directory>/<prefix>XXXXXX" (a null directory is the temporary
// directory) and gives its path; the file is closed, open it with TRV_File.
int TRV_MakeTempFile(const char* directory, const char* prefix, char* buffer, uint32_t capacity,
                     uint32_t* error = nullptr);

// A file mode (st_mode) as a listing writes it: the type ('-', 'd', 'l',
// 'c', 'b', 'p', 's') and the nine permission letters with the set-user,
// set-group and sticky bits ("-rw-r--r--", "drwxrwxrwt", "-rwsr-xr-x").
// Into buffer (11 bytes with the end).
void TRV_FormatFileMode(uint32_t mode, char* buffer, uint32_t size);
