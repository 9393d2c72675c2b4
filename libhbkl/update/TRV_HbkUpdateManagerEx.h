// TRV_HbkUpdateManagerEx: the update manager of the publishing tools. It is
// the update manager (same operations, texts under its own class name) with
// two more: UploadSetup and UploadUpdate of one product's package from the
// setups output directory, with the FTP site from the setup configuration
// file. Its FTP client sends blocks of the FTP block size (65536) and uses
// active mode for the publisher's own FTP servers (hosts whose name holds
// the fragment set with SetOwnFtpHostFragment, a deployment setting that is
// empty by default), passive mode for every other. Its console progress
// shows the time since the upload began and the FTP client's state when
// nothing has moved for more than ten polls.
//
// Ownership and threads as TRV_HbkUpdateManager.
#pragma once

#include <cstdint>
#include <string>

#include "update/TRV_HbkUpdateManager.h"

constexpr uint32_t TRV_HBK_UPDATE_UPLOAD_SETUP = 7;
constexpr uint32_t TRV_HBK_UPDATE_UPLOAD_PACKAGE = 8;

class TRV_HbkUpdateManagerEx : public TRV_HbkUpdateManager {
public:
    TRV_HbkUpdateManagerEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_HbkUpdateManagerEx() override;

    using TRV_HbkUpdateManager::UploadUpdate;
    // Publishes the product's setup (mode 7) or update (mode 8) package.
    int UploadSetup(const char* setupConfigFile, uint32_t productType);
    int UploadUpdate(const char* setupConfigFile, uint32_t productType);

    uint32_t GetFtpBlockSize() const { return m_FtpBlockSize; }
    void SetFtpBlockSize(uint32_t bytes) { m_FtpBlockSize = bytes; }
    uint32_t GetProductType() const { return m_ProductType; }
    const std::string& GetOwnFtpHostFragment() const { return m_OwnFtpHostFragment; }
    void SetOwnFtpHostFragment(const char* fragment) { m_OwnFtpHostFragment = fragment ? fragment : ""; }

protected:
    const char* GetClassName() const override { return "TRV_HbkUpdateManagerEx"; }
    int RunMode(uint32_t mode) override;
    TRV_FtpClient* CreateFtpClient() override;
    std::string FormatUploadProgress(const TRV_FtpWorker& worker, TRV_FtpClient* client, uint64_t elapsed,
                                     uint32_t stalledPolls, int final) override;

private:
    int StartPackage(const char* function, uint32_t mode, const char* setupConfigFile, uint32_t productType);
    int DoUploadPackage(uint32_t packageType);

    uint32_t m_ProductType = 0xFFFFFFFFu;
    uint32_t m_FtpBlockSize = 65536;
    std::string m_OwnFtpHostFragment;
    // Set while DoUploadPackage runs: its progress line shows byte counts.
    int m_ByteProgress = 0;
};
