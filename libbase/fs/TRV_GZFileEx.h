// A gzip file being written: created only where nothing exists yet (never
// through a symbolic link), its header naming the original file by its base
// name, the data compressed as it is written. The caller removes the file
// when writing fails or is given up. One writer, one thread; not copied.
#pragma once

#include <cstdint>
#include <memory>

class TRV_GZFileEx {
public:
    TRV_GZFileEx();
    // Closes a file still open (its content is then incomplete).
    ~TRV_GZFileEx();
    TRV_GZFileEx(const TRV_GZFileEx&) = delete;
    TRV_GZFileEx& operator=(const TRV_GZFileEx&) = delete;

    // Creates path (mode 0600 or mode); originalName goes into the header
    // (its last path component only; null for none). 0 with the error, and
    // TRV_ERR_ALREADY_EXISTS for an existing entry.
    int Create(const char* path, const char* originalName, uint32_t* error, uint32_t mode = 0600);
    // Writes into an empty regular file the caller made (the temporary file
    // of a TRV_SafeCopy, which gives it its name when complete); no link is
    // followed. 0 with the error.
    int OpenEmpty(const char* path, const char* originalName, uint32_t* error);
    // The same for the empty file another descriptor holds (whatever its
    // name now names).
    int OpenEmptyOf(int descriptor, const char* originalName, uint32_t* error);
    // Compresses and writes the bytes. 0 with the error.
    int Write(const void* data, uint32_t length, uint32_t* error);
    // Ends the stream, flushes it to disk and closes the file. 0 with the
    // error when any of that fails.
    int Close(uint32_t* error);

private:
    struct State;
    int Start(const char* path, int flags, uint32_t mode, const char* originalName, uint32_t* error);
    int Flush(int finish, uint32_t* error);
    std::unique_ptr<State> m_State;
};
