// TRV_File: the platform file wrapper used by log and report writers and
// readers. One object owns one open file (closed by the destructor or
// Close); it is used by one thread at a time and is not copyable.
//
// Text lines are written ending in "\n"; ReadString accepts "\n" and
// "\r\n" endings. Only regular files are opened: a directory, device,
// FIFO or socket is refused without blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TRV_Object.h"

struct tagTRV_FILE_INFO;

// Open flags: bit sets that combine an access and a disposition. Bits
// 0x80, 0x200 and 0x400 (sharing and caching hints of the flag values
// callers pass) are accepted and have no effect here. Bit 0x100 without
// either sharing bit (0x200, 0x400) holds the file exclusively: the open
// takes a whole-file flock(LOCK_EX) and fails with EWOULDBLOCK when another
// holder has one. Linux has no mandatory sharing modes; readers that honour
// the lock (the remote transport's uploads) take a shared one and treat a
// file held so as in use.
constexpr uint32_t TRV_FILE_FLAG_OPEN_EXISTING = 0x2;  // the file must exist
constexpr uint32_t TRV_FILE_FLAG_CREATE = 0x4;         // create, or empty an existing file
constexpr uint32_t TRV_FILE_FLAG_READ = 0x8;
constexpr uint32_t TRV_FILE_FLAG_WRITE = 0x10;
constexpr uint32_t TRV_FILE_FLAG_EXCLUSIVE = 0x100;
constexpr uint32_t TRV_FILE_FLAG_SHARING = 0x600;
// With both OPEN_EXISTING and CREATE a missing file is created and an
// existing one is kept as it is.

// The flag values callers use.
constexpr uint32_t TRV_FILE_CREATE_WRITE = 1556;    // create for writing, replacing a file
constexpr uint32_t TRV_FILE_OPEN_WRITE = 1554;      // open an existing file for writing (append after Seek)
constexpr uint32_t TRV_FILE_CREATE = 20;            // create for writing
constexpr uint32_t TRV_FILE_OPEN_EXISTING = 18;     // open an existing file for writing
constexpr uint32_t TRV_FILE_OPEN_READ = 1546;       // open an existing file for reading
constexpr uint32_t TRV_FILE_OPEN_READ_ONLY = 10;    // the same without the sharing bits
constexpr uint32_t TRV_FILE_OPEN_EXCLUSIVE = 274;   // open an existing file for writing, held exclusively

// Permission bits of files this class creates (the umask applies).
constexpr uint32_t TRV_FILE_CREATE_MODE = 0644;

class TRV_File : public TRV_Object {
public:
    TRV_File();
    TRV_File(const TRV_File&) = delete;
    TRV_File& operator=(const TRV_File&) = delete;
    ~TRV_File() override;

    // Opens the path with the flags (closing a file already open); 0 with
    // the error number on failure.
    virtual int Open(const char* path, uint32_t flags, uint32_t* error);
    // Reads up to length bytes; *count 0 at the end of the file.
    virtual int Read(void* buffer, uint32_t length, uint32_t* count, uint32_t* error);
    // Writes all length bytes (or fails); *count the bytes written.
    virtual int Write(const void* buffer, uint32_t length, uint32_t* count, uint32_t* error);
    // Reads the next line without its "\n" or "\r\n". A line longer than
    // length - 1 bytes is cut (the rest of it is skipped) and error is
    // 100193. 0 at the end of the file (error 0) or on a failure.
    virtual int ReadString(char* buffer, uint32_t length, uint32_t* error);
    // Writes text and "\n".
    virtual int WriteString(const char* text);
    // The current position; 0xFFFFFFFFFFFFFFFF without an open file.
    virtual uint64_t GetCurrentPos();
    // Moves to a position from the start of the file.
    virtual int Seek(uint64_t position, uint32_t* error);
    virtual int GetFileSize(uint64_t* size, uint32_t* error);
    // The size the file had when it was opened (no system call).
    uint64_t GetOpenSize() const { return m_OpenSize; }
    // What the system says of the open file now (through its descriptor,
    // without looking its path up again).
    int GetOpenInfo(tagTRV_FILE_INFO* info, uint32_t* error);
    // Sets the file's size (cuts or extends with zeros); the position stays.
    virtual int SetFileSize(uint64_t size, uint32_t* error);
    // Identity of the open file: its attribute bits, the id of its file
    // system (low 32 bits of the device number) and its inode number.
    virtual int GetProperties(uint32_t* attributes, uint32_t* device, uint64_t* inode);
    // The number of hard links; 0 without an open file.
    virtual uint32_t GetHardLinks();
    // Writes the file's data to the device.
    virtual int Flush();
    // 1 when the position is at (or past) the end of the file.
    virtual int IsEof();
    // Formats one line by printf rules (any length) and writes it as
    // WriteString does.
    virtual int WriteStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Closes the file (also done by the destructor); 1 when no error was
    // reported on closing.
    int Close();
    // Writes the UTF-8 byte-order mark (EF BB BF).
    int AddHeaderUtf8(uint32_t* error);
    int IsOpen() const { return m_Fd >= 0 ? 1 : 0; }
    uint32_t GetOpenFlags() const { return m_OpenFlags; }

private:
    int DropReadAhead(uint32_t* error);
    int WriteAll(const char* data, size_t length, uint32_t* count, uint32_t* error);

    int m_Fd = -1;
    uint32_t m_OpenFlags = 0;
    uint64_t m_OpenSize = 0;
    // Read-ahead of ReadString: bytes [m_BufPos, m_BufLen) of m_Buffer come
    // before the descriptor's position.
    std::vector<char> m_Buffer;
    size_t m_BufPos = 0;
    size_t m_BufLen = 0;
    std::vector<char> m_Name;
};
