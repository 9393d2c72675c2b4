// TRV_ZipWorker: a worker of the ZIP compression engine (TRV_ZipManager). For
// each file it takes the file's archive from the engine, checks (with the
// move option) that the archive's disk has room for it, and adds it under
// its member name: a file for a shared archive is compressed in memory first
// (up to TRV_ZIP_PARALLEL_LIMIT), so that workers compress in parallel and
// only the writing of members takes turns; a larger file, or one for an
// archive of its own, is written straight in. With the move option the file
// is noted for deletion once its archive is safe. It holds no buffers of its
// own between files.
#pragma once

#include <cstdint>

#include "fs/TRV_TreeWalker.h"
#include "zip/TRV_ZipEngineWorker.h"

class TRV_ZipManager;
class TRV_ZipOperation;

class TRV_ZipWorker : public TRV_ZipEngineWorker {
public:
    TRV_ZipWorker(TRV_ZipManager* manager, const TRV_ZipOperation* operation);
    ~TRV_ZipWorker() override;

    // Adds one file to its archive: 1 with the compressed size; 0 with the
    // error recorded in the task ("Cannot Create ZIP File", "Cannot Get
    // Disk Free Space", "Not Enough Disk Free Space", "Cannot Compress
    // File", "Cannot Close ZIP File", "Cannot Delete Source File"), or
    // 100120 when stopped.
    int DoProcess(TRV_FileTask* task, uint64_t* compressed, uint32_t* error);

protected:
    int ProcessTask(TRV_FileTask* task, uint64_t* compressedSize, uint32_t* error) override;

private:
    TRV_ZipManager* m_Manager;
    const TRV_ZipOperation* m_Operation;
    // The sources of a move, reached from their inputs.
    TRV_TreeWalker m_Source;
};
