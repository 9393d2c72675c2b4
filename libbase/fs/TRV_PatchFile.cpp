/*
 * Copies a file block by block into a TRV_AtomicFile, laying the new bytes over the blocks they
 * touch, and commits the copy after the size read at the start has been copied exactly.
 */
#include "fs/TRV_PatchFile.h"

#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"

int TRV_PatchFile(const char* path, uint64_t position, const void* bytes, uint32_t length, uint32_t* error)
{
    uint32_t ignored = 0;
    uint32_t* err = error ? error : &ignored;
    *err = 0;
    if (!path || !bytes || length == 0) {
        *err = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_File source;
    uint64_t size = 0;
    if (!source.Open(path, TRV_FILE_OPEN_READ, err) || !source.GetFileSize(&size, err))
        return 0;
    // Compared by subtraction, since position + length could overflow; the first test keeps size -
    // position from wrapping.
    if (position > size || length > size - position) {
        *err = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_AtomicFile target;
    if (!target.Create(path, err, TRV_AtomicFile::ModeOf(path, 0644)))
        return 0;
    const auto* patch = static_cast<const char*>(bytes);
    std::vector<char> buffer(1 << 20);
    uint64_t offset = 0;
    while (offset < size) {
        uint32_t count = 0;
        if (!source.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &count, err))
            return 0;
        if (count == 0)
            break;
        // The part of the patch that falls into this block.
        const uint64_t end = offset + count;
        // A patch may cross blocks: 4 bytes at 1048574 put patch[0] and patch[1] at the end of a
        // first full block of 1048576, and patch[2] and patch[3] at the start of the next.
        if (position < end && position + length > offset) {
            const uint64_t from = position > offset ? position : offset;
            const uint64_t to = position + length < end ? position + length : end;
            for (uint64_t at = from; at < to; ++at)
                buffer[at - offset] = patch[at - position];
        }
        if (!target.Write(buffer.data(), count, err))
            return 0;
        offset = end;
    }
    if (offset != size) {
        // The file changed its size while it was copied.
        *err = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    source.Close();
    return target.Commit(err);
}
