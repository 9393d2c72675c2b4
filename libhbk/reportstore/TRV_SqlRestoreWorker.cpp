/*
 * Runs a handed-in body on its thread and keeps the result.
 */
#include "reportstore/TRV_SqlRestoreWorker.h"

#include <utility>

TRV_SqlRestoreWorker::TRV_SqlRestoreWorker(std::function<int()> body) : TRV_ThreadObj(0), m_Body(std::move(body))
{
}

TRV_SqlRestoreWorker::~TRV_SqlRestoreWorker()
{
    // The thread must end before m_Body is destroyed.
    Unlock(__FILE__);
}

uint32_t TRV_SqlRestoreWorker::ThreadFunc()
{
    m_Result = m_Body ? m_Body() : 0;
    return static_cast<uint32_t>(m_Result);
}
