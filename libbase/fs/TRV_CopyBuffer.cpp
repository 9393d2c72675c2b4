/*
 * Manages the aligned memory of one block and the copying of blocks. Init and Release are the two
 * places where that memory changes hands: Init frees what is held before allocating, and
 * assignment goes through both. Task and file pointers are copied as plain pointers, so copies
 * share their targets.
 */
#include "fs/TRV_CopyBuffer.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_TextField.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"

TRV_CopyBuffer::TRV_CopyBuffer()
{
    SetObjectValid(1);
}

// The members start from their in-class defaults, so the assignment finds a null buffer and length
// 0 to release.
TRV_CopyBuffer::TRV_CopyBuffer(const TRV_CopyBuffer& other) : TRV_Object(other)
{
    *this = other;
}

TRV_CopyBuffer& TRV_CopyBuffer::operator=(const TRV_CopyBuffer& other)
{
    if (this == &other)
        return *this;
    TRV_Object::operator=(other);
    // The copy gets its own memory holding the other's bytes in use.
    if (other.m_DataBuffer && other.m_BufferLength) {
        // Equal lengths reuse the memory already held. A failed Init has already released the old
        // block, so the pointer is null, the memcpy is skipped and ActiveLength below becomes 0.
        if (m_BufferLength != other.m_BufferLength && !Init(other.m_BufferLength))
            SetObjectValid(0);
        if (m_DataBuffer)
            memcpy(m_DataBuffer, other.m_DataBuffer, other.m_ActiveLength);
    } else {
        Release();
    }
    m_Command = other.m_Command;
    m_ActiveLength = m_DataBuffer ? other.m_ActiveLength : 0;
    m_FirstBuffer = other.m_FirstBuffer;
    m_LastBuffer = other.m_LastBuffer;
    m_FirstTask = other.m_FirstTask;
    m_LastTask = other.m_LastTask;
    m_TaskId = other.m_TaskId;
    m_Task = other.m_Task;
    memcpy(m_DestFileName, other.m_DestFileName, sizeof(m_DestFileName));
    m_BufferedDestFile = other.m_BufferedDestFile;
    m_NonBufferedDestFile = other.m_NonBufferedDestFile;
    m_FilePos = other.m_FilePos;
    return *this;
}

TRV_CopyBuffer::~TRV_CopyBuffer()
{
    Release();
}

int TRV_CopyBuffer::Init(uint32_t length, uint32_t* error)
{
    Release();
    if (length == 0)
        return 0;
    // Rounded up to the alignment, so that unbuffered writes of a whole
    // block never run past the memory.
    const size_t rounded =
        (static_cast<size_t>(length) + TRV_COPY_BUFFER_ALIGNMENT - 1) / TRV_COPY_BUFFER_ALIGNMENT *
        TRV_COPY_BUFFER_ALIGNMENT;
    void* memory = nullptr;
    if (posix_memalign(&memory, TRV_COPY_BUFFER_ALIGNMENT, rounded) != 0 || !memory) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(rounded));
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    m_DataBuffer = static_cast<uint8_t*>(memory);
    m_BufferLength = length;
    m_ActiveLength = 0;
    return 1;
}

int TRV_CopyBuffer::Release()
{
    free(m_DataBuffer);
    m_DataBuffer = nullptr;
    m_BufferLength = 0;
    m_ActiveLength = 0;
    return 1;
}

int TRV_CopyBuffer::SetDestFileName(const char* path)
{
    return TRV_SetPathField(m_DestFileName, sizeof(m_DestFileName), path, "TRV_CopyBuffer::SetDestFileName");
}
