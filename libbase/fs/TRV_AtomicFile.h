// The one way this system replaces a file: the new content goes to a temporary
// file created next to the target (same directory, so the final rename never
// crosses a file system), is flushed to disk and only then renamed over the
// target. Until Commit the old file is untouched; an object destroyed (or
// aborted) before Commit removes its temporary file; the temporaries of a
// killed writer are removed by the next save into the directory. Only a
// regular file is replaced: a target that is a device, pipe or socket
// (/dev/null, a FIFO) is refused at Create, a directory at Commit, and
// whatever took the target's place meanwhile at Commit too
// (TRV_CheckReplaceTarget). One object writes one file from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_AtomicFile : public TRV_Object {
public:
    TRV_AtomicFile();
    TRV_AtomicFile(const TRV_AtomicFile&) = delete;
    TRV_AtomicFile& operator=(const TRV_AtomicFile&) = delete;
    ~TRV_AtomicFile() override;

    // Creates the temporary file (mkstemp in the target's directory, 0600);
    // Commit gives it the permission bits mode. 1, or 0 with an error number
    // (TRV_ERR_NOT_REGULAR_FILE for a device, pipe or socket).
    int Create(const char* path, uint32_t* error, uint32_t mode = 0600);

    // Appends bytes (buffered); 1, or 0 with an error number. After a failed
    // write every later Write and Commit fails too.
    int Write(const void* data, size_t length, uint32_t* error);
    int Write(const std::string& text, uint32_t* error) { return Write(text.data(), text.size(), error); }

    // Flushes, syncs and closes the temporary file and renames it over the
    // target; 1, or 0 with an error number (the temporary file is removed and
    // the target keeps its old content).
    int Commit(uint32_t* error);

    // The permission bits of the file a write replaces, or the given default
    // when there is no regular file at the path yet.
    static uint32_t ModeOf(const char* path, uint32_t defaultMode);

    // Drops the temporary file; the target is left as it was.
    void Abort();

    // The temporary name every replacing writer of this system uses for a
    // target in a directory: "." + the target's name (cut to 200 bytes) +
    // ".hbk-tmp-" + the writer's process id + "-", to which mkstemp adds six
    // characters. Empty when the directory path is too long.
    static std::string TempPrefix(const std::string& directory, const std::string& targetName);
    // The length of that prefix, made or not (0 when it would be empty).
    static size_t TempPrefixLength(size_t directoryLength, int rootDirectory, size_t targetNameLength);

    // The copy routines' temporaries: "." + the target's name + "." + a
    // run's tag "<pid>-<run>" (and "-<worker>") + "." + kCopyTempExtension;
    // an older build's name without the leading '.' is read too. 1 with the
    // writer's process id and the run's tag "<pid>-<run>", 0 for any other
    // name.
    static constexpr const char* kCopyTempExtension = "hbkftc";
    static int ParseCopyTempName(const char* name, int32_t* writer, std::string* runTag);
    // The writer's process id that a temporary name of either form carries;
    // 0 for any other name.
    static int32_t WriterOfTempName(const char* name);

    // Removes the temporaries a killed writer left in the directory: names
    // of either form above whose process is gone, entries of this user but
    // directories (a writer makes a link or a special file under such a name
    // too) not written to since this process started, or for a minute in a
    // process that runs longer (a writer on another machine sharing the
    // directory keeps the file it is writing). So the next run of a command
    // removes what a killed run of it left. Nothing else is touched. Gives
    // the number removed. Called before every save, and by the copy
    // routines before their first copy into a directory.
    static uint32_t RemoveStaleTemps(const std::string& directory);
    // The limit of that judgement: temporaries last written before it (in
    // nanoseconds since 1970) may go.
    static int64_t StaleLimit();

    // Removes this process's own temporaries of the target (what its earlier
    // attempts left when their removal failed). The caller makes sure that
    // no write of its own to that target is under way. Gives the number
    // removed.
    static uint32_t RemoveOwnTemps(const std::string& target);

    // The one judgement of every removal of temporaries (the ones above, the
    // synchronization's): the entry is a regular file of this user, last
    // written before notAfter (nanoseconds since 1970), and the writer whose
    // process id its name carries is gone - no process of that id, or one
    // started after the file's last status change (the id given again, this
    // process's own included; TRV_IsWriterProcessAlive). directoryFd: an
    // open directory, or -1 for a name that is a path.
    static int IsStaleTemp(int directoryFd, const char* name, int32_t writer, int64_t notAfter);

    int IsOpen() const { return m_Fd >= 0; }
    const char* GetPath() const { return m_Path.c_str(); }
    const char* GetTempPath() const { return m_TempPath.c_str(); }

private:
    int FlushBuffer(uint32_t* error);
    int Fail(int osError, uint32_t* error);

    std::string m_Path;
    std::string m_TempPath;
    std::string m_Buffer;
    int m_Fd = -1;
    int m_InPlace = 0;  // the path is a held temporary's (TRV_HeldFileOf)
    int m_Failed = 0;
    uint32_t m_Mode = 0600;
    uint32_t m_Error = 0;
};
