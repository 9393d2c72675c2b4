// TRV_RawFile: one open regular file for the block copies of the engines
// that copy files in pieces (the classification workers): reads and writes
// at given positions, a new file created only where nothing exists yet, and
// optional unbuffered (O_DIRECT) access for whole aligned blocks. The
// alignment unbuffered access needs comes from the kernel (statx direct-I/O
// alignment, where the file system tells it; 4096 otherwise). A file system
// that refuses unbuffered access, or asks for more alignment than the
// caller's memory has (TRV_RAW_DIRECT_MAX_ALIGN), gets a buffered descriptor
// instead (IsDirect then says 0). Write-through (O_DSYNC) makes every write
// reach the device before it returns. One thread uses an object at a time;
// the object may be handed to another thread between uses. Closed by the
// destructor.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

// Open modes, combined: 0 is plain buffered access.
constexpr int TRV_RAW_DIRECT = 0x1;         // unbuffered where the file system allows
constexpr int TRV_RAW_WRITE_THROUGH = 0x2;  // writes synchronous to the device (O_DSYNC)

// Largest memory and offset alignment an unbuffered file is used with: the
// alignment of the engines' copy buffers (TRV_COPY_BUFFER_ALIGNMENT).
constexpr uint32_t TRV_RAW_DIRECT_MAX_ALIGN = 4096;

class TRV_RawFile : public TRV_Object {
public:
    TRV_RawFile() = default;
    ~TRV_RawFile() override;
    TRV_RawFile(const TRV_RawFile&) = delete;
    TRV_RawFile& operator=(const TRV_RawFile&) = delete;

    // Opens an existing regular file for reading (links followed); mode is
    // 0 or TRV_RAW_DIRECT. 0 with the error number.
    int OpenRead(const char* path, int mode, uint32_t* error);
    // Creates a new, empty regular file for writing; an entry already at the
    // path is never replaced or followed: 0 with TRV_ERR_ALREADY_EXISTS.
    // mode: its permission bits, less the umask (0600 for a temporary).
    int CreateNew(const char* path, uint32_t* error, uint32_t mode = 0666);
    // Opens an existing regular file for writing (no link followed, nothing
    // created or emptied); mode combines TRV_RAW_DIRECT and
    // TRV_RAW_WRITE_THROUGH.
    int OpenWrite(const char* path, int mode, uint32_t* error);
    // Opens for writing the very file another descriptor holds (the
    // temporary its maker created), whatever its name now names: a
    // descriptor of its own, with the flags mode asks for.
    int OpenWriteOf(int descriptor, int mode, uint32_t* error);

    // Reads up to length bytes at the position, repeating short reads until
    // the length or the end of the file: *count below length only at the
    // end. An unbuffered read needs a buffer, length and position aligned
    // to GetDirectAlign.
    int ReadAt(void* buffer, uint32_t length, uint64_t position, uint32_t* count, uint32_t* error);
    // Writes all length bytes at the position, or fails.
    int WriteAt(const void* buffer, uint32_t length, uint64_t position, uint32_t* error);
    int GetSize(uint64_t* size, uint32_t* error) const;
    // Cuts or extends the file (opened for writing) to the size.
    int Truncate(uint64_t size, uint32_t* error);
    // The next run of data at or after position (SEEK_DATA, SEEK_HOLE):
    // *data where it starts and *end where the hole after it begins; both
    // the file's size when only a hole follows. A file system that keeps no
    // holes answers the whole rest of the file as data. 1, or 0 with the
    // error number.
    int FindData(uint64_t position, uint64_t* data, uint64_t* end, uint32_t* error) const;
    // Makes the range of a file opened for writing a hole: it reads as
    // zeros and takes no space, the file's size stays. 1, or 0 with the
    // error number (a file system without holes: the caller writes the
    // zeros instead).
    int PunchHole(uint64_t position, uint64_t length, uint32_t* error);
    // Writes what the system still buffers of the file to the device.
    int Sync(uint32_t* error);
    // Lets the system drop the file's cached pages (after Sync for written
    // ones): the next read comes from the device. 1 also where the system
    // offers no such advice.
    int DropCache(uint32_t* error);
    // 1 when the file was closed without an error (also when none was open).
    int Close(uint32_t* error = nullptr);

    int IsOpen() const { return m_Fd >= 0 ? 1 : 0; }
    // The descriptor (-1 when closed), for what is set through it.
    int GetFd() const { return m_Fd; }
    int IsDirect() const { return m_Direct; }
    // The offset and length unit of unbuffered access (a power of two, at
    // most TRV_RAW_DIRECT_MAX_ALIGN); 1 for a buffered file.
    uint32_t GetDirectAlign() const { return m_Direct ? m_DirectAlign : 1; }
    int IsWriteThrough() const { return m_WriteThrough; }

    // The direct-I/O alignment the kernel gives for an open file: memory
    // and offset alignment in bytes, both 0 when the file system does not
    // take unbuffered access. 0 when the kernel does not tell (then 4096 is
    // the safe assumption).
    static int GetDirectIoAlignment(int fd, uint32_t* memoryAlign, uint32_t* offsetAlign);

private:
    int Open(const char* path, int flags, int mode, uint32_t* error);

    int m_Fd = -1;
    int m_Direct = 0;
    int m_WriteThrough = 0;
    uint32_t m_DirectAlign = TRV_RAW_DIRECT_MAX_ALIGN;
    uint32_t m_NoFollow = 0;
};
