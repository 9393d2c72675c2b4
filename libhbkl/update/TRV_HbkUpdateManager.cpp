/*
 * Runs update jobs in the background: asking a server which version is current, downloading and
 * verifying a package, and publishing packages over FTP. A public call copies its arguments into
 * members and goes through StartOperation, then ThreadFunc runs the function chosen by
 * m_ProcessMode and stores the outcome. Callers follow a job through m_ProcessStatus (10 idle, 11
 * running, 1 succeeded, 0 failed), the progress figures, the status text and the ready event.
 * Publishing ends by rewriting an update list on the FTP server, and its records carry the digest
 * that the downloading side compares.
 */
#include "update/TRV_HbkUpdateManager.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "commands/TRV_CommandList.h"
#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileVerify.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "monitors/TRV_InputStats.h"
#include "net/TRV_FtpClient.h"
#include "net/TRV_FtpWorker.h"
#include "net/TRV_HttpClient.h"
#include "platform/TRV_OsInfo.h"
#include "records/TRV_ExeVersion.h"
#include "text/TRV_String.h"
#include "common/TRV_HbkProduct.h"
#include "update/TRV_HbkUpdate.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

constexpr const char* kConnecting = "Connecting To the Update Server ...";
constexpr const char* kRetrieving = "Retrieving Update Information ...";
constexpr const char* kDownloading = "Downloading Update Package ...";
constexpr const char* kCompleted = "Successfully Completed";
constexpr const char* kCanceled = "Operation Canceled";
constexpr const char* kCannotConnectTo = "Cannot Connect To Update Server";
constexpr const char* kCannotConnectToThe = "Cannot Connect To the Update Server";
constexpr const char* kUnableToConnect = "Unable To Connect To the Update Server";
constexpr const char* kErrorRetrieving = "Error Retrieving Update Information";
constexpr const char* kInvalidData = "Invalid Update Data";
constexpr const char* kDamaged = "The Update Package Is Damaged";
constexpr const char* kUnverifiable = "The Update Package Cannot Be Verified";
constexpr const char* kUpdateKeyFile = "update_key.pem";
// Longest pause between two looks at an HTTP request. It is spent waiting on the stop event, so it
// sets how fresh the progress figure is but does not delay a cancel.
constexpr uint32_t kPollMilliseconds = 200;
// Bounds the copy of the first line when a reply has no newline at all, so a large foreign body is
// not duplicated just to be rejected.
constexpr size_t kMaxFirstLine = 4096;

// A temporary file that is removed unless it was handed on.
class TempFile {
public:
    // A failed creation is not reported here; callers must test IsMade before they use Path.
    explicit TempFile(const char* directory)
    {
        uint32_t error = 0;
        if (TRV_MakeTempFile(directory, ".hbk-update-", m_Path, sizeof(m_Path), &error))
            m_Made = true;
    }
    ~TempFile()
    {
        if (m_Made)
            TRV_DeleteFile(m_Path);
    }
    // Two copies would hold the same path and the first one destroyed would delete the file under
    // the other.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool IsMade() const { return m_Made; }
    const char* Path() const { return m_Path; }
    // Gives up ownership without touching the file; from then on the destructor leaves the path
    // alone.
    void Release() { m_Made = false; }

private:
    char m_Path[TRV_MAX_PATH] = {};
    bool m_Made = false;
};

// A variable that is set but empty counts as not set, so an empty value cannot blank out the
// fallback.
std::string EnvOr(const char* name, const std::string& otherwise)
{
    const char* value = getenv(name);
    return value && *value ? value : otherwise;
}

}  // namespace

// Both configuration pointers are kept, not owned. The three environment variables are read once,
// here, so changing them later has no effect on an existing manager.
TRV_HbkUpdateManager::TRV_HbkUpdateManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : m_Config(config), m_UserConfig(userConfig), m_ReadyEvent(1, 1)
{
    if (!m_ReadyEvent.IsObjectValid())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
    m_CaFile = EnvOr(TRV_HBK_UPDATE_CA_FILE_ENV, "");
    char dataDir[TRV_MAX_PATH] = {};
    std::string defaultKey;
    // Without a data directory there is no default key path, and m_PublicKeyFile stays empty
    // unless the environment names a file. Signature checks in VerifyPackage depend on this path.
    if (TRV_HbkGetDataDir(dataDir, sizeof(dataDir)))
        defaultKey = std::string(dataDir) + "/" + kUpdateKeyFile;
    m_PublicKeyFile = EnvOr(TRV_HBK_UPDATE_KEY_FILE_ENV, defaultKey);
    m_SealKey = EnvOr(TRV_HBK_UPDATE_SEAL_KEY_ENV, TRV_DCK_DEFAULT);
    // The stop event is as necessary as the ready event: the transfer loops, the retry pauses and
    // the digest calculation all wait on it or are handed it.
    SetObjectValid(m_ReadyEvent.IsObjectValid() && GetStopEvent() ? 1 : 0);
}

// A job that is still running is stopped through StopAll first. The Unlock that follows is done in
// every state, also when no job was ever started.
TRV_HbkUpdateManager::~TRV_HbkUpdateManager()
{
    if (m_ProcessStatus.load() == 11)
        StopAll();
    Unlock(__FILE__);
}

void TRV_HbkUpdateManager::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text, sizeof(m_StatusString));
}

// Common entry of every job. It is accepted only in status 10; a finished job leaves 1 or 0, so
// those states refuse a new start just as 11 does. The update object is borrowed, and the job
// reads or fills it from ThreadFunc, so the caller must keep it alive until the job has ended. A
// null update is not refused here but by the functions that need one.
int TRV_HbkUpdateManager::StartOperation(const char* function, uint32_t mode, TRV_HbkUpdate* update)
{
    if (m_ProcessStatus.load() != 10) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: already running", GetClassName(), function);
        return 0;
    }
    m_Performance.store(0);
    m_Progress.store(0);
    SetStatusString(kConnecting);
    m_ProcessMode = mode;
    m_Update = update;
    // Mode, update and running status are all stored before Lock. A ThreadFunc that begins at once
    // then finds its input complete, and the result it stores cannot be overwritten by a late 11.
    m_ProcessStatus.store(11);
    m_ReadyEvent.Reset();
    const std::string name = std::string(GetClassName()) + "::" + function;
    uint32_t error = 0;
    // If the job cannot be started, the status becomes 0, the same value that a failed run leaves
    // behind.
    if (!Lock(name.c_str(), &error)) {
        m_ProcessStatus.store(0);
        return 0;
    }
    return 1;
}

