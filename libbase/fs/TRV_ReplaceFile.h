// Replacing a file written by someone else's code (an archive or document
// library that takes a path): the content goes to an empty temporary file
// created beside the target (same directory, so the rename never crosses a
// file system; 0600 while it is written, the permissions of the file it
// replaces or 0644 given at the commit), which is renamed over the target
// only when the writer succeeded. Until then the old
// file is untouched. The temporary and its directory stay held open from
// the creation to the commit: the writer is handed the descriptor's own
// path (WritePath, "/proc/self/fd/N": the file itself, whatever its name
// names meanwhile), the mode is given by fchmod, and the rename is made
// relative to the held directory, only while the temporary's name still
// names the held file. For writers that hand us bytes, TRV_AtomicFile does the
// same. Free functions, any thread.
//
// Every writer of this system that renames a temporary file over its
// target (this one, TRV_AtomicFile, the safe copy, the downloads) asks
// TRV_CheckReplaceTarget when it starts (a directory is left to the
// commit) and again just before the rename: only a regular file is ever
// replaced. A device, pipe or socket (/dev/null, a
// FIFO) or a directory at the target is refused with an error, never
// renamed over (that would put a regular file in the node's place).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The temporary of one replacement: its descriptor (read and write), the
// directory it and its target are in, and their names there. Movable, not
// copyable; the descriptors close with it (the file stays until committed
// or abandoned).
class TRV_Replacement {
public:
    TRV_Replacement() = default;
    ~TRV_Replacement() { Close(); }
    TRV_Replacement(TRV_Replacement&& other) noexcept { *this = std::move(other); }
    TRV_Replacement& operator=(TRV_Replacement&& other) noexcept;
    TRV_Replacement(const TRV_Replacement&) = delete;
    TRV_Replacement& operator=(const TRV_Replacement&) = delete;

    // Whether it holds a temporary.
    bool empty() const { return m_Fd < 0; }
    // The path a writer opens: the held file itself.
    const char* WritePath() const { return m_WritePath.c_str(); }
    // The temporary's path by name (shown, and for tests).
    const std::string& Path() const { return m_Path; }
    int Fd() const { return m_Fd; }
    // Closes the descriptors; the file stays as it is.
    void Close();

private:
    friend int TRV_CreateReplacement(const char*, TRV_Replacement*, uint32_t*);
    friend int TRV_CommitReplacement(TRV_Replacement*, uint32_t*, int64_t);
    friend void TRV_AbandonReplacement(TRV_Replacement*);
    int m_Fd = -1;
    int m_DirFd = -1;
    int m_InPlace = 0;  // the path was a held temporary's (TRV_HeldFileOf)
    std::string m_Path;
    std::string m_Name;
    std::string m_Target;
    std::string m_WritePath;
};

// The descriptor a path of the form "/proc/self/fd/N" names (the
// temporary a replacing writer handed down, WritePath), or -1. A writer
// given such a path writes that file in place: it is a temporary already,
// and its maker commits it.
int TRV_HeldFileOf(const char* path);
// The directory descriptor of a path "/proc/self/fd/N/name" (an entry of
// a directory held open, as TRV_BeneathDir::EntryPath gives it), with the
// name in *name; -1 for any other path. For calls relative to it.
int TRV_HeldDirOf(const std::string& path, std::string* name);

// Whether a writer may rename a new file over what is at the path: 1 when
// nothing is there or a regular file (a symbolic link is judged by what it
// names, a dangling one is nothing); 0 with the error number otherwise:
// EISDIR for a directory, TRV_ERR_NOT_REGULAR_FILE for a device, pipe or
// socket. The At form looks at a name in an open directory (AT_FDCWD: the
// working directory).
int TRV_CheckReplaceTarget(const char* path, uint32_t* error);
int TRV_CheckReplaceTargetAt(int directoryFd, const char* name, uint32_t* error);

// Creates the temporary file for the path (refused, as above, when the
// path holds a device, pipe or socket; a directory there is refused by the
// commit); 1 with it held in temp, or 0 with an error number.
int TRV_CreateReplacement(const char* path, TRV_Replacement* temp, uint32_t* error);
// Gives the temporary file its permission bits (mode; -1: those of the file
// it replaces, or 0644) through its descriptor and renames it over the
// target (in the held directory), which must still be free or a regular
// file; 1, or 0 with an error number (the temporary file is then removed;
// TRV_ERR_FILE_CHANGED when its name no longer names the held file).
int TRV_CommitReplacement(TRV_Replacement* temp, uint32_t* error, int64_t mode = -1);
// Removes the temporary file; the target stays as it was.
void TRV_AbandonReplacement(TRV_Replacement* temp);
