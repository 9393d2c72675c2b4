// TRV_FtpWorker: runs one upload of an FTP client (TRV_FtpClient) on a
// thread of its own, so that its owner can poll the transfer: the process
// status (11 running, 1 done, 0 failed), the percent, the rate and the byte
// counts. The client is the caller's and must not be used until the upload
// has ended; the worker joins its thread before it goes.
#pragma once

#include <cstdint>
#include <string>

#include "net/TRV_FtpClient.h"
#include "threads/TRV_ThreadObj.h"

class TRV_FtpWorker : public TRV_ThreadObj {
public:
    TRV_FtpWorker();
    ~TRV_FtpWorker() override;

    // Starts the upload of the local file as remoteName in the client's
    // current directory; 0 when one runs or the thread cannot start.
    int PutFile(TRV_FtpClient* client, const char* localFile, const char* remoteName);

    uint32_t GetProcessStatus() const { return GetThreadStatus(); }
    uint32_t GetPercent() const { return m_Progress.Percent.load(); }
    double GetRate() const { return m_Progress.Rate.load(); }
    uint64_t GetBytes() const { return m_Progress.Bytes.load(); }
    uint64_t GetTotalBytes() const { return m_Progress.TotalBytes.load(); }
    uint32_t GetError() const { return m_Error; }

    uint32_t ThreadFunc() override;

private:
    TRV_FtpClient* m_Client = nullptr;
    std::string m_LocalFile;
    std::string m_RemoteName;
    tagTRV_FTP_PROGRESS m_Progress;
    uint32_t m_Error = 0;
};
