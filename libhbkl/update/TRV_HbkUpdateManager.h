// TRV_HbkUpdateManager: runs one product-update operation at a time on a
// thread of its own - the update check against the configured update server
// (GetUpdateEx) or a given one (GetUpdate), the download of a package
// (DownloadUpdate) and the publishing operations - and lets a window follow
// it by polling its process status (10 idle, 11 running, 1 succeeded, 0
// failed), progress (0 to 100) and one-line status text. A caller sets the
// status back to 10 before it starts the next operation on the same manager.
//
// Everything travels over HTTPS with the server's certificate verified (the
// system's CA store, or the PEM file named by HARBROOK_UPDATE_CA_FILE). A
// downloaded package is offered only after its size, its SHA-256 digest and
// a detached signature ("<package URL>.sig", fetched from the same server)
// against the pinned public key all check: the key file named by
// HARBROOK_UPDATE_KEY_FILE, else "update_key.pem" in the product's data
// directory. The package arrives in a temporary file beside the target and
// takes the target's name only once verified; nothing of a package that
// fails a check is left. The manager never runs what it downloads.
//
// The sealed update records of GetUpdate are read with the update seal key,
// a setting ($HARBROOK_UPDATE_SEAL_KEY) whose default is the product's
// built-in configuration key.
//
// The configurations are the caller's and must outlive the manager; the
// record is the caller's and must not be used while an operation runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/TRV_Types.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkUpdate;
class TRV_ConfigObj;
class TRV_FtpClient;
class TRV_FtpWorker;
class TRV_HttpClient;
class TRV_XmlFile;

constexpr const char* TRV_HBK_UPDATE_CA_FILE_ENV = "HARBROOK_UPDATE_CA_FILE";
constexpr const char* TRV_HBK_UPDATE_KEY_FILE_ENV = "HARBROOK_UPDATE_KEY_FILE";
constexpr const char* TRV_HBK_UPDATE_SEAL_KEY_ENV = "HARBROOK_UPDATE_SEAL_KEY";

// Process modes.
constexpr uint32_t TRV_HBK_UPDATE_GET = 0;
constexpr uint32_t TRV_HBK_UPDATE_GET_EX = 1;
constexpr uint32_t TRV_HBK_UPDATE_DOWNLOAD = 2;
constexpr uint32_t TRV_HBK_UPDATE_UPLOAD = 3;
constexpr uint32_t TRV_HBK_UPDATE_PUBLISH_UPDATE = 4;
constexpr uint32_t TRV_HBK_UPDATE_PUBLISH_SETUP = 5;
constexpr uint32_t TRV_HBK_UPDATE_UPLOAD_VERSION = 6;

// The FTP password of UploadVersion: this variable, else the setup
// configuration file's "FTP_SERVER.PASSWORD" when that file is readable by
// its owner only.
constexpr const char* TRV_HBK_FTP_PASSWORD_ENV = "HARBROOK_FTP_PASSWORD";
// The update list on the FTP site.
constexpr const char* TRV_HBK_UPDATE_LIST_FILE = "hbkmain.qly";

class TRV_HbkUpdateManager : public TRV_ThreadObj {
public:
    TRV_HbkUpdateManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_HbkUpdateManager() override;

