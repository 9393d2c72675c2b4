// TRV_PZipWorker: a worker of the compression preview engine. It reads each
// file of its tasks in blocks of 512 KiB, compresses every block on its own
// in memory at the operation's ZIP level, adds the bytes read and produced
// to the engine's counters block by block, and reports the file's compressed
// size. Nothing is written. Its two buffers are made once by Start and kept
// until the worker goes.
#pragma once

#include <cstdint>
#include <memory>

#include "zip/TRV_ZipEngineWorker.h"

class TRV_PZipManager;
class TRV_PZipOperation;

// Bytes read per block, and the room of one block's compressed form.
constexpr uint32_t TRV_PZIP_READ_BUFFER = 524288;
constexpr uint32_t TRV_PZIP_COMPRESS_BUFFER = TRV_PZIP_READ_BUFFER + TRV_PZIP_READ_BUFFER / 10 + 48;

class TRV_PZipWorker : public TRV_ZipEngineWorker {
public:
    TRV_PZipWorker(TRV_PZipManager* manager, const TRV_PZipOperation* operation);
    ~TRV_PZipWorker() override;

    // Measures one file: 1 with the bytes read and produced; 0 with the
    // error ("Cannot Open File", "Cannot Read File", "Cannot Compress File
    // Data" recorded in the task; 100120 when stopped).
    int DoProcess(TRV_FileTask* task, uint64_t* processed, uint64_t* compressed, uint32_t* error);

protected:
    int Prepare(uint32_t* error) override;
    int ProcessTask(TRV_FileTask* task, uint64_t* compressedSize, uint32_t* error) override;

private:
    TRV_PZipManager* m_Manager;
    const TRV_PZipOperation* m_Operation;
    std::unique_ptr<uint8_t[]> m_ReadBuffer;
    std::unique_ptr<uint8_t[]> m_CompressBuffer;
};