// Fetches the record from a server and path named by the caller, whereas GetUpdateEx takes both
// from the configuration. The arguments are copied only while idle, so a call that is about to be
// refused does not change the target of the running job.
int TRV_HbkUpdateManager::GetUpdate(const char* serverName, uint16_t port, const char* resourcePath,
                                    TRV_HbkUpdate* update)
{
    if (m_ProcessStatus.load() == 10) {
        TRV_StrnCpy(m_ServerName, serverName, sizeof(m_ServerName));
        m_Port = port;
        TRV_StrnCpy(m_ResourcePath, resourcePath, sizeof(m_ResourcePath));
    }
    return StartOperation("GetUpdate", TRV_HBK_UPDATE_GET, update);
}

// Both names are needed: the update server is the host that is connected to, and the web server
// name goes into the URL that is requested from it.
int TRV_HbkUpdateManager::IsUpdateServerSet() const
{
    return m_Config && m_Config->GetUpdateServerName()[0] && m_Config->GetWebServerName()[0] ? 1 : 0;
}

int TRV_HbkUpdateManager::GetUpdateEx(TRV_HbkUpdate* update)
{
    return StartOperation("GetUpdateEx", TRV_HBK_UPDATE_GET_EX, update);
}

// The target name is copied under the same idle check as in GetUpdate. The update must already
// hold server, URL, size and digest, because DoDownloadUpdate works from them.
int TRV_HbkUpdateManager::DownloadUpdate(TRV_HbkUpdate* update, const char* localFileName)
{
    if (m_ProcessStatus.load() == 10)
        TRV_StrnCpy(m_LocalFileName, localFileName, sizeof(m_LocalFileName));
    return StartOperation("DownloadUpdate", TRV_HBK_UPDATE_DOWNLOAD, update);
}

int TRV_HbkUpdateManager::StopAll()
{
    if (m_ProcessStatus.load() == 10) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::StopAll: not running", GetClassName());
        return 0;
    }
    Unlock(__FILE__);
    return 1;
}

// Body of the background job. Its return value is 1 either way; success or failure is told by
// m_ProcessStatus.
uint32_t TRV_HbkUpdateManager::ThreadFunc()
{
    const int ok = RunMode(m_ProcessMode);
    // The FTP password is kept no longer than the operation that used it.
    std::fill(m_FtpPassword.begin(), m_FtpPassword.end(), '\0');
    // Overwriting comes before clear because clear only sets the length to zero and would leave
    // the characters in the buffer.
    m_FtpPassword.clear();
    if (ok) {
        // The order matters to a waiter: progress and status are final before the event is set, so
        // whoever wakes on it reads 100 and 1. The event is set for success only; a failed or
        // canceled job is seen by its status 0.
        m_Progress.store(100);
        m_ProcessStatus.store(1);
        m_ReadyEvent.Set();
    } else {
        m_Progress.store(0);
        m_ProcessStatus.store(0);
    }
    return 1;
}

// Maps the mode to its worker function. An unknown mode is reported and counts as a failed job, so
// the status still leaves 11.
int TRV_HbkUpdateManager::RunMode(uint32_t mode)
{
    switch (mode) {
    case TRV_HBK_UPDATE_GET:
        return DoGetUpdate();
    case TRV_HBK_UPDATE_GET_EX:
        return DoGetUpdateEx();
    case TRV_HBK_UPDATE_DOWNLOAD:
        return DoDownloadUpdate();
    case TRV_HBK_UPDATE_UPLOAD:
        return DoUploadUpdate();
    case TRV_HBK_UPDATE_PUBLISH_UPDATE:
        return DoPublishUpdate();
    case TRV_HBK_UPDATE_PUBLISH_SETUP:
        return DoPublishSetup();
    case TRV_HBK_UPDATE_UPLOAD_VERSION:
        return DoUploadVersion();
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::ThreadFunc: invalid process mode - %ld", GetClassName(),
                   static_cast<long>(static_cast<int32_t>(mode)));
        return 0;
    }
}

// Hands back a client whose process is already started; the caller owns it and must delete it. The
// CA file and the proxy settings are applied before any request is made. Without a user
// configuration the client's own connect mode stays in force.
TRV_HttpClient* TRV_HbkUpdateManager::CreateHttpClient()
{
    auto* client = new (std::nothrow) TRV_HttpClient(TRV_HBK_PRODUCT_VERSION);
    if (!client || !client->IsObjectValid() || !client->StartProcess(1)) {
        delete client;
        return nullptr;
    }
    client->SetCaFile(m_CaFile.c_str());
    if (m_UserConfig)
        client->SetConnectMode(m_UserConfig->GetConnectMode(), m_UserConfig->GetProxyServer(),
                               m_UserConfig->GetProxyPort());
    return client;
}

// Returns 1 once the request is ready, which says nothing about its outcome; TransferSucceeded has
// to be asked next. Returns 0 on a cancel or when the client has no request. followProgress copies
// the request's progress into m_Progress, and is left off where the caller keeps its own fixed
// steps.
int TRV_HbkUpdateManager::WaitForTransfer(TRV_HttpClient* client, int followProgress)
{
    TRV_HttpClientRequest* request = nullptr;
    if (!client->GetRequest(&request))
        return 0;
    while (request->GetReadyEvent()->Wait(0) != 1) {
        // The wait on the stop event doubles as the sleep between polls, so a stop is acted on at
        // once and not after the rest of the 200 ms.
        if (GetStopEvent()->Wait(kPollMilliseconds) == 1) {
            client->StopAll();
            m_Progress.store(0);
            SetStatusString(kCanceled);
            return 0;
        }
        if (followProgress)
            m_Progress.store(request->GetProgress());
    }
    return 1;
}