    // The check at a given server (the reply is a sealed update record).
    int GetUpdate(const char* serverName, uint16_t port, const char* resourcePath, TRV_HbkUpdate* update);
    // The check at the configured update server (the reply is "<update>").
    int GetUpdateEx(TRV_HbkUpdate* update);
    // 1 when the product configuration names the update server and the site
    // of its check ("UpdateServerName", "WebServerName"): without them
    // there is nothing to ask, and no check is tried.
    int IsUpdateServerSet() const;
    // Downloads and verifies the package the record describes into the file.
    int DownloadUpdate(TRV_HbkUpdate* update, const char* localFileName);
    // Publishing over FTPS (the site's certificate checked as above): the
    // package alone, the package and its entry in the update list, the
    // same for a setup package, and every package of this version built in
    // the setups output directory (TRV_HbkUpdate), with the FTP site named
    // by the setup configuration file. The password is never logged.
    int UploadUpdate(const char* ftpHost, const char* rootDir, const char* ftpUser, const char* ftpPassword,
                     TRV_HbkUpdate* update, const char* localFileName);
    int PublishUpdate(const char* ftpHost, const char* rootDir, const char* ftpUser, const char* ftpPassword,
                      TRV_HbkUpdate* update, const char* localFileName);
    int PublishSetup(const char* ftpHost, const char* rootDir, const char* ftpUser, const char* ftpPassword,
                     TRV_HbkUpdate* update, const char* localFileName);
    int UploadVersion(const char* setupConfigFile);
    // Cancels the running operation; 0 when none runs.
    int StopAll();

    uint32_t ThreadFunc() override;

    TRV_Event* GetReadyEvent() { return &m_ReadyEvent; }
    double GetPerformance() const { return m_Performance.load(); }
    void SetPerformance(double value) { m_Performance.store(value); }
    uint32_t GetProgress() const { return m_Progress.load(); }
    void SetProgress(uint32_t value) { m_Progress.store(value); }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t value) { m_ProcessMode = value; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t value) { m_ProcessStatus.store(value); }
    // Read by pollers once the status has left 11.
    const char* GetStatusString() const { return m_StatusString; }
    void SetStatusString(const char* text);

    // Settings (initially from the environment, see above).
    const std::string& GetCaFile() const { return m_CaFile; }
    void SetCaFile(const char* path) { m_CaFile = path ? path : ""; }
    const std::string& GetPublicKeyFile() const { return m_PublicKeyFile; }
    void SetPublicKeyFile(const char* path) { m_PublicKeyFile = path ? path : ""; }
    const std::string& GetSealKey() const { return m_SealKey; }
    void SetSealKey(const char* key) { m_SealKey = key ? key : ""; }
    uint32_t GetAttempts() const { return m_Attempts; }
    void SetAttempts(uint32_t value) { m_Attempts = value; }
    uint32_t GetAttemptWait() const { return m_AttemptWait; }
    void SetAttemptWait(uint32_t milliseconds) { m_AttemptWait = milliseconds; }
    uint32_t GetFtpTimeout() const { return m_FtpTimeout; }
    void SetFtpTimeout(uint32_t milliseconds) { m_FtpTimeout = milliseconds; }
    uint32_t GetConnectionPause() const { return m_ConnectionPause; }
    void SetConnectionPause(uint32_t milliseconds) { m_ConnectionPause = milliseconds; }
    // The number of packages the last UploadVersion published.
    uint32_t GetUploadedPackages() const { return m_UploadedPackages; }

