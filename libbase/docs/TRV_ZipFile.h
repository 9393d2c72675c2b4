// TRV_ZipFile: a ZIP archive written member by member (minizip), for report
// exports that are compressed and for any later writer of archives. The
// archive is built in a temporary file beside the target and renamed over
// it only when Close succeeds, so a failed or abandoned archive never
// replaces a good file; an object destroyed before Close removes its
// temporary file. One object writes one archive from one thread; not copied.
//
// Steps: Create, then for each member OpenFileInZip, Write/WriteStringInZip,
// CloseFileInZip; then Close. Errors are the system's numbers, or
// TRV_ERR_ZIP_* (TRV_Errors.h) for failures of the archive library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/TRV_Object.h"
#include "fs/TRV_ReplaceFile.h"

class TRV_Event;

// Progress of TRV_ZipFile::AddFile: called with the bytes of each block
// read from the source; 0 stops the member (the call then fails).
using TRV_ZipProgressCallback = int (*)(uint64_t bytes, void* data);

// A file deflated in memory (TRV_ZipFile::DeflateFile), ready to be stored
// as a member by AddDeflated: the raw deflate stream (or the bytes
// themselves at level 0), the CRC-32 and size of the source, and the
// modification time and permission bits the member carries.
struct tagTRV_ZIP_DEFLATED {
    std::string Data;
    uint32_t Crc = 0;
    uint64_t Size = 0;
    int64_t ModificationTime = 0;  // seconds since 1970
    uint32_t Mode = 0;
    int32_t Level = 0;
};

// Compression level and write buffer the report writers use.
constexpr int32_t TRV_ZIP_DEFAULT_LEVEL = 6;
constexpr uint32_t TRV_ZIP_DEFAULT_BUFFER = 0xC000;

class TRV_ZipFile : public TRV_Object {
public:
    // level: 0 (store) to 9; bufferSize: bytes collected before a member
    // write reaches the archive library (0: write at once); flags: reserved,
    // pass 0.
    TRV_ZipFile(int32_t level, uint32_t bufferSize, uint32_t flags);
    TRV_ZipFile(const TRV_ZipFile&) = delete;
    TRV_ZipFile& operator=(const TRV_ZipFile&) = delete;
    ~TRV_ZipFile() override;

    // Starts a new archive for the path (its temporary file); 1, or 0 with
    // an error number. An archive already being written is abandoned.
    int Create(const char* path, uint32_t* error);
    // Starts a member of that name ("/"-separated inside the archive); a
    // member still open is closed first. 1, or 0 with an error number.
    int OpenFileInZip(const char* memberName, uint32_t* error);
    // Appends bytes to the open member.
    int Write(const void* data, size_t length, uint32_t* error);
    // Appends the text and "\n" to the open member (one line).
    int WriteStringInZip(const char* text, uint32_t* error = nullptr);
    int CloseFileInZip(uint32_t* error);
    // Adds the regular file at sourcePath as a whole member of that name
    // (carrying the file's modification time and permission bits), read in
    // blocks; a set stop event or a callback answering 0 ends it with
    // TRV_ERR_STOPPED. On success *crc and *size (may be null) are the
    // CRC-32 and byte count of what was read. 1, or 0 with an error number.
    int AddFile(const char* sourcePath, const char* memberName, TRV_Event* stopEvent,
                TRV_ZipProgressCallback progress, void* data, uint32_t* crc, uint64_t* size, uint32_t* error);
    // AddFile that also gives the bytes the member's data took in the
    // archive (*compressed, may be null).
    int AddFileEx(const char* sourcePath, const char* memberName, TRV_Event* stopEvent,
                  TRV_ZipProgressCallback progress, void* data, uint32_t* crc, uint64_t* size, uint64_t* compressed,
                  uint32_t* error);
    // Compresses a whole file into memory (in blocks, so a caller may run
    // several at once on other threads and store them one by one with
    // AddDeflated). The stop event and the progress callback as in AddFile.
    // 1, or 0 with an error number.
    static int DeflateFile(const char* sourcePath, int32_t level, TRV_Event* stopEvent,
                           TRV_ZipProgressCallback progress, void* data, tagTRV_ZIP_DEFLATED* out, uint32_t* error);
    // A symbolic link as a member, as "zip -y" stores one: its target text
    // (stored, not deflated) with the link's time and the link type in the
    // member's Unix mode, so that unzip makes the link again, never what
    // it points at. 1, or 0 with an error number (TRV_ERR_INVALID_FILE for
    // a path that is no link); AddDeflated then stores it.
    static int ReadLink(const char* linkPath, tagTRV_ZIP_DEFLATED* out, uint32_t* error);
    // Stores a file deflated by DeflateFile as a member of that name. 1, or
    // 0 with an error number.
    int AddDeflated(const char* memberName, const tagTRV_ZIP_DEFLATED& deflated, uint32_t* error);
    // One block compressed on its own as a complete zlib stream (the
    // compress2 form): *outputLength gives the room and gets the length
    // produced. 1, or 0 when the room is too small or the level invalid.
    static int CompressBlock(const void* input, size_t inputLength, void* output, size_t* outputLength,
                             int32_t level);
    // Reads every member of a finished archive back and checks each one's
    // CRC-32; member gets the name, size and CRC of each member read back
    // whole. 1 when the archive opens and every member checks out, else 0
    // with TRV_ERR_VERIFY_DIFFERENT (or TRV_ERR_INVALID_FILE when it does
    // not open).
    using MemberCheck = std::function<void(const char* name, uint64_t size, uint32_t crc)>;
    static int VerifyArchive(const char* archivePath, const MemberCheck& member, uint32_t* error);
    // Reads the member back from a finished archive and checks it: it must
    // exist, decompress to exactly size bytes and match the CRC-32. 1, or 0
    // with TRV_ERR_VERIFY_DIFFERENT (or the error of opening).
    static int VerifyMember(const char* archivePath, const char* memberName, uint64_t size, uint32_t crc,
                            uint32_t* error);
    // Finishes the archive and renames it over the target path; 1, or 0
    // with an error number (the temporary file is removed, the target keeps
    // its old content).
    int Close(uint32_t* error);
    // What Close does to the finished archive before it gets its name,
    // through the descriptor it was written by (fd: read and write), as
    // its owner, mode and times: 0 with the error fails Close.
    using Finish = std::function<int(int fd, uint32_t* error)>;
    void SetFinish(Finish finish) { m_Finish = std::move(finish); }
    // Drops the archive being written; the target is left as it was.
    void Abort();

    int IsOpen() const { return m_Zip ? 1 : 0; }
    // Members added to the archive being written.
    uint64_t GetEntryCount() const { return m_Entries; }
    int IsFileOpen() const { return m_MemberOpen; }
    const char* GetPath() const { return m_Path.c_str(); }
    uint32_t GetFlags() const { return m_Flags; }

private:
    int FlushBuffer(uint32_t* error);

    int32_t m_Level;
    uint32_t m_BufferSize;
    uint32_t m_Flags;
    void* m_Zip = nullptr;  // zipFile of minizip
    int m_MemberOpen = 0;
    uint64_t m_Entries = 0;
    std::string m_Path;
    TRV_Replacement m_TempPath;
    std::string m_Buffer;
    Finish m_Finish;
};
