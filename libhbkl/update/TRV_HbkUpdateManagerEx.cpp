/*
 * Uploads one product's setup or update package to the FTP site named in a setup configuration
 * file, on top of the base manager's operations. A public call stores its arguments and starts the
 * thread. RunMode then picks the package type on that thread, and DoUploadPackage connects and
 * uploads. The arguments reach the thread through members, so they must be in place before the
 * start.
 */
#include "update/TRV_HbkUpdateManagerEx.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/TRV_Reporter.h"
#include "net/TRV_FtpClient.h"
#include "net/TRV_FtpWorker.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "update/TRV_HbkUpdate.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// More polls than this without a byte moved show the client's state.
constexpr uint32_t kStalledPolls = 10;

}  // namespace

TRV_HbkUpdateManagerEx::TRV_HbkUpdateManagerEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_HbkUpdateManager(config, userConfig)
{
}

TRV_HbkUpdateManagerEx::~TRV_HbkUpdateManagerEx()
{
    // The thread runs this class's modes: it ends before the members go.
    if (GetProcessStatus() == 11)
        StopAll();
    Unlock(__FILE__);
}

int TRV_HbkUpdateManagerEx::StartPackage(const char* function, uint32_t mode, const char* setupConfigFile,
                                         uint32_t productType)
{
    // Status 10 means idle. In any other state the members may belong to a running upload, so they
    // stay as they are and StartOperation decides about the call.
    if (GetProcessStatus() == 10) {
        TRV_StrnCpy(m_SetupConfigFile, setupConfigFile, sizeof(m_SetupConfigFile));
        m_ProductType = productType;
    }
    return StartOperation(function, mode, nullptr);
}

int TRV_HbkUpdateManagerEx::UploadSetup(const char* setupConfigFile, uint32_t productType)
{
    return StartPackage("UploadSetup", TRV_HBK_UPDATE_UPLOAD_SETUP, setupConfigFile, productType);
}

int TRV_HbkUpdateManagerEx::UploadUpdate(const char* setupConfigFile, uint32_t productType)
{
    return StartPackage("UploadUpdate", TRV_HBK_UPDATE_UPLOAD_PACKAGE, setupConfigFile, productType);
}

int TRV_HbkUpdateManagerEx::RunMode(uint32_t mode)
{
    switch (mode) {
    case TRV_HBK_UPDATE_UPLOAD_SETUP:
        return DoUploadPackage(TRV_HBK_PACKAGE_SETUP);
    case TRV_HBK_UPDATE_UPLOAD_PACKAGE:
        return DoUploadPackage(TRV_HBK_PACKAGE_UPDATE);
    default:
        // Modes 0 to 6 belong to the base class; only 7 and 8 are handled here.
        return TRV_HbkUpdateManager::RunMode(mode);
    }
}

TRV_FtpClient* TRV_HbkUpdateManagerEx::CreateFtpClient()
{
    TRV_FtpClient* client = TRV_HbkUpdateManager::CreateFtpClient();
    if (client)
        client->SetBlockSize(m_FtpBlockSize);
    return client;
}

int TRV_HbkUpdateManagerEx::DoUploadPackage(uint32_t packageType)
{
    TRV_XmlFile setupConfig;
    std::unique_ptr<TRV_FtpClient> client(CreateFtpClient());
    char root[TRV_MAX_NAME] = {};
    if (!client)
        return 0;
    char host[TRV_MAX_NAME] = {};
    // The connection mode follows the host the setup file names.
    if (!m_OwnFtpHostFragment.empty()) {
        // The file is read here just for the host name, because the mode has to be set before
        // ConnectFromSetup connects.
        TRV_XmlFile probe;
        TRV_XmlParser parser(0, 0);
        if (parser.LoadXmlFile(m_SetupConfigFile, &probe))
            TRV_HbkUpdate::GetSetupValue(&probe, "FTP_SERVER.NAME", host, sizeof(host));
        // If the file can't be loaded, host stays empty and passive mode is chosen. An empty
        // fragment would match every host, hence the check around this block.
        client->SetActiveMode(strstr(host, m_OwnFtpHostFragment.c_str()) ? 1 : 0);
    }
    if (!ConnectFromSetup("DoUploadPackage", &setupConfig, client.get(), root, sizeof(root)))
        return 0;
    m_ByteProgress = 1;
    uint32_t uploaded = 0;
    const int ok = UploadPackage(client.get(), &setupConfig, m_ProductType, packageType, &uploaded);
    // Cleared before the result is looked at, so a failed upload doesn't leave byte counts
    // switched on for later operations.
    m_ByteProgress = 0;
    if (!ok)
        return 0;
    // UploadPackage also returns 1 when there is no package; only the count tells the two apart,
    // and here none counts as failure.
    if (uploaded == 0) {
        SetStatusString("No Package To Upload");
        return 0;
    }
    SetStatusString("Upload Successfully Completed");
    return 1;
}

std::string TRV_HbkUpdateManagerEx::FormatUploadProgress(const TRV_FtpWorker& worker, TRV_FtpClient* client,
                                                         uint64_t elapsed, uint32_t stalledPolls, int final)
{
    char line[512];
    if (m_ByteProgress) {
        // With 25 percent, 1024 of 4096 bytes gives " 25 %, 1024 -> 4096".
        snprintf(line, sizeof(line), "%3" PRIu32 " %c, %" PRIu64 " -> %" PRIu64, worker.GetPercent(), '%',
                 worker.GetBytes(), worker.GetTotalBytes());
    } else {
        char time[64] = {};
        TRV_FormatTime(elapsed, time, sizeof(time));
        snprintf(line, sizeof(line), final ? "%3" PRIu32 " %c, %5.0f KB/sec, %s ... " : "%3" PRIu32 " %c, %5.0f KB/sec, %s   ",
                 worker.GetPercent(), '%', worker.GetRate(), time);
    }
    std::string text = line;
    // Ten stalled polls add nothing, the eleventh appends the client's state; a final line never
    // has it.
    if (!final && stalledPolls > kStalledPolls && client)
        text += " ... " + client->GetStatusText();
    return text;
}