namespace {

// Asks for more than a 200 reply: the request must have ended with status 1 and have either a
// local file or a body. An empty body without a file therefore fails. For a download into a file
// only the file's name is looked at, so an empty file passes here and is caught by the size check
// in VerifyPackage.
int TransferSucceeded(TRV_HttpClient* client)
{
    TRV_HttpClientRequest* request = nullptr;
    return client->GetRequest(&request) && request->GetStatus() == 1 && request->GetHttpStatus() == 200 &&
                   (!request->GetLocalFile().empty() || !request->GetBody().empty())
               ? 1
               : 0;
}

}  // namespace

// Asks the configured server for the current version and sends usage counters along. The reply is
// plain XML, unlike the sealed file that DoGetUpdate reads. Progress moves through the fixed marks
// 10, 20, 30 and 50, and ThreadFunc adds the 100.
int TRV_HbkUpdateManager::DoGetUpdateEx()
{
    if (!m_Config || !m_UserConfig || !m_Update)
        return 0;
    if (!IsUpdateServerSet()) {
        SetStatusString(kUnableToConnect);
        return 0;
    }
    std::string url = std::string("https://") + m_Config->GetWebServerName();
    // The directory is optional. With "hbk" the path becomes /hbk/check_updates.php; with none,
    // the script follows the host name directly, without a doubled slash.
    if (m_Config->GetWebDirectory()[0])
        url += std::string("/") + m_Config->GetWebDirectory();
    char query[1024];
    snprintf(query, sizeof(query),
             "/check_updates.php?v=%s&pl=64&cc=%" PRIu32 "&tt=%" PRIu32 "&tf=%" PRIu64 "&ts=%" PRIu64 "&tc=%" PRIu32
             "&tn=%" PRIu32 "&dm=%d&srv=%d",
             TRV_HBK_PRODUCT_VERSION, m_UserConfig->GetCommandList()->Count(), m_UserConfig->GetTotalTasks(),
             m_UserConfig->GetTotalFiles(), m_UserConfig->GetTotalSpace(),
             m_UserConfig->GetInputStats()->GetTotalServers(), m_UserConfig->GetInputStats()->GetTotalShares(),
             TRV_IsOsInDomain(), TRV_IsOsServer());
    // The counters are already printed into the query at this point, which is why they can be
    // reset below. Resetting them before the snprintf would send zeros.
    url += query;
    // The counters restart from zero until the next check.
    m_UserConfig->SetTotalFiles(0);
    m_UserConfig->SetTotalSpace(0);

    m_Progress.store(10);
    std::unique_ptr<TRV_HttpClient> client(CreateHttpClient());
    if (!client ||
        !client->DownloadResourcePhp(m_Config->GetUpdateServerName(), m_Config->GetUpdatePortNumber(), url.c_str())) {
        SetStatusString(kUnableToConnect);
        return 0;
    }
    m_Progress.store(20);
    TRV_HttpClientRequest* request = nullptr;
    if (!client->GetRequest(&request))
        return 0;
    m_Progress.store(30);
    if (!WaitForTransfer(client.get(), 0))
        return 0;
    if (!TransferSucceeded(client.get())) {
        SetStatusString(kCannotConnectToThe);
        return 0;
    }
    m_Progress.store(50);
    SetStatusString(kRetrieving);
    const std::string& body = request->GetBody();
    // Without a newline, find gives npos and min picks 4096; substr then stops at the end of a
    // shorter body. A reply that begins "<update>\r\n" has its newline at index 9 after the
    // carriage return at 8, so the copy is "<update>\r" and the next step drops the last
    // character.
    std::string firstLine = body.substr(0, std::min(body.find('\n'), kMaxFirstLine));
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.pop_back();
    TRV_XmlFile file;
    TRV_XmlParser parser(1, 1);
    TRV_XmlElement* element = nullptr;
    // The exact first line is tested before parsing, so an error page or any other text sent with
    // status 200 is turned away without reaching the parser. Leading blanks or different letter
    // case also fail.
    if (firstLine != "<update>" || !parser.LoadXmlText(body.c_str(), &file) || !file.GetElement("UPDATE", &element) ||
        !m_Update->Deserialize(element)) {
        SetStatusString(kInvalidData);
        return 0;
    }
    SetStatusString(kCompleted);
    return 1;
}

// Fetches one update record that was sealed into a file, and fills m_Update from it. Any failure
// to connect or transfer gives the same status text; a reply that arrives but cannot be opened
// gives another.
int TRV_HbkUpdateManager::DoGetUpdate()
{
    if (!m_Update)
        return 0;
    m_Progress.store(10);
    std::unique_ptr<TRV_HttpClient> client(CreateHttpClient());
    if (!client || !client->DownloadResource(m_ServerName, m_Port, m_ResourcePath)) {
        SetStatusString(kCannotConnectTo);
        return 0;
    }
    m_Progress.store(20);
    TRV_HttpClientRequest* request = nullptr;
    if (!client->GetRequest(&request))
        return 0;
    m_Progress.store(30);
    if (!WaitForTransfer(client.get(), 0))
        return 0;
    if (!TransferSucceeded(client.get())) {
        SetStatusString(kCannotConnectTo);
        return 0;
    }
    m_Progress.store(50);
    SetStatusString(kRetrieving);
    // The reply is a sealed configuration file: read it through a private
    // temporary file.
    TempFile sealed(nullptr);
    uint32_t error = 0;
    TRV_ConfigObj object("Update", nullptr);
    const std::string& body = request->GetBody();
    // The chain stops at the first failure: the body must be written before Load can open it, and
    // Load must succeed before the record is read. The key is the one the publishing side uses in
    // FtpUploadConfig, so both sides have to be set up with the same seal key. The temporary file
    // goes away on every return.
    if (!sealed.IsMade() || !TRV_AppendToFile(sealed.Path(), body.data(), body.size(), &error) ||
        !object.Load(sealed.Path(), m_SealKey.c_str(), &error) || !m_Update->Deserialize(&object)) {
        SetStatusString(kErrorRetrieving);
        return 0;
    }
    SetStatusString(kCompleted);
    return 1;
}

