/*
 * Runs one upload on the worker's own thread: PutFile stores the arguments and starts ThreadFunc,
 * which passes them and the pollable progress record to the client.
 */
#include "net/TRV_FtpWorker.h"

#include "core/TRV_Types.h"

TRV_FtpWorker::TRV_FtpWorker()
{
    SetThreadStatus(TRV_STATUS_IDLE);
    SetObjectValid(GetStopEvent() ? 1 : 0);
}

TRV_FtpWorker::~TRV_FtpWorker()
{
    Unlock(__FILE__);
}

int TRV_FtpWorker::PutFile(TRV_FtpClient* client, const char* localFile, const char* remoteName)
{
    if (!client || !localFile || !remoteName || GetThreadStatus() == TRV_STATUS_RUNNING)
        return 0;
    // An earlier thread must be joined first, because ThreadFunc reads the members replaced below.
    Unlock(__FILE__);
    m_Client = client;
    m_LocalFile = localFile;
    m_RemoteName = remoteName;
    m_Error = 0;
    uint32_t error = 0;
    return Lock("TRV_FtpWorker::PutFile", &error);
}

uint32_t TRV_FtpWorker::ThreadFunc()
{
    if (!m_Client->PutFile(m_LocalFile.c_str(), m_RemoteName.c_str(), &m_Progress, &m_Error))
        SetThreadStatus(TRV_STATUS_FAILED);
    return 1;
}
