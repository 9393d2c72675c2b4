/*
 * Updates a destination block by block, splitting each block along the source's data runs until
 * m_Holes drops to 0 and changed blocks are written whole. Holes of unchanged blocks gather in
 * NotePunch until Finish punches them. Blocks must come in ascending order, because the remembered
 * data run only moves forward.
 */
#include "fs/TRV_SparseBlockWriter.h"

#include <algorithm>

#include "fs/TRV_RawFile.h"

int TRV_SparseBlockWriter::Block(const void* data, uint32_t length, uint64_t position, int changed,
                                 uint32_t* error)
{
    uint32_t code = 0;
    if (m_Holes && Runs(static_cast<const uint8_t*>(data), position, position + length, changed, &code))
        return 1;
    if (code) {
        if (error)
            *error = code;
        return 0;
    }
    // No holes kept (any more): a changed block written whole.
    return !changed || m_Dest->WriteAt(data, length, position, error);
}

int TRV_SparseBlockWriter::Runs(const uint8_t* data, uint64_t first, uint64_t last, int changed, uint32_t* error)
{
    for (uint64_t at = first; at < last;) {
        uint32_t ignored = 0;
        // Returning 0 with no error set sends Block on to the whole write, which also covers the
        // parts of a changed block already handled here.
        if (at >= m_DataEnd && !m_Source->FindData(at, &m_DataAt, &m_DataEnd, &ignored))
            return m_Holes = 0;
        const int isData = at >= m_DataAt ? 1 : 0;
        const uint64_t end = std::min(last, isData ? std::max(m_DataEnd, at + 1) : m_DataAt);
        if (isData) {
            if (changed && !m_Dest->WriteAt(data + (at - first), static_cast<uint32_t>(end - at), at, error))
                return 0;
        } else if (changed) {
            if (!m_Dest->PunchHole(at, end - at, &ignored))
                return m_Holes = 0;
        } else {
            NotePunch(at, end);
        }
        at = end;
    }
    return 1;
}

void TRV_SparseBlockWriter::NotePunch(uint64_t at, uint64_t end)
{
    // A gap punches the pending range first; holes 0 to 4096 and 4096 to 8192 become one punch of
    // 8192 bytes.
    if (m_PunchEnd != at)
        Finish();
    if (m_PunchEnd == m_PunchAt)
        m_PunchAt = at;
    m_PunchEnd = end;
}

void TRV_SparseBlockWriter::Finish()
{
    uint32_t ignored = 0;
    if (m_Holes && m_PunchEnd > m_PunchAt && !m_Dest->PunchHole(m_PunchAt, m_PunchEnd - m_PunchAt, &ignored))
        m_Holes = 0;
    m_PunchAt = m_PunchEnd = 0;
}