// Checks a downloaded package against m_Update and against the local public key, from the cheapest
// test to the most expensive. Size and digest only show that the file matches the announced
// record, which came over the network as well; the signature is the test that rests on a key held
// on this machine. All three must pass before the file may take its final name.
int TRV_HbkUpdateManager::VerifyPackage(const char* packageFile, const char* signatureFile)
{
    uint32_t error = 0;
    tagTRV_FILE_INFO info{};
    // A short download and one that ran into the byte limit both end here, before any time is
    // spent on hashing.
    if (!TRV_GetFileInfo(packageFile, 0, &info, &error) || info.Size != m_Update->GetFileSize()) {
        SetStatusString(kDamaged);
        return 0;
    }
    char digest[TRV_MAX_NAME];
    // Hashing a large package takes time, so it is given the stop event; a stop during it is shown
    // as canceled and not as damage.
    if (!TRV_CalcFileSHA256(packageFile, digest, sizeof(digest), &error, GetStopEvent())) {
        SetStatusString(error == TRV_ERR_STOP_REQUESTED ? kCanceled : kDamaged);
        return 0;
    }
    if (!TRV_IsSameDigestText(digest, m_Update->GetSHA256())) {
        SetStatusString(kDamaged);
        return 0;
    }
    if (!TRV_VerifyFileSignature(packageFile, signatureFile, m_PublicKeyFile.c_str(), &error)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s::DownloadUpdate: the package's signature does not verify (ERR:%u) - %s",
                   GetClassName(), error, m_Update->GetUrl());
        // A signature that was checked and does not match means damage. Every other error, such as
        // a key file that cannot be used, means that no verdict was possible.
        SetStatusString(error == TRV_ERR_VERIFY_DIFFERENT ? kDamaged : kUnverifiable);
        return 0;
    }
    return 1;
}

// Gets the package, then its signature, verifies both and only then moves the package to
// m_LocalFileName. Until that rename the target is untouched, so a failed or canceled download
// leaves an earlier file there as it was.
int TRV_HbkUpdateManager::DoDownloadUpdate()
{
    if (!m_Update || !m_LocalFileName[0])
        return 0;
    SetStatusString(kDownloading);
    // Package and signature arrive in temporary files beside the target,
    // so that the verified package is renamed into place.
    char directory[TRV_MAX_PATH];
    if (!TRV_GetDirName(m_LocalFileName, directory, sizeof(directory)))
        TRV_StrnCpy(directory, ".", sizeof(directory));
    // Both files are declared before the client and are therefore destroyed after it. On an early
    // return the client that writes to them is gone before they are deleted.
    TempFile package(directory);
    TempFile signature(directory);
    std::unique_ptr<TRV_HttpClient> client(CreateHttpClient());
    if (!package.IsMade() || !signature.IsMade() || !client) {
        SetStatusString(kCannotConnectToThe);
        return 0;
    }
    // One byte more than announced is enough to know the package is wrong.
    client->SetMaxBytes(m_Update->GetFileSize() + 1);
    if (!client->DownloadResource(m_Update->GetServerName(), m_Update->GetPortNumber(), m_Update->GetUrl(),
                                  package.Path())) {
        SetStatusString(kCannotConnectToThe);
        return 0;
    }
    TRV_HttpClientRequest* request = nullptr;
    if (!client->GetRequest(&request) || !WaitForTransfer(client.get(), 1))
        return 0;
    if (!TransferSucceeded(client.get())) {
        // With an announced size of 1000 the limit is 1001 bytes. A server that sends more than
        // that ends the transfer as truncated, which shows a wrong package and not a connection
        // problem.
        SetStatusString(request->GetError() == TRV_ERR_TRUNCATED ? kDamaged : kCannotConnectToThe);
        return 0;
    }
    // The signature is expected beside the package under the same name with .sig added:
    // /files/a.run is signed by /files/a.run.sig.
    const std::string signatureUrl = std::string(m_Update->GetUrl()) + ".sig";
    // The same client is used again, so the limit set for the package has to be replaced; a
    // signature gets at most 65536 bytes.
    client->SetMaxBytes(64 * 1024);
    if (!client->DownloadResource(m_Update->GetServerName(), m_Update->GetPortNumber(), signatureUrl.c_str(),
                                  signature.Path())) {
        SetStatusString(kCannotConnectToThe);
        return 0;
    }
    // Progress is not followed here, otherwise the figure would jump back from the finished
    // package to the start of the small signature file.
    if (!WaitForTransfer(client.get(), 0))
        return 0;
    if (!TransferSucceeded(client.get())) {
        SetStatusString(kUnverifiable);
        return 0;
    }
    if (!VerifyPackage(package.Path(), signature.Path()))
        return 0;
    uint32_t error = 0;
    // A rename within one directory stays on one file system, so no partly copied package can
    // appear under the final name. Only after it has worked does the TempFile give up the path; if
    // it fails, the destructor still removes the download.
    if (!TRV_RenameFileOver(package.Path(), m_LocalFileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::DownloadUpdate: Cannot save the update package (ERR:%u) - %s",
                   GetClassName(), error, m_LocalFileName);
        SetStatusString(kDamaged);
        return 0;
    }
    package.Release();
    SetStatusString(kCompleted);
    return 1;
}

// ---- publishing

int TRV_HbkUpdateManager::StartPublishing(const char* function, uint32_t mode, const char* ftpHost,
                                          const char* rootDir, const char* ftpUser, const char* ftpPassword,
                                          TRV_HbkUpdate* update, const char* localFileName)
{
    // Shared by the three FTP jobs that get their account from the caller. As in GetUpdate, the
    // members are written only while idle, so a refused call cannot swap the host or password
    // under a running upload.
    if (m_ProcessStatus.load() == 10) {
        TRV_StrnCpy(m_FtpHost, ftpHost, sizeof(m_FtpHost));
        TRV_StrnCpy(m_RootDir, rootDir, sizeof(m_RootDir));
        TRV_StrnCpy(m_FtpUser, ftpUser, sizeof(m_FtpUser));
        // A null password becomes an empty string, since a std::string must not be built from a
        // null pointer. ThreadFunc wipes this copy when the job ends.
        m_FtpPassword = ftpPassword ? ftpPassword : "";
        TRV_StrnCpy(m_LocalFileName, localFileName, sizeof(m_LocalFileName));
    }
    return StartOperation(function, mode, update);
}

int TRV_HbkUpdateManager::UploadUpdate(const char* ftpHost, const char* rootDir, const char* ftpUser,
                                       const char* ftpPassword, TRV_HbkUpdate* update, const char* localFileName)
{
    return StartPublishing("UploadUpdate", TRV_HBK_UPDATE_UPLOAD, ftpHost, rootDir, ftpUser, ftpPassword, update,
                           localFileName);
}

