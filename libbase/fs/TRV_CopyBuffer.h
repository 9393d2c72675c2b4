// One block of a file being copied, passed from a reader thread to a writer
// thread by the copy, sync and organizing engines: the bytes, where they go
// (the destination and its open files) and where they sit in the file. The
// engine owns the buffers and the files; the block owns only its data, whose
// memory is aligned for unbuffered (O_DIRECT) writes. A copy gets its own
// data. One thread uses a block at a time (whoever took it from a queue).
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_File;
class TRV_FileTask;

// Alignment of DataBuffer: enough for O_DIRECT on every common device.
constexpr uint32_t TRV_COPY_BUFFER_ALIGNMENT = 4096;

class TRV_CopyBuffer : public TRV_Object {
public:
    TRV_CopyBuffer();
    TRV_CopyBuffer(const TRV_CopyBuffer& other);
    TRV_CopyBuffer& operator=(const TRV_CopyBuffer& other);
    ~TRV_CopyBuffer() override;

    // Gets length bytes of aligned memory for the block (releasing any held
    // before); ActiveLength becomes 0. 0 with error 100137 (reported) when
    // the memory cannot be had, 0 for a length of 0.
    int Init(uint32_t length, uint32_t* error = nullptr);
    // Gives the memory back; 1.
    int Release();

    uint32_t GetCommand() const { return m_Command; }
    void SetCommand(uint32_t command) { m_Command = command; }
    uint8_t* GetDataBuffer() const { return m_DataBuffer; }
    uint32_t GetBufferLength() const { return m_BufferLength; }
    uint32_t GetActiveLength() const { return m_ActiveLength; }
    // Cut to BufferLength.
    void SetActiveLength(uint32_t length) { m_ActiveLength = length < m_BufferLength ? length : m_BufferLength; }
    int32_t IsFirstBuffer() const { return m_FirstBuffer; }
    void SetFirstBuffer(int32_t flag) { m_FirstBuffer = flag ? 1 : 0; }
    int32_t IsLastBuffer() const { return m_LastBuffer; }
    void SetLastBuffer(int32_t flag) { m_LastBuffer = flag ? 1 : 0; }
    int32_t IsFirstTask() const { return m_FirstTask; }
    void SetFirstTask(int32_t flag) { m_FirstTask = flag ? 1 : 0; }
    int32_t IsLastTask() const { return m_LastTask; }
    void SetLastTask(int32_t flag) { m_LastTask = flag ? 1 : 0; }
    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    TRV_FileTask* GetTask() const { return m_Task; }
    void SetTask(TRV_FileTask* task) { m_Task = task; }
    // A path that does not fit is refused (see TRV_TextField.h).
    const char* GetDestFileName() const { return m_DestFileName; }
    int SetDestFileName(const char* path);
    TRV_File* GetBufferedDestFile() const { return m_BufferedDestFile; }
    void SetBufferedDestFile(TRV_File* file) { m_BufferedDestFile = file; }
    TRV_File* GetNonBufferedDestFile() const { return m_NonBufferedDestFile; }
    void SetNonBufferedDestFile(TRV_File* file) { m_NonBufferedDestFile = file; }
    uint64_t GetFilePos() const { return m_FilePos; }
    void SetFilePos(uint64_t position) { m_FilePos = position; }

private:
    uint32_t m_Command = 0;
    uint8_t* m_DataBuffer = nullptr;
    uint32_t m_BufferLength = 0;
    uint32_t m_ActiveLength = 0;
    int32_t m_FirstBuffer = 0;
    int32_t m_LastBuffer = 0;
    int32_t m_FirstTask = 0;
    int32_t m_LastTask = 0;
    uint32_t m_TaskId = 0;
    TRV_FileTask* m_Task = nullptr;
    char m_DestFileName[TRV_MAX_PATH] = {};
    TRV_File* m_BufferedDestFile = nullptr;
    TRV_File* m_NonBufferedDestFile = nullptr;
    uint64_t m_FilePos = 0;
};
