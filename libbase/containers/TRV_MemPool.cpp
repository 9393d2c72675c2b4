/*
 * Releases the new lock once and makes the pool's validity follow the lock's.
 */
#include "containers/TRV_MemPool.h"

TRV_MemPool::TRV_MemPool() : m_Lock(0, 0)
{
    m_Lock.Set();
    SetObjectValid(m_Lock.IsObjectValid());
}

TRV_MemPool::~TRV_MemPool() = default;