int TRV_HbkUpdateManager::PublishUpdate(const char* ftpHost, const char* rootDir, const char* ftpUser,
                                        const char* ftpPassword, TRV_HbkUpdate* update, const char* localFileName)
{
    return StartPublishing("PublishUpdate", TRV_HBK_UPDATE_PUBLISH_UPDATE, ftpHost, rootDir, ftpUser, ftpPassword,
                           update, localFileName);
}

int TRV_HbkUpdateManager::PublishSetup(const char* ftpHost, const char* rootDir, const char* ftpUser,
                                       const char* ftpPassword, TRV_HbkUpdate* update, const char* localFileName)
{
    return StartPublishing("PublishSetup", TRV_HBK_UPDATE_PUBLISH_SETUP, ftpHost, rootDir, ftpUser, ftpPassword,
                           update, localFileName);
}

// Needs no update object: UploadPackage builds a record of its own for each package, and the FTP
// account comes from the setup file or the environment, not from m_FtpHost and its neighbours.
int TRV_HbkUpdateManager::UploadVersion(const char* setupConfigFile)
{
    if (m_ProcessStatus.load() == 10)
        TRV_StrnCpy(m_SetupConfigFile, setupConfigFile, sizeof(m_SetupConfigFile));
    return StartOperation("UploadVersion", TRV_HBK_UPDATE_UPLOAD_VERSION, nullptr);
}

// The caller owns the unconnected client. It shares the manager's stop event, so a stop request
// also reaches FTP work that is in progress.
TRV_FtpClient* TRV_HbkUpdateManager::CreateFtpClient()
{
    auto* client = new (std::nothrow) TRV_FtpClient();
    if (!client || !client->IsObjectValid()) {
        delete client;
        return nullptr;
    }
    client->SetReplyTimeout(m_FtpTimeout);
    client->SetCaFile(m_CaFile.c_str());
    client->SetStopEvent(GetStopEvent());
    return client;
}

// Mind the sense of the result: 1 means a stop was requested and the retry loop must end, 0 means
// the pause ran its full length.
int TRV_HbkUpdateManager::WaitBeforeRetry()
{
    return GetStopEvent()->Wait(m_AttemptWait) == 1 ? 1 : 0;
}