protected:
    // The class name that prefixes the manager's reports and thread names.
    virtual const char* GetClassName() const { return "TRV_HbkUpdateManager"; }
    // The start protocol: refuses a second operation, sets the status
    // fields, and starts the thread under "<class>::<function>".
    int StartOperation(const char* function, uint32_t mode, TRV_HbkUpdate* update);
    // Runs the work of a mode; 1 for success. Subclasses add their modes.
    virtual int RunMode(uint32_t mode);
    // Waits for the client's request while watching the stop event
    // (followProgress: the manager's progress follows the request's).
    int WaitForTransfer(TRV_HttpClient* client, int followProgress);
    TRV_HttpClient* CreateHttpClient();
    // 1 when the operation should stop.
    int IsStopRequested() { return GetStopEvent()->Wait(0) == 1 ? 1 : 0; }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HbkUpdate* m_Update = nullptr;
    char m_ServerName[TRV_MAX_NAME] = {};
    uint16_t m_Port = 0;
    char m_ResourcePath[TRV_MAX_NAME] = {};
    char m_LocalFileName[TRV_MAX_PATH] = {};
    char m_SetupConfigFile[TRV_MAX_PATH] = {};
    char m_FtpHost[TRV_MAX_NAME] = {};
    char m_FtpUser[TRV_MAX_NAME] = {};
    std::string m_FtpPassword;
    char m_RootDir[TRV_MAX_NAME] = {};

    // A new FTP client with the manager's time-out, CA file and stop event.
    virtual TRV_FtpClient* CreateFtpClient();
    // Publishes one package of the setups output directory through the
    // connected client; 1 also when there is no such package (counted in
    // *uploaded otherwise).
    virtual int UploadPackage(TRV_FtpClient* client, const TRV_XmlFile* setupConfig, uint32_t productType,
                              uint32_t packageType, uint32_t* uploaded);
    // Reads the setup configuration file and connects to its FTP site:
    // step 1 to 4 of UploadVersion, texts under the caller's name.
    int ConnectFromSetup(const char* caller, TRV_XmlFile* setupConfig, TRV_FtpClient* client, char* root,
                         uint32_t rootCapacity);
    int RegisterPackage(TRV_FtpClient* client, TRV_HbkUpdate* update);
    // The console line of a running (final: ended) upload of UploadPackage:
    // elapsed milliseconds since it began, polls without progress.
    virtual std::string FormatUploadProgress(const TRV_FtpWorker& worker, TRV_FtpClient* client, uint64_t elapsed,
                                             uint32_t stalledPolls, int final);

private:
    int DoGetUpdate();
    int DoGetUpdateEx();
    int DoDownloadUpdate();
    int VerifyPackage(const char* packageFile, const char* signatureFile);
    int StartPublishing(const char* function, uint32_t mode, const char* ftpHost, const char* rootDir,
                        const char* ftpUser, const char* ftpPassword, TRV_HbkUpdate* update,
                        const char* localFileName);
    int DoUploadUpdate();
    int DoPublishUpdate();
    int DoPublishSetup();
    int DoPublish(uint32_t packageType);
    int DoUploadVersion();
    // The retrying steps and their single attempts.
    int UploadFile(const char* localFile, const char* remoteDir, const char* remoteName);
    int UploadConfig(const TRV_ConfigObj* object, const char* remoteDir, const char* remoteName);
    int DownloadConfig(const char* remoteDir, const char* remoteName, TRV_ConfigObj* object, uint32_t* error);
    int FtpUploadFile(const char* localFile, const char* remoteDir, const char* remoteName);
    int FtpUploadConfig(const TRV_ConfigObj* object, const char* remoteDir, const char* remoteName);
    int FtpDownloadConfig(const char* remoteDir, const char* remoteName, TRV_ConfigObj* object, uint32_t* error);
    int RegisterUpdate(TRV_HbkUpdate* update, const char* remoteDir);
    // The registration both forms share: read the list (get), put the
    // record in, write the list and, for a setup package, the record alone
    // (put).
    int Register(TRV_HbkUpdate* update, const std::function<int(TRV_ConfigObj*, uint32_t*)>& get,
                 const std::function<int(const TRV_ConfigObj*, const char*)>& put);
    // Waits up to the attempt wait on the stop event; 1 when it was set.
    int WaitBeforeRetry();

    TRV_Event m_ReadyEvent;
    std::atomic<double> m_Performance{0};
    std::atomic<uint32_t> m_Progress{0};
    uint32_t m_ProcessMode = 0xFFFFFFFFu;
    std::atomic<uint32_t> m_ProcessStatus{10};
    char m_StatusString[TRV_MAX_NAME] = {};
    std::string m_CaFile;
    std::string m_PublicKeyFile;
    std::string m_SealKey;
    uint32_t m_Attempts = 5;
    uint32_t m_AttemptWait = 1000;
    uint32_t m_FtpTimeout = 10000;
    uint32_t m_ConnectionPause = 1000;
    uint32_t m_UploadedPackages = 0;
};
