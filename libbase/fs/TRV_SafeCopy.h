// The one way this system copies or moves a file's content to another name.
// Every engine that copies or moves files (classification and its preview,
// the duplicate actions, the platform's file move, and the sync, copy,
// organizing and compression engines) goes through it, so that a copy
// interrupted at any moment, a kill included, leaves the destination
// absent, as it was, or complete: never cut short under its final name.
//
// How: the content goes to a temporary file created beside the target (same
// directory, so the final rename never crosses a file system; opened with
// O_EXCL and no link followed, mode 0600 until done, named as the atomic
// writer names its temporaries so that the temporaries of a killed process
// are removed the same way, see TRV_AtomicFile::RemoveStaleTemps); below a
// directory held open (CreateAt) it has no name at all (O_TMPFILE) and
// Commit links it in, never over an existing entry, where the file system
// and /proc allow, so that a kill leaves nothing there. The
// content is shared with a reflink (FICLONE) where the file system can,
// else copied in the kernel (copy_file_range), else read and written; the
// holes of a sparse source stay holes (SEEK_DATA/SEEK_HOLE, as cp -a). An
// engine with a block pipeline of its own writes into GetTempPath()
// instead. Commit then checks what was written (its size, and with
// TRV_SAFE_COPY_VERIFY the content against the source, which must not have
// changed meanwhile), gives the copy the source's permission bits and times,
// syncs it to disk and only then renames it to the target: without
// TRV_SAFE_COPY_REPLACE an existing target is never replaced (error
// TRV_ERR_ALREADY_EXISTS, the temporary file stays so that the caller can
// commit it under another name of the same directory). A move removes its
// source only after the commit.
//
// One object holds one temporary file and is used by one thread at a time;
// destroyed (or aborted) before Commit it removes its temporary file.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/TRV_Object.h"
#include "fs/TRV_VolumeTurn.h"

// Commit renames over an existing target: any entry but a directory (a
// link is replaced, never followed).
constexpr uint32_t TRV_SAFE_COPY_REPLACE = 0x1;
// Commit compares the copy with the source, and refuses when the source
// changed (size, modification time, inode) since the copy began.
constexpr uint32_t TRV_SAFE_COPY_VERIFY = 0x2;
// Commit leaves the permission bits and times of the temporary file as
// they are (the caller sets its own).
constexpr uint32_t TRV_SAFE_COPY_KEEP_META = 0x4;
// Commit renames without flushing the copy and its directory to disk first:
// for bulk copies whose source stays (a stop or kill still never leaves a
// file cut short under its name; only a crash of the machine may leave the
// new name empty). Moves and replacements keep the flush.
constexpr uint32_t TRV_SAFE_COPY_NO_SYNC = 0x8;
// Commit flushes only a copy that replaces a file: a copy that takes a new
// name is renamed at once (as with TRV_SAFE_COPY_NO_SYNC), one that finds
// the name taken is flushed and then renamed over it (with
// TRV_SAFE_COPY_REPLACE) or kept for another name. For bulk copies whose
// source stays; it spares the caller a look at the target beforehand.
constexpr uint32_t TRV_SAFE_COPY_SYNC_REPLACED = 0x10;

class TRV_SafeCopy : public TRV_Object {
public:
    // Told the bytes copied so far after every step of the copy (at most
    // 8 MiB); 0 stops the copy (error TRV_ERR_STOPPED).
    using Progress = std::function<int(uint64_t copied)>;

    TRV_SafeCopy();
    TRV_SafeCopy(const TRV_SafeCopy&) = delete;
    TRV_SafeCopy& operator=(const TRV_SafeCopy&) = delete;
    ~TRV_SafeCopy() override;

