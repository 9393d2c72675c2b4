// TRV_SparseBlockWriter: the writes of a block-by-block update of a file
// (the bit-level updates of the sync engines) that keep the holes of a
// sparse source. The update hands it every block of the source in order,
// with whether the block differs from the destination: a changed block gets
// only the source's data written and the source's holes punched into the
// destination (zeros, no space), and the holes of an unchanged block are
// punched too, so that an old copy written in full takes the source's
// space again. The bytes are the same either way. A source without holes
// costs one look at its data runs; a file system that cannot tell or punch
// holes gets whole blocks written, as before. One thread; the files stay
// the caller's and open while it is used.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_RawFile;

class TRV_SparseBlockWriter : public TRV_Object {
public:
    // source: open for reading; dest: open for writing, already of the
    // source's size.
    TRV_SparseBlockWriter(TRV_RawFile* source, TRV_RawFile* dest) : m_Source(source), m_Dest(dest) {}
    TRV_SparseBlockWriter(const TRV_SparseBlockWriter&) = delete;
    TRV_SparseBlockWriter& operator=(const TRV_SparseBlockWriter&) = delete;

    // The source's block of length bytes at the position (data: its
    // content); changed: it differs from the destination's. 1, or 0 with
    // the error number of the failed write.
    int Block(const void* data, uint32_t length, uint64_t position, int changed, uint32_t* error);
    // Punches what the unchanged blocks still owe (after the last block).
    void Finish();

private:
    // The runs of data and holes of the source in [first, last): a changed
    // block's data written and holes punched, an unchanged block's holes
    // noted. 0 when a write failed (error set) or holes cannot be kept.
    int Runs(const uint8_t* data, uint64_t first, uint64_t last, int changed, uint32_t* error);
    void NotePunch(uint64_t at, uint64_t end);

    TRV_RawFile* m_Source;
    TRV_RawFile* m_Dest;
    // Holes kept (until the file system cannot tell or punch them).
    int m_Holes = 1;
    // The source's data run at or after the last position looked at.
    uint64_t m_DataAt = 0;
    uint64_t m_DataEnd = 0;
    // The holes of unchanged blocks still to punch, joined while adjacent.
    uint64_t m_PunchAt = 0;
    uint64_t m_PunchEnd = 0;
};