// One attempt on a connection of its own, so a retry by UploadFile never inherits a broken
// session. The pause before connecting is a wait on the stop event and ends early when a stop is
// requested.
int TRV_HbkUpdateManager::FtpUploadFile(const char* localFile, const char* remoteDir, const char* remoteName)
{
    GetStopEvent()->Wait(m_ConnectionPause);
    std::unique_ptr<TRV_FtpClient> client(CreateFtpClient());
    uint32_t error = 0;
    if (!client || !client->Connect(m_FtpHost, m_FtpUser, m_FtpPassword.c_str(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the FTP server.");
        return 0;
    }
    if (!client->SetRemoteDir(remoteDir, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to set remote directory.");
        return 0;
    }
    // Declared after the client so that it is destroyed first; the worker uses the client for the
    // transfer and must not outlive it.
    TRV_FtpWorker worker;
    if (!worker.PutFile(client.get(), localFile, remoteName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to upload file.");
        return 0;
    }
    // The upload runs on the worker; its figures become the manager's.
    while (worker.Wait(100) != 1) {
        m_Progress.store(worker.GetPercent());
        m_Performance.store(worker.GetRate());
    }
    // Read once more after the loop, because the figures may have moved between the last poll and
    // the end of the transfer.
    m_Progress.store(worker.GetPercent());
    m_Performance.store(worker.GetRate());
    // The end of the wait only means that the worker has finished; status 1 is what tells a
    // complete upload from a failed one.
    if (worker.GetProcessStatus() != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to upload file.");
        return 0;
    }
    return 1;
}

// One attempt, like FtpUploadFile, but for an object in memory. PutConfig works within this call,
// so there is no worker to poll and the progress figures do not change.
int TRV_HbkUpdateManager::FtpUploadConfig(const TRV_ConfigObj* object, const char* remoteDir,
                                          const char* remoteName)
{
    GetStopEvent()->Wait(m_ConnectionPause);
    std::unique_ptr<TRV_FtpClient> client(CreateFtpClient());
    uint32_t error = 0;
    if (!client || !client->Connect(m_FtpHost, m_FtpUser, m_FtpPassword.c_str(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to connect to the FTP server");
        return 0;
    }
    if (!client->SetRemoteDir(remoteDir, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to set remote directory");
        return 0;
    }
    if (!client->PutConfig(remoteName, m_SealKey.c_str(), object, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to upload config object.");
        return 0;
    }
    return 1;
}

// One attempt at reading a sealed object. The error must not be null: it is read after a failure,
// and the callers use it to tell a missing file from other trouble.
int TRV_HbkUpdateManager::FtpDownloadConfig(const char* remoteDir, const char* remoteName, TRV_ConfigObj* object,
                                            uint32_t* error)
{
    GetStopEvent()->Wait(m_ConnectionPause);
    std::unique_ptr<TRV_FtpClient> client(CreateFtpClient());
    if (!client || !client->Connect(m_FtpHost, m_FtpUser, m_FtpPassword.c_str(), error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::FtpDownloadConfig: Unable to connect to the FTP server.", GetClassName());
        return 0;
    }
    if (!client->SetRemoteDir(remoteDir, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::FtpDownloadConfig: Unable to set remote directory.", GetClassName());
        return 0;
    }
    if (!client->GetConfig(remoteName, m_SealKey.c_str(), object, error)) {
        // A list that is not there yet is the caller's to decide on.
        TRV_REPORT(*error == TRV_FTP_NO_SUCH_FILE ? TRV_LEVEL_DEBUG : TRV_LEVEL_ERROR,
                   "%s::FtpDownloadConfig: Cannot download config object.", GetClassName());
        return 0;
    }
    return 1;
}

// Repeats the whole attempt, connection included, up to m_Attempts times; with m_Attempts at 0
// nothing is tried and the result is 0. A stop during the pause ends the loop as a failure.
int TRV_HbkUpdateManager::UploadFile(const char* localFile, const char* remoteDir, const char* remoteName)
{
    for (uint32_t attempt = 0; attempt < m_Attempts; ++attempt) {
        if (FtpUploadFile(localFile, remoteDir, remoteName))
            return 1;
        if (WaitBeforeRetry())
            return 0;
    }
    return 0;
}

int TRV_HbkUpdateManager::UploadConfig(const TRV_ConfigObj* object, const char* remoteDir, const char* remoteName)
{
    for (uint32_t attempt = 0; attempt < m_Attempts; ++attempt) {
        if (FtpUploadConfig(object, remoteDir, remoteName))
            return 1;
        if (WaitBeforeRetry())
            return 0;
    }
    return 0;
}

// Like UploadFile, with the reason of the last failure handed out. The error is set to 0 at the
// start of each attempt, so it describes that attempt alone: if no client could be created it
// stays 0, which is treated as worth a retry. Register relies on the missing-file code arriving
// here unchanged.
int TRV_HbkUpdateManager::DownloadConfig(const char* remoteDir, const char* remoteName, TRV_ConfigObj* object,
                                         uint32_t* error)
{
    for (uint32_t attempt = 0; attempt < m_Attempts; ++attempt) {
        *error = 0;
        if (FtpDownloadConfig(remoteDir, remoteName, object, error))
            return 1;
        // A file that is not there will not come with a second attempt.
        if (*error == TRV_FTP_NO_SUCH_FILE || WaitBeforeRetry())
            return 0;
    }
    return 0;
}

namespace {

// Steps 2 to 4 of a registration: the variant's entry, the version's entry
// in it, the record as its content. 0 (reported) when an entry cannot be
// added.
int PutInList(TRV_ConfigObj* list, TRV_HbkUpdate* update)
{
    const std::string variant =
        std::string("harbrook") + TRV_HbkGetProductPVName(update->GetProductType());
    // Existing entries are reused and only absent ones added, so the list keeps its other products
    // and versions. The tree is list, then product variant, then version.
    TRV_ConfigObj* product = list->GetConfigObj(variant.c_str());
    if (!product && !(product = list->AddConfigObj(variant.c_str()))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add version object");
        return 0;
    }
    TRV_ConfigObj* version = product->GetConfigObj(update->GetVersion());
    if (!version && !(version = product->AddConfigObj(update->GetVersion()))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add update object");
        return 0;
    }
    // Publishing the same version again replaces its record; without the clear, values of the
    // earlier record could remain beside the new ones.
    version->Clear();
    return update->Serialize(version);
}

}  // namespace

// Reads the list, changes it and writes it back, with the transport left to the two callbacks so
// that RegisterUpdate and RegisterPackage share one procedure. A setup package also gets a record
// file of its own. The update must be complete, digest included, since it is serialized here as it
// stands.
int TRV_HbkUpdateManager::Register(TRV_HbkUpdate* update, const std::function<int(TRV_ConfigObj*, uint32_t*)>& get,
                                   const std::function<int(const TRV_ConfigObj*, const char*)>& put)
{
    TRV_ConfigObj list("UpdateList", nullptr);
    uint32_t error = 0;
    if (!get(&list, &error)) {
        // Only a list that does not exist may be replaced by a new one. Going on after a lost
        // connection, for example, would write back a list with a single entry and wipe out all
        // earlier registrations.
        if (error != TRV_FTP_NO_SUCH_FILE) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get updates list file - %s", m_LocalFileName);
            return 0;
        }
        // Drops whatever the failed read may have left in the object, so the new list starts
        // empty.
        list.Clear();
    }
    if (!PutInList(&list, update))
        return 0;
    if (!put(&list, TRV_HBK_UPDATE_LIST_FILE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot upload update list file - %s", TRV_HBK_UPDATE_LIST_FILE);
        return 0;
    }
    // An update package is finished once it is in the list; what follows is for setup packages
    // only.
    if (update->GetPackageType() != TRV_HBK_PACKAGE_SETUP)
        return 1;
    const std::string name = std::string(TRV_HbkGetProductSName(update->GetProductType())) + ".qly";
    // The name has no version in it, so each new setup of a product replaces the record of the one
    // before. This overwrites m_LocalFileName, which until now could name the package, so nothing
    // after a setup registration may use it to find that file.
    TRV_StrnCpy(m_LocalFileName, name.c_str(), sizeof(m_LocalFileName));
    TRV_ConfigObj record("Update", nullptr);
    if (!update->Serialize(&record)) {
        SetStatusString("Error publishing setup package ...");
        return 0;
    }
    SetStatusString("Publishing Setup Package ...");
    if (!put(&record, m_LocalFileName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot upload update file - %s", m_LocalFileName);
        return 0;
    }
    return 1;
}

// Used when no connection is open: each read and write connects anew, changes to remoteDir and is
// retried by DownloadConfig and UploadConfig.
int TRV_HbkUpdateManager::RegisterUpdate(TRV_HbkUpdate* update, const char* remoteDir)
{
    return Register(
        update,
        [&](TRV_ConfigObj* list, uint32_t* error) {
            return DownloadConfig(remoteDir, TRV_HBK_UPDATE_LIST_FILE, list, error);
        },
        [&](const TRV_ConfigObj* object, const char* name) { return UploadConfig(object, remoteDir, name); });
}

// Works over the connection that UploadPackage already has, without retries. The callbacks pass
// bare file names, so the client must still be in the package's remote directory when this is
// called.
int TRV_HbkUpdateManager::RegisterPackage(TRV_FtpClient* client, TRV_HbkUpdate* update)
{
    return Register(
        update,
        [&](TRV_ConfigObj* list, uint32_t* error) {
            return client->GetConfig(TRV_HBK_UPDATE_LIST_FILE, m_SealKey.c_str(), list, error);
        },
        [&](const TRV_ConfigObj* object, const char* name) {
            uint32_t error = 0;
            return client->PutConfig(name, m_SealKey.c_str(), object, &error);
        });
}

// Only puts the package on the server, always in the folder for update packages. The update list
// is left alone; DoPublish is the one that also registers.
int TRV_HbkUpdateManager::DoUploadUpdate()
{
    if (!m_Update)
        return 0;
    const std::string directory = std::string(m_RootDir) + "/" + TRV_HbkUpdate::GetPackageFolder(TRV_HBK_PACKAGE_UPDATE);
    const std::string name = TRV_HbkUpdate::PackageFileName(TRV_HbkGetProductSName(m_Update->GetProductType()),
                                                           "update", m_Update->GetVersion());
    SetStatusString("Uploading update package ...");
    if (!UploadFile(m_LocalFileName, directory.c_str(), name.c_str())) {
        SetStatusString("Cannot upload update package to the FTP server");
        return 0;
    }
    SetStatusString(kCompleted);
    return 1;
}

// Uploads first and registers last, so the list does not name a package whose upload failed. The
// caller's update object is changed on the way: it receives the digest.
int TRV_HbkUpdateManager::DoPublish(uint32_t packageType)
{
    if (!m_Update)
        return 0;
    const bool setup = packageType == TRV_HBK_PACKAGE_SETUP;
    const std::string directory = std::string(m_RootDir) + "/" + TRV_HbkUpdate::GetPackageFolder(packageType);
    const std::string name = TRV_HbkUpdate::PackageFileName(TRV_HbkGetProductSName(m_Update->GetProductType()),
                                                           TRV_HbkUpdate::GetPackageKind(packageType),
                                                           m_Update->GetVersion());
    if (setup) {
        SetStatusString("Uploading setup package ...");
    } else {
        SetStatusString((std::string("Uploading ") + m_Update->GetProductName() + " update package ...").c_str());
    }
    if (!UploadFile(m_LocalFileName, directory.c_str(), name.c_str())) {
        SetStatusString(setup ? "Cannot upload setup package to the FTP server"
                              : "Cannot to upload update package to the FTP server");
        return 0;
    }
    char digest[TRV_MAX_NAME];
    uint32_t error = 0;
    // The digest must be taken before registering, both because the record is serialized there and
    // because registering a setup changes m_LocalFileName. It is the value VerifyPackage later
    // compares on the downloading side.
    if (!TRV_CalcFileSHA256(m_LocalFileName, digest, sizeof(digest), &error, GetStopEvent())) {
        printf("Error.\n");
        return 0;
    }
    m_Update->SetSHA256(digest);
    if (!RegisterUpdate(m_Update, directory.c_str())) {
        SetStatusString("Cannot register update");
        return 0;
    }
    SetStatusString(kCompleted);
    return 1;
}

int TRV_HbkUpdateManager::DoPublishUpdate()
{
    return DoPublish(TRV_HBK_PACKAGE_UPDATE);
}

int TRV_HbkUpdateManager::DoPublishSetup()
{
    return DoPublish(TRV_HBK_PACKAGE_SETUP);
}

// Loads the setup file, connects with the account found there and finds the directory the session
// starts in. On success three things are ready for UploadPackage: the parsed setupConfig, the
// connected client and the path in root.
int TRV_HbkUpdateManager::ConnectFromSetup(const char* caller, TRV_XmlFile* setupConfig, TRV_FtpClient* client,
                                           char* root, uint32_t rootCapacity)
{
    TRV_XmlParser parser(0, 0);
    if (!parser.LoadXmlFile(m_SetupConfigFile, setupConfig)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "VKD_UpdateManager::%s: Cannot load setup XML file - %s", caller,
                   m_SetupConfigFile);
        return 0;
    }
    char host[TRV_MAX_NAME] = {};
    char user[TRV_MAX_NAME] = {};
    char password[TRV_MAX_NAME] = {};
    TRV_HbkUpdate::GetSetupValue(setupConfig, "FTP_SERVER.NAME", host, sizeof(host));
    TRV_HbkUpdate::GetSetupValue(setupConfig, "FTP_SERVER.USER", user, sizeof(user));
    // The environment comes first; when it gives a password, the one in the file is neither read
    // nor is the file's mode looked at.
    const char* fromEnvironment = getenv(TRV_HBK_FTP_PASSWORD_ENV);
    if (fromEnvironment && *fromEnvironment) {
        TRV_StrnCpy(password, fromEnvironment, sizeof(password));
    } else if (TRV_HbkUpdate::GetSetupValue(setupConfig, "FTP_SERVER.PASSWORD", password, sizeof(password)) &&
               password[0]) {
        // A password kept in the file is taken only from a file that no one
        // else can read.
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        // 077 covers all rights of group and others. Mode 0640 leaves 040 and is refused, 0600
        // leaves 0 and is accepted. A file whose mode cannot be read is refused too.
        if (!TRV_GetFileInfo(m_SetupConfigFile, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error) || (info.Mode & 077)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "VKD_UpdateManager::%s: the FTP password is refused: the file must be readable by its "
                       "owner only (0600) - %s",
                       caller, m_SetupConfigFile);
            memset(password, 0, sizeof(password));
            return 0;
        }
    }
    // The results of reading host and user were not tested above; the zeroed arrays make a missing
    // value show up here as an empty string.
    if (!host[0] || !user[0] || !password[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "VKD_UpdateManager::%s: FTP server info is missing in - %s", caller,
                   m_SetupConfigFile);
        memset(password, 0, sizeof(password));
        return 0;
    }
    uint32_t error = 0;
    const int connected = client->Connect(host, user, password, &error);
    // Cleared before the result is looked at, so the local copy is gone whether the connection
    // worked or not.
    memset(password, 0, sizeof(password));
    if (!connected) {
        SetStatusString("Cannot connect to the FTP Server.");
        return 0;
    }
    printf("Connected to FTP Server: %s@%s\n\n", user, host);
    if (!client->GetCurrentDir(root, rootCapacity, &error)) {
        SetStatusString("Cannot get FTP root directory.");
        return 0;
    }
    printf("FTP root directory: %s\n\n", root);
    return 1;
}

// Publishes every package that exists locally, over a single connection. The first failure ends
// the run; packages uploaded before it stay on the server and in the list.
int TRV_HbkUpdateManager::DoUploadVersion()
{
    m_UploadedPackages = 0;
    TRV_XmlFile setupConfig;
    std::unique_ptr<TRV_FtpClient> client(CreateFtpClient());
    char root[TRV_MAX_NAME] = {};
    if (!client || !ConnectFromSetup("DoUploadVersion", &setupConfig, client.get(), root, sizeof(root)))
        return 0;
    uint32_t error = 0;
    // Five product types with two package types each make ten candidates, the setup before the
    // update for every product. A candidate without a local file is passed over by UploadPackage.
    for (uint32_t productType = 20; productType <= 24; ++productType) {
        for (uint32_t packageType : {TRV_HBK_PACKAGE_SETUP, TRV_HBK_PACKAGE_UPDATE}) {
            // UploadPackage leaves the client in the directory of its package. Going back to the
            // root each time lets the next remote directory start from the same place, even if it
            // is a relative path.
            if (!client->SetRemoteDir(root, &error)) {
                printf("Cannot set FTP root directory.\n");
                return 0;
            }
            if (!UploadPackage(client.get(), &setupConfig, productType, packageType, &m_UploadedPackages))
                return 0;
        }
    }
    // A run that found nothing to publish has not published the version.
    if (m_UploadedPackages == 0) {
        SetStatusString("No Package To Upload");
        return 0;
    }
    printf("%" PRIu32 " packages uploaded\n", m_UploadedPackages);
    SetStatusString("Upload Successfully Completed");
    return 1;
}

// Fixed field widths keep the running line from changing length as numbers grow: 42 percent at
// 1234 KB/sec gives " 42 %,  1234 KB/sec" plus three blanks. The percent sign is passed as a
// character argument. The final form ends in dots because the registration text follows it on the
// same line.
std::string TRV_HbkUpdateManager::FormatUploadProgress(const TRV_FtpWorker& worker, TRV_FtpClient*, uint64_t,
                                                       uint32_t, int final)
{
    char line[128];
    snprintf(line, sizeof(line), final ? "%3" PRIu32 " %c, %5.0f KB/sec ... " : "%3" PRIu32 " %c, %5.0f KB/sec   ",
             worker.GetPercent(), '%', worker.GetRate());
    return line;
}

// Handles one product and package type from local file to list entry: describe, upload, hash,
// register. The result 1 covers both a published package and one that was not built; only the
// counter behind uploaded tells them apart, and that is what DoUploadVersion tests at the end.
int TRV_HbkUpdateManager::UploadPackage(TRV_FtpClient* client, const TRV_XmlFile* setupConfig, uint32_t productType,
                                        uint32_t packageType, uint32_t* uploaded)
{
    TRV_HbkUpdate update;
    update.Init();
    if (!update.BuildLocalFileName(productType, packageType))
        return 0;
    if (!TRV_IsFileExists(update.GetLocalFileName()))
        return 1;  // nothing of this product and kind was built
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(update.GetLocalFileName(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &error)) {
        printf("Unable to get file length from - %s\n", update.GetLocalFileName());
        return 0;
    }
    char text[TRV_MAX_NAME] = {};
    update.SetPackageType(packageType);
    update.SetProductType(productType);
    TRV_HbkUpdate::GetSetupValue(setupConfig, "UPDATE_SERVER.NAME", text, sizeof(text));
    update.SetServerName(text);
    TRV_HbkUpdate::GetSetupValue(setupConfig, "UPDATE_SERVER.PORT", text, sizeof(text));
    // Text that does not begin with a number gives port 0, as strtoul then returns 0.
    update.SetPortNumber(static_cast<uint16_t>(strtoul(text, nullptr, 10)));
    // The announced size comes from the local file itself; a downloading client rejects a package
    // that differs from it by a single byte.
    update.SetFileSize(info.Size);
    update.SetProductName(TRV_HbkGetProductName(productType));
    update.SetVersion(TRV_HBK_PRODUCT_VERSION);
    update.SetAbsVersion(TRV_GetAbsVersion(TRV_HBK_PRODUCT_VERSION));
    if (!update.BuildPackageUrl(setupConfig, productType, packageType) || !update.BuildReleaseNotesUrl(setupConfig) ||
        !update.BuildRemoteDir(setupConfig, packageType) ||
        !update.BuildRemoteFileName(setupConfig, productType, packageType))
        return 0;
    printf("Uploading %-24s %-8s v%s ... ", update.GetProductName(), update.GetPackageTypeName(), update.GetVersion());
    // The line has no newline yet, so without the flush a buffered terminal would show nothing
    // until the upload is under way.
    fflush(stdout);
    if (!client->SetRemoteDir(update.GetRemoteDir(), &error)) {
        printf("Cannot set remote directory.\n");
        return 0;
    }
    TRV_FtpWorker worker;
    if (!worker.PutFile(client, update.GetLocalFileName(), update.GetRemoteFileName())) {
        printf("Cannot upload file.");
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    size_t shown = 0;
    uint32_t stalledPolls = 0;
    uint64_t lastBytes = 0;
    while (worker.Wait(100) != 1) {
        stalledPolls = worker.GetBytes() == lastBytes ? stalledPolls + 1 : 0;
        lastBytes = worker.GetBytes();
        const uint64_t elapsed = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        const std::string line = FormatUploadProgress(worker, client, elapsed, stalledPolls, false);
        // Backspaces over the length of the previous line let each poll redraw in place. On the
        // first round shown is 0, so nothing of the "Uploading" text is erased.
        printf("%s%s", std::string(shown, '\b').c_str(), line.c_str());
        fflush(stdout);
        shown = line.size();
    }
    if (worker.GetProcessStatus() != 1) {
        printf("Cannot upload file.");
        return 0;
    }
    const uint64_t elapsed = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    printf("%s", FormatUploadProgress(worker, client, elapsed, 0, true).c_str());
    char digest[TRV_MAX_NAME];
    if (!TRV_CalcFileSHA256(update.GetLocalFileName(), digest, sizeof(digest), &error, GetStopEvent())) {
        printf("Cannot calc file signature\n");
        return 0;
    }
    // Set only after the upload and before RegisterPackage, which writes the record into the list
    // and, for a setup, into its own file.
    update.SetSHA256(digest);
    printf("Reg ... ");
    if (!RegisterPackage(client, &update)) {
        SetStatusString("Cannot register setup");
        return 0;
    }
    // Eight backspaces match the eight characters of "Reg ... " including its last blank. "Ok"
    // with five blanks then covers the seven that are visible.
    printf("\b\b\b\b\b\b\b\b");
    printf("Ok     \n");
    // Counted only now, so a package that was uploaded but could not be registered does not count
    // as published.
    ++*uploaded;
    return 1;
}