    // Creates the temporary file for a target path (in the target's
    // directory, which must exist); 1, or 0 with an error number.
    int Create(const char* target, uint32_t* error);
    // The same for the target name in a directory the caller holds open
    // (dirFd; O_PATH will do) and keeps open until Commit or Abort: every
    // later call on the temporary and on the target is relative to that
    // descriptor, so that the directory written into is the one opened,
    // whatever is renamed above it meanwhile. directory: a path that
    // reaches it (the targets Commit takes are in it). The temporary is
    // unnamed where it can be: GetTempPath is then its descriptor's name in
    // /proc, which opens it.
    int CreateAt(int dirFd, const char* directory, const char* name, uint32_t* error);
    // Whether Create first removes the stale temporaries of the target's
    // directory (on by default). A caller that copies many files into one
    // directory turns it off after its first copy there, so that the
    // directory is not read again for every file.
    void SetRemoveStaleTemps(int remove) { m_RemoveStale = remove ? 1 : 0; }
    // Whether a large copy starts the disk's write-back of each step as it
    // goes (on by default), for a Commit that flushes: a caller that commits
    // with TRV_SAFE_COPY_NO_SYNC turns it off, leaving the write-back to the
    // kernel.
    void SetWriteBackAhead(int on) { m_WriteBackAhead = on ? 1 : 0; }

    // Opens the source (a regular file, no link followed) and takes its
    // size, permission bits and times, so that a caller can tell a source
    // that cannot be read apart from a target that cannot be made: Create
    // and CopyFrom (of the same path) follow. 1, or 0 with an error number.
    int OpenSource(const char* source, uint32_t* error);
    // The descriptor OpenSource opened (-1 when none), for a caller that
    // reads the source itself; it stays the object's.
    int GetSourceFd() const { return m_SourceFd; }

    // Copies the content of the source (a regular file, no link followed;
    // the one OpenSource opened when the path is the same) into the
    // temporary file: as many bytes as the source had when opened. Remembers
    // the source for Commit; 1, or 0 with an error number (the temporary
    // file is then emptied, still ours). copied: the bytes copied.
    int CopyFrom(const char* source, uint32_t* error, const Progress& progress = Progress(),
                 uint64_t* copied = nullptr);

    // The same for a source below a directory the caller holds open
    // (dirFd, kept open until Commit or Abort); name has no '/'. The source
    // stays open (GetSourceFd) until the next source or the object's end,
    // for a caller that copies more of it (its extended attributes) by
    // descriptor.
    int OpenSourceAt(int dirFd, const char* name, uint32_t* error);
    // Copies the content of the source OpenSourceAt opened into the
    // temporary file, as CopyFrom does, and keeps the source open.
    int CopyOpenSource(uint32_t* error, const Progress& progress = Progress(), uint64_t* copied = nullptr);

    // For a caller that wrote the content itself (into GetTempPath()), also
    // after a CopyFrom it then changed: the source whose size, permission
    // bits and times Commit checks and applies, taken now (Commit then
    // reads the size of what the file holds). 1, or 0 with an error number.
    int SetSource(const char* source, uint32_t* error);

    // The source unchanged since the copy began (size, modification time,
    // inode) and the copy of the same content; 1, or 0 with an error number
    // (TRV_ERR_VERIFY_DIFFERENT when they differ). Commit does this with
    // TRV_SAFE_COPY_VERIFY.
    int Verify(uint32_t* error) const;

    // For content that is no copy of a source (an archive made of it): the
    // permission bits Commit gives the file (else it stays 0600).
    void SetMode(uint32_t mode) { m_Mode = mode & 07777; m_HaveMode = 1; }

    // Checks, sets, syncs and renames the temporary file to the target
    // (nullptr: the one given to Create; another name must be in the same
    // directory). 1, or 0 with an error number: with TRV_ERR_ALREADY_EXISTS
    // (no replace) the temporary file stays for another name, on any other
    // failure it is removed and the target is as it was.
    int Commit(const char* target, uint32_t flags, uint32_t* error);
    // 1 when the last Commit could not give the permission bits because the
    // destination's file system keeps none (the copy was kept all the same).
    int IsModeNotKept() const { return m_ModeNotKept; }

    // Removes the temporary file; the target is left as it was.
    void Abort();

    int IsOpen() const { return m_Fd >= 0; }
    // The temporary file's descriptor (open for reading and writing), for
    // a caller that sets more of its metadata before Commit; the object's.
    int GetTempFd() const { return m_Fd; }
    const char* GetTempPath() const { return m_TempPath.c_str(); }
    // The temporary's descriptor's own path (/proc/self/fd/N), named or
    // not: what a writer that takes a path is handed, so that it writes
    // the file this copy holds whatever its name names meanwhile.
    std::string GetHeldPath() const { return m_Fd >= 0 ? "/proc/self/fd/" + std::to_string(m_Fd) : std::string(); }
    // The name the copy got (after Commit).
    const char* GetTarget() const { return m_Target.c_str(); }
    // The size of the source when the copy began.
    uint64_t GetSourceSize() const { return m_SourceSize; }

    // A whole copy: source to target with the flags above. 1, or 0 with an
    // error number (nothing left at the target, an existing target kept).
    static int CopyFile(const char* source, const char* target, uint32_t flags, uint32_t* error,
                        const Progress& progress = Progress());

    // Moves a regular file: a rename where it can (never over an existing
    // entry unless TRV_SAFE_COPY_REPLACE), else (another file system) a
    // verified copy committed as above and then the removal of the source.
    // 1, or 0 with an error number; on failure the source keeps its name and
    // content and nothing new is left at the target.
    static int MoveFile(const char* source, const char* target, uint32_t flags, uint32_t* error,
                        const Progress& progress = Progress());

private:
    // fchmod of the temporary; a file system without modes is no failure
    // (IsModeNotKept). 0 with errno otherwise.
    int GiveMode(uint32_t mode);
    int Fail(int osError, uint32_t* error);
    int TakeSource(int sourceFd, const char* source, uint32_t* error);
    int SameContent(uint32_t* error) const;
    void CloseSource();
    // The data of a sparse source, its holes kept (done: 1 when it could);
    // kernelCopy 0: in user space from the start.
    int CopyData(uint64_t* copied, int* done, uint32_t* error, const Progress& progress, int kernelCopy);
    // The content from the open source into the temporary file.
    int CopyContent(uint32_t* error, const Progress& progress, uint64_t* copied);
    // The rename of Commit; 1, or 0 with the error (the temporary file kept
    // on TRV_ERR_ALREADY_EXISTS).
    int RenameTemp(const std::string& name, uint32_t flags, uint32_t* error);
    // A target or the temporary as the calls on m_DirFd name it: the path
    // itself, or its last component below a directory held open.
    const char* AtName(const std::string& path) const;
    // Whether this process can link an unnamed temporary in by its
    // descriptor's name in /proc.
    static int UnnamedTempsReachable();
    // The temporary under name, never over an existing entry (an unnamed
    // one linked, a named one renamed); 1, or 0 with the error.
    int TempStillOwn(uint32_t* error) const;
    int PlaceTemp(const std::string& name, uint32_t* error);
    // linkat of the unnamed temporary to name below m_DirFd: 0, or -1 with
    // errno.
    int LinkUnnamed(const char* name) const;
    // Gives an unnamed temporary a temporary name of its own beside the
    // target; 1, or 0 with the error.
    int NameTemp(uint32_t* error);

    std::string m_Target;
    std::string m_Directory;
    std::string m_TempPath;
    std::string m_Source;
    // The directory of the temporary and the target (AT_FDCWD: reached by
    // their paths), and the source's for Verify (its name in m_Source).
    int m_DirFd = AT_FDCWD;
    int m_SourceDirFd = AT_FDCWD;
    // A FUSE volume's turn (one writer at a time), from the temporary's creation
    // to its commit or removal.
    TRV_VolumeTurn m_Turn;
    int m_Fd = -1;
    int m_SourceFd = -1;
    // The temporary has no name yet (O_TMPFILE; m_TempPath is its
    // descriptor's name in /proc).
    int m_Unnamed = 0;
    // The temporary file is as Create made it (empty, nothing written).
    int m_Fresh = 0;
    // The bytes CopyFrom wrote (-1 when the caller wrote the content).
    int64_t m_Written = -1;
    int m_HaveSource = 0;
    int m_HaveMode = 0;
    int m_ModeNotKept = 0;
    int m_RemoveStale = 1;
    int m_WriteBackAhead = 1;
    int m_SourceSparse = 0;
    uint32_t m_Mode = 0;
    uint64_t m_SourceSize = 0;
    uint32_t m_SourceMode = 0;
    uint64_t m_SourceInode = 0;
    uint64_t m_SourceDevice = 0;
    int64_t m_SourceAtimeSec = 0;
    int64_t m_SourceAtimeNsec = 0;
    int64_t m_SourceMtimeSec = 0;
    int64_t m_SourceMtimeNsec = 0;
};
